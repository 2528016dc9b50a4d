/*
 * Scripts property dialogs in tests by installing a hook in CPropertyDialog::s_pfnRun, so that
 * each dialog run is handed to Run for as long as a CDialogDriver lives. Run shows the dialog,
 * records what it displays, plays the next script step and cancels whatever is still open with
 * Escape. Type, Press, Enter, Choose and Click send real key and mouse events to the dialog's
 * window through QTest, so each step goes through the dialog's normal event handling. The
 * destructor sets the hook back to nullptr.
 */
#include "DialogDriver.h"

#include "PropertyDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace kest::test {

CDialogDriver::CDialogDriver(std::vector<Step> steps) : m_steps(std::move(steps)) {
    // The lambda captures this, which is why copying is deleted and why the driver must outlive
    // every dialog run while it is installed.
    CPropertyDialog::s_pfnRun = [this](CPropertyDialog& dlg) { return Run(dlg); };
}

CDialogDriver::~CDialogDriver() {
    CPropertyDialog::s_pfnRun = nullptr;
}

int CDialogDriver::Run(CPropertyDialog& dlg) {
    dlg.show();
    dlg.activateWindow();
    (void)QTest::qWaitForWindowActive(&dlg, 1000);
    // The values are recorded before the step runs, so they are the ones the dialog opened with.
    m_shown.push_back(Shown(dlg));
    m_classes << dlg.objectName();
    const QWidget* pFocus = dlg.focusWidget();
    bool bSelected = false;
    // An empty line edit counts as fully selected, because both strings are empty. Any other
    // focused widget gives false.
    if (const auto* pEdit = qobject_cast<const QLineEdit*>(pFocus))
        bSelected = pEdit->selectedText() == pEdit->text();
    else if (const auto* pText = qobject_cast<const QPlainTextEdit*>(pFocus))
        bSelected = pText->textCursor().selectedText().size() == pText->toPlainText().size();
    m_firstSelected.push_back(bSelected);
    // This is the zero-based number of the showing. Showings past the end of the script are only
    // recorded and then cancelled.
    const size_t nStep = m_shown.size() - 1;
    if (nStep < m_steps.size())
        m_steps[nStep](dlg);
    // A step that accepted or closed the dialog leaves it hidden, and result() then reports how it
    // ended.
    if (dlg.isVisible())
        Press(dlg, Qt::Key_Escape);
    return dlg.result();
}

QStringList Shown(const CPropertyDialog& dlg) {
    QStringList shown;
    const auto fields = dlg.Desc().fields;
    // There is one entry per field in Desc order, so entry i matches field i as Enter and Choose
    // number it.
    for (size_t i = 0; i < fields.size(); ++i) {
        const int n = int(i);
        switch (fields[i].kind) {
        case SFieldDesc::Float:
        case SFieldDesc::UInt:
        case SFieldDesc::Text:
            shown << dlg.LineEdit(n)->text();
            break;
        case SFieldDesc::MultiLineText:
            shown << dlg.TextEdit(n)->toPlainText();
            break;
        case SFieldDesc::Radio: {
            int nChecked = -1;
            for (int k = 0; k < int(fields[i].radios.size()); ++k)
                if (dlg.RadioButton(n, k)->isChecked())
                    nChecked = k;
            shown << QStringLiteral("#%1").arg(nChecked);
            break;
        }
        case SFieldDesc::Check:
            shown << (static_cast<QAbstractButton*>(dlg.FieldWidget(n))->isChecked()
                          ? QStringLiteral("on")
                          : QStringLiteral("off"));
            break;
        case SFieldDesc::Button:
            shown << QString();
            break;
        }
    }
    return shown;
}

void Type(CPropertyDialog& dlg, const QString& strText) {
    for (QChar c : strText) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(dlg.windowHandle(), Qt::Key_Return);
        else
            QTest::keyClick(dlg.windowHandle(), c.toLatin1());
    }
}

void Press(CPropertyDialog& dlg, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(dlg.windowHandle(), key, modifiers);
}

namespace {

// Radio buttons and check boxes answer on their indicator and caption only: they are clicked
// near their left end, everything else in the middle.
void ClickAt(CPropertyDialog& dlg, QWidget* pWidget) {
    const bool bIndicator =
        qobject_cast<QRadioButton*>(pWidget) || qobject_cast<QCheckBox*>(pWidget);
    const QPoint ptLocal = bIndicator ? QPoint(6, pWidget->height() / 2) : pWidget->rect().center();
    // Events go to the dialog's window, so the point is mapped from the widget's coordinates into
    // the dialog's.
    const QPoint pt = pWidget->mapTo(&dlg, ptLocal);
    QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, pt);
}

} // namespace

void Enter(CPropertyDialog& dlg, int i, const QString& strText) {
    QWidget* pField = dlg.FieldWidget(i);
    if (auto* pText = qobject_cast<QPlainTextEdit*>(pField))
        ClickAt(dlg, pText->viewport());
    else
        ClickAt(dlg, pField);
    // Ctrl+A selects the whole text, so the typing that follows replaces it. Empty text deletes
    // the selection instead.
    Press(dlg, Qt::Key_A, Qt::ControlModifier);
    if (strText.isEmpty())
        Press(dlg, Qt::Key_Delete);
    else
        Type(dlg, strText);
}

void Choose(CPropertyDialog& dlg, int i, int nIndex) {
    ClickAt(dlg, dlg.RadioButton(i, nIndex));
}

void Click(CPropertyDialog& dlg, QWidget* pButton) {
    ClickAt(dlg, pButton);
}

} // namespace kest::test
