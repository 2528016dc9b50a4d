#pragma once

#include <QString>

// Binds ".kst" to the workbench on the desktop: a shared-mime-info package
// (application/x-kest, glob *.kst, "Electronics Files"), a .desktop entry that opens such
// files with kest without showing in the menus, and the program's and the document's icons in
// the hicolor theme. All live under $XDG_DATA_HOME (else ~/.local/share).
class CShellRegistration {
public:
    static constexpr const char* kMimeType = "application/x-kest";
    static constexpr const char* kProgramIcon = "kest";
    static constexpr const char* kDocumentIcon = "application-x-kest";

    static QString DataHome();
    static QString MimePackagePath();
    static QString DesktopEntryPath();
    // An icon of the theme: context "apps" or "mimetypes".
    static QString IconPath(const char* pszContext, const char* pszName);

    // Writes the files for the executable; true when all were written.
    static bool Register(const QString& strExecutable);
    // Removes those files and the profile file; true when nothing of ours is left.
    static bool Unregister(const QString& strProfilePath);
};
