/*
 * A modal dialog built from a list of field descriptions: each field becomes a line edit, a
 * multi-line text, a radio group, a check box or a push button in one grid, with OK and Cancel
 * stacked on the right. The values live in m_values, indexed like the fields and the controls, and
 * must be filled before LoadValues copies them into the widgets. OK runs SaveValues, which parses
 * and range-checks every field into a copy and commits it only when all pass; otherwise it shows a
 * message and focuses the field at fault. Ctrl+Return clicks OK from any control.
 */
#include "PropertyDialog.h"

#include "ProgramState.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace DataExchange {

QString FormatFloat(float f) {
    // %g with FLT_DIG significant digits drops the binary noise of the float, so 0.45f shows as
    // 0.45 rather than 0.449999988.
    return QString::asprintf("%.*g", FLT_DIG, double(f));
}

bool ParseFloat(const QString& strText, float* pf) {
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
    if (!number.match(strText).hasMatch())
        return false;
    bool bOk = false;
    const double d = strText.trimmed().toDouble(&bOk);
    // "1e39" matches the pattern but is beyond FLT_MAX, so it is refused; on any failure *pf is
    // left as it was.
    if (!bOk || !std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        return false;
    *pf = float(d);
    return true;
}

bool ParseUInt(const QString& strText, unsigned* pn, bool* pbOverflow) {
    // No sign is allowed, so "-1" and "+1" fail with *pbOverflow still false.
    static const QRegularExpression digits(QStringLiteral("^[ \\t]*[0-9]+[ \\t]*$"));
    *pbOverflow = false;
    if (!digits.match(strText).hasMatch())
        return false;
    bool bOk = false;
    // Either "4294967296", which fits a qulonglong but exceeds unsigned, or a run of digits too
    // long for toULongLong, ends up as overflow, which the caller reports as out of range rather
    // than as not a number.
    const qulonglong n = strText.trimmed().toULongLong(&bOk);
    if (!bOk || n > std::numeric_limits<unsigned>::max()) {
        *pbOverflow = true; // too many digits: out of any range
        return false;
    }
    *pn = unsigned(n);
    return true;
}

} // namespace DataExchange

namespace {

// The kinds that take typed text; showEvent selects the first of them.
bool IsEditKind(SFieldDesc::EKind kind) {
    return kind == SFieldDesc::Float || kind == SFieldDesc::UInt || kind == SFieldDesc::Text ||
           kind == SFieldDesc::MultiLineText;
}

// Text as a multi-line edit holds it and as the component stores it.
QString FromStoredLines(QString str) {
    // Components store lines separated by CRLF, while QPlainTextEdit works with bare newlines.
    return str.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
QString ToStoredLines(QString str) {
    str.replace(QChar::LineSeparator, QLatin1Char('\n')); // Shift+Return
    // The line separators are turned into newlines first so that they too end up as CRLF.
    return str.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

CPropertyDialog::CPropertyDialog(const SDialogDesc& desc, QWidget* pParent)
    : QDialog(pParent), m_desc(desc), m_controls(desc.fields.size()) {
    setObjectName(QString::fromLatin1(desc.szClass));
    setWindowTitle(QString::fromLatin1(desc.szTitle));
    setModal(true);
    m_values.resize(desc.fields.size());

    auto* pMain = new QHBoxLayout(this);
    // The dialog takes the size its layout asks for and cannot be resized.
    pMain->setSizeConstraint(QLayout::SetFixedSize);
    auto* pGrid = new QGridLayout;
    pGrid->setColumnMinimumWidth(1, 90);
    pMain->addLayout(pGrid);
    for (size_t i = 0; i < desc.fields.size(); ++i)
        AddField(pGrid, int(i), desc.fields[i], m_controls[i]);
    // A stretching row after the last field keeps the fields packed at the top.
    pGrid->setRowStretch(int(desc.fields.size()), 1);

    // OK and Cancel stand on the right, one above the other.
    auto* pButtons = new QDialogButtonBox(Qt::Vertical, this);
    m_pOk = pButtons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_pOk->setObjectName(QStringLiteral("button1"));
    m_pCancel = pButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_pCancel->setObjectName(QStringLiteral("button2"));
    // Return in a line edit presses OK.
    m_pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CPropertyDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pMain->addWidget(pButtons, 0, Qt::AlignTop);
}

void CPropertyDialog::AddField(QGridLayout* pGrid, int nRow, const SFieldDesc& field,
                               SControl& control) {
    const QString strCaption = QString::fromLatin1(field.szCaption);
    switch (field.kind) {
    case SFieldDesc::Float:
    case SFieldDesc::UInt:
    case SFieldDesc::Text: {
        auto* pLabel = new QLabel(strCaption, this);
        control.pEdit = new QLineEdit(this);
        control.pEdit->setObjectName(QStringLiteral("edit%1").arg(field.nId));
        pLabel->setBuddy(control.pEdit);
        // The validator only keeps non-digits out while typing; it lets an empty text through, so
        // SaveValues still parses and checks the range.
        if (field.kind == SFieldDesc::UInt)
            control.pEdit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), control.pEdit));
        // textEdited fires on user edits only, not on setText, so LoadValues filling the edit does
        // not pass through LimitText.
        if (field.kind == SFieldDesc::Text && field.nMaxChars > 0)
            connect(control.pEdit, &QLineEdit::textEdited, this,
                    [this, nRow](const QString& str) { LimitText(nRow, str); });
        control.pWidget = control.pEdit;
        pGrid->addWidget(pLabel, nRow, 0);
        pGrid->addWidget(control.pEdit, nRow, 1);
        if (*field.szUnit)
            pGrid->addWidget(new QLabel(QString::fromLatin1(field.szUnit), this), nRow, 2);
        break;
    }
    case SFieldDesc::MultiLineText: {
        auto* pBox = new QVBoxLayout;
        auto* pLabel = new QLabel(strCaption, this);
        control.pText = new QPlainTextEdit(this);
        control.pText->setObjectName(QStringLiteral("edit%1").arg(field.nId));
        // Tab moves on to the next control instead of typing a tab character.
        control.pText->setTabChangesFocus(true);
        control.pText->setMinimumSize(220, 90);
        // The filter sees Ctrl+Return before the edit turns it into a new line.
        control.pText->installEventFilter(this);
        pLabel->setBuddy(control.pText);
        pBox->addWidget(pLabel);
        pBox->addWidget(control.pText);
        control.pWidget = control.pText;
        pGrid->addLayout(pBox, nRow, 0, 1, 3);
        break;
    }
    case SFieldDesc::Radio: {
        auto* pGroupBox = new QGroupBox(strCaption, this);
        // The group is named after its first radio, so a radio field needs at least one radio.
        pGroupBox->setObjectName(QStringLiteral("group%1").arg(field.radios.front().nId));
        auto* pBox = new QVBoxLayout(pGroupBox);
        control.pGroup = new QButtonGroup(this);
        int nIndex = 0;
        for (const SRadioDesc& radio : field.radios) {
            auto* pRadio = new QRadioButton(QString::fromLatin1(radio.szCaption), pGroupBox);
            pRadio->setObjectName(QStringLiteral("radio%1").arg(radio.nId));
            // Ids are positions from 0, so checkedId gives the chosen index, or -1 when none is
            // checked.
            control.pGroup->addButton(pRadio, nIndex++);
            pBox->addWidget(pRadio);
        }
        control.pWidget = pGroupBox;
        pGrid->addWidget(pGroupBox, nRow, 0, 1, 3);
        break;
    }
    case SFieldDesc::Check:
        control.pCheck = new QCheckBox(strCaption, this);
        control.pCheck->setObjectName(QStringLiteral("check%1").arg(field.nId));
        control.pWidget = control.pCheck;
        pGrid->addWidget(control.pCheck, nRow, 0, 1, 3);
        break;
    case SFieldDesc::Button:
        control.pButton = new QPushButton(strCaption, this);
        control.pButton->setObjectName(QStringLiteral("button%1").arg(field.nId));
        // Without this, focusing the button would make Return press it instead of OK.
        control.pButton->setAutoDefault(false);
        control.pWidget = control.pButton;
        pGrid->addWidget(control.pButton, nRow, 0, 1, 2, Qt::AlignLeft);
        break;
    }
}

QWidget* CPropertyDialog::FieldWidget(int i) const {
    return m_controls.at(size_t(i)).pWidget;
}

QLineEdit* CPropertyDialog::LineEdit(int i) const {
    return m_controls.at(size_t(i)).pEdit;
}

QPlainTextEdit* CPropertyDialog::TextEdit(int i) const {
    return m_controls.at(size_t(i)).pText;
}

QAbstractButton* CPropertyDialog::RadioButton(int i, int nIndex) const {
    const QButtonGroup* pGroup = m_controls.at(size_t(i)).pGroup;
    // Null for a field that is not a radio group, or for an index with no button.
    return pGroup ? pGroup->button(nIndex) : nullptr;
}

QPushButton* CPropertyDialog::PushButton(int i) const {
    return m_controls.at(size_t(i)).pButton;
}

void CPropertyDialog::LoadValues() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        SControl& c = m_controls[i];
        const SFieldValue& v = m_values[i];
        switch (m_desc.fields[i].kind) {
        case SFieldDesc::Float:
            c.pEdit->setText(DataExchange::FormatFloat(v.f));
            break;
        case SFieldDesc::UInt:
            c.pEdit->setText(QString::number(v.n));
            break;
        case SFieldDesc::Text:
            // A longer text than the limit is shown as it is; typing cannot lengthen it.
            c.pEdit->setText(v.str);
            c.strAccepted = v.str;
            break;
        case SFieldDesc::MultiLineText:
            c.pText->setPlainText(FromStoredLines(v.str));
            break;
        case SFieldDesc::Radio: {
            // A stored index outside the group checks no button.
            c.pGroup->setExclusive(false);
            for (QAbstractButton* pButton : c.pGroup->buttons())
                pButton->setChecked(c.pGroup->id(pButton) == v.i);
            c.pGroup->setExclusive(true);
            break;
        }
        case SFieldDesc::Check:
            c.pCheck->setChecked(v.i != 0);
            break;
        case SFieldDesc::Button:
            break;
        }
    }
}

void CPropertyDialog::LimitText(int i, const QString& strEdited) {
    // An edit is undone only if it makes the text both longer and over the limit; shortening is
    // always kept. With a limit of 5 and "abcde" accepted, typing x at the end gives "abcdex" with
    // the cursor at 6; it becomes 6 - (6 - 5) = 5, and "abcde" is restored with the cursor at 5.
    SControl& c = m_controls[size_t(i)];
    const int nMax = m_desc.fields[size_t(i)].nMaxChars;
    if (strEdited.size() > nMax && strEdited.size() > c.strAccepted.size()) {
        const int nCursor =
            c.pEdit->cursorPosition() - int(strEdited.size() - c.strAccepted.size());
        c.pEdit->setText(c.strAccepted);
        // A replaced selection can leave the cursor before the added length, so the position is
        // clamped at 0.
        c.pEdit->setCursorPosition(std::max(0, nCursor));
        return;
    }
    c.strAccepted = strEdited;
}

void CPropertyDialog::SelectField(int i) {
    SControl& c = m_controls[size_t(i)];
    if (c.pEdit) {
        c.pEdit->setFocus(Qt::OtherFocusReason);
        c.pEdit->selectAll();
    } else if (c.pText) {
        c.pText->setFocus(Qt::OtherFocusReason);
        c.pText->selectAll();
    } else if (c.pGroup) {
        QAbstractButton* pButton = c.pGroup->checkedButton();
        (pButton ? pButton : c.pGroup->buttons().front())->setFocus(Qt::OtherFocusReason);
    } else if (c.pWidget) {
        c.pWidget->setFocus(Qt::OtherFocusReason);
    }
}

bool CPropertyDialog::Refuse(int i, const QString& strMessage) {
    ProgramState().ShowMessage(strMessage);
    SelectField(i);
    // Returning false lets SaveValues refuse with a single return statement.
    return false;
}

bool CPropertyDialog::SaveValues() {
    // Work on a copy so that a refusal part-way leaves m_values as it was and the dialog stays
    // open; button fields carry their old value across.
    std::vector<SFieldValue> values = m_values;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const SFieldDesc& field = m_desc.fields[i];
        const SControl& c = m_controls[i];
        SFieldValue& v = values[i];
        switch (field.kind) {
        case SFieldDesc::Float:
            if (!DataExchange::ParseFloat(c.pEdit->text(), &v.f))
                return Refuse(int(i), QString::fromLatin1(DataExchange::kEnterNumber));
            break;
        case SFieldDesc::UInt: {
            bool bOverflow = false;
            const bool bOk = DataExchange::ParseUInt(c.pEdit->text(), &v.n, &bOverflow);
            // For a field from 1 to 100, "abc" or an empty text asks for a positive integer, while
            // "0" and "99999999999" ask for a value between 1 and 100.
            if (!bOk && !bOverflow)
                return Refuse(int(i), QString::fromLatin1(DataExchange::kEnterPositiveInteger));
            if (!bOk || v.n < field.nMin || v.n > field.nMax)
                return Refuse(int(i), QString::fromLatin1(DataExchange::kEnterIntegerBetween)
                                          .arg(field.nMin)
                                          .arg(field.nMax));
            break;
        }
        case SFieldDesc::Text:
            v.str = c.pEdit->text();
            // This also catches a text that was already longer than the limit when loaded, which
            // LimitText lets through.
            if (field.nMaxChars > 0 && v.str.size() > field.nMaxChars)
                return Refuse(
                    int(i),
                    QString::fromLatin1(DataExchange::kEnterNoMoreThan).arg(field.nMaxChars));
            break;
        case SFieldDesc::MultiLineText:
            v.str = ToStoredLines(c.pText->toPlainText());
            break;
        case SFieldDesc::Radio:
            v.i = c.pGroup->checkedId();
            break;
        case SFieldDesc::Check:
            v.i = c.pCheck->isChecked() ? 1 : 0;
            break;
        case SFieldDesc::Button:
            break;
        }
    }
    m_values = std::move(values);
    return true;
}

void CPropertyDialog::accept() {
    if (SaveValues())
        QDialog::accept();
}

int CPropertyDialog::Run() {
    // When the hook is set, it decides the result in place of the modal event loop.
    return s_pfnRun ? s_pfnRun(*this) : exec();
}

void CPropertyDialog::showEvent(QShowEvent* pEvent) {
    // The base runs first so that the widgets are shown and can take focus. For a radio field
    // followed by a number field, the number field at index 1 is selected.
    QDialog::showEvent(pEvent);
    // The first edit is selected so that typing replaces its value; a dialog of choices only
    // starts on its first group.
    int nFirst = -1;
    for (size_t i = 0; i < m_controls.size() && nFirst < 0; ++i)
        if (IsEditKind(m_desc.fields[i].kind))
            nFirst = int(i);
    if (nFirst < 0 && !m_controls.empty())
        nFirst = 0;
    if (nFirst >= 0)
        SelectField(nFirst);
}

namespace {

bool IsCtrlReturn(const QEvent* pEvent) {
    if (pEvent->type() != QEvent::KeyPress)
        return false;
    const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
    return (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) &&
           (pKey->modifiers() & Qt::ControlModifier);
}

} // namespace

bool CPropertyDialog::eventFilter(QObject* pObject, QEvent* pEvent) {
    // In a multi-line text Return starts a new line; Ctrl+Return is OK.
    if (IsCtrlReturn(pEvent)) {
        m_pOk->click();
        // Returning true swallows the key so the multi-line edit inserts no line break.
        return true;
    }
    return QDialog::eventFilter(pObject, pEvent);
}

void CPropertyDialog::keyPressEvent(QKeyEvent* pEvent) {
    // Ctrl+Return is OK wherever the focus is, as it is in a multi-line text.
    if (IsCtrlReturn(pEvent)) {
        m_pOk->click();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
