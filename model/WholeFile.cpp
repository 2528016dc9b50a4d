#include "WholeFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process's file-creation mask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.read(64 * 1024).split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8) & 0777);
        }
    }
    return 022;
}

bool WriteAll(int fd, const char* pData, qsizetype nBytes) {
    while (nBytes > 0) {
        const ssize_t n = ::write(fd, pData, size_t(nBytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        pData += n;
        nBytes -= n;
    }
    return true;
}

} // namespace

QString FileErrorLine(const QString& strPath, int nErrno) {
    return strPath + QStringLiteral(": ") + qt_error_string(nErrno);
}

bool WriteWholeFile(const QString& strPath, const QByteArray& bytes, QString* pstrError) {
    QByteArray path = QFile::encodeName(strPath);
    // A link is followed, so that a profile kept elsewhere stays where its owner put it.
    if (char* pszReal = ::realpath(path.constData(), nullptr)) {
        path = pszReal;
        std::free(pszReal);
    }
    const qsizetype nSlash = path.lastIndexOf('/');
    const QByteArray folder = nSlash < 0 ? QByteArray() : path.left(nSlash + 1);
    QByteArray temp = folder + ".kest-XXXXXX";

    auto fail = [&](int nErrno) {
        if (pstrError)
            *pstrError = FileErrorLine(strPath, nErrno);
        return false;
    };
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // The new file takes the old one's permissions, else those a new file gets.
    struct stat old {};
    const mode_t mode = ::stat(path.constData(), &old) == 0 && S_ISREG(old.st_mode)
                            ? (old.st_mode & 07777)
                            : (0666 & ~CurrentUmask());
    int nErrno = 0;
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes.constData(), bytes.size()) ||
        ::fsync(fd) != 0)
        nErrno = errno;
    if (::close(fd) != 0 && nErrno == 0)
        nErrno = errno;
    if (nErrno == 0 && ::rename(temp.constData(), path.constData()) != 0)
        nErrno = errno;
    if (nErrno != 0) {
        ::unlink(temp.constData());
        return fail(nErrno);
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd =
        ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
