/*
 * Tests the `--netlist` batch command, which reads a saved circuit and writes its netlist.
 * `RunKest` calls `RunBatchCommand` in this process with stderr sent to a file. The
 * `NetlistCommand` fixture saves circuits into a temporary folder. The checks cover the exit code,
 * the message text and the output file: 0 for success, 2 for an unreadable circuit or bad usage, 3
 * for nothing to simulate, 5 for an output that cannot be written. The last three tests start the
 * built program as a child process and are skipped when it is absent from this tree.
 */
#include "BatchCommands.h"
#include "Component.h"
#include "ComponentList.h"
#include "TestSupport.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs kest's command line in this process and collects what it prints on stderr.
struct SCommandResult {
    int nExit = -1;
    // True when `RunBatchCommand` took the arguments as its own; the last case of
    // `UnreadableCircuitsAndBadUsageExitTwo` shows it stays false when `--netlist` is missing.
    bool bHandled = false;
    QByteArray stderrBytes;
};

SCommandResult RunKest(const QStringList& args, const QString& strStderrFile) {
    // `storage` is filled completely before any pointer into it is taken, so later growth cannot
    // move the bytes `argv` points at.
    std::vector<QByteArray> storage{QByteArray("kest")};
    for (const QString& arg : args)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    // A trailing null as in a C `main` argv; the count passed below leaves it out, so
    // `{"--netlist", a, b}` gives 3 plus the program name, 4.
    argv.push_back(nullptr);

    // Flushing first keeps earlier buffered output out of the capture file.
    std::fflush(stderr);
    // The original stderr is kept here and restored after the call, so later test output reaches
    // the console again.
    const int nSaved = ::dup(STDERR_FILENO);
    // `O_TRUNC` empties the file on each call, so `stderrBytes` holds only this run's messages.
    const int nFile =
        ::open(QFile::encodeName(strStderrFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(nFile, STDERR_FILENO);
    ::close(nFile);
    SCommandResult result;
    result.nExit = RunBatchCommand(int(argv.size()) - 1, argv.data(), &result.bHandled);
    // Flushed while stderr still points at the file, so nothing the command printed is lost when
    // the descriptor is swapped back.
    std::fflush(stderr);
    ::dup2(nSaved, STDERR_FILENO);
    ::close(nSaved);
    result.stderrBytes = kest::test::ReadFileBytes(strStderrFile);
    return result;
}

class NetlistCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // An `ASSERT` in `SetUp` stops the test before any body runs against a missing folder.
        ASSERT_TRUE(m_dir.isValid());
        m_strErr = m_dir.filePath("stderr.txt");
    }
    QString Path(const char* szName) const { return m_dir.filePath(QString::fromLatin1(szName)); }
    // Saves worked example 1, with its switch-free loop opened by a switch when asked.
    QString SaveExample(const char* szName, bool bOpenSwitch) {
        CVonnDoc doc;
        auto Add = [&](int nType, int nSubType) {
            auto* p = new CComponent(*FindInfo(nType, nSubType), QPoint(40, 40));
            doc.m_pComponents->AddTail(p);
            return p;
        };
        // Battery, resistor and lamp in one loop, as in worked example 1; only the battery's value
        // is set, to the 3 V the reference netlist expects.
        CComponent* pBattery = Add(2, 1);
        CComponent* pResistor = Add(3, 1);
        CComponent* pLamp = Add(3, 8);
        pBattery->m_fValue[0] = 3.0f;
        doc.m_pWires->AddTail(new CWire(pBattery, 0, pResistor, 0));
        doc.m_pWires->AddTail(new CWire(pResistor, 1, pLamp, 0));
        if (bOpenSwitch) {
            CComponent* pSwitch = Add(4, 1);
            // Position 0.1 is the open position, so the loop carries no current and the netlist
            // has nothing to simulate.
            pSwitch->m_fValue[0] = 0.1f;
            doc.m_pWires->AddTail(new CWire(pLamp, 1, pSwitch, 0));
            doc.m_pWires->AddTail(new CWire(pSwitch, 1, pBattery, 1));
        } else {
            doc.m_pWires->AddTail(new CWire(pLamp, 1, pBattery, 1));
        }
        QString strError;
        // `EXPECT` rather than `ASSERT`, because an `ASSERT` cannot return from a function that
        // returns a value; the path is returned either way.
        EXPECT_TRUE(doc.OnSaveDocument(Path(szName), &strError)) << strError.toStdString();
        return Path(szName);
    }

    QTemporaryDir m_dir;
    QString m_strErr;
};

TEST_F(NetlistCommand, WritesTheNetlistRunWouldWrite) {
    const QString strCircuit = SaveExample("example1.kst", false);
    const SCommandResult r = RunKest({"--netlist", strCircuit, Path("out.cir")}, m_strErr);
    EXPECT_TRUE(r.bHandled);
    EXPECT_EQ(r.nExit, 0);
    // A successful run prints nothing at all on stderr.
    EXPECT_TRUE(r.stderrBytes.isEmpty());
    EXPECT_EQ(kest::test::ReadFileBytes(Path("out.cir")),
              kest::test::ReadFileBytes(kest::test::DataPath("simulation/netlist/example1.cir")));
}

TEST_F(NetlistCommand, NothingToSimulateExitsThreeWithoutAFile) {
    const QString strCircuit = SaveExample("open.kst", true);
    const SCommandResult r = RunKest({"--netlist", strCircuit, Path("out.cir")}, m_strErr);
    EXPECT_EQ(r.nExit, 3);
    // Exit 3 leaves no partial or empty output file.
    EXPECT_FALSE(QFile::exists(Path("out.cir")));
}

TEST_F(NetlistCommand, UnreadableCircuitsAndBadUsageExitTwo) {
    QFile junk(Path("junk.kst"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a circuit at all");
    junk.close();
    const QString strGood = SaveExample("good.kst", false);

    const struct {
        QStringList args;
        const char* szMessage;
    } cases[] = {
        {{"--netlist", Path("missing.kst"), Path("out.cir")},
         "Failed to open document.\n"}, // then the file and the cause
        {{"--netlist", Path("junk.kst"), Path("out.cir")}, "Unexpected file format.\n"},
        {{"--netlist", strGood}, "usage: kest --netlist CIRCUIT.kst OUT.cir\n"},
        {{"--netlist", strGood, Path("out.cir"), "extra"},
         "usage: kest --netlist CIRCUIT.kst OUT.cir\n"},
        {{strGood, "--netlist", Path("out.cir")}, "usage: kest --netlist CIRCUIT.kst OUT.cir\n"},
    };
    // Each case must be handled and exit 2, and its stderr must begin with the message; the
    // missing-file case continues with the file name and the cause.
    for (const auto& k : cases) {
        const SCommandResult r = RunKest(k.args, m_strErr);
        EXPECT_TRUE(r.bHandled);
        EXPECT_EQ(r.nExit, 2) << k.args.join(' ').toStdString();
        EXPECT_TRUE(r.stderrBytes.startsWith(k.szMessage)) << r.stderrBytes.toStdString();
    }
    // None of the failing runs above created the output.
    EXPECT_FALSE(QFile::exists(Path("out.cir")));

    // Arguments that do not start with `--netlist` are not a batch command, so the call reports
    // them unhandled.
    const SCommandResult none = RunKest({strGood}, m_strErr);
    EXPECT_FALSE(none.bHandled);
}

// An output that cannot be written is a failure, never a success: exit 5, with the file and
// the cause, and no file left behind.
TEST_F(NetlistCommand, OutputThatCannotBeWrittenExitsFive) {
    const QString strGood = SaveExample("good.kst", false);
    QFile blocker(Path("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // `file` is a regular file, so a path through it fails with "Not a directory".
    const SCommandResult r = RunKest({"--netlist", strGood, Path("file/out.cir")}, m_strErr);
    EXPECT_EQ(r.nExit, 5);
    EXPECT_EQ(r.stderrBytes, "The netlist cannot be written: " +
                                 QFile::encodeName(Path("file/out.cir")) + ": Not a directory\n");
}

// The program with a disk that fills up while it writes (a file-size limit in the child):
// the old netlist stays as it was and the command fails.
TEST_F(NetlistCommand, FullDiskKeepsTheOldOutputAndFails) {
    // These child-process tests need the built program and skip rather than fail without it.
    const QString strKest = kest::test::BinPath("kest");
    if (!QFile::exists(strKest))
        GTEST_SKIP() << "kest is not built in this tree";
    const QString strCircuit = SaveExample("example1.kst", false);
    const QByteArray old = "* the netlist of an earlier run\n";
    QFile out(Path("v.cir"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(old);
    out.close();
    QProcess kest;
    // The modifier runs in the child before the program starts; a 64-byte limit is small enough
    // that writing the full netlist fails with "File too large".
    kest.setChildProcessModifier([] { kest::test::CFileSizeLimit::ApplyInChild(64); });
    kest.start(strKest, {"--netlist", strCircuit, Path("v.cir")});
    ASSERT_TRUE(kest.waitForFinished(30000));
    EXPECT_EQ(kest.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kest.exitCode(), 5);
    EXPECT_EQ(kest.readAllStandardError(),
              "The netlist cannot be written: " + QFile::encodeName(Path("v.cir")) +
                  ": File too large\n");
    // The earlier file is unchanged, so a failed write never replaces a good netlist with a
    // truncated one.
    EXPECT_EQ(kest::test::ReadFileBytes(Path("v.cir")), old);
    // `Hidden` is included so a leftover temporary dot-file would also show up; `RunKest` was not
    // called, so no `stderr.txt` exists here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"example1.kst", "v.cir"}));
}

// Only regular files are circuits: a pipe would block the program and a device never end.
TEST_F(NetlistCommand, PipesAndDevicesAreNoCircuitFiles) {
    const QString strKest = kest::test::BinPath("kest");
    if (!QFile::exists(strKest))
        GTEST_SKIP() << "kest is not built in this tree";
    // A named pipe with no writer would block a reader forever, which is what the command must
    // refuse before reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.kst")).constData(), 0600), 0);
    for (const QString& strCircuit : {Path("pipe.kst"), QStringLiteral("/dev/zero")}) {
        QProcess kest;
        kest.start(strKest, {"--netlist", strCircuit, Path("out.cir")});
        // A 10-second bound; on timeout the child is killed and the loop moves on, so the other
        // case still runs.
        const bool bFinished = kest.waitForFinished(10000);
        EXPECT_TRUE(bFinished) << strCircuit.toStdString() << " was read for 10 s";
        if (!bFinished) {
            kest.kill();
            kest.waitForFinished();
            continue;
        }
        EXPECT_EQ(kest.exitCode(), 2);
        EXPECT_EQ(kest.readAllStandardError(), "Failed to open document.\n" +
                                                   QFile::encodeName(strCircuit) +
                                                   ": not a regular file\n");
    }
    EXPECT_FALSE(QFile::exists(Path("out.cir")));
}

// The program itself, when this build has it: no display, no platform chosen.
TEST_F(NetlistCommand, ProgramNeedsNoDisplay) {
    const QString strKest = kest::test::BinPath("kest");
    if (!QFile::exists(strKest))
        GTEST_SKIP() << "kest is not built in this tree";
    const QString strCircuit = SaveExample("example1.kst", false);
    QProcess kest;
    // Removing the display variables and the forced platform makes the run fail if the command
    // needs any window system.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    kest.setProcessEnvironment(env);
    kest.start(strKest, {"--netlist", strCircuit, Path("out.cir")});
    ASSERT_TRUE(kest.waitForFinished(30000));
    EXPECT_EQ(kest.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kest.exitCode(), 0) << kest.readAllStandardError().toStdString();
    EXPECT_EQ(kest::test::ReadFileBytes(Path("out.cir")),
              kest::test::ReadFileBytes(kest::test::DataPath("simulation/netlist/example1.cir")));

    // The same `QProcess` is reused once its first run has finished, this time for a circuit with
    // nothing to simulate.
    kest.start(strKest, {"--netlist", SaveExample("open.kst", true), Path("none.cir")});
    ASSERT_TRUE(kest.waitForFinished(30000));
    EXPECT_EQ(kest.exitCode(), 3);
    EXPECT_FALSE(QFile::exists(Path("none.cir")));
}

} // namespace
