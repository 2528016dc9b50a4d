/*
 * Keeps an INI-style profile in memory as named sections of key and value pairs, and keeps a short
 * recent-file list in one of those sections. Load parses the whole file into sections. The Get and
 * Write methods find and change entries, matching section and key names without regard to case.
 * Save writes everything back in one go. CRecentFileList reads and writes its paths as File1,
 * File2, ... keys of the "Recent File List" section through a CProfileFile, so a caller loads the
 * profile before ReadList and calls WriteList before Save.
 */
#include "ProfileFile.h"

#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The most ReadWholeFile is allowed to read for a profile: 1 << 20, or 1,048,576 bytes.
constexpr qint64 kMaxProfileSize = 1 << 20; // a profile of ours is a few hundred bytes
const QString kRecentSection = QStringLiteral("Recent File List");
} // namespace

CProfileFile::CProfileFile(QString strPath) : m_strPath(std::move(strPath)) {}

QString CProfileFile::DefaultPath() {
    // An empty or unset XDG_CONFIG_HOME falls back to ~/.config, which gives for example
    // ~/.config/kest/kest.ini.
    QString strConfig = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (strConfig.isEmpty())
        strConfig = QDir::homePath() + QStringLiteral("/.config");
    return strConfig + QStringLiteral("/kest/kest.ini");
}

bool CProfileFile::Load() {
    // The sections are cleared first, so a failed read leaves an empty profile rather than stale
    // sections, and every Get then returns its default.
    m_sections.clear();
    // A pipe or a device in the profile's place must not stall the start.
    QByteArray bytes;
    if (ReadWholeFile(m_strPath, kMaxProfileSize, &bytes) != 0)
        return false;
    const QString strText = QString::fromUtf8(bytes);
    SSection* pCurrent = nullptr;
    // Lines are trimmed before parsing, so indented keys, sections and comments are accepted;
    // blank lines and lines starting with ';' are skipped.
    for (QString strLine : strText.split(QLatin1Char('\n'))) {
        strLine = strLine.trimmed();
        if (strLine.isEmpty() || strLine.startsWith(QLatin1Char(';')))
            continue;
        // A repeated section header, in any letter case, reopens the existing section, so its keys
        // merge with the earlier ones.
        if (strLine.startsWith(QLatin1Char('[')) && strLine.endsWith(QLatin1Char(']'))) {
            const QString strName = strLine.mid(1, strLine.size() - 2);
            pCurrent = FindSection(strName);
            if (!pCurrent) {
                m_sections.push_back({strName, {}});
                pCurrent = &m_sections.back();
            }
            continue;
        }
        const qsizetype nEq = strLine.indexOf(QLatin1Char('='));
        // Key lines before the first section header are dropped, and so are lines with no '=' and
        // lines starting with '=' (an empty key).
        if (!pCurrent || nEq <= 0)
            continue;
        const QString strKey = strLine.left(nEq).trimmed();
        const QString strValue = strLine.mid(nEq + 1).trimmed();
        // A key seen again in the same section, matched without regard to case, replaces the
        // earlier value, so the last line wins.
        bool bFound = false;
        for (auto& entry : pCurrent->entries)
            if (entry.first.compare(strKey, Qt::CaseInsensitive) == 0) {
                entry.second = strValue;
                bFound = true;
            }
        if (!bFound)
            pCurrent->entries.emplace_back(strKey, strValue);
    }
    return true;
}

// Sections with no entries are left out, so a section emptied by DeleteKey disappears from the
// file; the parent folder is created first in case the profile has never been written.
bool CProfileFile::Save() const {
    QDir().mkpath(QFileInfo(m_strPath).absolutePath());
    QByteArray text;
    for (const SSection& s : m_sections) {
        if (s.entries.empty())
            continue;
        text += '[' + s.strName.toUtf8() + "]\n";
        for (const auto& [key, value] : s.entries)
            text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    }
    return WriteWholeFile(m_strPath, text);
}

bool CProfileFile::Remove() const {
    // A profile that does not exist counts as removed, so Remove returns true for it.
    return !QFileInfo::exists(m_strPath) || QFile::remove(m_strPath);
}

CProfileFile::SSection* CProfileFile::FindSection(const QString& strName) {
    for (SSection& s : m_sections)
        if (s.strName.compare(strName, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const CProfileFile::SSection* CProfileFile::FindSection(const QString& strName) const {
    // Delegates to the non-const lookup, which only searches and changes nothing.
    return const_cast<CProfileFile*>(this)->FindSection(strName);
}

QString CProfileFile::GetString(const QString& strSection, const QString& strKey,
                                const QString& strDefault) const {
    if (const SSection* s = FindSection(strSection))
        for (const auto& [key, value] : s->entries)
            if (key.compare(strKey, Qt::CaseInsensitive) == 0)
                return value;
    return strDefault;
}

int CProfileFile::GetInt(const QString& strSection, const QString& strKey, int nDefault) const {
    bool bOk = false;
    // A missing key yields an empty string, which toInt rejects, so both a missing key and a value
    // like "abc" return nDefault.
    const int n = GetString(strSection, strKey).toInt(&bOk);
    return bOk ? n : nDefault;
}

void CProfileFile::WriteString(const QString& strSection, const QString& strKey,
                               const QString& strValue) {
    // The section is created on demand. A key that matches without regard to case is updated in
    // place and keeps its first spelling and its position.
    SSection* s = FindSection(strSection);
    if (!s) {
        m_sections.push_back({strSection, {}});
        s = &m_sections.back();
    }
    for (auto& entry : s->entries)
        if (entry.first.compare(strKey, Qt::CaseInsensitive) == 0) {
            entry.second = strValue;
            return;
        }
    s->entries.emplace_back(strKey, strValue);
}

void CProfileFile::WriteInt(const QString& strSection, const QString& strKey, int nValue) {
    WriteString(strSection, strKey, QString::number(nValue));
}

void CProfileFile::DeleteKey(const QString& strSection, const QString& strKey) {
    if (SSection* s = FindSection(strSection))
        std::erase_if(s->entries, [&](const auto& e) {
            return e.first.compare(strKey, Qt::CaseInsensitive) == 0;
        });
}

void CRecentFileList::ReadList(const CProfileFile& profile) {
    m_files.clear();
    // Reads File1 through File<kSize> and skips empty values and repeated paths, so gaps in the
    // numbering close up in the list.
    for (int i = 1; i <= kSize; ++i) {
        const QString strFile = profile.GetString(kRecentSection, QStringLiteral("File%1").arg(i));
        if (!strFile.isEmpty() && !m_files.contains(strFile))
            m_files.append(strFile);
    }
}

void CRecentFileList::WriteList(CProfileFile& profile) const {
    // Keys beyond the list's length are deleted, so a shorter list leaves no stale higher-numbered
    // File keys behind.
    for (int i = 0; i < kSize; ++i) {
        const QString strKey = QStringLiteral("File%1").arg(i + 1);
        if (i < m_files.size())
            profile.WriteString(kRecentSection, strKey, m_files[i]);
        else
            profile.DeleteKey(kRecentSection, strKey);
    }
}

void CRecentFileList::Add(const QString& strPath) {
    // Paths are stored absolute, so the same file reached by different relative paths takes one
    // slot. It moves to the front, and the oldest entries beyond kSize fall off the end.
    const QString strFull = QFileInfo(strPath).absoluteFilePath();
    m_files.removeAll(strFull);
    m_files.prepend(strFull);
    while (m_files.size() > kSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < m_files.size())
        m_files.removeAt(nIndex);
}

QString CRecentFileList::MenuText(int nIndex, const QString& strPath,
                                  const QString& strCurrentDir) {
    QString strShown = strPath;
    const QFileInfo info(strPath);
    // A file in the current folder is shown by its bare name.
    if (info.absolutePath() == QDir(strCurrentDir).absolutePath())
        strShown = info.fileName();
    if (strShown.size() > kDisplayLength) {
        // Keep the first folder and as many trailing parts as fit, with "..." between.
        const QStringList parts = strShown.split(QLatin1Char('/'));
        const QString strHead = parts.size() > 1 && parts[0].isEmpty()
                                    ? QStringLiteral("/") + parts.value(1)
                                    : parts.value(0);
        QString strTail = parts.last();
        // For /usr/x/y/z/a.kst the parts are "", usr, x, y, z and a.kst. The head is "/usr" and
        // the tail starts as "a.kst". The tail then grows leftwards with "z", then "y", as long as
        // the head, the five characters of "/.../" and the tail stay within kDisplayLength. Index
        // 1 belongs to the head and is never added to the tail.
        for (qsizetype i = parts.size() - 2; i >= 2; --i) {
            const QString strTry = parts[i] + QLatin1Char('/') + strTail;
            if (strHead.size() + 5 + strTry.size() > kDisplayLength)
                break;
            strTail = strTry;
        }
        const QString strAbbrev = strHead + QStringLiteral("/.../") + strTail;
        // If even the shortened form is too long, only the file name is shown.
        strShown = strAbbrev.size() <= kDisplayLength ? strAbbrev : info.fileName();
    }
    // Each '&' is doubled so the menu shows it as written, and the leading '&' makes the entry's
    // number its mnemonic; for example index 0 gives "&1 name".
    strShown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(strShown);
}
