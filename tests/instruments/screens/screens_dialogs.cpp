// Screenshots of property dialogs for a reviewer: five dialogs of component kinds filled with
// their catalogue defaults, the Text Properties dialog and its font chooser.
//   kest_screens_dialogs OUT_FOLDER
#include "Component.h"
#include "ComponentInfo.h"
#include "ComponentKinds.h"
#include "ProgramState.h"
#include "PropertyDialogs.h"
#include "Screenshots.h"
#include "Text.h"
#include "TextDlg.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

using kest::test::SaveShot;
using kest::test::Settle;

namespace {

// Shows and activates the window and lets events settle before grabbing it, so the picture is
// painted. Returns whether SaveShot wrote the file.
bool Save(QWidget& window, const QString& strPath) {
    window.show();
    window.activateWindow();
    Settle(300);
    return SaveShot(window.grab(), strPath);
}

} // namespace

// Exits with 2 and a usage line when no folder is given. Otherwise returns 1 if any shot failed
// and 0 if all were written.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString strOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(strOut);
    ProgramState().InitProgramFolder();
    bool bOk = true;

    using namespace Kind;
    const std::pair<int, int> kinds[] = {{Resistor, FixedResistor},
                                         {Instrument, Ammeter},
                                         {Transistor, Npn},
                                         {Diode, Zener},
                                         {Source, Aerial}};
    // The running number prefixes each file name, so the shots sort in the order taken.
    int nShot = 1;
    for (auto [nType, nSubType] : kinds) {
        const SKindDialog* pRow = FindKindDialog(nType, nSubType);
        // Each dialog is filled from a component built from its catalogue entry, so it shows that
        // kind's defaults.
        CComponent comp(*FindInfo(nType, nSubType), QPoint(0, 0));
        CPropertyDialog dlg(*pRow->pDialog);
        FillFromComponent(dlg, comp);
        dlg.LoadValues();
        bOk &= Save(dlg, QStringLiteral("%1/%2-%3.png")
                             .arg(strOut)
                             .arg(nShot++)
                             .arg(QString::fromLatin1(pRow->pDialog->szClass)));
        dlg.hide();
    }

    CText text(100, 100);
    text.m_strText = QStringLiteral("Battery 6 V\r\nLamp 6 V, 3 W");
    CTextDlg textDlg(96);
    textDlg.Fill(text);
    bOk &= Save(textDlg, QStringLiteral("%1/%2-CTextDlg.png").arg(strOut).arg(nShot++));

    // The font chooser is modal: it is photographed from a timer while it is open.
    const QString strFont = QStringLiteral("%1/%2-font.png").arg(strOut).arg(nShot++);
    // The timer fires inside the chooser's modal loop. It grabs the active modal widget unless
    // that is still the text dialog, and closing it lets OnFont return. With no chooser found, the
    // run counts as failed.
    QTimer::singleShot(600, [&] {
        if (QWidget* pChooser = QApplication::activeModalWidget();
            pChooser && pChooser != &textDlg) {
            bOk &= pChooser->grab().save(strFont);
            std::printf("wrote %s\n", qPrintable(strFont));
            pChooser->close();
        } else {
            bOk = false;
        }
    });
    // OnFont returns only once the chooser closes, so main ends right after it without calling
    // exec.
    textDlg.OnFont();
    return bOk ? 0 : 1;
}
