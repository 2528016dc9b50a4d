#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The messages of the dialogs' data exchange: what a field refuses before the program sees it.
namespace DataExchange {
inline constexpr const char* kEnterNumber = "Please enter a number.";
inline constexpr const char* kEnterPositiveInteger = "Please enter a positive integer.";
inline constexpr const char* kEnterIntegerBetween = "Please enter an integer between %1 and %2.";
inline constexpr const char* kEnterNoMoreThan = "Please enter no more than %1 characters.";

// A float as a float field shows it: "%.*g" with 6 significant digits.
QString FormatFloat(float f);
// A float field's text: a decimal number, blanks and tabs around it allowed. Hexadecimal,
// infinities, NaN and values beyond a float's range are refused, since stored values reach
// the netlist as they are.
bool ParseFloat(const QString& strText, float* pf);
// An unsigned field's text: digits, blanks and tabs around them allowed. A value beyond the
// 32 bits is reported as out of range through *pbOverflow.
bool ParseUInt(const QString& strText, unsigned* pn, bool* pbOverflow);
} // namespace DataExchange

// One radio button of a group: control id and caption.
struct SRadioDesc {
    int nId;
    const char* szCaption;
};

// One field of a property dialog, in the order the dialog shows them.
struct SFieldDesc {
    enum EKind {
        Float,         // edit shown with "%.*g", read back as a float
        UInt,          // digits-only edit with the range nMin..nMax
        Radio,         // a titled group of radio buttons; the value is the index, -1 for none
        Check,         // check box; the value is 0 or 1
        Text,          // one-line text of at most nMaxChars characters (0: no limit)
        MultiLineText, // lines separated by CR LF
        Button,        // a push button without a value; the dialog connects it
    };
    // How a component's value m_fValue[nValue] fills the field and is stored back.
    enum EBind {
        None,          // not a component value
        Value,         // the float as it is
        Choice,        // a whole-number choice: truncated to fill, index + 0.1 stored
        Count,         // a whole number: truncated to fill, stored as a float
        PerResistance, // a current shown as m_fValue[nValue] / m_fValue[0], stored multiplied
    };

    EKind kind;
    int nId = 0;                // control id; a radio group's buttons carry their own
    const char* szCaption = ""; // label before an edit, group title, check box or button text
    const char* szUnit = "";    // shown after an edit
    std::span<const SRadioDesc> radios = {};
    unsigned nMin = 0; // UInt range
    unsigned nMax = 0;
    int nMaxChars = 0; // Text
    EBind bind = None;
    int nValue = 0; // index into m_fValue
};

// A property dialog: its class name, resource id, title and fields. A validated dialog
// refuses numbers that are not greater than 0 with szCheck; a range dialog (the meters)
// stores its choice only when it differs from the stored one and then shows the new picture.
struct SDialogDesc {
    const char* szClass;
    int nResource;
    const char* szTitle;
    std::span<const SFieldDesc> fields;
    const char* szCheck = nullptr;
    bool bRangeOnly = false;
};

// The current value of one field; only the member of the field's kind is used.
struct SFieldValue {
    float f = 0;
    unsigned n = 0;
    int i = 0;
    QString str;
};

// A modal dialog built from a description: labels, edits with units, radio groups, check
// boxes, OK and Cancel. Like the framework's dialogs it exchanges its controls with member
// values: LoadValues shows m_values, SaveValues reads them back and refuses bad input with the
// data-exchange message, leaving the dialog open on the offending field. Return is OK and
// Escape is Cancel; in a multi-line text Return starts a line and Ctrl+Return is OK. Each
// showing selects the first edit, so that typing replaces its value.
class CPropertyDialog : public QDialog {
    Q_OBJECT
public:
    explicit CPropertyDialog(const SDialogDesc& desc, QWidget* pParent = nullptr);

    const SDialogDesc& Desc() const { return m_desc; }

    void LoadValues();
    bool SaveValues();
    void accept() override;

    // Shows the dialog modally and answers QDialog::Accepted or Rejected. Tests replace the
    // showing through s_pfnRun to drive the real dialog without a nested event loop.
    int Run();
    static inline std::function<int(CPropertyDialog&)> s_pfnRun;

    // The control of field i: an edit, the group box of a radio group, a check box or button.
    QWidget* FieldWidget(int i) const;
    QLineEdit* LineEdit(int i) const;
    QPlainTextEdit* TextEdit(int i) const;
    QAbstractButton* RadioButton(int i, int nIndex) const;
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    std::vector<SFieldValue> m_values;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // The push button of a Button field, for the dialog that handles it.
    QPushButton* PushButton(int i) const;

private:
    struct SControl {
        QWidget* pWidget = nullptr;
        QLineEdit* pEdit = nullptr;
        QPlainTextEdit* pText = nullptr;
        QButtonGroup* pGroup = nullptr;
        QCheckBox* pCheck = nullptr;
        QPushButton* pButton = nullptr;
        QString strAccepted; // a limited text as last accepted
    };

    void AddField(QGridLayout* pGrid, int nRow, const SFieldDesc& field, SControl& control);
    void LimitText(int i, const QString& strEdited);
    bool Refuse(int i, const QString& strMessage);
    void SelectField(int i);

    const SDialogDesc& m_desc;
    std::vector<SControl> m_controls;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
