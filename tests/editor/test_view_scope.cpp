// A double click on an oscilloscope opens its properties, except in the running window.
#include "CircuitBuilder.h"
#include "Component.h"
#include "ProgramState.h"
#include "ScopePropDlg.h"
#include "ScopeState.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(ViewScope, DoubleClickOnAnOscilloscopeOpensItsPropertiesUnlessItsCircuitRuns) {
    CVonnDoc doc;
    doc.OnNewDocument();
    // Placed at (200, 120) on the workbench.
    CComponent* pScope = kest::test::Place(doc, 1, 5, {200, 120});
    CVonnView view(&doc);
    view.resize(416, 336);
    view.show();
    view.OnInitialUpdate();
    // One line step down makes the view's coordinates differ from the workbench's by the scroll
    // amount.
    view.OnScroll(Qt::Vertical, CVonnView::LineDown); // window and workbench differ by 40
    const int nScroll = view.ScrollPosition().y();
    ASSERT_GT(nScroll, 0);

    int nOpened = 0;
    // The static hook replaces the modal run: it names the scope and accepts the dialog.
    CScopePropDlg::s_pfnRun = [&](CScopePropDlg& dlg) {
        ++nOpened;
        dlg.NameEdit()->setText(QStringLiteral("Probe"));
        dlg.accept();
        return dlg.result();
    };
    // Points are given in view coordinates, so the scroll offset is subtracted from the workbench
    // positions.
    const QPoint ptOnScope(210, 130 - nScroll);
    view.EditProperties(QPoint(30, 30 - nScroll)); // a resistor: not this dialog
    view.EditProperties(QPoint(300, 300));         // nothing there
    EXPECT_EQ(nOpened, 0);
    view.EditProperties(ptOnScope);
    EXPECT_EQ(nOpened, 1);
    EXPECT_EQ(pScope->m_pScope->m_strTitle, QStringLiteral("Probe"));
    EXPECT_TRUE(doc.IsModified());

    // While this view is the running one, the dialog must not open. The registration is cleared
    // straight away so that later code sees no running view.
    ViewList().m_pRunningView = &view;
    view.EditProperties(ptOnScope);
    ViewList().m_pRunningView = nullptr;
    EXPECT_EQ(nOpened, 1);
    // Clearing the hook lets later tests run the real dialog.
    CScopePropDlg::s_pfnRun = nullptr;
}
