#include "ResultFiles.h"

#include "EngineProtocol.h"
#include "StoredValues.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxFileSize = 256 * 1024 * 1024;
constexpr std::size_t kFirstBufferSize = 4096;
// Ids below the larger of this and the size of amp.dat in bytes go to the dense table; the
// table thus stays in proportion to the file, whatever ids a broken file names.
constexpr std::size_t kMinDenseIds = 4096;

bool IsSpace(char c) {
    // The same set as isspace in the C locale, which the files were once read with.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A leading '+' as strtod and strtol take it; from_chars knows only '-'.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() >= 2 && text[0] == '+' &&
        (text[1] == '.' || (text[1] >= '0' && text[1] <= '9')))
        text.remove_prefix(1);
    return text;
}

// The engine writes every number as "%e": [-]d.dddddde[+-]dd. Such a text, with at most 15
// digits and a power of ten within 10^-22..10^22, is read by one multiplication or division
// of two exactly held doubles, which rounds once and so gives the very double from_chars
// gives (Clinger's fast path), at a fraction of its cost. Anything else answers false and is
// left to from_chars.
bool ParseEngineNumber(std::string_view text, double* pd) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxDigits = 15;
    constexpr int kMaxPower = 22;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const bool bNegative = i < text.size() && text[i] == '-';
    if (bNegative)
        ++i;
    if (i + 1 >= text.size() || !isDigit(text[i]) || text[i + 1] != '.')
        return false;
    int64_t nMantissa = text[i] - '0';
    i += 2;
    int nFraction = 0;
    while (i < text.size() && isDigit(text[i])) {
        if (++nFraction >= kMaxDigits)
            return false;
        nMantissa = nMantissa * 10 + (text[i++] - '0');
    }
    if (nFraction == 0 || i + 2 >= text.size() || (text[i] != 'e' && text[i] != 'E') ||
        (text[i + 1] != '+' && text[i + 1] != '-'))
        return false;
    const bool bNegativeExponent = text[i + 1] == '-';
    i += 2;
    int nExponent = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]) || nExponent > 1000)
            return false;
        nExponent = nExponent * 10 + (text[i] - '0');
    }
    const int nPower = (bNegativeExponent ? -nExponent : nExponent) - nFraction;
    if (nPower < -kMaxPower || nPower > kMaxPower)
        return false;
    const double fMantissa = double(nMantissa);
    const double d = nPower >= 0 ? fMantissa * kPowers[nPower] : fMantissa / kPowers[-nPower];
    *pd = bNegative ? -d : d;
    return true;
}

// A decimal floating-point number filling the whole (trimmed) text, finite and within a
// float's range.
bool ParseFloat(std::string_view text, float* pf) {
    text = WithoutPlus(Trimmed(text));
    if (text.empty())
        return false;
    double d = 0.0;
    if (!ParseEngineNumber(text, &d)) {
        const auto result = std::from_chars(text.data(), text.data() + text.size(), d);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            return false;
    }
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
        return false;
    *pf = float(d);
    return true;
}

bool ParseInt(std::string_view text, long long* pn) {
    text = WithoutPlus(Trimmed(text));
    if (text.empty())
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), *pn);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

// The id of a name "v<id>#branch" in any case, with the id written as a number is printed
// (no leading zeros, no plus); false for any other name.
bool BranchId(std::string_view name, long long* pnId) {
    static constexpr std::string_view kSuffix = "#branch";
    if (name.size() < 2 + kSuffix.size() || (name[0] != 'v' && name[0] != 'V') ||
        !EqualsIgnoringCase(name.substr(name.size() - kSuffix.size()), kSuffix))
        return false;
    const std::string_view digits = name.substr(1, name.size() - 1 - kSuffix.size());
    const std::size_t nFirst = digits[0] == '-' ? 1 : 0;
    if (digits.size() <= nFirst || digits[nFirst] < '0' || digits[nFirst] > '9' ||
        (digits[nFirst] == '0' && digits.size() > nFirst + 1) || (nFirst == 1 && digits[1] == '0'))
        return false;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), *pnId);
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size() &&
           *pnId >= INT32_MIN && *pnId <= INT32_MAX;
}

bool Fail(QString* pstrReason, const QString& strWhy) {
    if (pstrReason)
        *pstrReason = strWhy;
    return false;
}

// Splits text at line breaks, one line per call; false at the end.
bool NextLine(std::string_view& text, std::string_view* pLine) {
    if (text.empty())
        return false;
    const std::size_t nEnd = text.find('\n');
    *pLine = text.substr(0, nEnd);
    text.remove_prefix(nEnd == std::string_view::npos ? text.size() : nEnd + 1);
    return true;
}

// The next word between whitespace; false when none is left.
bool NextWord(std::string_view& text, std::string_view* pWord) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    std::size_t j = i;
    while (j < text.size() && !IsSpace(text[j]))
        ++j;
    *pWord = text.substr(i, j - i);
    text.remove_prefix(j);
    return !pWord->empty();
}

} // namespace

CStepResults::~CStepResults() {
    CloseFiles();
}

void CStepResults::CloseFiles() {
    for (SFile* pFile : {&m_voltageFile, &m_currentFile}) {
        if (pFile->fd >= 0)
            ::close(pFile->fd);
        pFile->fd = -1;
    }
}

bool CStepResults::ReadFile(SFile& file, const QString& strPath) {
    if (file.fd < 0) {
        const int fd = ::open(QFile::encodeName(strPath).constData(),
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return false;
        }
        file.fd = fd;
    }
    if (file.strBytes.size() < kFirstBufferSize)
        file.strBytes.resize(kFirstBufferSize);
    std::size_t nUsed = 0;
    for (;;) {
        const ssize_t n = ::pread(file.fd, file.strBytes.data() + nUsed,
                                  file.strBytes.size() - nUsed, off_t(nUsed));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        nUsed += std::size_t(n);
        // A regular file reads short only at its end.
        if (nUsed < file.strBytes.size())
            break;
        if (file.strBytes.size() >= kMaxFileSize)
            return false;
        file.strBytes.resize(file.strBytes.size() * 2);
    }
    file.strBytes.resize(nUsed);
    return true;
}

bool CStepResults::Read(const QString& strRunFolder, int nWParam, QString* pstrReason) {
    if (strRunFolder != m_strFolder) {
        CloseFiles();
        m_strFolder = strRunFolder;
    }
    const QString strVoltages =
        strRunFolder + QLatin1Char('/') + QLatin1String(CEngineProtocol::kVoltageFile);
    const QString strCurrents =
        strRunFolder + QLatin1Char('/') + QLatin1String(CEngineProtocol::kCurrentFile);
    if (strRunFolder.isEmpty() || !ReadFile(m_voltageFile, strVoltages))
        return Fail(pstrReason, QStringLiteral("temp.dat cannot be read"));
    if (!ReadFile(m_currentFile, strCurrents))
        return Fail(pstrReason, QStringLiteral("amp.dat cannot be read"));
    return ParseVoltages(std::string_view(m_voltageFile.strBytes), nWParam, pstrReason) &&
           ParseCurrents(std::string_view(m_currentFile.strBytes), pstrReason);
}

bool CStepResults::ParseVoltages(std::string_view text, int nWParam, QString* pstrReason) {
    if (nWParam < 0 || nWParam > kMaxNodes)
        return Fail(pstrReason, QStringLiteral("node count %1 out of range").arg(nWParam));
    m_afVoltage.assign(size_t(nWParam) + 1, kNoValue);
    m_afVoltage[0] = 0.0f;
    bool bHaveTime = false;
    std::string_view line;
    while (NextLine(text, &line)) {
        line = Trimmed(line);
        if (line.empty())
            continue;
        if (!bHaveTime) {
            const std::size_t nEq = line.find('=');
            if (nEq == std::string_view::npos || Trimmed(line.substr(0, nEq)) != "time" ||
                !ParseFloat(line.substr(nEq + 1), &m_fTime))
                return Fail(pstrReason, QStringLiteral("temp.dat: no time line"));
            bHaveTime = true;
            continue;
        }
        const std::size_t nComma = line.find(',');
        long long nNode = 0;
        float fVolts = 0;
        if (nComma == std::string_view::npos || !ParseInt(line.substr(0, nComma), &nNode) ||
            !ParseFloat(line.substr(nComma + 1), &fVolts))
            return Fail(pstrReason, QStringLiteral("temp.dat: malformed line"));
        if (nNode < 0 || nNode > nWParam)
            return Fail(pstrReason,
                        QStringLiteral("temp.dat: node %1 outside 0..%2").arg(nNode).arg(nWParam));
        m_afVoltage[size_t(nNode)] = fVolts;
    }
    if (!bHaveTime)
        return Fail(pstrReason, QStringLiteral("temp.dat: no time line"));
    return true;
}

bool CStepResults::ParseCurrents(std::string_view text, QString* pstrReason) {
    // A new stamp invalidates the whole dense table at once.
    if (++m_nStamp == 0) {
        std::fill(m_anBranchStamp.begin(), m_anBranchStamp.end(), 0u);
        m_nStamp = 1;
    }
    m_otherBranches.clear();
    m_nDenseLimit = std::max(kMinDenseIds, text.size());
    std::string_view name;
    std::string_view current;
    while (NextWord(text, &name)) {
        if (!NextWord(text, &current))
            return Fail(pstrReason, QStringLiteral("amp.dat: a name without its current"));
        if (name.size() > std::size_t(kMaxNameLength))
            return Fail(pstrReason, QStringLiteral("amp.dat: name too long"));
        float fAmps = 0;
        if (!ParseFloat(current, &fAmps))
            return Fail(pstrReason, QStringLiteral("amp.dat: malformed current"));
        long long nId = 0;
        if (BranchId(name, &nId))
            KeepBranchCurrent(nId, fAmps);
    }
    return true;
}

void CStepResults::KeepBranchCurrent(long long nId, float fAmps) {
    // The first name that matches wins: later ones of the same id are ignored.
    if (nId >= 0 && std::size_t(nId) < m_nDenseLimit) {
        const auto i = std::size_t(nId);
        if (i >= m_afBranch.size()) {
            m_afBranch.resize(i + 1);
            m_anBranchStamp.resize(i + 1, 0u);
        }
        if (m_anBranchStamp[i] != m_nStamp) {
            m_anBranchStamp[i] = m_nStamp;
            m_afBranch[i] = fAmps;
        }
        return;
    }
    m_otherBranches.emplace(nId, fAmps);
}

bool CStepResults::IsKnown(int nNode) const {
    if (nNode < 0 || size_t(nNode) >= m_afVoltage.size())
        return false;
    return !IsTruncNoValue(m_afVoltage[size_t(nNode)]);
}

const float* CStepResults::FindBranchCurrent(int nId) const {
    if (nId >= 0 && std::size_t(nId) < m_nDenseLimit) {
        const auto i = std::size_t(nId);
        return i < m_afBranch.size() && m_anBranchStamp[i] == m_nStamp ? &m_afBranch[i] : nullptr;
    }
    const auto it = m_otherBranches.find(nId);
    return it == m_otherBranches.end() ? nullptr : &it->second;
}
