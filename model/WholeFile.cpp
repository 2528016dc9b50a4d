/*
 * Writes a file whole and reads one whole, with POSIX calls under Qt strings. WriteWholeFile
 * resolves a link, writes into a temporary file made in the target's folder, and gives it the old
 * file's mode, or the umask-derived default. It then flushes it, renames it over the target and
 * flushes the folder. ReadWholeFile reads only a regular file, in 64 KiB chunks, up to a cap. Both
 * turn an errno into a message through FileErrorLine.
 */
#include "WholeFile.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process's file-creation mask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask() {
    // Linux lists the mask on a "Umask:" line in octal. If the file cannot be opened or has no
    // such line, the usual 022 is assumed.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.read(64 * 1024).split('\n')) {
            // For example, "Umask:\t0027": mid(6) leaves "\t0027", trimmed to "0027", which parses
            // in base 8 to 027. The & 0777 keeps only permission bits.
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8) & 0777);
        }
    }
    return 022;
}

// A write may take fewer bytes than asked, so this loops until all are written. It retries on
// EINTR and turns a zero-byte write into EIO, so the caller always finds a nonzero errno.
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
    // The folder keeps its trailing slash: "/home/u/a.kst" gives "/home/u/" and a temp name
    // "/home/u/.kest-XXXXXX". A bare "a.kst" gives an empty folder and a temp file in the current
    // directory. The temp file then shares the target's file system, which rename needs.
    const qsizetype nSlash = path.lastIndexOf('/');
    const QByteArray folder = nSlash < 0 ? QByteArray() : path.left(nSlash + 1);
    QByteArray temp = folder + ".kest-XXXXXX";

    auto fail = [&](int nErrno) {
        if (pstrError)
            *pstrError = FileErrorLine(strPath, nErrno);
        return false;
    };
    // mkostemp fills the X's in place, so temp then names the created file.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // The new file takes the old one's permissions, else those a new file gets.
    struct stat old {};
    // The 07777 keeps setuid, setgid and sticky bits as well as permissions. With umask 022 a new
    // file gets 0666 & ~022 = 0644.
    const mode_t mode = ::stat(path.constData(), &old) == 0 && S_ISREG(old.st_mode)
                            ? (old.st_mode & 07777)
                            : (0666 & ~CurrentUmask());
    int nErrno = 0;
    // The first failing call stops the chain and its errno is kept. The fsync puts the contents on
    // disk before any name points at them.
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes.constData(), bytes.size()) ||
        ::fsync(fd) != 0)
        nErrno = errno;
    // A failed close counts too, but an earlier cause wins.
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
    // The file is already replaced, so a failed folder open or fsync does not change the result.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

int ReadWholeFile(const QString& strPath, qint64 nMaxBytes, QByteArray* pBytes,
                  QString* pstrCause) {
    QString strIgnored;
    // A local sink lets every later step write the cause without a null check.
    if (!pstrCause)
        pstrCause = &strIgnored;
    // O_NONBLOCK keeps a FIFO from holding the open until a writer appears, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(strPath).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *pstrCause = FileErrorLine(strPath, errno);
        return -1;
    }
    struct stat st {};
    // When fstat fails, st stays zeroed, so st_mode 0 selects the errno message. A directory
    // reports EISDIR, and any other non-regular type gets its own text.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int nErrno = errno;
        ::close(fd);
        *pstrCause = S_ISDIR(st.st_mode) ? FileErrorLine(strPath, EISDIR)
                     : st.st_mode != 0   ? strPath + QStringLiteral(": not a regular file")
                                         : FileErrorLine(strPath, nErrno);
        return -1;
    }
    QByteArray bytes;
    // The stat size is only a reservation hint, clamped to 0..nMaxBytes. The reads below decide
    // the real length.
    bytes.reserve(qsizetype(std::clamp<qint64>(st.st_size, 0, nMaxBytes)) + 1);
    char buffer[64 * 1024];
    int nResult = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *pstrCause = FileErrorLine(strPath, errno);
            nResult = -1;
            break;
        }
        if (n == 0)
            break;
        // The cap is checked before appending. With nMaxBytes 100, 80 held and a read of 30, 110 >
        // 100 gives 1. Whether the result is 1 or -1, *pBytes still receives the bytes held so
        // far.
        if (bytes.size() + n > nMaxBytes) {
            nResult = 1;
            break;
        }
        bytes.append(buffer, qsizetype(n));
    }
    ::close(fd);
    *pBytes = std::move(bytes);
    return nResult;
}
