/*
 * Hands the process arguments to RunZkv and returns its result as the exit code.
 */
#include "app/startup/ZkvApp.h"

int main(int argc, char** argv) { return RunZkv(argc, argv); }
