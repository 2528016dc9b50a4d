/*
 * Runs kest's commands that need no window. RunBatchCommand finds --netlist or --simulate anywhere
 * in argv and passes the whole argv to that command. The netlist command loads the circuit into a
 * document, has the shared netlist build its text, clears the netlist and writes the file.
 * Separate exit codes mark a usage or load failure, a circuit with nothing to simulate, and output
 * that could not be written.
 */
#include "BatchCommands.h"

#include "Netlist.h"
#include "SimulateCommand.h"
#include "VonnDoc.h"
#include "WholeFile.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 2;
constexpr int kExitNothingToSimulate = 3;
// The output could not be written completely; the old file, if any, is as it was.
constexpr int kExitNotWritten = 5;

void PrintError(const QString& strText) {
    std::fprintf(stderr, "%s\n", strText.toLocal8Bit().constData());
}

void DropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// The model loads pictures and fonts through QtGui; without a display the offscreen
// platform serves.
std::unique_ptr<QGuiApplication> MakeApplication() {
    // When an application already exists it is used as it is, and the null pointer leaves it with
    // its owner.
    if (QCoreApplication::instance())
        return nullptr;
    const SHeadlessArgs args = PrepareHeadlessApplication();
    return std::make_unique<QGuiApplication>(*args.pArgc, args.argv);
}

// kest --netlist CIRCUIT.kst OUT.cir
int RunNetlistCommand(int argc, char** argv) {
    // The flag must be argv[1] even though RunBatchCommand finds it anywhere, so "kest a --netlist
    // b" is a usage error.
    if (argc != 4 || std::strcmp(argv[1], "--netlist") != 0) {
        std::fprintf(stderr, "usage: kest --netlist CIRCUIT.kst OUT.cir\n");
        return kExitFailed;
    }
    // Held until the return, so the application outlives the document and the netlist work.
    const auto pApp = MakeApplication();
    const QString strCircuit = QString::fromLocal8Bit(argv[2]);
    const QString strOut = QString::fromLocal8Bit(argv[3]);

    CVonnDoc doc;
    QString strError;
    if (!doc.OnOpenDocument(strCircuit, &strError)) {
        PrintError(strError);
        return kExitFailed;
    }
    CNetlist& netlist = Netlist();
    netlist.BuildElementList(doc);
    QByteArray bytes;
    const int nResult = netlist.BuildNetlist(&bytes);
    // The netlist object is shared, so it is cleared before any return, whatever the build gave.
    netlist.Clear();
    // Any result other than 1 counts as nothing to simulate, and no file is written.
    if (nResult != 1)
        return kExitNothingToSimulate;

    QString strCause;
    if (!WriteWholeFile(strOut, bytes, &strCause)) {
        PrintError(QStringLiteral("The netlist cannot be written: ") + strCause);
        return kExitNotWritten;
    }
    return kExitOk;
}

} // namespace

SHeadlessArgs PrepareHeadlessApplication() {
    qInstallMessageHandler(DropQtMessages);
    // Static, because a Qt application object needs its argc and argv to stay valid for its whole
    // life.
    static int s_argc = 3;
    static char s_szProgram[] = "kest";
    static char s_szPlatform[] = "-platform";
    static char s_szOffscreen[] = "offscreen";
    static char* s_argv[] = {s_szProgram, s_szPlatform, s_szOffscreen, nullptr};
    return {&s_argc, s_argv};
}

int RunBatchCommand(int argc, char** argv, bool* pbHandled) {
    *pbHandled = false;
    // The first of the two flags found decides. An argv with neither leaves *pbHandled false and
    // returns 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--netlist") == 0) {
            *pbHandled = true;
            return RunNetlistCommand(argc, argv);
        }
        if (std::strcmp(argv[i], "--simulate") == 0) {
            *pbHandled = true;
            return RunSimulateCommand(argc, argv);
        }
    }
    return 0;
}
