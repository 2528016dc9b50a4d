#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kest::test {

// Folder of checked-in fixtures (tests/data).
QString DataPath(const QString& name);
// The program folder of the build tree (build/bin), where kest, engine and libkest.so are.
QString BinPath(const QString& name);
QByteArray ReadFileBytes(const QString& path);

// What a run of a program printed and how it ended: nExit is -1 when it crashed or was killed.
struct SProgramRun {
    int nExit = -1;
    QByteArray stdoutBytes;
    QByteArray stderrBytes;
};
// Runs the built kest with no display of any kind, CUPS_SERVER set to strCupsServer when that is
// not empty. A run that does not end within a minute is killed and fails the test.
SProgramRun RunKestWithoutDisplay(const QStringList& args, const QString& strCupsServer = {});

// Points XDG_RUNTIME_DIR (mode 0700), XDG_CONFIG_HOME and XDG_DATA_HOME at fresh folders of
// its own for as long as it lives, and puts the old values back after.
class CTemporaryXdgFolders {
public:
    CTemporaryXdgFolders();
    ~CTemporaryXdgFolders();
    CTemporaryXdgFolders(const CTemporaryXdgFolders&) = delete;
    CTemporaryXdgFolders& operator=(const CTemporaryXdgFolders&) = delete;

    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[3];
    bool m_bWasSet[3] = {};
};

// A full disk, made without mounting anything: while it lives, this process cannot write a
// file beyond nBytes (RLIMIT_FSIZE), and such a write fails with EFBIG instead of a signal.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(long long nBytes);
    ~CFileSizeLimit();
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    // The same limit for a child between fork and exec (async-signal-safe).
    static void ApplyInChild(long long nBytes);

private:
    long long m_nOldSoft = 0;
    void (*m_pfnOldHandler)(int) = nullptr;
};

} // namespace kest::test
