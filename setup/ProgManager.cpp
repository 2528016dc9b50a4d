/*
 * Carries out program-manager command texts by writing freedesktop menu files below a data folder.
 * Execute records each text, splits it into a name and arguments, cuts off trailing numeric fields
 * and calls one of four handlers. CreateGroup or ShowGroup must run first, because ReplaceItem and
 * AddItem act on the group they leave in m_strGroup and fail while it is empty. Every entry is
 * written through QSaveFile and Commit, so an old file is only replaced by a complete new one.
 * AddItem also copies a square PNG beside the program into the hicolor icon theme.
 */
#include "ProgManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Renames the entry into place only after all of it reached the disk. QSaveFile's commit alone
// does not notice a write that fails when the buffer is flushed (a full disk), and would put a
// cut entry in place of the old one.
bool Commit(QSaveFile& file, QTextStream& out) {
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        // Discards the temporary file, so the previous entry of that name stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The trailing space is part of the prefix, so only "winhlp32 FILE" matches, and mid() of its
// length leaves exactly FILE.
const QString kHelpViewer = QStringLiteral("winhlp32 ");
// The theme's own icons for what has no picture of its own.
const QString kGroupIcon = QStringLiteral("applications-science");
const QString kHelpIcon = QStringLiteral("help-browser");
// Pictures larger than this per side, or larger than one MiB on disk, are not copied into the
// theme.
constexpr int kMaxIconSide = 512;
constexpr qint64 kMaxIconBytes = 1024 * 1024;

// Keeps ASCII letters, digits, '.', '-' and '_' and turns every other character into '_', so "My
// Group/1" gives "My_Group_1". A leading '_' is added to an empty or dot-led result, so ".." gives
// "_..", never a hidden or parent name. Different titles can map to one name ("a b" and "a/b" both
// give "a_b").
QString SafeFileName(const QString& str) {
    QString name;
    for (QChar ch : str) {
        const bool bKeep = (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
                           (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                           (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
                           ch == QLatin1Char('.') || ch == QLatin1Char('-') ||
                           ch == QLatin1Char('_');
        name += bKeep ? ch : QLatin1Char('_');
    }
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name;
}

// A string value of a desktop entry: only the escapes the format defines.
QString EscapeValue(const QString& str) {
    QString out;
    for (QChar ch : str) {
        if (ch == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (ch == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (ch == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (ch == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += ch;
    }
    return out;
}

// One argument of an Exec= line, quoted so that spaces and reserved characters survive.
QString QuoteArgument(const QString& str) {
    QString out = QStringLiteral("\"");
    for (QChar ch : str) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') ||
            ch == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (ch == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += ch;
    }
    return out + QLatin1Char('"');
}

// Arguments of a command: the text between the first '(' and the last ')'.
bool SplitCommand(const QString& strCommand, QString* pName, QString* pArgs) {
    // The text must read "[...)]". For "[X(a)]" (size 6, '(' at 2) the name is mid(1, 1) = "X" and
    // the arguments mid(3, 6 - 2 - 3) = "a", dropping the ")]".
    if (!strCommand.startsWith(QLatin1Char('[')) || !strCommand.endsWith(QLatin1String(")]")))
        return false;
    const qsizetype open = strCommand.indexOf(QLatin1Char('('));
    if (open < 0)
        return false;
    *pName = strCommand.mid(1, open - 1);
    *pArgs = strCommand.mid(open + 1, strCommand.size() - open - 3);
    return true;
}

// Drops nCount trailing ", value" fields; what stays may itself contain commas.
QString DropTrailingFields(const QString& strArgs, int nCount) {
    // Cuts at the last comma nCount times; with fewer commas it returns what is left. "Kest, 1, 0"
    // with 2 gives "Kest"; "A, B, 0" with 1 gives "A, B".
    QString args = strArgs;
    for (int i = 0; i < nCount; ++i) {
        const qsizetype comma = args.lastIndexOf(QLatin1Char(','));
        if (comma < 0)
            return args.trimmed();
        args = args.left(comma);
    }
    return args.trimmed();
}

} // namespace

// An empty argument falls back to $XDG_DATA_HOME, and an empty or unset variable to
// ~/.local/share.
CProgManager::CProgManager(const QString& strDataHome) : m_strDataHome(strDataHome) {
    if (m_strDataHome.isEmpty())
        m_strDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (m_strDataHome.isEmpty())
        m_strDataHome = QDir::homePath() + QLatin1String("/.local/share");
}

// The group name passes through SafeFileName, so any group is exactly one folder level below
// applications/.
QString CProgManager::GroupFolder(const QString& strGroup) const {
    return m_strDataHome + QLatin1String("/applications/") + SafeFileName(strGroup);
}

// "winhlp32 /opt/k/kest.html" becomes xdg-open "/opt/k/kest.html"; any other text is quoted whole
// as the program to run.
QString CProgManager::ExecLine(const QString& strCommandLine) {
    if (strCommandLine.startsWith(kHelpViewer))
        return QLatin1String("xdg-open ") + QuoteArgument(strCommandLine.mid(kHelpViewer.size()));
    return QuoteArgument(strCommandLine);
}

bool CProgManager::Execute(const QString& strCommand) {
    // Recorded before parsing, so texts that fail still appear in ReceivedCommands.
    m_astrReceived.append(strCommand);
    QString name;
    QString args;
    if (!SplitCommand(strCommand, &name, &args))
        return false;
    // CreateGroup drops one trailing field and ShowGroup two, so "[ShowGroup(Kest, 1, 0)]" yields
    // the group "Kest".
    if (name == QLatin1String("CreateGroup"))
        return CreateGroup(DropTrailingFields(args, 1));
    if (name == QLatin1String("ShowGroup"))
        return ShowGroup(DropTrailingFields(args, 2));
    if (name == QLatin1String("ReplaceItem"))
        return ReplaceItem(args.trimmed());
    if (name == QLatin1String("AddItem")) {
        // The title never holds a comma; the command line (a destination) may.
        const qsizetype comma = args.lastIndexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        return AddItem(args.left(comma).trimmed(), args.mid(comma + 1).trimmed());
    }
    return false;
}

// Both folders are created before the .directory entry is written. m_strGroup changes only after
// the entry is committed, so a failure leaves the previous group current.
bool CProgManager::CreateGroup(const QString& strGroup) {
    if (strGroup.isEmpty())
        return false;
    const QString dirFolder = m_strDataHome + QLatin1String("/desktop-directories");
    if (!QDir().mkpath(GroupFolder(strGroup)) || !QDir().mkpath(dirFolder))
        return false;
    QSaveFile file(dirFolder + QLatin1Char('/') + SafeFileName(strGroup) +
                   QLatin1String(".directory"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << "[Desktop Entry]\nType=Directory\nName=" << EscapeValue(strGroup) << "\n"
        << "Icon=" << kGroupIcon << "\n";
    if (!Commit(file, out))
        return false;
    m_strGroup = strGroup;
    return true;
}

bool CProgManager::ShowGroup(const QString& strGroup) {
    // Only a group whose folder already exists can be made current; nothing is created here.
    if (strGroup.isEmpty() || !QFileInfo(GroupFolder(strGroup)).isDir())
        return false;
    m_strGroup = strGroup;
    return true;
}

// Finds entries by their exact "Name=" line rather than by file name, so numbered copies such as
// "Kest-2.desktop" match too. Only the first 64 KiB of each file are read, split on '\n' as
// AddItem writes them.
QStringList CProgManager::ItemFiles(const QString& strTitle) const {
    QStringList files;
    const QDir dir(GroupFolder(m_strGroup));
    const QString nameLine = QLatin1String("Name=") + EscapeValue(strTitle);
    for (const QString& entry : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
        QFile file(dir.filePath(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
        if (lines.contains(nameLine))
            files.append(dir.filePath(entry));
    }
    return files;
}

// Every matching file is removed even after one removal fails; the result is false if any failed
// and true when none matched.
bool CProgManager::ReplaceItem(const QString& strTitle) {
    if (m_strGroup.isEmpty())
        return false;
    bool bOk = true;
    for (const QString& path : ItemFiles(strTitle))
        bOk = QFile::remove(path) && bOk;
    return bOk;
}

bool CProgManager::AddItem(const QString& strCommandLine, const QString& strTitle) {
    if (m_strGroup.isEmpty() || strTitle.isEmpty())
        return false;
    // An item of the same title stays unless ReplaceItem removed it, as in the shell.
    const QString base = GroupFolder(m_strGroup) + QLatin1Char('/') + SafeFileName(strTitle);
    QString path = base + QLatin1String(".desktop");
    // If "Kest.desktop" exists the entry becomes "Kest-2.desktop", then "Kest-3.desktop", and so
    // on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QLatin1Char('-') + QString::number(n) + QLatin1String(".desktop");

    // Path= is the folder of the program or help file, e.g. "/opt/k" for "/opt/k/kest".
    QString program = strCommandLine;
    if (program.startsWith(kHelpViewer))
        program = program.mid(kHelpViewer.size());
    // The icon is installed before the entry is opened; when it yields no name the entry has no
    // Icon= line.
    const QString icon = InstallItemIcon(strCommandLine);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << EscapeValue(strTitle) << "\n"
        << "Exec=" << EscapeValue(ExecLine(strCommandLine)) << "\n"
        << "Path=" << EscapeValue(QFileInfo(program).path()) << "\n";
    if (!icon.isEmpty())
        out << "Icon=" << EscapeValue(icon) << "\n";
    out << "Terminal=false\n"
        << "Categories=Education;Electronics;\n";
    return Commit(file, out);
}

// Help items get the theme's help icon. Otherwise the header of "<command>.png" must give a square
// size of at most 512 pixels. The bytes are copied unchanged to
// icons/hicolor/<N>x<N>/apps/<name>.png and the name without extension is returned for Icon=:
// "/opt/k/kest" with a 48x48 picture gives hicolor/48x48/apps/kest.png and "kest".
QString CProgManager::InstallItemIcon(const QString& strCommandLine) {
    if (strCommandLine.startsWith(kHelpViewer))
        return kHelpIcon;
    const QString picture = strCommandLine + QLatin1String(".png");
    QImageReader reader(picture, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() != size.height() || size.width() > kMaxIconSide)
        return {};
    QFile source(picture);
    // The size is checked before reading, so no file over one MiB is loaded.
    if (!source.open(QIODevice::ReadOnly) || source.size() > kMaxIconBytes)
        return {};
    const QByteArray bytes = source.readAll();
    const QString name = SafeFileName(QFileInfo(strCommandLine).fileName());
    const QString folder =
        m_strDataHome + QStringLiteral("/icons/hicolor/%1x%1/apps").arg(size.width());
    QSaveFile target(folder + QLatin1Char('/') + name + QLatin1String(".png"));
    if (!QDir().mkpath(folder) || !target.open(QIODevice::WriteOnly) ||
        target.write(bytes) != bytes.size() || !target.flush() || !target.commit())
        return {};
    return name;
}
