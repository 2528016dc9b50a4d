#pragma once

// kest's commands that need no window: --netlist and --simulate. Called before any
// QApplication exists; sets *pbHandled when argv names one of them.
int RunBatchCommand(int argc, char** argv, bool* pbHandled);

// The command line of a Qt application object for a command without a display: the offscreen
// platform. Also drops Qt's own notes (a missing runtime folder and the like), so that the
// command's output holds only its own messages.
struct SHeadlessArgs {
    int* pArgc;
    char** argv;
};
SHeadlessArgs PrepareHeadlessApplication();
