#pragma once

#include <QString>
#include <QStringList>

// Stands in for the shell's program manager: carries out its command texts
// ("[CreateGroup(...)]", "[ShowGroup(...)]", "[ReplaceItem(...)]", "[AddItem(...)]") on the
// freedesktop menu below a data folder: the group is the folder applications/<group>/ with
// desktop-directories/<group>.directory, and every item is a .desktop file in that folder.
// An item shows the picture "<program>.png" beside its program, which goes into the hicolor
// icon theme below the data folder, as the shell showed the program's own icon.
class CProgManager {
public:
    // strDataHome empty: $XDG_DATA_HOME, else ~/.local/share.
    explicit CProgManager(const QString& strDataHome = QString());

    bool Execute(const QString& strCommand);

    const QStringList& ReceivedCommands() const { return m_astrReceived; }
    QString GroupFolder(const QString& strGroup) const;

    // An Exec= value that starts the given program, or "winhlp32 FILE" as the desktop's viewer.
    static QString ExecLine(const QString& strCommandLine);

private:
    bool CreateGroup(const QString& strGroup);
    bool ShowGroup(const QString& strGroup);
    bool ReplaceItem(const QString& strTitle);
    bool AddItem(const QString& strCommandLine, const QString& strTitle);
    QStringList ItemFiles(const QString& strTitle) const;
    // The icon name for an item's entry, after putting its picture into the theme; empty when
    // the program has none.
    QString InstallItemIcon(const QString& strCommandLine);

    QString m_strDataHome;
    QString m_strGroup;
    QStringList m_astrReceived;
};
