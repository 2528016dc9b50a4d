/*
 * Answers each page for a run without a window: the destination and the disk folders come from the
 * constructor, and what is done is printed to the given stream. ShowDestination answers only once,
 * and ShowNextDisk takes the folders from the front of the list, so they must be given in disk
 * order. Print flushes after every line, so the output keeps pace with the copy.
 */
#include "UnattendedUi.h"

#include "SetupPaths.h"
#include "SetupText.h"

namespace {

QString Text(const char* psz) {
    return QString::fromLatin1(psz);
}

} // namespace

CUnattendedUi::CUnattendedUi(const QString& strDestination, const QStringList& astrDiskFolders,
                             FILE* pOut)
    : m_strDestination(strDestination), m_astrDiskFolders(astrDiskFolders), m_pOut(pOut) {}

void CUnattendedUi::Print(const QString& strText) {
    std::fputs(strText.toLocal8Bit().constData(), m_pOut);
    std::fputc('\n', m_pOut);
    std::fflush(m_pOut);
}

// The pages' own texts (click Continue, ...) speak to a person at the window; here only what
// was done is printed: the destination, every file copied, then the outcome.
int CUnattendedUi::ShowLicence() {
    return 1004;
}

int CUnattendedUi::ShowWelcome() {
    return 1000;
}

int CUnattendedUi::ShowDestination(QString& strDir) {
    // The destination is given once; a second showing has no answer left but to leave.
    if (m_bDestinationGiven)
        return 2;
    // Set before the folder is made, so a failed creation also uses up the one answer and any
    // later showing leaves.
    m_bDestinationGiven = true;
    QString dir;
    // When the folder cannot be made, the path as given is printed, since there is no created one
    // to report.
    if (!SetupPaths::MakeDestination(m_strDestination, &dir)) {
        Print(Text(SetupText::kCannotCreateDestination) + QLatin1Char(' ') + m_strDestination);
        return 2;
    }
    strDir = dir;
    Print(QStringLiteral("Installing into %1").arg(dir));
    return 1000;
}

int CUnattendedUi::ShowExistingCopy() {
    Print(QStringLiteral("Replacing the copy that is there"));
    return 1000;
}

int CUnattendedUi::ShowDiskSpace() {
    Print(Text(SetupText::kDiskSpace));
    return 1001;
}

int CUnattendedUi::ShowQuitConfirm() {
    return 1001;
}

void CUnattendedUi::ShowError(const QString& strMessage) {
    Print(strMessage);
}

void CUnattendedUi::ShowDone() {
    Print(Text(SetupText::kDone));
}

void CUnattendedUi::ShowProgress(bool) {}

void CUnattendedUi::SetInstalling(const QString&) {}

void CUnattendedUi::FileCopied(const QString& strPath) {
    Print(QStringLiteral("Copied %1").arg(strPath));
}

int CUnattendedUi::ShowNextDisk(QString& strPath) {
    // Each disk after the first uses up one folder. Running out, or a folder that is empty or
    // unusable, gives the answer that does not go on, with a line saying why.
    if (m_astrDiskFolders.isEmpty()) {
        Print(QStringLiteral("No folder given for the next disk"));
        return 1001;
    }
    // takeFirst removes the folder even when it proves unusable, so a later disk never tries it
    // again.
    const QString path = m_astrDiskFolders.takeFirst();
    if (path.isEmpty() || !SetupPaths::IsUsableFolder(path)) {
        Print(Text(SetupText::kEnterSource) + QLatin1Char(' ') + path);
        return 1001;
    }
    strPath = path;
    Print(QStringLiteral("Next disk from %1").arg(path));
    return 1000;
}
