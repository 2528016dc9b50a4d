/*
 * Holds the process-wide state behind ProgramState(): the program folder taken from the
 * executable's path, the run folder, the shared drawing tools and the message hooks. The
 * per-display run folder is made on first request and cached. UsePrivateRunFolder replaces it with
 * a fresh temporary folder that ReleaseRunFolder deletes. DrawTools creates the tools on demand
 * when start-up has not.
 */
#include "ProgramState.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// A function-local static, built on the first call and shared by every caller after it.
CProgramState& ProgramState() {
    static CProgramState state;
    return state;
}

bool CProgramState::SetProgramFolderFromExecutable(const QString& strExecutable) {
    m_strProgramFolder.clear();
    const QByteArray path = strExecutable.toLocal8Bit();
    // The length is checked in the local 8-bit encoding, the bytes the buffer has to hold.
    if (path.size() >= kProgramFolderBuffer)
        return false;
    const qsizetype nSlash = strExecutable.lastIndexOf(QLatin1Char('/'));
    if (nSlash < 0)
        return false;
    m_strProgramFolder = strExecutable.left(nSlash);
    return true;
}

bool CProgramState::InitProgramFolder() {
    char buffer[kProgramFolderBuffer + 1];
    // readlink writes no terminator, so its length n is passed on; a result of 300 bytes or more
    // counts as too long.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || n >= kProgramFolderBuffer) {
        m_strProgramFolder.clear();
        return false;
    }
    return SetProgramFolderFromExecutable(QString::fromLocal8Bit(buffer, n));
}

QString CProgramState::ProgramFile(const QString& strName) const {
    return m_strProgramFolder + QLatin1Char('/') + strName;
}

namespace {

// $XDG_RUNTIME_DIR/kest, else /tmp/kest-<uid>.
QString UserRunFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/kest");
    return QStringLiteral("/tmp/kest-%1").arg(::getuid());
}

// Makes the folder with mode 0700 if it is missing. A folder that someone else made (in /tmp
// anyone can) must not be used for our run files.
bool MakeOwnFolder(const QString& strFolder) {
    const QByteArray path = QFile::encodeName(strFolder);
    // EEXIST is accepted so that an existing folder is checked below; lstat does not follow a
    // symbolic link, so a link there fails the directory test.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

QString CProgramState::DisplayName() {
    QString strName = qEnvironmentVariable("DISPLAY");
    if (!strName.isEmpty()) {
        // ":0" and ":0.0" are the same display.
        const qsizetype nColon = strName.lastIndexOf(QLatin1Char(':'));
        // The dot is searched for only after the colon: "host:0.0" becomes "host:0", while a
        // dotted host name before the colon is kept.
        const qsizetype nDot = strName.indexOf(QLatin1Char('.'), nColon + 1);
        if (nColon >= 0 && nDot > nColon)
            strName.truncate(nDot);
    } else {
        strName = qEnvironmentVariable("WAYLAND_DISPLAY");
    }
    // Slashes are replaced so the name stays a single path component; "." or ".." would name an
    // existing folder.
    strName.replace(QLatin1Char('/'), QLatin1Char('_'));
    strName.truncate(100);
    if (strName.isEmpty() || strName == QLatin1String(".") || strName == QLatin1String(".."))
        return QStringLiteral("nodisplay");
    return strName;
}

QString CProgramState::RunFolder() {
    // Only a successful result is cached, so a failed call is retried on the next request.
    if (!m_strRunFolder.isEmpty())
        return m_strRunFolder;
    const QString strUser = UserRunFolder();
    const QString strFolder = strUser + QLatin1Char('/') + DisplayName();
    if (!MakeOwnFolder(strUser) || !MakeOwnFolder(strFolder))
        return {};
    m_strRunFolder = strFolder;
    return m_strRunFolder;
}

bool CProgramState::UsePrivateRunFolder() {
    ReleaseRunFolder();
    const QString strUser = UserRunFolder();
    if (!MakeOwnFolder(strUser))
        return false;
    QByteArray path = QFile::encodeName(strUser + QStringLiteral("/batch-XXXXXX"));
    // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700.
    if (!::mkdtemp(path.data()))
        return false;
    m_strRunFolder = QFile::decodeName(path);
    m_bPrivateRunFolder = true;
    return true;
}

void CProgramState::ReleaseRunFolder() {
    // Only a private folder is removed; the shared per-display folder stays on disk.
    if (m_bPrivateRunFolder)
        QDir(m_strRunFolder).removeRecursively();
    m_bPrivateRunFolder = false;
    m_strRunFolder.clear();
}

void CProgramState::CreateDrawTools() {
    m_pDrawTools = std::make_unique<CDrawTools>();
}

void CProgramState::DeleteDrawTools() {
    m_pDrawTools.reset();
}

const CDrawTools& CProgramState::DrawTools() {
    if (!m_pDrawTools)
        CreateDrawTools();
    return *m_pDrawTools;
}

void CProgramState::ShowMessage(const QString& strText) const {
    if (m_pfnShowMessage)
        m_pfnShowMessage(strText);
    else
        std::fprintf(stderr, "%s\n", strText.toLocal8Bit().constData());
}

bool CProgramState::AskYesNo(const QString& strText) const {
    return m_pfnAskYesNo && m_pfnAskYesNo(strText);
}
