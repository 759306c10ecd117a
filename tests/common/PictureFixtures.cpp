/*
 * Runs shell commands through a pipe and gathers their output; a Python script is first written to
 * a file and then run the same way.
 */
#include "common/PictureFixtures.h"

#include <cstdio>
#include <sys/wait.h>

int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    // A shell ended by a signal has no exit status, so it gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunPythonScript(const std::filesystem::path& folder, const std::string& script, const std::string& argument,
                    std::string& output) {
    const auto scriptFile = folder / "fixture.py";
    WriteFileBytes(scriptFile, script);
    return RunCommand(std::string(ZKV_PYTHON) + " '" + scriptFile.string() + "' '" + argument + "'", output);
}
