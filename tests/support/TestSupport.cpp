/*
 * Shared test helpers: paths into the data and build folders fixed at compile time, file reading,
 * a headless run of the built kest program, and two guards over process-wide state. The guards
 * change either the XDG variables or the file-size limit in their constructor and restore them in
 * their destructor, so the change lasts exactly as long as the object.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kest::test {

namespace {
const char* const kXdgVariables[3] = {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
// The two arrays pair by index: variable i is pointed at folder i.
const char* const kXdgFolders[3] = {"runtime", "config", "data"};
} // namespace

QString DataPath(const QString& name) {
    return QStringLiteral(KEST_TEST_DATA_DIR "/") + name;
}

QString BinPath(const QString& name) {
    return QStringLiteral(KEST_BIN_DIR "/") + name;
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

SProgramRun RunKestWithoutDisplay(const QStringList& args, const QString& strCupsServer) {
    constexpr int kProgramTimeoutMs = 60000;
    QProcess kest;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // QT_QPA_PLATFORM is removed along with the display variables, so the child does not inherit
    // the offscreen platform that the test main may have set.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!strCupsServer.isEmpty())
        env.insert(QStringLiteral("CUPS_SERVER"), strCupsServer);
    kest.setProcessEnvironment(env);
    kest.start(BinPath(QStringLiteral("kest")), args);
    SProgramRun run;
    if (!kest.waitForFinished(kProgramTimeoutMs)) {
        kest.kill();
        kest.waitForFinished();
        ADD_FAILURE() << "kest did not end: " << args.join(' ').toStdString();
        return run;
    }
    // A crash gives -1, the same value SProgramRun starts with.
    run.nExit = kest.exitStatus() == QProcess::NormalExit ? kest.exitCode() : -1;
    run.stdoutBytes = kest.readAllStandardOutput();
    run.stderrBytes = kest.readAllStandardError();
    return run;
}

CTemporaryXdgFolders::CTemporaryXdgFolders() {
    for (int i = 0; i < 3; ++i) {
        m_bWasSet[i] = qEnvironmentVariableIsSet(kXdgVariables[i]);
        // Whether the variable was set is kept apart from its value, so a variable that was set
        // but empty is put back as set.
        m_saved[i] = qgetenv(kXdgVariables[i]);
        const QString strFolder = m_dir.filePath(QLatin1String(kXdgFolders[i]));
        QDir().mkpath(strFolder);
        qputenv(kXdgVariables[i], QFile::encodeName(strFolder));
    }
    ::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("runtime"))).constData(), 0700);
}

CTemporaryXdgFolders::~CTemporaryXdgFolders() {
    for (int i = 0; i < 3; ++i) {
        if (m_bWasSet[i])
            qputenv(kXdgVariables[i], m_saved[i]);
        else
            qunsetenv(kXdgVariables[i]);
    }
}

CFileSizeLimit::CFileSizeLimit(long long nBytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_nOldSoft = static_cast<long long>(limit.rlim_cur);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process;
    // the old handler is kept for the destructor.
    m_pfnOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is changed; the hard limit is left as read.
    limit.rlim_cur = static_cast<rlim_t>(nBytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

CFileSizeLimit::~CFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_nOldSoft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_pfnOldHandler);
}

void CFileSizeLimit::ApplyInChild(long long nBytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(nBytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace kest::test
