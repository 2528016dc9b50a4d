// Opens circuits in the workbench under a virtual display and saves screenshots of the main
// window: with each circuit maximized, with three circuits cascaded and the Window menu open
// (given three circuits or more), and with the Components menu and one of its submenus open.
//   kest_screens OUT_FOLDER [CIRCUIT.kst ...]   (without circuits a demo circuit is used)
#include "ChildFrame.h"
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "PaletteMenus.h"
#include "Screenshots.h"
#include "VonnApp.h"
#include "VonnDoc.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

using kest::test::GrabScreen;
using kest::test::Settle;

int main(int argc, char** argv) {
    const kest::test::CPrivateHome home;
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER [CIRCUIT.kst ...]\n", argv[0]);
        return 2;
    }
    const QString strOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(strOut);
    QStringList circuits;
    for (int i = 2; i < argc; ++i)
        circuits << QString::fromLocal8Bit(argv[i]);
    if (circuits.isEmpty()) {
        CVonnDoc doc;
        kest::test::BuildDemoCircuit(doc);
        const QString strDemo = home.Path() + QStringLiteral("/lamp.kst");
        QString strError;
        if (!doc.OnSaveDocument(strDemo, &strError)) {
            std::fprintf(stderr, "%s\n", qPrintable(strError));
            return 1;
        }
        circuits << strDemo;
    }

    CVonnApp app;
    app.m_strInstanceName =
        QStringLiteral("SelvikVonn-screens-%1").arg(QCoreApplication::applicationPid());
    app.m_bRegisterShell = false;
    if (app.InitInstance({circuits.first()}) != CVonnApp::Started)
        return 1;
    CMainFrame* pFrame = app.MainFrame();
    Settle(800);
    int nShot = 0;
    for (const QString& strCircuit : circuits) {
        CChildFrame* pChild = app.OpenDocumentFile(strCircuit);
        if (!pChild)
            continue;
        pChild->showMaximized();
        Settle(500);
        const QString strBase = QFileInfo(strCircuit).completeBaseName();
        GrabScreen(QStringLiteral("%1/%2-%3.png").arg(strOut).arg(++nShot).arg(strBase));
    }

    // Three circuits cascaded, with the Window menu listing them.
    if (circuits.size() >= 3) {
        app.CloseAllDocuments();
        for (int i = 0; i < 3; ++i)
            app.OpenDocumentFile(circuits[i]);
        pFrame->ExecuteCommand(Cmd::Cascade);
        Settle(300);
        for (QMenu* pMenu : pFrame->MenuBarMenus())
            if (pMenu->title() == QLatin1String("&Window")) {
                pFrame->menuBar()->setActiveAction(pMenu->menuAction());
                Settle(500);
                GrabScreen(QStringLiteral("%1/%2-window-menu.png").arg(strOut).arg(++nShot));
                pMenu->close();
                Settle(200);
            }
    }

    // The Components menu with its Connections submenu open.
    QMenu* pComponents = CPaletteMenus::Instance().ComponentsMenu();
    if (pComponents) {
        QMenuBar* pBar = pFrame->menuBar();
        pBar->setActiveAction(pComponents->menuAction());
        Settle(500);
        const QList<QAction*> groups = pComponents->actions();
        QAction* pGroup = groups.value(3);
        if (pGroup && pGroup->menu()) {
            pComponents->setActiveAction(pGroup);
            const QRect rcItem = pComponents->actionGeometry(pGroup);
            pGroup->menu()->popup(pComponents->mapToGlobal(rcItem.topRight()));
            Settle(500);
        }
        GrabScreen(QStringLiteral("%1/%2-components-menu.png").arg(strOut).arg(++nShot));
        if (pGroup && pGroup->menu())
            pGroup->menu()->close();
        pComponents->close();
        Settle(200);
    }
    return app.ExitInstance(0);
}
