/*
 * Runs one circuit file without a window and prints its readings as CSV. It checks the arguments,
 * starts a Qt core application with a run folder of its own, opens the document and starts the
 * simulation. An event loop then runs until enough result steps have arrived, the engine is gone,
 * or no step has come for the timeout. The component values are printed either way, and the
 * outcome picks the exit code.
 */
#include "SimulateCommand.h"

#include "Component.h"
#include "ComponentList.h"
#include "EngineProtocol.h"
#include "EngineRunner.h"
#include "ProgramState.h"
#include "VonnDoc.h"

#include <QCoreApplication>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitEngineFailed = 4;
constexpr int kExitNotWritten = 5;
constexpr long kDefaultTimeout = 60; // seconds without a result step

int Usage() {
    std::fprintf(stderr, "usage: kest --simulate CIRCUIT.kst [--steps N] [--timeout S]\n");
    return kExitUsage;
}

// A whole number in nMin..nMax, or -1.
long ParseNumber(const char* psz, long nMin, long nMax) {
    // errno is cleared first so that strtol's overflow report can be told apart. The pEnd checks
    // reject empty text and trailing text, so "12x" gives -1. Returning -1 for failure works
    // because both callers ask for a minimum of 0 or more.
    char* pEnd = nullptr;
    errno = 0;
    const long n = std::strtol(psz, &pEnd, 10);
    if (pEnd == psz || *pEnd != 0 || errno != 0 || n < nMin || n > nMax)
        return -1;
    return n;
}

void PrintComponents(const CVonnDoc& doc) {
    std::printf("index,type,subtype,value0,value1,value2,value3\n");
    int nIndex = 0;
    // The index printed is the component's position in the document's list.
    for (const CComponent* pComp : *doc.m_pComponents) {
        std::printf("%d,%d,%d,%.6g,%.6g,%.6g,%.6g\n", nIndex++, pComp->m_nType, pComp->m_nSubType,
                    double(pComp->m_fValue[0]), double(pComp->m_fValue[1]),
                    double(pComp->m_fValue[2]), double(pComp->m_fValue[3]));
    }
    std::fflush(stdout);
}

} // namespace

int RunSimulateCommand(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const char* pszCircuit = nullptr;
    long nSteps = 100;
    long nTimeout = kDefaultTimeout;
    // Parsing starts after the command word. A trailing "--steps" with no value falls through to
    // the last branch and gives usage, because it starts with '-'.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc) {
            nSteps = ParseNumber(argv[++i], 0, 100'000'000);
            if (nSteps < 0)
                return Usage();
        } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            nTimeout = ParseNumber(argv[++i], 1, 24 * 3600);
            if (nTimeout < 0)
                return Usage();
        } else if (!pszCircuit && argv[i][0] != '-') {
            pszCircuit = argv[i];
        } else {
            return Usage();
        }
    }
    if (!pszCircuit)
        return Usage();

    // Qt sees only the program name, so it never reads the simulation arguments. nArgc must
    // outlive app, because QCoreApplication keeps a reference to it.
    int nArgc = 1;
    QCoreApplication app(nArgc, argv);
    CProgramState& state = ProgramState();
    if (!state.InitProgramFolder()) {
        std::fprintf(stderr, "The program folder's path is too long.\n");
        return kExitUsage;
    }
    // Run files of its own, so that a workbench on this display is not disturbed.
    if (!state.UsePrivateRunFolder()) {
        std::fprintf(stderr, "Cannot make a folder for the run files.\n");
        return 2;
    }
    // The destructor releases the private run folder on every return from here on, early ones
    // included.
    struct SReleaseRunFolder {
        ~SReleaseRunFolder() { ProgramState().ReleaseRunFolder(); }
    } releaseRunFolder;
    CVonnDoc doc;
    QString strError;
    if (!doc.OnOpenDocument(QString::fromLocal8Bit(pszCircuit), &strError)) {
        std::fprintf(stderr, "%s\n", strError.toLocal8Bit().constData());
        return kExitUsage;
    }

    doc.m_engineOptions = {QLatin1String(CEngineProtocol::kFastOption)};
    QObject::connect(&doc, &CVonnDoc::SimulationFailed, [](const QString& strReason) {
        std::fprintf(stderr, "%s\n", strReason.toLocal8Bit().constData());
    });
    // Ends the event loop once enough steps were played or no engine is left to give any.
    QTimer watcher;
    watcher.setInterval(5);
    // Polling also ends the loop when the engine exits without sending another step.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (doc.m_nResultSteps >= nSteps || !EngineRunner().IsRunning())
            app.quit();
    });
    // An engine that gives no step for nTimeout seconds is taken for hung.
    bool bTimedOut = false;
    QTimer stall;
    stall.setSingleShot(true);
    // The largest timeout, 86400 s, is 86,400,000 ms, which still fits an int.
    stall.setInterval(int(nTimeout * 1000));
    QObject::connect(&stall, &QTimer::timeout, [&] {
        bTimedOut = true;
        EngineRunner().Terminate();
        std::fprintf(stderr,
                     "The simulation stopped: the engine gave no result step for %ld second%s.\n",
                     nTimeout, nTimeout == 1 ? "" : "s");
        app.quit();
    });
    QObject::connect(&doc, &CVonnDoc::ReadingsChanged, [&] {
        // Each step restarts the stall countdown.
        stall.start();
        if (doc.m_nResultSteps >= nSteps) {
            // Stop the engine before it gives another step; the readings stay as they are.
            EngineRunner().Terminate();
            app.quit();
        }
    });
    // With --steps 0 no engine is started, and the values are printed as loaded.
    if (nSteps > 0 && doc.StartSimulation()) {
        watcher.start();
        stall.start();
        app.exec();
    }
    // The timer is stopped so it cannot fire after the loop, and the engine is ended before the
    // readings are printed.
    stall.stop();
    EngineRunner().Terminate();
    PrintComponents(doc);
    CVonnDoc::DeleteRunFiles();
    // An unwritten netlist is checked first, so its code wins over a timeout.
    if (doc.m_nRunFailure == CVonnDoc::kRunNetlistNotWritten)
        return kExitNotWritten;
    if (bTimedOut || doc.m_nRunFailure == CVonnDoc::kRunEngineFailed)
        return kExitEngineFailed;
    return kExitOk;
}
