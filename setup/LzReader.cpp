/*
 * Reads a file that may be SZDD-compressed, giving the same bytes either way. OpenFd checks the
 * first eight bytes. A plain file is then read straight from the descriptor, while a compressed
 * one has its header checked at open. On the first Read, Expand decompresses the compressed file
 * whole into m_aExpanded, and later Reads copy from it. libmspack reaches the file only through a
 * custom mspack_system, whose open knows just two names: the input maps to the reader's descriptor
 * and the output to the in-memory vector, with a size limit.
 */
#include "LzReader.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mspack.h>
#include <unistd.h>

namespace {

// The first eight bytes OpenFd compares against.
const unsigned char kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xf0, 0x27, 0x33};
// libmspack only ever opens these two names through our system: the source and the output.
const char kInputName[] = "<input>";
const char kOutputName[] = "<output>";

// One mspack_file: either the source descriptor or the memory that collects the output.
struct SLzFile {
    // m_nFd is set only for the input, and m_pOut and m_nLimit only for the output.
    int m_nFd = -1;
    std::vector<unsigned char>* m_pOut = nullptr;
    int64_t m_nLimit = 0;
};

// m_sys comes first, so the mspack_system* libmspack passes back can be cast to the whole struct.
struct SLzSystem {
    mspack_system m_sys;
    int m_nFd;
    std::vector<unsigned char>* m_pOut;
    int64_t m_nLimit;
};

// The input seeks to 0 on every open, so each decompressor reads the header from the start. The
// SLzFile does not own the descriptor; SysClose frees only the struct, and CLzReader::Close closes
// the descriptor.
mspack_file* SysOpen(mspack_system* self, const char* filename, int mode) {
    auto* sys = reinterpret_cast<SLzSystem*>(self);
    auto* file = new SLzFile;
    if (mode == MSPACK_SYS_OPEN_READ && std::strcmp(filename, kInputName) == 0) {
        file->m_nFd = sys->m_nFd;
        ::lseek(file->m_nFd, 0, SEEK_SET);
    } else if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(filename, kOutputName) == 0) {
        file->m_pOut = sys->m_pOut;
        file->m_nLimit = sys->m_nLimit;
    } else {
        delete file;
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(file);
}

void SysClose(mspack_file* file) {
    delete reinterpret_cast<SLzFile*>(file);
}

// Loops until the request is filled or the file ends, so a short count means end of file.
int SysRead(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<SLzFile*>(file);
    if (f->m_nFd < 0 || bytes < 0)
        return -1;
    int done = 0;
    while (done < bytes) {
        const ssize_t n = ::read(f->m_nFd, static_cast<char*>(buffer) + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<int>(n);
    }
    return done;
}

// With a limit of 1000 and 900 held, writing 200 gives 1100 > 1000 and -1.
int SysWrite(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<SLzFile*>(file);
    if (!f->m_pOut || bytes < 0)
        return -1;
    // More output than the header announced means corrupt data: stop before it grows further.
    if (static_cast<int64_t>(f->m_pOut->size()) + bytes > f->m_nLimit)
        return -1;
    const auto* p = static_cast<const unsigned char*>(buffer);
    f->m_pOut->insert(f->m_pOut->end(), p, p + bytes);
    return bytes;
}

// Any mode other than start or current maps to SEEK_END. Success returns 0, not the new position.
int SysSeek(mspack_file* file, off_t offset, int mode) {
    auto* f = reinterpret_cast<SLzFile*>(file);
    if (f->m_nFd < 0)
        return -1;
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                       : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                     : SEEK_END;
    return ::lseek(f->m_nFd, offset, whence) < 0 ? -1 : 0;
}

// The output's position is the size collected so far.
off_t SysTell(mspack_file* file) {
    auto* f = reinterpret_cast<SLzFile*>(file);
    if (f->m_nFd < 0)
        return static_cast<off_t>(f->m_pOut ? f->m_pOut->size() : 0);
    return ::lseek(f->m_nFd, 0, SEEK_CUR);
}

void SysMessage(mspack_file*, const char*, ...) {}

void* SysAlloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

void SysFree(void* ptr) {
    std::free(ptr);
}

void SysCopy(void* src, void* dest, size_t bytes) {
    std::memmove(dest, src, bytes);
}

// libmspack keeps the pointer to m_sys, so the returned struct must outlive the decompressor, as
// the locals in OpenFd and Expand do.
SLzSystem MakeSystem(int fd, std::vector<unsigned char>* pOut, int64_t nLimit) {
    SLzSystem sys{};
    sys.m_sys.open = SysOpen;
    sys.m_sys.close = SysClose;
    sys.m_sys.read = SysRead;
    sys.m_sys.write = SysWrite;
    sys.m_sys.seek = SysSeek;
    sys.m_sys.tell = SysTell;
    sys.m_sys.message = SysMessage;
    sys.m_sys.alloc = SysAlloc;
    sys.m_sys.free = SysFree;
    sys.m_sys.copy = SysCopy;
    sys.m_sys.null_ptr = nullptr;
    sys.m_nFd = fd;
    sys.m_pOut = pOut;
    sys.m_nLimit = nLimit;
    return sys;
}

} // namespace

CLzReader::~CLzReader() {
    Close();
}

// The new descriptor passes to OpenFd, which owns it from then on, closing it on failure or in
// Close.
bool CLzReader::Open(const QString& strPath) {
    Close();
    const int fd = ::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    return OpenFd(fd);
}

// pread at offsets from 0 reads the head without relying on the current position, and the lseek
// then puts plain reads at the start. A file shorter than eight bytes counts as plain.
bool CLzReader::OpenFd(int fd) {
    Close();
    m_nFd = fd;
    // The whole file is read, wherever the descriptor stood.
    unsigned char head[8] = {};
    ssize_t got = 0;
    while (got < 8) {
        const ssize_t n = ::pread(m_nFd, head + got, 8 - got, got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    if (got < 0 || ::lseek(m_nFd, 0, SEEK_SET) != 0) {
        Close();
        return false;
    }
    m_bCompressed = got == 8 && std::memcmp(head, kSignature, 8) == 0;
    if (!m_bCompressed)
        return true;

    // Read the header now, so that a damaged one fails the open as the source would.
    SLzSystem sys = MakeSystem(m_nFd, nullptr, 0);
    msszdd_decompressor* d = mspack_create_szdd_decompressor(&sys.m_sys);
    if (!d) {
        Close();
        return false;
    }
    msszddd_header* hdr = d->open(d, const_cast<char*>(kInputName));
    // The announced length must lie in 0..INT32_MAX, and it becomes Expand's output limit.
    const bool bOk = hdr && hdr->length >= 0 && hdr->length <= INT32_MAX;
    if (hdr) {
        m_nExpectedLength = hdr->length;
        d->close(d, hdr);
    }
    mspack_destroy_szdd_decompressor(d);
    if (!bOk) {
        Close();
        return false;
    }
    return true;
}

// m_bExpanded is set first, so decompression is tried only once; Read records a failure in
// m_bFailed.
bool CLzReader::Expand() {
    m_bExpanded = true;
    SLzSystem sys = MakeSystem(m_nFd, &m_aExpanded, m_nExpectedLength);
    msszdd_decompressor* d = mspack_create_szdd_decompressor(&sys.m_sys);
    if (!d)
        return false;
    bool bOk = false;
    msszddd_header* hdr = d->open(d, const_cast<char*>(kInputName));
    if (hdr) {
        // Never trust the header for a reservation larger than the data can plausibly expand to.
        const off_t nFileSize = ::lseek(m_nFd, 0, SEEK_END);
        // With a 1000-byte file whose header claims 2^31-1, this reserves only 9064. The lseek to
        // the end does not disturb extraction, since SysOpen seeks the input back to 0.
        const int64_t nReserve = std::min<int64_t>(hdr->length, int64_t(nFileSize) * 9 + 64);
        m_aExpanded.reserve(static_cast<size_t>(std::max<int64_t>(nReserve, 0)));
        const int err = d->extract(d, hdr, const_cast<char*>(kOutputName));
        // libmspack accepts a truncated file; the length in the header tells.
        bOk = err == MSPACK_ERR_OK && static_cast<int64_t>(m_aExpanded.size()) == hdr->length;
        d->close(d, hdr);
    }
    mspack_destroy_szdd_decompressor(d);
    return bOk;
}

// After a failure every call returns -1 until the reader is opened again. At the end of the data,
// both paths return 0.
int CLzReader::Read(char* pBuffer, int nBytes) {
    if (m_nFd < 0 || m_bFailed || nBytes < 0)
        return -1;
    if (!m_bCompressed) {
        int done = 0;
        while (done < nBytes) {
            const ssize_t n = ::read(m_nFd, pBuffer + done, nBytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                m_bFailed = true;
                return -1;
            }
            if (n == 0)
                break;
            done += static_cast<int>(n);
        }
        return done;
    }
    if (!m_bExpanded && !Expand()) {
        m_bFailed = true;
        m_aExpanded.clear();
        return -1;
    }
    const size_t nLeft = m_aExpanded.size() - m_nReadPos;
    const size_t n = std::min(nLeft, static_cast<size_t>(nBytes));
    if (n > 0)
        std::memcpy(pBuffer, m_aExpanded.data() + m_nReadPos, n);
    m_nReadPos += n;
    return static_cast<int>(n);
}

// Resets every field, so the reader can be opened again. shrink_to_fit releases the expanded
// buffer's memory.
void CLzReader::Close() {
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
    m_bCompressed = false;
    m_bExpanded = false;
    m_bFailed = false;
    m_nExpectedLength = 0;
    m_aExpanded.clear();
    m_aExpanded.shrink_to_fit();
    m_nReadPos = 0;
}
