// The commands a circuit window answers, with the rule that enables each.
#include "CommandIds.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "VonnView.h"

namespace {

// One row for each command: its id, the const member that decides whether it is enabled (null:
// always enabled) and the member it runs.
struct SViewCommand {
    int nId;
    bool (CVonnView::*pfnEnabled)() const; // null: always enabled
    void (CVonnView::*pfnRun)();
};

// FindCommand takes the first row with a matching id. Construct uses IsRunning as its rule, so it
// is enabled only while this view runs.
constexpr SViewCommand kCommands[] = {
    {Cmd::Revert, &CVonnView::IsRevertEnabled, &CVonnView::OnRevert},
    {Cmd::Run, &CVonnView::IsRunEnabled, &CVonnView::OnRun},
    {Cmd::Construct, &CVonnView::IsRunning, &CVonnView::OnConstruct},
    {Cmd::WorkbenchSize, nullptr, &CVonnView::OnWorkbenchSize},
    {Cmd::Delete, &CVonnView::IsDeleteEnabled, &CVonnView::OnEditDelete},
    {Cmd::DeleteAll, &CVonnView::IsDeleteAllEnabled, &CVonnView::OnEditDeleteAll},
    {Cmd::Cut, &CVonnView::IsCopyEnabled, &CVonnView::OnEditCut},
    {Cmd::Copy, &CVonnView::IsCopyEnabled, &CVonnView::OnEditCopy},
    {Cmd::Paste, &CVonnView::IsPasteEnabled, &CVonnView::OnEditPaste},
    {Cmd::Undo, &CVonnView::IsUndoEnabled, &CVonnView::OnEditUndo},
    {Cmd::Print, nullptr, &CVonnView::OnFilePrint},
    {Cmd::PrintDirect, nullptr, &CVonnView::OnFilePrintDirect},
    {Cmd::PrintPreview, nullptr, &CVonnView::OnFilePrintPreview},
    {Cmd::PrintSize, nullptr, &CVonnView::OnPrintSize},
    {Cmd::SelectAll, &CVonnView::IsSelectAllEnabled, &CVonnView::OnSelectAll},
    {Cmd::RemoveConnections, &CVonnView::IsRemoveConnectionsEnabled,
     &CVonnView::OnRemoveConnections},
};

const SViewCommand* FindCommand(int nId) {
    for (const SViewCommand& c : kCommands)
        if (c.nId == nId)
            return &c;
    return nullptr;
}

// Component kind commands fill an inclusive id range outside the table; OnCommand passes each of
// them to OnAddComponent with its id.
bool IsKindCommand(int nId) {
    return nId >= Cmd::FirstKind && nId <= Cmd::LastKind;
}

} // namespace

bool CVonnView::IsRevertEnabled() const {
    return m_pDoc && m_pDoc->IsModified();
}

// The running view is shared, so Run is greyed in every view while any one view runs.
bool CVonnView::IsRunEnabled() const {
    return ViewList().m_pRunningView == nullptr;
}

bool CVonnView::HandlesCommand(int nId) const {
    return FindCommand(nId) || IsKindCommand(nId);
}

// Commands in the table follow their rule, kind commands are always enabled, and any other id is
// disabled.
bool CVonnView::IsCommandEnabled(int nId) const {
    if (const SViewCommand* pCommand = FindCommand(nId))
        return !pCommand->pfnEnabled || (this->*pCommand->pfnEnabled)();
    return IsKindCommand(nId);
}

bool CVonnView::OnCommand(int nId) {
    if (!HandlesCommand(nId))
        return false;
    // A command given from the keyboard in the middle of a drag meets no half-made change.
    CancelGesture();
    if (const SViewCommand* pCommand = FindCommand(nId)) {
        (this->*pCommand->pfnRun)();
        return true;
    }
    if (IsKindCommand(nId)) {
        OnAddComponent(nId);
        return true;
    }
    return false;
}
