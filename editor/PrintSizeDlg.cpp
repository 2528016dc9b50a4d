/*
 * A dialog with a combo box of kSizes per-cent values between a label and a per cent sign. The
 * caller sets m_strSize, calls LoadValues and runs the dialog; OK copies the selection back into
 * m_strSize, while Cancel leaves it as it was.
 */
#include "PrintSizeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

CPrintSizeDlg::CPrintSizeDlg(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QStringLiteral("Print Size"));
    auto* pGrid = new QGridLayout(this);
    m_pSize = new QComboBox(this);
    m_pSize->setObjectName(QStringLiteral("combo1043"));
    for (const char* szSize : kSizes)
        m_pSize->addItem(QString::fromLatin1(szSize));
    auto* pLabel = new QLabel(QStringLiteral("&Select Print Size :"), this);
    pLabel->setBuddy(m_pSize);
    pGrid->addWidget(pLabel, 0, 0);
    pGrid->addWidget(m_pSize, 0, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    auto* pButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    pGrid->addWidget(pButtons, 1, 0, 1, 3);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CPrintSizeDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CPrintSizeDlg::LoadValues() {
    // Matching is by prefix, in list order: "1" selects "100", "12" selects "125", an empty
    // m_strSize selects "25", and "33" selects nothing (index -1).
    int nFound = -1;
    for (int i = 0; i < m_pSize->count() && nFound < 0; ++i)
        if (m_pSize->itemText(i).startsWith(m_strSize))
            nFound = i;
    m_pSize->setCurrentIndex(nFound);
}

void CPrintSizeDlg::SaveValues() {
    m_strSize = m_pSize->currentIndex() >= 0 ? m_pSize->currentText() : QString();
}

void CPrintSizeDlg::accept() {
    SaveValues();
    QDialog::accept();
}
