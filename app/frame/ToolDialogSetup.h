// RegisterProgramToolDialogs: makes the program's modeless tool dialogs known to the main
// frame, one registration per dialog. The frame calls it once while it is built.
#pragma once

class CMainFrame;

void RegisterProgramToolDialogs(CMainFrame& frame);
