/*
 * Drives an installation from start to end. Run reads the script, shows the licence, welcome and
 * destination pages through CSetupUi, checks free space, copies each disk's files and finally asks
 * CProgManager for menu entries. ReadScript fills per-disk lists of source and target names;
 * CopyFiles consumes them and Release clears them on every way out. Each file is expanded with
 * CLzReader into a temporary file in its target folder and renamed into place only once it is
 * complete. The UI is asked for every decision and answers with numeric ids, which the loops
 * compare against fixed values.
 */
#include "SetupEngine.h"

#include "LzReader.h"
#include "ProgManager.h"
#include "SetupPaths.h"
#include "SetupScript.h"
#include "SetupText.h"
#include "SetupUi.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Retries a write interrupted by a signal and continues after partial writes; a write of zero
// bytes counts as failure so the loop cannot spin.
bool WriteAll(int fd, const char* pData, qsizetype nBytes) {
    while (nBytes > 0) {
        const ssize_t n = ::write(fd, pData, static_cast<size_t>(nBytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        pData += n;
        nBytes -= n;
    }
    return true;
}

// Programs and scripts are marked executable: the script holds no file modes.
bool LooksExecutable(const char* pData, int nBytes) {
    return (nBytes >= 4 && std::memcmp(pData,
                                       "\x7f"
                                       "ELF",
                                       4) == 0) ||
           (nBytes >= 2 && pData[0] == '#' && pData[1] == '!');
}

// The mask can only be read by setting it, so it is set to 022 and immediately restored. With a
// mask of 022, 0777 & ~022 gives 0755.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Source names are appended directly to the folder, so it must end in '/'.
QString WithSlash(const QString& strFolder) {
    return strFolder.endsWith(QLatin1Char('/')) ? strFolder : strFolder + QLatin1Char('/');
}

} // namespace

CSetupEngine::CSetupEngine(CSetupUi* pUi, CProgManager* pProgManager,
                           const QString& strSourceFolder)
    : m_strSourceFolder(WithSlash(strSourceFolder)), m_pUi(pUi), m_pProgManager(pProgManager) {}

// The destination page repeats while a copy already exists there and ShowExistingCopy answers
// anything but 1000; any failure before the last page, or in the checks and copying, ends in
// EndIncomplete.
bool CSetupEngine::Run() {
    if (!ReadScript() || !LicencePage() || !WelcomePage()) {
        EndIncomplete();
        return false;
    }
    for (;;) {
        if (!DestinationPage()) {
            EndIncomplete();
            return false;
        }
        if (!ExistingCopyTest() || m_pUi->ShowExistingCopy() == 1000)
            break;
    }
    if (!DiskSpaceCheck() || !CopyFiles()) {
        EndIncomplete();
        return false;
    }
    Finish();
    return true;
}

// The script's InstallPath becomes the destination first offered on the destination page.
bool CSetupEngine::ReadScript() {
    CSetupScript script;
    if (!script.ReadFile(m_strSourceFolder + QLatin1String("Setup.ini")))
        return false;
    m_nDisks = script.m_nDisks;
    m_nInstalledSize = script.m_nInstalledSize;
    m_strDestination = script.m_strInstallPath;
    m_aSourceNames = std::move(script.m_aSourceNames);
    m_aTargetNames = std::move(script.m_aTargetNames);
    return true;
}

// Shows the page until it returns nContinueId. Any other answer asks for quit confirmation; only
// 1001 there gives false, and every other answer shows the page again.
bool CSetupEngine::PageLoop(const std::function<int()>& show, int nContinueId) {
    for (;;) {
        if (show() == nContinueId)
            return true;
        if (m_pUi->ShowQuitConfirm() == 1001)
            return false;
    }
}

bool CSetupEngine::LicencePage() {
    // The licence page continues on 1004; the other pages continue on 1000.
    return PageLoop([this] { return m_pUi->ShowLicence(); }, 1004);
}

bool CSetupEngine::WelcomePage() {
    return PageLoop([this] { return m_pUi->ShowWelcome(); }, 1000);
}

// dir is reset to the stored destination before each showing, so an edit from an abandoned showing
// does not carry over. The value the page leaves in dir is stored only when the loop ends with
// Continue.
bool CSetupEngine::DestinationPage() {
    QString dir = m_strDestination;
    const bool bOk = PageLoop(
        [this, &dir] {
            dir = m_strDestination;
            return m_pUi->ShowDestination(dir);
        },
        1000);
    if (bOk)
        m_strDestination = dir;
    return bOk;
}

bool CSetupEngine::ExistingCopyTest() const {
    return QFile::exists(m_strDestination + QLatin1String("/kest"));
}

bool CSetupEngine::DiskSpaceCheck() {
    // The size is in KiB: 2048 gives 2,097,152 bytes.
    const qint64 nNeeded = qint64(m_nInstalledSize) * 1024;
    for (;;) {
        // m_freeBytes, when set, replaces the file-system query.
        const qint64 nFree =
            m_freeBytes ? m_freeBytes(m_strDestination) : SetupPaths::FreeBytes(m_strDestination);
        // A file system that tells nothing is tried; a full one shows up as a write failure.
        if (nFree < 0 || nFree >= nNeeded)
            return true;
        // Only 1001 on both dialogs gives up; any other answer checks the space again.
        if (m_pUi->ShowDiskSpace() == 1001 && m_pUi->ShowQuitConfirm() == 1001)
            return false;
    }
}

bool CSetupEngine::CopyFiles() {
    m_pUi->ShowProgress(true);
    // One chunk is a hundredth of the installed size, so each chunk is one progress step: 2048 KiB
    // gives 20,971 bytes. For installations under 100 bytes this is 0.
    m_nChunkSize = static_cast<int>(qint64(m_nInstalledSize) * 1024 / 100);
    bool bOk = true;
    // bOk false stops the loop after the disk whose copy failed; each disk after the first is
    // preceded by the next-disk page.
    for (int i = 0; bOk && i < m_nDisks; ++i) {
        if (i > 0) {
            m_pUi->ShowProgress(false);
            QString path = m_strSourceFolder;
            // The page starts from the current source folder and may change path; only 1001
            // followed by a confirmed quit stops.
            while (m_pUi->ShowNextDisk(path) == 1001) {
                if (m_pUi->ShowQuitConfirm() == 1001) {
                    Release();
                    return false;
                }
            }
            m_strSourceFolder = WithSlash(path);
            m_pUi->ShowProgress(true);
        }
        const QStringList& sources = m_aSourceNames[i];
        const QStringList& targets = m_aTargetNames[i];
        // Pairs are taken up to the shorter list, so an unmatched name is ignored.
        for (qsizetype n = 0; n < sources.size() && n < targets.size(); ++n) {
            m_pUi->SetInstalling(sources[n]);
            const int nResult = CopyFile(sources[n], targets[n]);
            if (nResult == kCopied) {
                m_pUi->FileCopied(m_strDestination + QLatin1Char('/') +
                                  SetupPaths::ToPosix(targets[n]));
                continue;
            }
            bOk = false;
            // An abort shows no error here; Run then shows the incomplete-installation message.
            if (nResult == kAborted)
                break;
            m_pUi->ShowProgress(false);
            // Failures on the target side show the write message, all others the read message.
            m_pUi->ShowError(
                QString::fromLatin1(nResult == kCannotCreateTarget || nResult == kCannotWriteTarget
                                        ? SetupText::kCannotWrite
                                        : SetupText::kCannotRead));
            break;
        }
    }
    Release();
    return bOk;
}

// Returns one of the k result codes. The source is opened before the target name is checked, so a
// source that cannot be opened is reported first.
int CSetupEngine::CopyFile(const QString& strSourceName, const QString& strTargetName) {
    if (!SetupPaths::IsSafeSourceName(strSourceName))
        return kCannotOpenSource;
    CLzReader source;
    if (!source.Open(m_strSourceFolder + SetupPaths::ToPosix(strSourceName)))
        return kCannotOpenSource;
    if (!SetupPaths::IsSafeTargetName(strTargetName))
        return kCannotCreateTarget;
    const QString target = SetupPaths::ToPosix(strTargetName);
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const int dirFd =
        SetupPaths::OpenFolderBelow(m_strDestination, slash > 0 ? target.left(slash) : QString());
    if (dirFd < 0)
        return kCannotCreateTarget;
    const QByteArray fileName = QFile::encodeName(target.mid(slash + 1));

    // The file is expanded under a name of its own and takes the target's name only when it
    // is complete, so that a failed or aborted copy leaves the old file as it was.
    QByteArray tempName;
    int fd = -1;
    // Up to 100 random base-36 names are tried. O_EXCL makes each open create a new file, and only
    // a name collision (EEXIST) leads to another try.
    for (int i = 0; i < 100 && fd < 0; ++i) {
        tempName = ".setup-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(dirFd, tempName.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        ::close(dirFd);
        return kCannotCreateTarget;
    }

    // At least one byte per read, since m_nChunkSize can be 0.
    const int nChunk = std::max(m_nChunkSize, 1);
    std::vector<char> buffer(static_cast<size_t>(nChunk));
    int nResult = kCopied;
    bool bFirst = true;
    for (;;) {
        // A read shorter than nChunk is taken as the last one.
        const int nRead = source.Read(buffer.data(), nChunk);
        if (nRead < 0) {
            nResult = kCannotReadSource;
            break;
        }
        // Only the first chunk is examined. The file was created with 0666 before the umask; an
        // executable one gets 0777 less the umask.
        if (bFirst && LooksExecutable(buffer.data(), nRead))
            ::fchmod(fd, 0777 & ~CurrentUmask());
        bFirst = false;
        // Each chunk is synced before its progress step, so the bar never runs ahead of the disk.
        if (!WriteAll(fd, buffer.data(), nRead) || ::fsync(fd) != 0) {
            nResult = kCannotWriteTarget;
            break;
        }
        // Lets the UI handle an abort request; it is checked after every chunk.
        m_pUi->ProcessEvents();
        if (m_pUi->IsAborted()) {
            nResult = kAborted;
            break;
        }
        m_pUi->StepProgress();
        // A file of an exact multiple of nChunk ends with one extra read of 0 bytes, which writes
        // nothing but still steps the progress once.
        if (nRead != nChunk)
            break;
    }
    // A failed close can mean the data never reached the file, so it counts as a write failure.
    if (::close(fd) != 0 && nResult == kCopied)
        nResult = kCannotWriteTarget;
    // A rename replaces a link of the target's name; it never writes where the link points.
    if (nResult == kCopied &&
        ::renameat(dirFd, tempName.constData(), dirFd, fileName.constData()) != 0)
        nResult = kCannotWriteTarget;
    // On failure the temporary file is removed and the target keeps its old content.
    if (nResult != kCopied)
        ::unlinkat(dirFd, tempName.constData(), 0);
    else
        ::fsync(dirFd); // the new name reaches the disk too
    ::close(dirFd);
    return nResult;
}

// ShowGroup is sent even when CreateGroup failed; the result is true only when both succeed.
bool CSetupEngine::CreateGroup(const QString& strGroup) {
    if (!m_pProgManager)
        return false;
    // Commands are built at their full length: a long destination is never cut short.
    bool bOk = m_pProgManager->Execute(QStringLiteral("[CreateGroup(%1, 0)]").arg(strGroup));
    bOk = m_pProgManager->Execute(QStringLiteral("[ShowGroup(%1, 1, 0)]").arg(strGroup)) && bOk;
    return bOk;
}

// ReplaceItem first removes any entry of the same title, so adding the same title twice leaves one
// entry rather than a numbered copy. The command line comes before the title because CProgManager
// splits AddItem at the last comma.
bool CSetupEngine::AddItem(const QString& strTitle, const QString& strCommandLine) {
    if (!m_pProgManager)
        return false;
    bool bOk = m_pProgManager->Execute(QStringLiteral("[ReplaceItem(%1)]").arg(strTitle));
    bOk = m_pProgManager->Execute(
              QStringLiteral("[AddItem(%1, %2)]").arg(strCommandLine, strTitle)) &&
          bOk;
    return bOk;
}

// The help item is a "winhlp32" command, which CProgManager turns into an xdg-open entry. The
// program item is added twice; the second call replaces the first.
void CSetupEngine::Finish() {
    m_pUi->ShowProgress(false);
    const QString program = m_strDestination + QLatin1String("/kest");
    const QString help =
        QLatin1String("winhlp32 ") + m_strDestination + QLatin1String("/kest.html");
    // A menu that cannot be written leaves the installation complete all the same.
    CreateGroup(QString::fromLatin1(SetupText::kGroupName));
    Pause();
    AddItem(QString::fromLatin1(SetupText::kProgramItem), program);
    Pause();
    AddItem(QString::fromLatin1(SetupText::kHelpItem), help);
    Pause();
    AddItem(QString::fromLatin1(SetupText::kProgramItem), program);
    Pause();
    m_pUi->ShowDone();
}

// Clears the name lists, hides the progress and reports the incomplete installation.
void CSetupEngine::EndIncomplete() {
    Release();
    m_pUi->ShowProgress(false);
    m_pUi->ShowError(QString::fromLatin1(SetupText::kIncomplete));
}

// A pause of zero or less is skipped.
void CSetupEngine::Pause() const {
    if (m_nPauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(m_nPauseMs));
}

// Clears the lists, so CopyFiles has nothing left to copy after this.
void CSetupEngine::Release() {
    m_aSourceNames.clear();
    m_aTargetNames.clear();
}
