// Screenshots of a circuit being built in the workbench under a virtual display: a selection
// with its outlines, a rubber band, a wire being drawn, and a bent wire selected. The mouse
// goes through the main window as a person's would.
//   kest_screens_editing OUT_FOLDER
#include "CircuitBuilder.h"
#include "MainFrame.h"
#include "Screenshots.h"
#include "VonnApp.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>

#include <cstdio>

using kest::test::GrabScreen;
using kest::test::Settle;

namespace {

// Mouse input for a view, in the view's client coordinates, through its top-level window.
class CMouse {
public:
    explicit CMouse(CVonnView* pView) : m_pView(pView) {}
    void Press(QPoint pt, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(Window(), Qt::LeftButton, modifiers, Map(pt));
        Settle(60);
    }
    void Release(QPoint pt, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseRelease(Window(), Qt::LeftButton, modifiers, Map(pt));
        Settle(60);
    }
    void Move(QPoint pt) {
        QTest::mouseMove(Window(), Map(pt));
        Settle(60);
    }
    void Click(QPoint pt, Qt::KeyboardModifiers modifiers = {}) {
        Press(pt, modifiers);
        Release(pt, modifiers);
    }
    // A drag in a few steps, leaving the button held.
    void DragTo(QPoint from, QPoint to) {
        Press(from);
        for (int i = 1; i <= 4; ++i)
            Move(from + (to - from) * i / 4);
    }

private:
    QWindow* Window() const { return m_pView->window()->windowHandle(); }
    QPoint Map(QPoint pt) const { return m_pView->mapTo(m_pView->window(), pt); }
    CVonnView* m_pView;
};

} // namespace

int main(int argc, char** argv) {
    const kest::test::CPrivateHome home;
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString strOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(strOut);

    CVonnDoc demo;
    kest::test::BuildDemoCircuit(demo);
    const QString strCircuit = home.Path() + QStringLiteral("/building.kst");
    QString strError;
    if (!demo.OnSaveDocument(strCircuit, &strError)) {
        std::fprintf(stderr, "%s\n", qPrintable(strError));
        return 1;
    }

    CVonnApp app;
    app.m_strInstanceName =
        QStringLiteral("SelvikVonn-screens-editing-%1").arg(QCoreApplication::applicationPid());
    app.m_bRegisterShell = false;
    if (app.InitInstance({strCircuit}) != CVonnApp::Started)
        return 1;
    Settle(800);
    CVonnView* pView = app.MainFrame()->ActiveView();
    if (!pView) {
        std::fprintf(stderr, "no circuit window\n");
        return 1;
    }
    CMouse mouse(pView);

    // The resistor and the lamp selected: their outlines, and the wire between them red.
    mouse.Click({137, 105});
    mouse.Click({217, 105}, Qt::ShiftModifier);
    Settle(300);
    GrabScreen(strOut + QStringLiteral("/1-selection.png"));

    // A rubber band from empty ground over the ammeter and the bent wire.
    mouse.DragTo({380, 290}, {250, 90});
    Settle(300);
    GrabScreen(strOut + QStringLiteral("/2-rubber-band.png"));
    mouse.Release({250, 90});

    // Two new parts from the Components menu, and a wire being drawn between them.
    pView->OnCommand(138); // a fixed resistor
    mouse.Click({470, 117});
    pView->OnCommand(143); // a filament lamp
    mouse.Click({590, 250});
    mouse.DragTo({485, 117}, {540, 200});
    Settle(300);
    GrabScreen(strOut + QStringLiteral("/3-wire-drawing.png"));
    mouse.Release({574, 250});

    // The new wire bent at its middle, then selected by a click on one of its segments.
    mouse.DragTo({530, 184}, {560, 130});
    mouse.Release({560, 130});
    mouse.Click({522, 123});
    Settle(300);
    GrabScreen(strOut + QStringLiteral("/4-bent-wire-selected.png"));

    // Nothing is to be saved: the circuit goes without a question.
    if (CVonnDoc* pDoc = pView->GetDocument())
        pDoc->SetModifiedFlag(false);
    return app.ExitInstance(0);
}
