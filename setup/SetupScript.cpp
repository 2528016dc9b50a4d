#include "SetupScript.h"

#include <QFile>

namespace {

bool IsKept(unsigned char ch) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
        return true;
    switch (ch) {
    case '.':
    case ':':
    case '[':
    case '\\':
    case ']':
    case '_':
    case '/':
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray CSetupScript::CleanLine(const QByteArray& line) {
    QByteArray cleaned = line;
    for (char& ch : cleaned) {
        if (!IsKept(static_cast<unsigned char>(ch)))
            ch = ' ';
    }
    return cleaned;
}

QStringList CSetupScript::SplitWords(const QByteArray& cleaned) {
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = cleaned.size();
    while (i < n && words.size() < 2) {
        while (i < n && cleaned[i] == ' ')
            ++i;
        const qsizetype start = i;
        while (i < n && cleaned[i] != ' ')
            ++i;
        if (i > start)
            words.append(QString::fromLatin1(cleaned.mid(start, i - start)));
    }
    return words;
}

qint64 CSetupScript::ReadNumber(const QString& str) {
    qint64 value = 0;
    for (QChar ch : str) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        // Saturate instead of overflowing; the callers refuse values this large anyway.
        value = std::min<qint64>(value * 10 + (ch.unicode() - '0'), qint64(1) << 40);
    }
    return value;
}

QByteArray CSetupScript::ReadLine() {
    m_bLineCut = false;
    if (m_nPos >= m_text.size())
        return {};
    const QByteArray block = m_text.mid(m_nPos, kMaxLine + 1);
    const qsizetype feed = block.indexOf('\n');
    if (feed >= 0) {
        m_nPos += feed + 1;
        return CleanLine(block.left(feed));
    }
    // No line feed within the block: the reader steps one byte past what it read, which is
    // the line feed of a line of 127 characters and a carriage return. Anything else there
    // belongs to a line too long, whose end would be lost and read as further lines.
    const qsizetype nNext = m_nPos + block.size();
    m_bLineCut = nNext < m_text.size() && m_text[nNext] != '\n';
    m_nPos = nNext + 1;
    return CleanLine(block);
}

bool CSetupScript::ReadWords(QStringList* pWords) {
    *pWords = SplitWords(ReadLine());
    if (m_bLineCut)
        return false;
    for (const QString& word : *pWords)
        if (word.size() > kMaxWord)
            return false;
    return true;
}

bool CSetupScript::EntryFollows() {
    for (;;) {
        if (m_nPos >= m_text.size())
            return false;
        QStringList words;
        if (!ReadWords(&words))
            return true; // a line too long to read is no less an entry
        if (!words.isEmpty() && words[0].startsWith(QLatin1Char('[')))
            return false; // the next section
        if (words.size() >= 2)
            return true;
    }
}

bool CSetupScript::ReadFile(const QString& strPath) {
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaxScriptBytes)
        return false;
    const QByteArray text = file.read(kMaxScriptBytes + 1);
    if (text.size() > kMaxScriptBytes || file.error() != QFileDevice::NoError)
        return false;
    return Parse(text);
}

bool CSetupScript::Parse(const QByteArray& text) {
    m_nDisks = 0;
    m_nInstalledSize = 0;
    m_strInstallPath.clear();
    m_aSourceNames.clear();
    m_aTargetNames.clear();
    if (text.size() > kMaxScriptBytes)
        return false;
    m_text = text;

    const qsizetype general = m_text.indexOf("[General]");
    if (general < 0)
        return false;
    m_nPos = general;
    QStringList words;
    if (!ReadWords(&words))
        return false;
    qint64 nDisks = 0;
    qint64 nSize = 0;
    for (int i = 0; i < 3; ++i) {
        if (!ReadWords(&words) || words.size() < 2)
            return false;
        if (words[0] == QLatin1String("Disks"))
            nDisks = ReadNumber(words[1]);
        else if (words[0] == QLatin1String("OriginalSize"))
            nSize = ReadNumber(words[1]);
        else if (words[0] == QLatin1String("InstallPath"))
            m_strInstallPath = words[1];
    }
    if (nDisks == 0 || nSize == 0 || nDisks > kMaxDisks || nSize > kMaxInstalledKb)
        return false;
    m_nDisks = static_cast<int>(nDisks);
    m_nInstalledSize = static_cast<int>(nSize);

    m_aSourceNames.assign(m_nDisks, {});
    m_aTargetNames.assign(m_nDisks, {});
    for (int n = 1; n <= m_nDisks; ++n) {
        const qsizetype header = m_text.indexOf(QByteArray("[Disk") + QByteArray::number(n) + "]");
        if (header < 0)
            return false;
        m_nPos = header;
        if (!ReadWords(&words))
            return false;
        // The list ends at the first line without two names; a name cut short, or a file
        // line after that end, would be an entry left out of the installation.
        for (;;) {
            if (!ReadWords(&words))
                return false;
            if (words.size() < 2)
                break;
            m_aSourceNames[n - 1].append(words[0]);
            m_aTargetNames[n - 1].append(words[1]);
        }
        const bool bNextSection = !words.isEmpty() && words[0].startsWith(QLatin1Char('['));
        if (!bNextSection && EntryFollows())
            return false;
    }
    m_text.clear();
    return true;
}
