// Runs circuits through the real engine and checks what the components show.
#include "Component.h"
#include "ComponentList.h"
#include "EngineProtocol.h"
#include "EngineRunner.h"
#include "Netlist.h"
#include "ProgramState.h"
#include "ScopeState.h"
#include "SoundService.h"
#include "TestSupport.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace {

// How close a run comes to the circuit's exact answer. ngspice converges each step to its
// default relative tolerance of 1e-3 but settles a DC circuit much closer; the engine writes
// "%e" with seven digits and the workbench reads floats, so DC readings carry about six
// significant digits.
constexpr double kDcVolts = 1e-4;  // 6 V across a divider
constexpr double kDcAmps = 1e-7;   // 3 mA through it
constexpr double kLampAmps = 1e-5; // 3 V over 21 ohms (the lamp's resistance is a float)
constexpr double kMegaohms = 1e-7; // 4.7 kohm read as 1 uA over the meter's 1 V source
// A 50 Hz sine sampled every 0.1 ms misses its crest by up to 0.05 %, and the transformer's
// coupling of 0.99 and winding resistance take some more off the ideal ratio.
constexpr double kTransformerPeakVolts = 0.4;
// The amplifier's input and output a quarter period into a 100 Hz sine, sampled every 0.1 ms.
constexpr double kScopeInputVolts = 0.01;
constexpr double kScopeOutputVolts = 0.1;

int CountOpenDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                   .size());
}

bool HasUnreapedChildren() {
    return !(::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
}

bool RunFilesExist() {
    const QDir dir(ProgramState().RunFolder());
    return dir.exists(QStringLiteral("kest.cir")) || dir.exists(QStringLiteral("temp.dat")) ||
           dir.exists(QStringLiteral("amp.dat"));
}

// Fake engines: shell scripts that honour as much of the engine's contract as a test needs.
// One result step (message 1025, wParam 0, lParam 0), the answer read, then death by SIGKILL.
constexpr const char* kDiesAfterOneStep = "#!/bin/sh\n"
                                          "printf '\\001\\004\\000\\000\\000\\000\\000\\000"
                                          "\\000\\000\\000\\000' >&3\n"
                                          "head -c 4 <&3 >/dev/null\n"
                                          "echo 'fake engine: giving up' >&2\n"
                                          "kill -9 $$\n";
constexpr const char* kDiesAtOnce = "#!/bin/sh\nkill -9 $$\n";
constexpr const char* kHangs = "#!/bin/sh\nexec sleep 600\n";

// A program folder whose engine is a fake. With bWithKest the folder also holds the workbench
// (a hard link, so that it finds its folder there) and its library, for whole-program tests.
class CFakeProgramFolder {
public:
    CFakeProgramFolder(const char* pszEngineScript, bool bWithKest)
        : m_dir(kest::test::BinPath(QStringLiteral("../fake-engine-XXXXXX"))) {
        EXPECT_TRUE(m_dir.isValid());
        QFile engine(m_dir.filePath(QStringLiteral("engine")));
        EXPECT_TRUE(engine.open(QIODevice::WriteOnly));
        engine.write(pszEngineScript);
        engine.close();
        engine.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::link(kest::test::BinPath(QStringLiteral("libkest.so")),
                    m_dir.filePath(QStringLiteral("libkest.so")));
        if (bWithKest) {
            const QByteArray from = QFile::encodeName(kest::test::BinPath(QStringLiteral("kest")));
            const QByteArray to = QFile::encodeName(Kest());
            if (::link(from.constData(), to.constData()) != 0) {
                EXPECT_TRUE(QFile::copy(QFile::decodeName(from), Kest()));
            }
        }
    }
    QString Path() const { return m_dir.path(); }
    QString Kest() const { return m_dir.filePath(QStringLiteral("kest")); }

private:
    QTemporaryDir m_dir;
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ProgramState().InitProgramFolder());
        // ngspice and its code models must be there: a missing one is a failure, not a skip.
        ASSERT_TRUE(QFile::exists(ProgramState().ProgramFile(QStringLiteral("engine"))));
        m_nDescriptors = CountOpenDescriptors();
        m_messages.clear();
        ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
    }
    void TearDown() override {
        ProgramState().m_pfnShowMessage = nullptr;
        if (HasFailure())
            std::fprintf(stderr, "engine log: %s\n", qPrintable(m_strEngineLog));
    }

    bool Open(CVonnDoc& doc, const char* pszExample) {
        QString strError;
        const QString strPath =
            kest::test::BinPath(QStringLiteral("examples/")) + QLatin1String(pszExample);
        const bool bOk = doc.OnOpenDocument(strPath, &strError);
        EXPECT_TRUE(bOk) << pszExample << ": " << strError.toStdString();
        return bOk;
    }

    // Runs until the document has played nSteps result steps (or the engine is gone).
    void Run(CVonnDoc& doc, int nSteps) {
        doc.m_engineOptions = {QLatin1String(CEngineProtocol::kFastOption)};
        QObject::connect(&doc, &CVonnDoc::SimulationFailed, &doc,
                         [this](const QString& s) { m_strEngineLog += s; });
        // Whatever the engine said on stderr is printed when a test fails.
        QObject::connect(
            &EngineRunner(), &CEngineRunner::EngineEnded, &doc,
            [this](int nStatus, const QString& strStderr) {
                m_strEngineLog +=
                    QStringLiteral("[engine ended with %1] %2\n").arg(nStatus).arg(strStderr);
            });
        // Stop at exactly nSteps: the engine in fast mode is always one step ahead.
        QObject::connect(&doc, &CVonnDoc::ReadingsChanged, &doc, [&doc, nSteps] {
            if (doc.m_nResultSteps >= nSteps)
                EngineRunner().Terminate();
        });
        doc.StartSimulation();
        QElapsedTimer timer;
        timer.start();
        while (doc.m_nResultSteps < nSteps && EngineRunner().IsRunning() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EngineRunner().Terminate();
    }

    CComponent* At(CVonnDoc& doc, int nIndex) {
        return *std::next(doc.m_pComponents->begin(), nIndex);
    }
    CComponent* Find(CVonnDoc& doc, int nType, int nSubType, int nNth = 0) {
        for (CComponent* p : *doc.m_pComponents)
            if (p->m_nType == nType && p->m_nSubType == nSubType && nNth-- == 0)
                return p;
        return nullptr;
    }

    void ExpectClean(CVonnDoc& doc) {
        doc.StopSimulation();
        QCoreApplication::processEvents(); // deleted notifiers
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(EngineRunner().IsRunning());
        EXPECT_FALSE(HasUnreapedChildren());
        EXPECT_FALSE(RunFilesExist());
        EXPECT_EQ(CountOpenDescriptors(), m_nDescriptors);
    }

    int m_nDescriptors = 0;
    QStringList m_messages;
    QString m_strEngineLog;
};

} // namespace

TEST_F(RunTest, MetersOnADivider) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "divider.kst"));
    Run(doc, 20);
    EXPECT_GE(doc.m_nResultSteps, 20);
    EXPECT_NEAR(Find(doc, 1, 2)->m_fValue[3], 6.0, kDcVolts);
    EXPECT_NEAR(Find(doc, 1, 1)->m_fValue[3], 0.003, kDcAmps);
    ExpectClean(doc);
    EXPECT_TRUE(IsNoValue(Find(doc, 1, 2)->m_fValue[3]));
}

TEST_F(RunTest, AmmeterInTheLampCircuitReadsThreeVoltsOverTwentyOneOhms) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "lamp.kst"));
    Run(doc, 5);
    EXPECT_NEAR(Find(doc, 1, 1)->m_fValue[3], 3.0 / 21.0, kLampAmps);
    EXPECT_EQ(Find(doc, 3, 8)->m_fValue[2], 1.1f); // 2.86 V on a 3 V lamp: it lights
    ExpectClean(doc);
}

TEST_F(RunTest, ALampBurnsOutAndTheRunStartsAgainWithoutIt) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "lamps.kst"));
    int nRestarts = 0;
    QObject::connect(&doc, &CVonnDoc::RunRestarted, [&] { ++nRestarts; });
    Run(doc, 10);
    CComponent* pBig = Find(doc, 3, 6, 0);
    CComponent* pSmall = Find(doc, 3, 6, 1);
    if (pBig->m_fValue[1] < pSmall->m_fValue[1])
        std::swap(pBig, pSmall);
    EXPECT_EQ(pSmall->m_fValue[2], 2.1f);
    EXPECT_EQ(pBig->m_fValue[2], 1.1f);
    EXPECT_EQ(nRestarts, 1);
    // The new netlist leaves the burnt lamp out.
    const QByteArray netlist =
        kest::test::ReadFileBytes(ProgramState().RunFolder() + QStringLiteral("/kest.cir"));
    EXPECT_FALSE(netlist.contains("\r\nR" + QByteArray::number(pSmall->m_nIndex) + " "));
    ExpectClean(doc);
    EXPECT_EQ(pSmall->m_fValue[2], 0.1f); // Construct makes it whole
}

struct FuseCase {
    float fOhms;
    bool bBlows;
};

class FuseTest : public RunTest, public ::testing::WithParamInterface<FuseCase> {};

// A fuse of 1e-4 Ohm standing 3e-5 V blows above 0.3 A.
TEST_P(FuseTest, BlowsAboveItsRating) {
    CVonnDoc doc;
    auto* pBattery = new CComponent(*FindInfo(2, 1), QPoint(0, 0));
    pBattery->m_fValue[0] = 3.0f;
    auto* pR = new CComponent(*FindInfo(3, 1), QPoint(100, 0));
    pR->m_fValue[0] = GetParam().fOhms;
    auto* pFuse = new CComponent(*FindInfo(3, 10), QPoint(200, 0));
    for (CComponent* p : {pBattery, pR, pFuse})
        doc.m_pComponents->AddTail(p);
    doc.m_pWires->AddTail(new CWire(pBattery, 1, pR, 0));
    doc.m_pWires->AddTail(new CWire(pR, 1, pFuse, 0));
    doc.m_pWires->AddTail(new CWire(pFuse, 1, pBattery, 0));
    Run(doc, 3);
    EXPECT_EQ(pFuse->m_fValue[2], GetParam().bBlows ? 2.1f : 0.1f) << GetParam().fOhms;
    // After the blow nothing is left to simulate: no engine, run mode stays.
    EXPECT_EQ(EngineRunner().IsRunning(), false);
    EXPECT_TRUE(doc.IsRunning());
    ExpectClean(doc);
}

INSTANTIATE_TEST_SUITE_P(Currents, FuseTest,
                         ::testing::Values(FuseCase{9.5f, true}, FuseCase{10.5f, false}));

TEST_F(RunTest, TheFuseExampleBlows) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "fuse.kst"));
    Run(doc, 5);
    EXPECT_EQ(Find(doc, 3, 10)->m_fValue[2], 2.1f);
    ExpectClean(doc);
}

TEST_F(RunTest, BellRingsWithItsSound) {
    struct CRecorder : CSoundService {
        QStringList events;
        void PlayEffect(const char* sz, bool b) override {
            events << QString::fromLatin1(sz) + (b ? "+" : "");
        }
        void StopEffects() override { events << QStringLiteral("stop"); }
    } recorder;
    SetSoundService(&recorder);
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "bell.kst"));
    Run(doc, 5);
    EXPECT_EQ(Find(doc, 3, 12)->m_fValue[2], 1.1f);
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("bellring.wav+")});
    ExpectClean(doc);
    SetSoundService(nullptr);
}

TEST_F(RunTest, OhmmetersAcrossAResistorAndACapacitor) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "ohmmeter.kst"));
    Run(doc, 5);
    float fResistor = 0, fCapacitor = 0;
    for (CComponent* p : *doc.m_pComponents)
        if (p->m_nType == 1 && p->m_nSubType == 3)
            (p->m_pWire[1] && p->m_pWire[1]->m_pCompB->m_nType == 7 ? fCapacitor : fResistor) =
                p->m_fValue[3];
    EXPECT_NEAR(fResistor, 0.0047, kMegaohms);
    EXPECT_EQ(fCapacitor, 999999.0f);
    ExpectClean(doc);
}

TEST_F(RunTest, TransformerSecondaryCarriesHalfThePrimaryVoltage) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "transformer.kst"));
    float fPeak = 0;
    QObject::connect(&doc, &CVonnDoc::ReadingsChanged,
                     [&] { fPeak = std::max(fPeak, std::fabs(Find(doc, 1, 2)->m_fValue[3])); });
    Run(doc, 400);                                  // two cycles of 50 Hz
    EXPECT_NEAR(fPeak, 6.0, kTransformerPeakVolts); // 12 V peak, 100 : 50 turns
    ExpectClean(doc);
}

TEST_F(RunTest, OscilloscopeChannelsFollowTheAmplifier) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "amplifier.kst"));
    CComponent* pScope = Find(doc, 1, 5);
    ASSERT_TRUE(pScope->m_pScope->IsVisible());
    Run(doc, 25); // a quarter period of 100 Hz
    EXPECT_NEAR(pScope->m_fValue[2], 0.5, kScopeInputVolts);
    EXPECT_NEAR(pScope->m_fValue[3], -5.0, kScopeOutputVolts);
    EXPECT_GE(pScope->m_pScope->m_nSamples, 24);
    EXPECT_EQ(pScope->m_pScope->m_strReading1, QStringLiteral("= 0.50 V"));
    ExpectClean(doc);
    EXPECT_EQ(pScope->m_pScope->m_nSamples, 0);
}

TEST_F(RunTest, NothingToSimulateStartsNoEngineAndLeavesNoFile) {
    CVonnDoc doc;
    auto* pBattery = new CComponent(*FindInfo(2, 1), QPoint(0, 0));
    auto* pSwitch = new CComponent(*FindInfo(4, 1), QPoint(100, 0));
    auto* pR = new CComponent(*FindInfo(3, 1), QPoint(200, 0));
    doc.m_pComponents->AddTail(pBattery);
    doc.m_pComponents->AddTail(pSwitch);
    doc.m_pComponents->AddTail(pR);
    doc.m_pWires->AddTail(new CWire(pBattery, 0, pSwitch, 0));
    doc.m_pWires->AddTail(new CWire(pSwitch, 1, pR, 0));
    doc.m_pWires->AddTail(new CWire(pR, 1, pBattery, 1));
    EXPECT_FALSE(doc.StartSimulation());
    EXPECT_TRUE(doc.IsRunning());
    EXPECT_FALSE(EngineRunner().IsRunning());
    EXPECT_FALSE(RunFilesExist());
    // Clicking the switch closes the loop and runs it.
    doc.m_engineOptions = {QLatin1String(CEngineProtocol::kFastOption)};
    doc.ToggleSwitchWhileRunning(pSwitch);
    EXPECT_TRUE(EngineRunner().IsRunning());
    EXPECT_EQ(pSwitch->m_fValue[0], 1.1f);
    ExpectClean(doc);
    EXPECT_EQ(pSwitch->m_fValue[0], 0.1f);
}

TEST_F(RunTest, EngineThatDiesOnItsOwnIsReaped) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "divider.kst"));
    doc.StartSimulation(); // paced: it waits between steps
    ASSERT_TRUE(EngineRunner().IsRunning());
    QString strReason;
    QObject::connect(&doc, &CVonnDoc::SimulationFailed, [&](const QString& s) { strReason = s; });
    ::kill(EngineRunner().Pid(), SIGKILL);
    QElapsedTimer timer;
    timer.start();
    while (EngineRunner().IsRunning() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(EngineRunner().IsRunning());
    EXPECT_FALSE(HasUnreapedChildren());
    EXPECT_TRUE(doc.IsRunning());
    // Whether or not it gave a step first, its end is reported with the signal's name.
    EXPECT_TRUE(strReason.contains(QStringLiteral("(killed by signal 9, SIGKILL).")))
        << strReason.toStdString();
    EXPECT_EQ(doc.m_nRunFailure, CVonnDoc::kRunEngineFailed);
    ExpectClean(doc);
}

// An engine that dies in the middle of a run: the circuit stays in run mode until Construct,
// and the learner is told, in plain words, that the readings stopped and why.
TEST_F(RunTest, EngineThatDiesMidRunIsReportedInPlainWords) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "divider.kst"));
    QStringList reasons;
    QObject::connect(&doc, &CVonnDoc::SimulationFailed, [&](const QString& s) { reasons << s; });
    const QString strSaved = ProgramState().m_strProgramFolder;
    {
        const CFakeProgramFolder fake(kDiesAfterOneStep, false);
        ProgramState().m_strProgramFolder = fake.Path();
        ASSERT_TRUE(doc.StartSimulation());
        QElapsedTimer timer;
        timer.start();
        while (EngineRunner().IsRunning() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ProgramState().m_strProgramFolder = strSaved;
    }
    EXPECT_FALSE(EngineRunner().IsRunning());
    EXPECT_EQ(doc.m_nResultSteps, 1);
    EXPECT_TRUE(doc.IsRunning());
    EXPECT_EQ(reasons, QStringList{QStringLiteral("The simulation stopped: the engine ended "
                                                  "unexpectedly (killed by signal 9, SIGKILL)."
                                                  "\n\nfake engine: giving up")});
    EXPECT_TRUE(m_messages.isEmpty());
    ExpectClean(doc);
}

// A run folder on a full disk: the netlist is not written, no engine starts on half of one,
// and the learner is told which file could not be written and why.
TEST_F(RunTest, NetlistThatCannotBeWrittenIsReported) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "divider.kst"));
    QString strReason;
    QObject::connect(&doc, &CVonnDoc::SimulationFailed, [&](const QString& s) { strReason = s; });
    bool bStarted = true;
    {
        const kest::test::CFileSizeLimit full(16);
        bStarted = doc.StartSimulation();
    }
    EXPECT_FALSE(bStarted);
    EXPECT_TRUE(doc.IsRunning());
    EXPECT_FALSE(EngineRunner().IsRunning());
    EXPECT_EQ(doc.m_nRunFailure, CVonnDoc::kRunNetlistNotWritten);
    EXPECT_EQ(strReason, QStringLiteral("The circuit cannot be simulated: its netlist cannot be "
                                        "written.\n%1/kest.cir: File too large")
                             .arg(ProgramState().RunFolder()));
    EXPECT_FALSE(RunFilesExist());
    ExpectClean(doc);
}

TEST_F(RunTest, TheWorkbenchPaceHoldsTheRunAndChangesWithoutARestart) {
    CVonnDoc doc;
    ASSERT_TRUE(Open(doc, "divider.kst"));
    auto waitForSteps = [&doc](int nSteps, int nTimeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (doc.m_nResultSteps < nSteps && timer.elapsed() < nTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return doc.m_nResultSteps >= nSteps;
    };
    doc.SetPace(50);
    ASSERT_TRUE(doc.StartSimulation());
    EXPECT_EQ(EngineRunner().Pace(), 50);
    ASSERT_TRUE(waitForSteps(1, 20000));
    // The workbench holds the pace, so the engine gives its steps as fast as it is answered.
    EXPECT_TRUE(
        kest::test::ReadFileBytes(QStringLiteral("/proc/%1/cmdline").arg(EngineRunner().Pid()))
            .split('\0')
            .contains("--fast"));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(waitForSteps(11, 20000));
    EXPECT_GE(timer.elapsed(), 180); // ten further steps at 50 per second take 200 ms

    // One step a second, then real time: the answer held for a second goes at once, and the
    // same engine goes on.
    const pid_t pid = EngineRunner().Pid();
    doc.SetPace(1);
    const int nSteps = doc.m_nResultSteps;
    doc.SetPace(10000);
    EXPECT_EQ(EngineRunner().Pace(), 10000);
    EXPECT_TRUE(waitForSteps(nSteps + 200, 20000)); // 200 s at one step a second
    EXPECT_EQ(EngineRunner().Pid(), pid);
    ExpectClean(doc);
}

TEST_F(RunTest, RefusedCircuitSaysWhyAndMissingEngineIsReported) {
    CVonnDoc doc;
    auto* pBattery = new CComponent(*FindInfo(2, 1), QPoint(0, 0));
    auto* pAmmeter = new CComponent(*FindInfo(1, 1), QPoint(100, 0));
    doc.m_pComponents->AddTail(pBattery);
    doc.m_pComponents->AddTail(pAmmeter);
    doc.m_pWires->AddTail(new CWire(pBattery, 0, pAmmeter, 0));
    doc.m_pWires->AddTail(new CWire(pAmmeter, 1, pBattery, 1));
    QString strReason;
    QObject::connect(&doc, &CVonnDoc::SimulationFailed, [&](const QString& s) { strReason = s; });
    Run(doc, 1);
    EXPECT_EQ(doc.m_nResultSteps, 0);
    EXPECT_TRUE(strReason.contains(QStringLiteral("singular"), Qt::CaseInsensitive))
        << strReason.toStdString();
    ExpectClean(doc);

    const QString strSaved = ProgramState().m_strProgramFolder;
    QTemporaryDir empty;
    ProgramState().m_strProgramFolder = empty.path();
    ASSERT_TRUE(Open(doc, "divider.kst"));
    EXPECT_FALSE(doc.StartSimulation());
    ProgramState().m_strProgramFolder = strSaved;
    EXPECT_EQ(m_messages,
              QStringList{QStringLiteral(
                              "Error in executing Engine.exe\n%1/engine: No such file or directory")
                              .arg(empty.path())});
    EXPECT_FALSE(RunFilesExist());
    ExpectClean(doc);
}

TEST(SimulateCommand, PrintsEveryComponentAfterTheSteps) {
    QProcess kest;
    kest.start(kest::test::BinPath(QStringLiteral("kest")),
               {QStringLiteral("--simulate"),
                kest::test::BinPath(QStringLiteral("examples/divider.kst")),
                QStringLiteral("--steps"), QStringLiteral("10")});
    ASSERT_TRUE(kest.waitForFinished(60000));
    EXPECT_EQ(kest.exitCode(), 0) << kest.readAllStandardError().toStdString();
    EXPECT_TRUE(kest.readAllStandardError().isEmpty());
    const QList<QByteArray> lines = kest.readAllStandardOutput().split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "index,type,subtype,value0,value1,value2,value3");
    EXPECT_TRUE(lines.contains("1,1,2,2.1,0,-6789,6")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("5,1,1,1.1,0,-6789,0.003"));

    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("bad.kst")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(20, '\0'));
    bad.close();
    struct Case {
        QString strFile;
        const char* pszMessage;
    } cases[] = {{bad.fileName(), "Unexpected file format."},
                 {dir.filePath(QStringLiteral("none.kst")), "Failed to open document."}};
    for (const Case& c : cases) {
        kest.start(kest::test::BinPath(QStringLiteral("kest")),
                   {QStringLiteral("--simulate"), c.strFile});
        ASSERT_TRUE(kest.waitForFinished(60000));
        EXPECT_EQ(kest.exitCode(), 2);
        EXPECT_TRUE(kest.readAllStandardError().contains(c.pszMessage));
    }
}

// An engine that dies or hangs before the steps asked for: the command says why and exits 4.
TEST(SimulateCommand, EngineThatDiesOrHangsExitsFour) {
    const struct {
        const char* pszEngine;
        QStringList extra;
        const char* pszMessage;
    } cases[] = {
        {kDiesAtOnce,
         {},
         "The circuit cannot be simulated.\n\nThe engine ended unexpectedly (killed by signal 9, "
         "SIGKILL).\n"},
        {kHangs,
         {QStringLiteral("--timeout"), QStringLiteral("1")},
         "The simulation stopped: the engine gave no result step for 1 second.\n"},
    };
    for (const auto& c : cases) {
        const CFakeProgramFolder fake(c.pszEngine, true);
        QProcess kest;
        kest.start(fake.Kest(),
                   QStringList{QStringLiteral("--simulate"),
                               kest::test::BinPath(QStringLiteral("examples/divider.kst"))} +
                       c.extra);
        ASSERT_TRUE(kest.waitForFinished(30000));
        EXPECT_EQ(kest.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kest.exitCode(), 4);
        EXPECT_EQ(kest.readAllStandardError(), c.pszMessage);
        // The readings are printed all the same: every component, none of them measured.
        EXPECT_TRUE(kest.readAllStandardOutput().startsWith("index,type,subtype,"));
    }
    EXPECT_FALSE(HasUnreapedChildren());
}

TEST(SimulateCommand, LeavesTheRunFilesOfAWorkbenchAlone) {
    // A workbench on this display is running a circuit: its run files are in the display's
    // run folder.
    const QString strFolder = ProgramState().RunFolder();
    ASSERT_FALSE(strFolder.isEmpty());
    const char* const names[] = {"kest.cir", "temp.dat", "amp.dat"};
    for (const char* pszName : names) {
        QFile file(strFolder + QLatin1Char('/') + QLatin1String(pszName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("the workbench's ") + pszName);
    }
    QProcess kest;
    kest.start(kest::test::BinPath(QStringLiteral("kest")),
               {QStringLiteral("--simulate"),
                kest::test::BinPath(QStringLiteral("examples/divider.kst")),
                QStringLiteral("--steps"), QStringLiteral("10")});
    ASSERT_TRUE(kest.waitForFinished(60000));
    EXPECT_EQ(kest.exitCode(), 0) << kest.readAllStandardError().toStdString();
    for (const char* pszName : names)
        EXPECT_EQ(kest::test::ReadFileBytes(strFolder + QLatin1Char('/') + QLatin1String(pszName)),
                  QByteArray("the workbench's ") + pszName);
    // The command's own folder is gone with it.
    EXPECT_EQ(QDir(strFolder + QStringLiteral("/..")).entryList({QStringLiteral("batch-*")}),
              QStringList());
    CVonnDoc::DeleteRunFiles();
}
