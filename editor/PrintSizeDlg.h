#pragma once

#include <QDialog>
#include <QString>

class QComboBox;

// "Print Size": the print scale in per cent, chosen from a fixed list.
class CPrintSizeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSizes[] = {"25", "50", "75", "100", "125", "150", "175", "200"};

    explicit CPrintSizeDlg(QWidget* pParent = nullptr);

    // Selects the first entry that begins with m_strSize (none when no entry does).
    void LoadValues();
    // Reads the selected entry's text back into m_strSize (empty when none is selected).
    void SaveValues();
    void accept() override;

    QComboBox* SizeList() const { return m_pSize; }

    QString m_strSize;

private:
    QComboBox* m_pSize;
};
