#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <vector>

class CPropertyDialog;
class QWidget;

namespace kest::test {

// Drives the real property dialogs as a user would, without a nested event loop: while it
// lives, every showing of a property dialog runs the next step of its script, which types and
// clicks into the shown dialog; a dialog still open after its step is cancelled with Escape.
class CDialogDriver {
public:
    using Step = std::function<void(CPropertyDialog&)>;

    explicit CDialogDriver(std::vector<Step> steps = {});
    ~CDialogDriver();
    CDialogDriver(const CDialogDriver&) = delete;
    CDialogDriver& operator=(const CDialogDriver&) = delete;

    void Add(Step step) { m_steps.push_back(std::move(step)); }
    int Showings() const { return int(m_shown.size()); }
    // What each showing displayed when it opened (see Shown), and the dialog's class.
    const std::vector<QStringList>& ShownValues() const { return m_shown; }
    const QStringList& ShownClasses() const { return m_classes; }
    // Whether each showing opened with its first edit focused and its whole text selected.
    const std::vector<bool>& FirstFieldSelected() const { return m_firstSelected; }

private:
    int Run(CPropertyDialog& dlg);

    std::vector<Step> m_steps;
    std::vector<QStringList> m_shown;
    QStringList m_classes;
    std::vector<bool> m_firstSelected;
};

// The fields as the dialog shows them: an edit's text, "#i" for the checked radio of a group
// (#-1: none), "on" or "off" for a check box, "" for a button.
QStringList Shown(const CPropertyDialog& dlg);
// Keys typed into the dialog's window, as the keyboard sends them.
void Type(CPropertyDialog& dlg, const QString& strText);
void Press(CPropertyDialog& dlg, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks into field i, selects all of its text and types the new text.
void Enter(CPropertyDialog& dlg, int i, const QString& strText);
// Clicks radio button nIndex of the group that is field i.
void Choose(CPropertyDialog& dlg, int i, int nIndex);
// Clicks a button of the dialog with the mouse.
void Click(CPropertyDialog& dlg, QWidget* pButton);

} // namespace kest::test
