// The whole `kest --simulate` process against ngspice alone in batch mode (`ngspice -b`,
// writing every step to a raw file), on the same netlist and the same simulated time, timed side by
// side in one run: each iteration runs both, one after the other, so that both see the same
// machine.
//   build/bin/bench_simulate_process
// Counters: kest_s and ngspice_s are the best of the iterations, ratio = ngspice_s / kest_s
// (kest's speed as a share of ngspice's). With KEST_BASELINE=<another kest program> that
// program is timed in the same iterations too (baseline_s, baseline_ratio), for a before
// and after.
#include "CircuitBuilder.h"
#include "EngineProtocol.h"
#include "Netlist.h"
#include "NetlistInput.h"
#include "ProgramState.h"
#include "VonnDoc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// A step is 0.1 ms of simulated time.
constexpr double kStepSeconds = 1e-4;

struct SCase {
    QString strCircuit; // the .kst file kest runs
    QString strNetlist; // the netlist ngspice runs: kest's, ending after the same steps
    int nSteps = 0;
};

QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Writes the netlist the workbench writes for the circuit as the engine hands it to ngspice
// (line breaks and the leading blank line mended), with the analysis ending after nSteps
// steps. The engine's ".save none" is left out: ngspice in batch mode runs no analysis whose
// results go nowhere, so ngspice -b is given a raw file to write them to.
bool WriteNetlist(const QString& strCircuit, int nSteps, const QString& strOut) {
    CVonnDoc doc;
    QString strError;
    if (!doc.OnOpenDocument(strCircuit, &strError)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(strCircuit), qPrintable(strError));
        return false;
    }
    Netlist().BuildElementList(doc);
    QByteArray bytes;
    const int nResult = Netlist().BuildNetlist(&bytes);
    Netlist().Clear();
    CNetlistInput input;
    std::string strInputError;
    if (nResult != 1 || !input.SetText(bytes.toStdString(), strInputError)) {
        std::fprintf(stderr, "%s: no netlist (%d) %s\n", qPrintable(strCircuit), nResult,
                     strInputError.c_str());
        return false;
    }
    std::string strText;
    for (const std::string& strLine : input.Lines()) {
        if (strLine == ".save none")
            continue;
        if (strLine.rfind(".tran", 0) == 0)
            strText += ".tran 0.1ms " + std::to_string((nSteps - 1) * kStepSeconds) + "s 0 0.1ms";
        else
            strText += strLine;
        strText += "\n";
    }
    QFile file(strOut);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(strText.data(), qint64(strText.size())) != qint64(strText.size())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(strOut), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// Runs a program to its end with its output thrown away; seconds of wall time, or -1.
double RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> copies(args);
    for (std::string& strArg : copies)
        argv.push_back(strArg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    const int nError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0)
        return -1;
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    const double fSeconds = double(timer.nsecsElapsed()) / 1e9;
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? fSeconds : -1;
}

void SideBySide(benchmark::State& state, const SCase& c) {
    const std::string strKest = std::string(KEST_BIN_DIR) + "/kest";
    const QByteArray baseline = qgetenv("KEST_BASELINE");
    auto simulate = [&c](const std::string& strProgram) {
        return RunProcess({strProgram, "--simulate", c.strCircuit.toStdString(), "--steps",
                           std::to_string(c.nSteps)});
    };
    double fBestKest = 1e9, fBestNgspice = 1e9, fBestBaseline = 1e9;
    for (auto _ : state) {
        const double fKest = simulate(strKest);
        const double fNgspice = RunProcess(
            {"ngspice", "-b", "-r", Scratch().filePath(QStringLiteral("out.raw")).toStdString(),
             c.strNetlist.toStdString()});
        if (fKest < 0 || fNgspice < 0) {
            state.SkipWithError("kest --simulate or ngspice -b failed");
            return;
        }
        state.SetIterationTime(fKest);
        fBestKest = std::min(fBestKest, fKest);
        fBestNgspice = std::min(fBestNgspice, fNgspice);
        if (!baseline.isEmpty())
            fBestBaseline = std::min(fBestBaseline, simulate(baseline.toStdString()));
    }
    if (!baseline.isEmpty()) {
        state.counters["baseline_s"] = fBestBaseline;
        state.counters["baseline_ratio"] = fBestNgspice / fBestBaseline;
    }
    state.counters["kest_s"] = fBestKest;
    state.counters["ngspice_s"] = fBestNgspice;
    state.counters["ratio"] = fBestNgspice / fBestKest;
    state.counters["steps"] = c.nSteps;
}

// Worked example 1 (the lamp example) for 10,000 steps, and a series circuit of 500 ammeters
// and 500 resistors for 1,000.
void RegisterCases() {
    auto add = [](const char* pszName, const QString& strCircuit, int nSteps) {
        SCase c;
        c.strCircuit = strCircuit;
        c.nSteps = nSteps;
        c.strNetlist = Scratch().filePath(
            QString::fromLatin1(pszName).section(QLatin1Char('/'), 0, 0) + QStringLiteral(".cir"));
        if (!WriteNetlist(c.strCircuit, nSteps, c.strNetlist)) {
            std::fprintf(stderr, "cannot prepare %s\n", pszName);
            return;
        }
        benchmark::RegisterBenchmark(pszName, SideBySide, c)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    };
    add("WorkedExample1/10000steps", QStringLiteral(KEST_BIN_DIR "/examples/lamp.kst"), 10000);
    CVonnDoc series;
    series.OnNewDocument();
    kest::test::BuildSeriesMeters(series, 500);
    const QString strSeries = Scratch().filePath(QStringLiteral("series.kst"));
    QString strError;
    if (series.OnSaveDocument(strSeries, &strError))
        add("Series500Ammeters500Resistors/1000steps", strSeries, 1000);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ProgramState().SetProgramFolderFromExecutable(QStringLiteral(KEST_BIN_DIR "/kest"));
    RegisterCases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
