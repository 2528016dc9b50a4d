/*
 * Builds and runs the oscilloscope's property dialog, which has a range group for each of the two
 * channels, a visibility check box and a name edit. EditScopeProperties copies the scope state's
 * title, visibility and ranges into the dialog's members, and LoadValues shows them. The dialog
 * then runs, or s_pfnRun runs it in its place. On OK, accept calls SaveValues, which keeps the
 * dialog open on a name that is too long. After acceptance the members are written back to the
 * scope state, and the document is marked modified.
 */
#include "ScopePropDlg.h"

#include "Component.h"
#include "ProgramState.h"
#include "ScopeState.h"
#include "ScopeWnd.h"
#include "VonnDoc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CScopePropDlg::CScopePropDlg(QWidget* pParent) : QDialog(pParent) {
    setObjectName(QStringLiteral("dialog892"));
    setWindowTitle(QStringLiteral("Oscillator Properties"));
    auto* pLayout = new QVBoxLayout(this);
    auto* pGroups = new QHBoxLayout;
    // The captions are indexed by range 0..2 and are the same for both channels.
    static constexpr const char* kCaptions[3] = {"u V", "m V", " V"};
    for (int c = 0; c < 2; ++c) {
        auto* pGroup = new QGroupBox(
            c == 0 ? QStringLiteral(" Channel &1 ") : QStringLiteral(" Channel &2 "), this);
        auto* pButtons = new QVBoxLayout(pGroup);
        auto* pExclusive = new QButtonGroup(pGroup);
        for (int r = 0; r < 3; ++r) {
            auto* pRadio = new QRadioButton(QString::fromLatin1(kCaptions[r]), pGroup);
            // The object names run from 1031 to 1036: channel 1 takes 1031–1033 and channel 2
            // takes 1034–1036, so c = 1, r = 2 gives "radio1036".
            pRadio->setObjectName(QStringLiteral("radio%1").arg(1031 + 3 * c + r));
            // The button id equals the range index. One group per channel makes its three buttons
            // exclusive, independently of the other channel.
            pExclusive->addButton(pRadio, r);
            pButtons->addWidget(pRadio);
            m_pRange[c][r] = pRadio;
        }
        pGroups->addWidget(pGroup);
    }
    pLayout->addLayout(pGroups);
    m_pVisible = new QCheckBox(QStringLiteral("&Visible"), this);
    m_pVisible->setObjectName(QStringLiteral("check1044"));
    pLayout->addWidget(m_pVisible);
    auto* pNameRow = new QHBoxLayout;
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("edit1014"));
    auto* pNameLabel = new QLabel(QStringLiteral("Name :"), this);
    pNameLabel->setBuddy(m_pName);
    pNameRow->addWidget(pNameLabel);
    pNameRow->addWidget(m_pName);
    pLayout->addLayout(pNameRow);
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CScopePropDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The channel is 1-based and the range is 0-based; anything outside 1..2 or 0..2 gives null.
QRadioButton* CScopePropDlg::RangeButton(int nChannel, int nRange) const {
    if (nChannel < 1 || nChannel > 2 || nRange < 0 || nRange > 2)
        return nullptr;
    return m_pRange[nChannel - 1][nRange];
}

void CScopePropDlg::LoadValues() {
    // A stored range outside 0..2 leaves every button of that channel unchecked.
    const int anRange[2] = {m_nRange1, m_nRange2};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            m_pRange[c][r]->setChecked(anRange[c] == r);
    m_pVisible->setChecked(m_bVisible != 0);
    // Typing stops at the limit; a longer name from a file is shown whole and refused on OK.
    m_pName->setMaxLength(m_strName.size() <= kMaxName ? kMaxName : 32767);
    m_pName->setText(m_strName);
}

bool CScopePropDlg::SaveValues() {
    const QString strName = m_pName->text();
    // A refused name keeps the dialog open with the name focused and selected, so the next typing
    // replaces it.
    if (strName.size() > kMaxName) {
        ProgramState().ShowMessage(
            QStringLiteral("Please enter no more than %1 characters.").arg(kMaxName));
        m_pName->setFocus();
        m_pName->selectAll();
        return false;
    }
    // A range no button stands for (from a file) stays as it was.
    for (int r = 0; r < 3; ++r) {
        // A range is overwritten only by a checked button.
        if (m_pRange[0][r]->isChecked())
            m_nRange1 = r;
        if (m_pRange[1][r]->isChecked())
            m_nRange2 = r;
    }
    m_bVisible = m_pVisible->isChecked() ? 1 : 0;
    m_strName = strName;
    return true;
}

void CScopePropDlg::accept() {
    if (SaveValues())
        QDialog::accept();
}

EEditResult EditScopeProperties(CComponent& scope, CVonnDoc& doc, QWidget* pParent) {
    CScopeState* pState = scope.m_pScope;
    if (!pState)
        return EEditResult::NoDialog;
    CScopePropDlg dlg(pParent);
    dlg.m_strName = pState->m_strTitle;
    dlg.m_bVisible = pState->IsVisible() ? 1 : 0;
    dlg.m_nRange1 = pState->m_nRange1;
    dlg.m_nRange2 = pState->m_nRange2;
    dlg.LoadValues();
    // Tests can set s_pfnRun to drive the dialog without the modal loop of exec.
    const int nResult = CScopePropDlg::s_pfnRun ? CScopePropDlg::s_pfnRun(dlg) : dlg.exec();
    if (nResult != QDialog::Accepted)
        return EEditResult::Unchanged;
    pState->SetTitle(dlg.m_strName);
    pState->m_nRange1 = dlg.m_nRange1;
    pState->m_nRange2 = dlg.m_nRange2;
    // The visibility is applied first. The window is raised and activated only when it is shown
    // and Display returns a CScopeWnd.
    pState->Show(dlg.m_bVisible != 0);
    if (dlg.m_bVisible)
        if (auto* pWnd = dynamic_cast<CScopeWnd*>(pState->Display())) {
            pWnd->raise();
            pWnd->activateWindow();
        }
    // The modified flag is set on every acceptance, even when no value changed.
    doc.SetModifiedFlag();
    return EEditResult::Stored;
}
