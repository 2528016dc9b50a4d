/*
 * Holds the checks the fuzz targets run on arbitrary bytes. One parses the bytes as a setup script
 * and checks the disk lists it yields. The other hands them to the compressed-file reader through
 * a real descriptor and compares what comes back. Each returns 0 for any input and calls
 * std::abort only when a rule breaks, so the fuzzer counts the abort as a finding.
 */
#include "FuzzBodies.h"

#include "LzReader.h"
#include "SetupPaths.h"
#include "SetupScript.h"

#include <QDir>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

int FuzzSetupScript(const uint8_t* pData, size_t nSize) {
    CSetupScript script;
    if (!script.Parse(
            QByteArray(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nSize))))
        return 0;
    // A script that parses must name at least one disk and hold a target list for each, because
    // the loop below indexes the lists by disk number.
    if (script.m_nDisks <= 0 || script.m_aTargetNames.size() != size_t(script.m_nDisks))
        std::abort();
    // Every name the copy would accept must lie below its folder: targets below the
    // destination, sources below the disk folder. No name is longer than the script allows.
    const QString dest = QStringLiteral("/dest/dir");
    for (int n = 0; n < script.m_nDisks; ++n) {
        if (script.m_aSourceNames[size_t(n)].size() != script.m_aTargetNames[size_t(n)].size())
            std::abort();
        for (const QStringList* pNames :
             {&script.m_aSourceNames[size_t(n)], &script.m_aTargetNames[size_t(n)]}) {
            for (const QString& name : *pNames) {
                if (name.isEmpty() || name.size() > CSetupScript::kMaxWord)
                    std::abort();
                // Names the copy would refuse are not checked for escaping; only the names it
                // accepts must stay below the folder.
                if (!SetupPaths::IsSafeTargetName(name))
                    continue;
                // cleanPath resolves ".." parts, so for example /dest/dir/a/../../b cleans to
                // /dest/b, which lacks the prefix and aborts.
                const QString path =
                    QDir::cleanPath(dest + QLatin1Char('/') + SetupPaths::ToPosix(name));
                if (!path.startsWith(dest + QLatin1Char('/')))
                    std::abort();
            }
        }
    }
    return 0;
}

int FuzzLzExpand(const uint8_t* pData, size_t nSize, bool* pbExpanded) {
    if (pbExpanded)
        *pbExpanded = false;
    // An in-memory file gives the reader a real descriptor without a file on disk, and MFD_CLOEXEC
    // keeps it out of any child process.
    const int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t nDone = 0;
    // write may take only part of the data, so the loop repeats until all of it is in. A failed
    // write gives up with 0, as a failed run and not a finding.
    while (nDone < nSize) {
        const ssize_t n = ::write(fd, pData + nDone, nSize - nDone);
        if (n <= 0) {
            ::close(fd);
            return 0;
        }
        nDone += static_cast<size_t>(n);
    }
    // The descriptor stands at the end of what was written: the reader must not mind.
    CLzReader reader;
    if (!reader.OpenFd(fd))
        return 0;
    std::vector<char> buffer(4096);
    std::vector<char> out;
    for (;;) {
        const int n = reader.Read(buffer.data(), static_cast<int>(buffer.size()));
        if (n < 0)
            return 0;
        // A plain file passes through unchanged, byte for byte.
        if (n > 0 && !reader.IsCompressed() &&
            (out.size() + size_t(n) > nSize ||
             std::memcmp(buffer.data(), pData + out.size(), size_t(n)) != 0))
            std::abort();
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        // A read shorter than the buffer ends the loop, so the reader must fill each buffer until
        // its data runs out.
        if (n < static_cast<int>(buffer.size()))
            break;
    }
    // The total must match too, so a plain file that comes back short also aborts.
    if (!reader.IsCompressed() && out.size() != nSize)
        std::abort();
    if (pbExpanded)
        *pbExpanded = reader.IsCompressed();
    return 0;
}
