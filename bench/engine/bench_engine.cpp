// Result steps per second of the engine in fast mode with a peer that only answers (and one
// that also reads both result files, as the workbench does), against ngspice alone on the
// same netlist. Run by hand: build-*/bench/bench_engine

#include "EngineProtocol.h"
#include "NetlistInput.h"
#include "SpiceSession.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, passed to posix_spawn so the engine sees the same variables as the
// benchmark.
extern char** environ;

namespace {

// Lines are joined with CRLF. The .tran line asks for 0.1 ms steps over 600 s, which is the
// 6,000,001 points counted by MemoryOfAWholeRun.
std::string Netlist(const std::vector<std::string>& elements) {
    // The text starts with a line break, so an empty line comes before the title line.
    std::string strText = "\r\nKest-generated Input file\r\n.tran 0.1ms 600s 0 0.1ms";
    for (const std::string& strLine : elements)
        strText += "\r\n" + strLine;
    // The trailer's diode model; the amplifier subcircuit is not instantiated and costs
    // nothing at run time.
    strText += "\r\n.model D1N3493 D(Is=68.65f Rs=3.786m Ikf=1.774 N=1 Xti=2 Eg=1.11 Cjo=1.457n";
    strText += "\r\n.end";
    return strText;
}

std::string WorkedExample() {
    // A single loop: a 3 V source from node 0 to node 3, 1 ohm from 0 to 2, and 20 ohm from 2 to
    // 3.
    return Netlist({"V3 0 3 3.000000", "R4 0 2 1.000000e+000", "R5 2 3 2.000000e+001"});
}

// A battery feeding a ladder read by five ammeters (0 V sources) and five voltmeters
// (1e12 ohm resistors).
std::string TenMeters() {
    // Five stages with four elements each take ids 2 to 21 and nodes 1 to 11.
    std::vector<std::string> elements = {"V1 0 1 12.000000"};
    int nId = 2;
    int nNode = 1;
    for (int i = 0; i < 5; ++i) {
        // Traced for the first pass: nA=1, nB=2, nC=3 gives V2 1 2, R3 2 3, R4 2 3 and R5 3 0. The
        // next pass starts at node 3.
        const int nA = nNode, nB = nNode + 1, nC = nNode + 2;
        elements.push_back("V" + std::to_string(nId++) + " " + std::to_string(nA) + " " +
                           std::to_string(nB) + " 0.000000");
        elements.push_back("R" + std::to_string(nId++) + " " + std::to_string(nB) + " " +
                           std::to_string(nC) + " 1.000000e+002");
        elements.push_back("R" + std::to_string(nId++) + " " + std::to_string(nB) + " " +
                           std::to_string(nC) + " 1.000000e+012");
        elements.push_back("R" + std::to_string(nId++) + " " + std::to_string(nC) + " 0 " +
                           "1.000000e+003");
        // Each stage's 0 V source begins at the previous stage's lower node, so the stages chain
        // down the ladder.
        nNode = nC;
    }
    return Netlist(elements);
}

// Owns a fresh temporary run folder holding the netlist file, and deletes the folder with its
// contents when destroyed. The path stays empty if mkdtemp fails.
class CRunFolder {
public:
    explicit CRunFolder(const std::string& strNetlist) {
        // mkdtemp replaces the XXXXXX in place, which is why it is given the string's writable
        // buffer.
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "kest-bench-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) != nullptr)
            m_strPath = strTemplate;
        // Binary mode writes the CRLF line breaks byte for byte.
        std::ofstream(m_strPath + "/" + CEngineProtocol::kNetlistFile, std::ios::binary)
            << strNetlist;
    }
    ~CRunFolder() {
        std::error_code error;
        // The error_code overload keeps the destructor from throwing, for example when the folder
        // was never made.
        std::filesystem::remove_all(m_strPath, error);
    }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// A stream socket may deliver fewer bytes than asked, so this loops until n bytes arrive. It
// returns false on end of stream (0) or on error, and true at once when n is 0.
bool ReadAll(int fd, unsigned char* p, std::size_t n) {
    while (n > 0) {
        ssize_t nRead = recv(fd, p, n, 0);
        if (nRead <= 0)
            return false;
        p += nRead;
        n -= static_cast<std::size_t>(nRead);
    }
    return true;
}

// Returns only the number of bytes read in 4 KiB chunks, or 0 if the file cannot be opened. It
// stops at end of file or at the first read error.
std::size_t Slurp(const std::string& strPath) {
    char buffer[4096];
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t nTotal = 0;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        nTotal += static_cast<std::size_t>(n);
    close(fd);
    return nTotal;
}

// Starts the engine in fast mode on the run folder with its end of a new socket pair as fd 3.
// Answers the engine's pid and sets *pnSocket to our end; -1 when it cannot start.
pid_t StartFastEngine(const std::string& strRunFolder, int* pnSocket) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
        return -1;
    // Above 3, so that the dup2 below always makes a descriptor the engine inherits.
    const int nChild = fcntl(sv[1], F_DUPFD_CLOEXEC, 10);
    // The duplicate replaces sv[1], so the original is closed.
    close(sv[1]);
    const std::string strBin = std::string(KEST_BIN_DIR) + "/" + CEngineProtocol::kProgramName;
    std::vector<std::string> args = {strBin};
    // The 3 tells the engine which descriptor its socket arrives on, matching the dup2 target
    // below.
    for (const std::string& strArg : CEngineProtocol::EngineArguments(3, strRunFolder))
        args.push_back(strArg);
    args.emplace_back(CEngineProtocol::kFastOption);
    std::vector<char*> argv;
    // argv points into the strings held by args, so args must stay alive until posix_spawn
    // returns.
    for (std::string& strArg : args)
        argv.push_back(strArg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, nChild, 3);
    // In the child, descriptors from 4 upward are closed. Only 0 to 3 reach the engine.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    pid_t nPid = -1;
    const int nResult = posix_spawn(&nPid, strBin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the engine's end. When the engine exits, recv on sv[0] then
    // sees end of stream instead of blocking.
    close(nChild);
    if (nResult != 0) {
        close(sv[0]);
        return -1;
    }
    *pnSocket = sv[0];
    return nPid;
}

// Each benchmark iteration is one result step. The peer optionally reads both result files, sends
// the continue answer, then waits for the next notification.
void RoundTrip(benchmark::State& state, const std::string& strNetlist, bool bReadFiles) {
    CRunFolder folder(strNetlist);
    int nSocket = -1;
    const pid_t nPid = StartFastEngine(folder.Path(), &nSocket);
    if (nPid < 0) {
        state.SkipWithError("cannot start the engine");
        return;
    }
    const std::string strVoltages = folder.Path() + "/" + CEngineProtocol::kVoltageFile;
    const std::string strCurrents = folder.Path() + "/" + CEngineProtocol::kCurrentFile;
    const auto go = CEngineProtocol::EncodeAnswer(CEngineProtocol::kAnswerContinue);
    CEngineProtocol::NotificationBytes note{};
    bool bOk = ReadAll(nSocket, note.data(), note.size()); // start-up is not measured
    std::size_t nBytes = 0;
    for (auto _ : state) {
        if (!bOk)
            break;
        if (bReadFiles)
            nBytes += Slurp(strVoltages) + Slurp(strCurrents);
        // MSG_NOSIGNAL turns a write to a dead engine into an error return instead of a SIGPIPE.
        // The answer is expected to be 4 bytes long.
        bOk = send(nSocket, go.data(), go.size(), MSG_NOSIGNAL) == 4 &&
              ReadAll(nSocket, note.data(), note.size());
    }
    // Keeps the byte total, and so the file reads, from being optimised away.
    benchmark::DoNotOptimize(nBytes);
    if (!bOk)
        state.SkipWithError("the engine ended early");
    // One item per iteration makes the reported items per second equal to result steps per second.
    state.SetItemsProcessed(state.iterations());
    const auto stop = CEngineProtocol::EncodeAnswer(CEngineProtocol::kAnswerStop);
    // The stop answer is sent even after a failure. Its result is ignored before the socket is
    // closed and the engine is reaped.
    send(nSocket, stop.data(), stop.size(), MSG_NOSIGNAL);
    close(nSocket);
    waitpid(nPid, nullptr, 0);
}

// The engine's peak memory over a whole 600 s run of worked example 1 (6,000,001 steps), in
// fast mode with a peer that only answers: max_rss_MB is the engine's peak resident size.
void MemoryOfAWholeRun(benchmark::State& state) {
    CRunFolder folder(WorkedExample());
    for (auto _ : state) {
        int nSocket = -1;
        const pid_t nPid = StartFastEngine(folder.Path(), &nSocket);
        if (nPid < 0) {
            state.SkipWithError("cannot start the engine");
            return;
        }
        const auto go = CEngineProtocol::EncodeAnswer(CEngineProtocol::kAnswerContinue);
        CEngineProtocol::NotificationBytes note{};
        long long nSteps = 0;
        // The loop counts every notification as a step and answers each with continue. It ends
        // when the engine closes the socket after finishing the run.
        while (ReadAll(nSocket, note.data(), note.size())) {
            ++nSteps;
            if (send(nSocket, go.data(), go.size(), MSG_NOSIGNAL) != 4)
                break;
        }
        close(nSocket);
        int nStatus = 0;
        rusage usage{};
        // wait4 reaps the engine and returns its own resource usage. On Linux ru_maxrss is in
        // kilobytes, so dividing by 1024 gives megabytes.
        wait4(nPid, &nStatus, 0, &usage);
        state.counters["steps"] = double(nSteps);
        state.counters["max_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    }
}

// Counts the steps and stops the run after a fixed number.
class CCountingSink : public IResultSink {
public:
    bool TakeStep(const SVectorLayout&, const std::vector<double>& values) override {
        benchmark::DoNotOptimize(values.data());
        // With a limit of 200000, calls 1 to 199999 return true and call 200000 returns false. A
        // limit of 0 returns false on the first call.
        return ++m_nSteps < m_nLimit;
    }
    long long m_nSteps = 0;
    long long m_nLimit = 0;
};

// One session serves the whole process. The static lambda runs Init only on the first call, and
// its result is not checked.
CSpiceSession& Session() {
    static CSpiceSession session;
    static bool bReady = [] {
        std::string strError;
        return session.Init(false, strError);
    }();
    (void)bReady;
    return session;
}

void NgspiceAlone(benchmark::State& state, const std::string& strNetlist) {
    CNetlistInput netlist;
    std::string strError;
    if (!netlist.SetText(strNetlist, strError)) {
        state.SkipWithError(strError.c_str());
        return;
    }
    CSpiceSession& session = Session();
    CCountingSink sink;
    sink.m_nLimit = 200000;
    session.SetSink(&sink);
    session.SetStepGrid(netlist.StepSeconds(), netlist.StartSeconds());
    long long nSteps = 0;
    for (auto _ : state) {
        sink.m_nSteps = 0;
        if (!session.LoadCircuit(netlist.Lines()) || !session.StartRun()) {
            state.SkipWithError("ngspice refused the netlist");
            break;
        }
        while (!session.Ended() && !session.StopRequested()) {
            // The 100 ms timeout rechecks Ended and StopRequested even when no wake arrives.
            pollfd fd = {session.WakeFd(), POLLIN, 0};
            poll(&fd, 1, 100);
            session.ClearWake();
        }
        session.Halt();
        session.RemoveCircuit();
        nSteps += sink.m_nSteps;
    }
    // The sink is a local, while the session is static and outlives it, so it is detached before
    // returning.
    session.SetSink(nullptr);
    // The steps are summed over all iterations, so items per second is ngspice's steps per second.
    state.SetItemsProcessed(nSteps);
}

} // namespace

// Real time is used because the work happens in the engine process, which this process's CPU time
// would miss.
BENCHMARK_CAPTURE(RoundTrip, WorkedExample, WorkedExample(), false)->UseRealTime();
BENCHMARK_CAPTURE(RoundTrip, WorkedExampleReadingFiles, WorkedExample(), true)->UseRealTime();
BENCHMARK_CAPTURE(RoundTrip, TenMeters, TenMeters(), false)->UseRealTime();
BENCHMARK_CAPTURE(RoundTrip, TenMetersReadingFiles, TenMeters(), true)->UseRealTime();
// One iteration is a whole 600 s run.
BENCHMARK(MemoryOfAWholeRun)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(NgspiceAlone, WorkedExample, WorkedExample())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NgspiceAlone, TenMeters, TenMeters())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
