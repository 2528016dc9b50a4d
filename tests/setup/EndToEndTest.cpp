/*
 * Builds distribution disks from the current build with the disk maker, runs the disk-one
 * installer unattended into a temporary folder and checks the result end to end. Every child
 * process gets a private environment whose home, data, config and runtime folders lie inside one
 * temporary directory, so menus and settings are written only there. The manifest written by the
 * disk maker pairs each installed name with its build file. The test compares each pair byte for
 * byte, requires the installed set to match the listed set exactly, then runs the installed
 * workbench on an example circuit.
 */
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kest::test::ReadFileBytes;

// Creates the four folders under strRoot and points HOME and the XDG variables at them; the
// offscreen platform lets Qt programs start without a display.
QProcessEnvironment PrivateEnvironment(const QString& strRoot) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* pszName : {"home", "data", "config", "runtime"})
        QDir().mkpath(strRoot + "/" + pszName);
    // The XDG base directory rules expect the runtime folder to be accessible only to its owner.
    QFile::setPermissions(strRoot + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("HOME", strRoot + "/home");
    env.insert("XDG_DATA_HOME", strRoot + "/data");
    env.insert("XDG_CONFIG_HOME", strRoot + "/config");
    env.insert("XDG_RUNTIME_DIR", strRoot + "/runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Returns the exit code, or -1 when the program cannot start, runs past the timeout or crashes;
// standard error goes to the test's own, and standard output is kept only when pOut is given.
int RunProgram(const QString& strProgram, const QStringList& args, const QProcessEnvironment& env,
               QByteArray* pOut = nullptr) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(strProgram, args);
    // The timeout is 300000 ms, five minutes, to allow for slow sanitizer builds.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (pOut)
        *pOut = process.readAllStandardOutput();
    return process.exitCode();
}

// Makes distribution disks from this build, installs them unattended and compares every installed
// file with the build.
TEST(SetupEndToEnd, InstallsTheBuildFromItsDisks) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QProcessEnvironment env = PrivateEnvironment(tmp.path());
    const QString disks = tmp.path() + "/disks";
    // Small disks, so that there are several; the instrumented installer and workbench of a
    // sanitizer build need larger ones (a file never spans two disks).
    qint64 nDiskBytes = 800000;
    // With strip available, a stripped installer of 2,000,000 bytes raises the disk size to
    // 2,000,000 + 65,536 = 2,065,536 bytes; without strip the 800000 default stays.
    if (RunProgram("strip", {"-o", tmp.path() + "/setup.stripped", KEST_SETUP_EXE}, env) == 0)
        nDiskBytes = std::max<qint64>(nDiskBytes,
                                      QFileInfo(tmp.path() + "/setup.stripped").size() + 64 * 1024);
    // An instrumented kest must fit on one disk too, as the disk maker ships it: without its
    // debugging information and compressed.
    const QString kestShipped = tmp.path() + "/kest.stripped";
    if (RunProgram("strip", {"--strip-debug", "-o", kestShipped, KEST_BIN_DIR "/kest"}, env) == 0 &&
        RunProgram("mscompress", {kestShipped}, env) == 0) {
        const qint64 nStripped = QFileInfo(kestShipped).size();
        const QFileInfo packed(kestShipped + "_");
        // The compressed copy is looked for under the same name with a trailing underscore; the
        // smaller of the two sizes counts, or the stripped size alone when no such file appeared.
        const qint64 nShipped = packed.isFile() ? std::min(nStripped, packed.size()) : nStripped;
        nDiskBytes = std::max<qint64>(nDiskBytes, nShipped + 64 * 1024);
    }
    ASSERT_EQ(RunProgram(KEST_MKDISKS,
                         {"--out", disks, "--setup", KEST_SETUP_EXE, "--bin", KEST_BIN_DIR,
                          "--source", KEST_SOURCE_DIR, "--disk-bytes", QString::number(nDiskBytes)},
                         env),
              0);

    QStringList further;
    // Disks are folders disk1, disk2 and so on; counting stops at the first missing number, and
    // every disk after the first is passed to the installer on its command line.
    for (int n = 2; QFileInfo(disks + QStringLiteral("/disk%1").arg(n)).isDir(); ++n)
        further.append(disks + QStringLiteral("/disk%1").arg(n));
    const QString dest = tmp.path() + "/installed/kest";
    QByteArray out;
    ASSERT_EQ(RunProgram(disks + "/disk1/setup", QStringList({"--unattended", dest}) + further, env,
                         &out),
              0)
        << out.toStdString();
    // The installer's printed output is the only sign of success besides its exit code, so its
    // last line is checked too.
    EXPECT_TRUE(out.trimmed().endsWith("Setup was completely successful !")) << out.toStdString();

    QFile manifest(disks + "/manifest.txt");
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    QStringList listed;
    // Each manifest line is "installed name<TAB>build path"; a line with any other field count,
    // such as the empty one after the final line feed, is skipped.
    for (const QByteArray& line : manifest.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        const QString name = QString::fromUtf8(fields[0]);
        listed.append(name);
        const QByteArray expected = ReadFileBytes(QString::fromUtf8(fields[1]));
        EXPECT_EQ(ReadFileBytes(dest + "/" + name), expected) << name.toStdString();
    }
    QStringList installed;
    QDirIterator it(dest, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        installed.append(QDir(dest).relativeFilePath(it.next()));
    installed.sort();
    listed.sort();
    // Both lists are sorted so the comparison ignores order, and any extra or missing installed
    // file fails here.
    EXPECT_EQ(installed, listed);
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/data/applications/Electronics/KEST_1.0.desktop"));

    // The installed workbench writes the netlist of an example circuit.
    const QString kest = dest + "/kest";
    // Sorting by name makes the chosen example the same on every run.
    QStringList examples = QDir(dest + "/examples").entryList({"*.kst"}, QDir::Files, QDir::Name);
    ASSERT_TRUE(QFileInfo(kest).isExecutable()) << "no kest installed";
    ASSERT_FALSE(examples.isEmpty()) << "no example circuit installed";
    const QString netlist = tmp.path() + "/out.cir";
    EXPECT_EQ(RunProgram(kest, {"--netlist", dest + "/examples/" + examples.first(), netlist}, env),
              0);
    EXPECT_GT(QFileInfo(netlist).size(), 0);
}

} // namespace
