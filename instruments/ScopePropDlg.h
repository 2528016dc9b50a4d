#pragma once

#include "PropertyDialogs.h"

#include <QDialog>
#include <QString>

#include <functional>

class CComponent;
class CVonnDoc;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Oscillator Properties": the two channels' ranges (uV, mV, V), whether the display window
// is visible, and its name of at most 15 characters.
class CScopePropDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxName = 15;

    explicit CScopePropDlg(QWidget* pParent = nullptr);

    // Puts the members into the controls.
    void LoadValues();
    // Takes the controls into the members; a name that is too long is refused with the
    // prompt, the focus goes to it and the answer is false, leaving the dialog open.
    bool SaveValues();
    void accept() override;

    QRadioButton* RangeButton(int nChannel, int nRange) const;
    QCheckBox* VisibleBox() const { return m_pVisible; }
    QLineEdit* NameEdit() const { return m_pName; }

    int m_nRange1 = 2;
    int m_nRange2 = 2;
    int m_bVisible = 0;
    QString m_strName;

    // How the dialog is shown; tests drive it without an event loop. Unset, it runs modally.
    static inline std::function<int(CScopePropDlg&)> s_pfnRun;

private:
    QRadioButton* m_pRange[2][3];
    QCheckBox* m_pVisible;
    QLineEdit* m_pName;
};

// Edits an oscilloscope's display (the editor of its row in the table of kinds): on OK the
// window takes the name as its title and caption, stores the ranges, is shown and activated
// or hidden, and the document is marked modified.
EEditResult EditScopeProperties(CComponent& scope, CVonnDoc& doc, QWidget* pParent);
