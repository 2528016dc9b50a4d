#pragma once

#include "DrawTools.h"

#include <QString>

#include <functional>
#include <memory>

// Values and objects that every circuit window and several subsystems share, none of them a
// window. The application object fills them at start-up and frees them at exit; the rest only
// read or update them. The circuit windows themselves are listed by the editor.
class CProgramState {
public:
    static constexpr int kProgramFolderBuffer = 300; // at most 299 characters
    static constexpr const char* kClipboardFormat = "application/x-selvik-electronics";
    static constexpr const char* kLibraryName = "libkest.so";

    // The program folder is the executable's path cut at its last '/', without it. A path
    // that does not fit the buffer is refused and leaves the folder empty.
    bool SetProgramFolderFromExecutable(const QString& strExecutable);
    bool InitProgramFolder(); // from /proc/self/exe
    const QString& ProgramFolder() const { return m_strProgramFolder; }
    QString ProgramFile(const QString& strName) const;

    // The folder for kest.cir, temp.dat and amp.dat of this process. Below the per-user
    // folder ($XDG_RUNTIME_DIR/kest, else /tmp/kest-<uid>, mode 0700) each workbench has a
    // subfolder named after its display, so that workbenches on two displays never share run
    // files. Empty when it cannot be made.
    QString RunFolder();
    // Window-less commands run in a fresh private subfolder instead, which ReleaseRunFolder
    // removes again; false when it cannot be made.
    bool UsePrivateRunFolder();
    void ReleaseRunFolder();
    // The display this process shows its windows on, as one file-name component: $DISPLAY
    // without its screen number, else $WAYLAND_DISPLAY, else "nodisplay".
    static QString DisplayName();

    void CreateDrawTools();
    void DeleteDrawTools();
    const CDrawTools& DrawTools();

    int TakeScopeNumber() { return m_nScopeCounter++; }

    QString m_strProgramFolder;
    std::unique_ptr<CDrawTools> m_pDrawTools;
    int m_nScopeCounter = 1;
    int m_nVScrollWidth = 16;
    int m_nHScrollHeight = 16;
    QString m_strRunFolder;
    bool m_bPrivateRunFolder = false;
    // The component library that pictures are loaded from, opened by name for every load.
    QString m_strLibraryName = QString::fromLatin1(kLibraryName);
    // Shows a message box of the workbench; the model has no windows, so the shell sets it.
    std::function<void(const QString&)> m_pfnShowMessage;
    // Asks a Yes/No question with the exclamation icon; unset, the answer is No.
    std::function<bool(const QString&)> m_pfnAskYesNo;

    void ShowMessage(const QString& strText) const;
    bool AskYesNo(const QString& strText) const;
};

CProgramState& ProgramState();
