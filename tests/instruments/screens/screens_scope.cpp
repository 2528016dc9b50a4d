// Runs a circuit with an oscilloscope in the workbench under a virtual display and saves
// screenshots: the main window with the running circuit and its oscilloscope window, the
// oscilloscope window alone, and Oscillator Properties.
//   kest_screens_scope OUT_FOLDER CIRCUIT.kst
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "MainFrame.h"
#include "ScopePropDlg.h"
#include "ScopeState.h"
#include "ScopeWnd.h"
#include "Screenshots.h"
#include "VonnApp.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

using kest::test::GrabScreen;
using kest::test::SaveShot;
using kest::test::Settle;

int main(int argc, char** argv) {
    const kest::test::CPrivateHome home;
    QApplication qapp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER CIRCUIT.kst\n", argv[0]);
        return 2;
    }
    const QString strOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(strOut);

    CVonnApp app;
    app.m_strInstanceName =
        QStringLiteral("SelvikVonn-screens-scope-%1").arg(QCoreApplication::applicationPid());
    app.m_bRegisterShell = false;
    if (app.InitInstance({QString::fromLocal8Bit(argv[2])}) != CVonnApp::Started)
        return 1;
    Settle(800);
    CVonnView* pView = app.MainFrame()->ActiveView();
    if (!pView)
        return 1;
    CScopeWnd* pScope = nullptr;
    for (CComponent* pComp : *pView->GetDocument()->m_pComponents)
        if (pComp->m_pScope && !pScope)
            pScope = dynamic_cast<CScopeWnd*>(pComp->m_pScope->Display());
    if (!pScope || !pScope->isVisible()) {
        std::fprintf(stderr, "the circuit has no visible oscilloscope window\n");
        return 1;
    }

    // At the workbench's own pace, long enough for the traces to scroll.
    pView->OnCommand(Cmd::Run);
    Settle(4000);
    bool bOk = GrabScreen(strOut + QStringLiteral("/1-running.png"));
    bOk &= SaveShot(pScope->grab(), strOut + QStringLiteral("/2-oscilloscope-window.png"));
    pView->OnCommand(Cmd::Construct);
    Settle(300);

    // Oscillator Properties over the workbench, as a double click opens it.
    QTimer::singleShot(800, [&] {
        QWidget* pDialog = QApplication::activeModalWidget();
        if (pDialog)
            bOk &= GrabScreen(strOut + QStringLiteral("/3-oscillator-properties.png"));
        else
            bOk = false;
        if (auto* pProps = qobject_cast<CScopePropDlg*>(pDialog))
            pProps->reject();
    });
    const QPoint ptScope = [&] {
        for (CComponent* pComp : *pView->GetDocument()->m_pComponents)
            if (pComp->IsOscilloscope())
                return QPoint(pComp->m_rect.left + 10, pComp->m_rect.top + 10);
        return QPoint();
    }();
    pView->EditProperties(ptScope - pView->ScrollPosition());
    return app.ExitInstance(bOk ? 0 : 1);
}
