/*
 * Writes and deletes the desktop files that bind circuit files to the program: a MIME package, a
 * desktop entry and two PNG icons rendered from IconArt, all under DataHome. Register builds each
 * file's bytes in memory and writes a file only when it differs from what is on disk. Unregister
 * deletes the same paths plus the profile file. Both use the same path functions, so they always
 * touch the same files.
 */
#include "ShellRegistration.h"

#include "IconArt.h"
#include "WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// An unchanged file is not rewritten, so repeated starts leave it and its modification time alone;
// a missing or unreadable file is written, with its folder created first.
bool WriteIfChanged(const QString& strPath, const QByteArray& content) {
    QFile existing(strPath);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    return WriteWholeFile(strPath, content);
}

// Desktop entry Exec values quote arguments with double quotes and escape \ " ` $.
QByteArray QuoteExec(const QString& strPath) {
    QString s = strPath;
    // The backslash is escaped first, because escaping it later would double the backslashes added
    // for the other characters; for example a$b becomes "a\$b".
    for (const char* c : {"\\", "\"", "`", "$"})
        s.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    return '"' + s.toUtf8() + '"';
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    // Encodes the image as PNG in memory, so that WriteIfChanged can compare its bytes with the
    // file on disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString CShellRegistration::DataHome() {
    QString strData = qEnvironmentVariable("XDG_DATA_HOME");
    if (strData.isEmpty())
        strData = QDir::homePath() + QStringLiteral("/.local/share");
    return strData;
}

QString CShellRegistration::MimePackagePath() {
    return DataHome() + QStringLiteral("/mime/packages/kest.xml");
}

QString CShellRegistration::DesktopEntryPath() {
    return DataHome() + QStringLiteral("/applications/kest.desktop");
}

QString CShellRegistration::IconPath(const char* pszContext, const char* pszName) {
    // The size fills both %1 places, which gives for example icons/hicolor/NxN/apps/kest.png under
    // DataHome for the program icon.
    return DataHome() + QStringLiteral("/icons/hicolor/%1x%1/%2/%3.png")
                            .arg(IconArt::kThemeSize)
                            .arg(QLatin1String(pszContext), QLatin1String(pszName));
}

bool CShellRegistration::Register(const QString& strExecutable) {
    const QByteArray mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-kest\">\n"
        "    <comment>Electronics Files</comment>\n"
        "    <icon name=\"application-x-kest\"/>\n"
        "    <glob pattern=\"*.kst\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const QByteArray desktop = "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Selvik Electronics Workbench\n"
                               "Comment=Build and run electronic circuits\n"
                               "Icon=kest\n"
                               "Exec=" +
                               QuoteExec(strExecutable) +
                               " %f\n"
                               "MimeType=application/x-kest;\n"
                               "Terminal=false\n"
                               "Categories=Education;Electronics;\n"
                               // It opens circuit files; the menu entry is the installer's.
                               "NoDisplay=true\n";
    const bool bMime = WriteIfChanged(MimePackagePath(), mime);
    const bool bDesktop = WriteIfChanged(DesktopEntryPath(), desktop);
    // Because of &&, the document icon is not written when the program icon fails; the MIME
    // package and the desktop entry are each tried regardless.
    const bool bIcons = WriteIfChanged(IconPath("apps", kProgramIcon),
                                       Png(IconArt::ProgramIcon(IconArt::kThemeSize))) &&
                        WriteIfChanged(IconPath("mimetypes", kDocumentIcon),
                                       Png(IconArt::DocumentIcon(IconArt::kThemeSize)));
    return bMime && bDesktop && bIcons;
}

bool CShellRegistration::Unregister(const QString& strProfilePath) {
    bool bOk = true;
    // A path that is already absent counts as done; a failed removal clears bOk, but the loop
    // still tries the rest.
    for (const QString& strPath :
         {MimePackagePath(), DesktopEntryPath(), IconPath("apps", kProgramIcon),
          IconPath("mimetypes", kDocumentIcon), strProfilePath})
        if (QFileInfo::exists(strPath) && !QFile::remove(strPath))
            bOk = false;
    return bOk;
}
