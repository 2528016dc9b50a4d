/*
 * Writes one result step as two text files. Values are formatted into reused strings, and each
 * string is then written from offset zero into a file kept open for the whole run. Only Write uses
 * the per-index text cache; the static formatters work without one when none is given. A file is
 * cut only when its new text is shorter than the text it held before.
 */
#include "ResultFiles.h"

#include "EngineProtocol.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Room for the longest number either file holds: "%e" of a double ("-1.797693e+308") and
// "%d" of an int.
constexpr std::size_t kNumberRoom = 32;

// Appends "%e" of f exactly as printf writes it in the C locale: std::to_chars with a
// precision is specified as printf's conversion, without printf's locale and parsing.
void AppendScientific(std::string& strOut, double f) {
    char szBuffer[kNumberRoom];
    const auto result =
        std::to_chars(szBuffer, szBuffer + sizeof szBuffer, f, std::chars_format::scientific, 6);
    // Six digits of precision in scientific form give 0.001 as "1.000000e-03".
    strOut.append(szBuffer, result.ptr);
}

// The same through the text kept for the value's index, formatted again only when the value
// changed.
void AppendScientific(std::string& strOut, double f, CResultFiles::CNumberTexts* pTexts,
                      int nIndex) {
    if (!pTexts) {
        AppendScientific(strOut, f);
        return;
    }
    // nIndex is the value's own index, so the cache must be at least as long as values; Write
    // resizes it before formatting.
    CResultFiles::SNumberText& text = (*pTexts)[static_cast<std::size_t>(nIndex)];
    const auto nBits = std::bit_cast<uint64_t>(f);
    // Comparing bit patterns instead of values tells -0.0 from 0.0 and lets a NaN match itself. A
    // length of 0 means no text is kept for this index yet.
    if (text.nLength == 0 || text.nBits != nBits) {
        const auto result = std::to_chars(text.szText, text.szText + sizeof text.szText, f,
                                          std::chars_format::scientific, 6);
        text.nBits = nBits;
        // The longest text, "-1.797693e+308", has 14 characters, well within szText and within
        // uint8_t.
        text.nLength = static_cast<uint8_t>(result.ptr - text.szText);
    }
    strOut.append(text.szText, text.nLength);
}

void AppendInt(std::string& strOut, int n) {
    char szBuffer[kNumberRoom];
    const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, n);
    strOut.append(szBuffer, result.ptr);
}

} // namespace

CResultFiles::CResultFiles(const std::string& strRunFolder) {
    m_voltageFile.strPath = strRunFolder + "/" + CEngineProtocol::kVoltageFile;
    m_currentFile.strPath = strRunFolder + "/" + CEngineProtocol::kCurrentFile;
}

CResultFiles::~CResultFiles() {
    for (SFile* pFile : {&m_voltageFile, &m_currentFile}) {
        if (pFile->fd >= 0)
            close(pFile->fd);
    }
}

bool CResultFiles::Write(const SVectorLayout& layout, const std::vector<double>& values,
                         std::string& strError) {
    // Resizing keeps the texts of earlier steps for indices that already existed.
    m_numberTexts.resize(values.size());
    FormatVoltages(layout, values, m_strVoltages, &m_numberTexts);
    FormatCurrents(layout, values, m_strCurrents, &m_numberTexts);
    // The current file is written only after the voltage file succeeded; strError holds the first
    // failure.
    return WriteFile(m_voltageFile, m_strVoltages, strError) &&
           WriteFile(m_currentFile, m_strCurrents, strError);
}

void CResultFiles::FormatVoltages(const SVectorLayout& layout, const std::vector<double>& values,
                                  std::string& strOut, CNumberTexts* pTexts) {
    strOut.clear();
    // Room for roughly two numbers per node plus the time line, so appending seldom reallocates.
    strOut.reserve(16 + layout.nodes.size() * (2 * kNumberRoom));
    strOut += "time = ";
    AppendScientific(strOut, values[static_cast<std::size_t>(layout.nTimeIndex)]);
    strOut += '\n';
    for (const auto& [nNode, nIndex] : layout.nodes) {
        AppendInt(strOut, nNode);
        strOut += ',';
        AppendScientific(strOut, values[static_cast<std::size_t>(nIndex)], pTexts, nIndex);
        strOut += '\n';
    }
}

void CResultFiles::FormatCurrents(const SVectorLayout& layout, const std::vector<double>& values,
                                  std::string& strOut, CNumberTexts* pTexts) {
    strOut.clear();
    // The layout holds only names that are one word (SVectorLayout::Build).
    for (const auto& [strName, nIndex] : layout.branches) {
        strOut += strName;
        strOut += '\n';
        AppendScientific(strOut, values[static_cast<std::size_t>(nIndex)], pTexts, nIndex);
        strOut += '\n';
    }
}

bool CResultFiles::WriteFile(SFile& file, const std::string& strText, std::string& strError) {
    if (file.fd < 0) {
        // Opened without O_TRUNC; anything left past the new text is removed by ftruncate below.
        file.fd = open(file.strPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file.fd < 0) {
            strError = "cannot write " + file.strPath + ": " + std::strerror(errno);
            return false;
        }
    }
    const char* p = strText.data();
    std::size_t nDone = 0;
    while (nDone < strText.size()) {
        // pwrite writes at explicit offsets counted from zero, so it never depends on or moves the
        // file position.
        ssize_t n = pwrite(file.fd, p + nDone, strText.size() - nDone, static_cast<off_t>(nDone));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            strError = "cannot write " + file.strPath + ": " + std::strerror(errno);
            return false;
        }
        nDone += static_cast<std::size_t>(n);
    }
    const auto nSize = static_cast<long long>(strText.size());
    // The first step always cuts, since nSize is -1 until then. After that, 900 bytes following
    // 1000 cut the file to 900. 1100 bytes following 1000 just grow it by writing.
    if (file.nSize < 0 || nSize < file.nSize) {
        if (ftruncate(file.fd, static_cast<off_t>(nSize)) != 0) {
            strError = "cannot write " + file.strPath + ": " + std::strerror(errno);
            return false;
        }
    }
    // The length now in the file, for the next step's comparison.
    file.nSize = nSize;
    return true;
}
