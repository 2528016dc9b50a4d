/*
 * Path helpers of the installer on a POSIX file system. They turn the typed destination into an
 * absolute path and create it, keep script names below their folder, open a target folder level by
 * level and measure free space. OpenFolderBelow opens each level relative to the descriptor of the
 * level above, so the descriptor it returns is the folder that was checked.
 */
#include "SetupPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace SetupPaths {

// "~" gives the home folder, "~/apps/k" gives home + "/apps/k", and "apps" or "~user" lie under
// home. cleanPath removes "." and "..", double and trailing slashes, so "/opt//k/" gives "/opt/k".
QString ResolveDestination(const QString& strText, const QString& strHome) {
    QString path;
    if (strText.startsWith(QLatin1Char('/')))
        path = strText;
    else if (strText == QLatin1String("~"))
        path = strHome;
    else if (strText.startsWith(QLatin1String("~/")))
        path = strHome + strText.mid(1);
    else
        path = strHome + QLatin1Char('/') + strText;
    return QDir::cleanPath(path);
}

// For "/opt/k", mkdir runs on "/opt" and then on "/opt/k"; i reaches path.size(), so the full path
// is the last level. An existing entry is accepted only if stat, which follows links, shows a
// directory.
bool CreateLevels(const QString& strDir) {
    if (strDir.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(strDir);
    // Every '/' that is not the first character ends one level.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray level = path.left(i);
        if (::mkdir(level.constData(), 0777) == 0)
            continue;
        if (errno != EEXIST)
            return false;
        struct stat st {};
        if (::stat(level.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

QString ToPosix(const QString& strName) {
    QString name = strName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

// "a\..\b" becomes "a/../b" and is refused; "sub/./f" passes; "." alone is refused by the last
// check.
bool IsSafeTargetName(const QString& strName) {
    const QString name = ToPosix(strName);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return parts.last() != QLatin1String(".");
}

bool IsSafeSourceName(const QString& strName) {
    return IsSafeTargetName(strName);
}

// The destination itself is opened with links followed; each level below it is created if missing
// and opened with O_NOFOLLOW. When a level is a link or a file, openat fails, the next pass breaks
// out and -1 is returned.
int OpenFolderBelow(const QString& strDestination, const QString& strSubPath) {
    int fd =
        ::open(QFile::encodeName(strDestination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString& level : strSubPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (fd < 0)
            break;
        if (level == QLatin1String("."))
            continue;
        const QByteArray name = QFile::encodeName(level);
        if (::mkdirat(fd, name.constData(), 0777) != 0 && errno != EEXIST) {
            ::close(fd);
            return -1;
        }
        const int next =
            ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

// Free space is blocks available to unprivileged users times the fragment size. A missing folder
// is replaced by its parent: "/opt/new/k" tries "/opt/new", then "/opt". The loop stops when
// path() no longer changes, as for "/" or ".".
qint64 FreeBytes(const QString& strDir) {
    QString dir = strDir;
    for (;;) {
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(dir).constData(), &st) == 0)
            return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
        const QString parent = QFileInfo(dir).path();
        if (parent == dir || parent.isEmpty())
            return -1;
        dir = parent;
    }
}

// stat follows links, so a link to a directory counts; X_OK means the folder can be entered.
bool IsUsableFolder(const QString& strDir) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(strDir);
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.constData(), X_OK) == 0;
}

} // namespace SetupPaths

namespace SetupPaths {

// On failure *pDir is left untouched.
bool MakeDestination(const QString& strText, QString* pDir) {
    const QString dir = ResolveDestination(strText.trimmed(), QDir::homePath());
    if (!CreateLevels(dir))
        return false;
    *pDir = dir;
    return true;
}

} // namespace SetupPaths
