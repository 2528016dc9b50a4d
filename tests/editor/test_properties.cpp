#include "CircuitBuilder.h"
#include "Component.h"
#include "ComponentList.h"
#include "DialogDriver.h"
#include "OutlineList.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "Text.h"
#include "TextDlg.h"
#include "TextList.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

using namespace kest::test;
using namespace Kind;

namespace {

// Two circuit windows of 416 x 336 pixels (a visible area of 400 x 320), each with a battery
// at (100, 100) whose picture covers (100..134, 100..134).
class CEditPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramState().SetProgramFolderFromExecutable(BinPath(QStringLiteral("kest")));
        ProgramState().m_nVScrollWidth = 16;
        ProgramState().m_nHScrollHeight = 16;
        ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
        for (int i = 0; i < 2; ++i) {
            m_pDocs[i] = std::make_unique<CVonnDoc>();
            m_pDocs[i]->OnNewDocument();
            m_pViews[i] = std::make_unique<CVonnView>(m_pDocs[i].get());
            m_pViews[i]->resize(416, 336);
            m_pViews[i]->show();
            m_pViews[i]->OnInitialUpdate();
            m_pBatteries[i] = Place(*m_pDocs[i], Supply, Battery, QPoint(100, 100));
        }
    }
    void TearDown() override {
        ViewList().m_pRunningView = nullptr;
        m_pViews[0].reset();
        m_pViews[1].reset();
        ProgramState().m_pfnShowMessage = nullptr;
    }

    // Whether the next paint of the view covers its whole visible area.
    bool RepaintsWhole(CVonnView& view) {
        struct CPaintWatch : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* pEvent) override {
                if (pEvent->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent*>(pEvent)->region();
                return false;
            }
        } watch;
        view.installEventFilter(&watch);
        QCoreApplication::processEvents();
        view.removeEventFilter(&watch);
        return watch.region.contains(view.GetVisibleRect());
    }

    std::unique_ptr<CVonnDoc> m_pDocs[2];
    std::unique_ptr<CVonnView> m_pViews[2];
    CComponent* m_pBatteries[2] = {};
    QStringList m_messages;
};

} // namespace

// The running window opens nothing, nor does a window in the middle of a gesture; another
// window works while one runs.
TEST_F(CEditPropertiesTest, RunningOrBusyWindowOpensNothingWhileAnotherWorks) {
    CDialogDriver driver({[](CPropertyDialog& dlg) {
        Type(dlg, QStringLiteral("12"));
        Press(dlg, Qt::Key_Return);
    }});
    ViewList().m_pRunningView = m_pViews[0].get();
    m_pViews[0]->EditProperties(QPoint(117, 117));
    m_pViews[1]->m_nMode = CVonnView::ModeMove;
    m_pViews[1]->EditProperties(QPoint(117, 117));
    EXPECT_EQ(driver.Showings(), 0);

    m_pViews[1]->m_nMode = CVonnView::ModeIdle;
    m_pViews[1]->EditProperties(QPoint(117, 117));
    EXPECT_EQ(driver.ShownClasses(), QStringList{"CBatteryDlg"});
    EXPECT_EQ(m_pBatteries[1]->m_fValue[0], 12.0f);
    EXPECT_TRUE(m_pDocs[1]->IsModified());
    EXPECT_EQ(m_pBatteries[0]->m_fValue[0], 3.0f);
    EXPECT_FALSE(m_pDocs[0]->IsModified());
}

// The window point is taken at the scroll position; nothing under it opens nothing.
TEST_F(CEditPropertiesTest, PointIsTakenOnTheWorkbenchAtTheScrollPosition) {
    CDialogDriver driver;
    m_pViews[0]->HScrollBar()->setValue(80);
    m_pViews[0]->VScrollBar()->setValue(60);
    m_pViews[0]->EditProperties(QPoint(117, 117)); // the workbench at (197, 177): empty
    EXPECT_EQ(driver.Showings(), 0);
    m_pViews[0]->EditProperties(QPoint(37, 57)); // (117, 117): the battery
    EXPECT_EQ(driver.ShownClasses(), QStringList{"CBatteryDlg"});
}

// A text item over a component wins; after a component's dialog, OK or Cancel, the whole view
// is drawn again; a kind without a dialog leaves the view alone.
TEST_F(CEditPropertiesTest, TextItemWinsAndComponentDialogsRedrawTheView) {
    CVonnView& view = *m_pViews[0];
    auto* pText = new CText(110, 110);
    pText->MeasureText(&view, 1280, 1280);
    m_pDocs[0]->m_pTexts->AddTail(pText);
    CComponent* pSwitch = Place(*m_pDocs[0], Connection, SwitchSpst, QPoint(200, 100));
    CDialogDriver driver;
    RepaintsWhole(view);
    view.EditProperties(QPoint(110, 110));
    EXPECT_EQ(driver.ShownClasses(), QStringList{"CTextDlg"});
    view.EditProperties(QPoint(130, 130)); // beside the text, on the battery
    EXPECT_EQ(driver.ShownClasses(), (QStringList{"CTextDlg", "CBatteryDlg"}));
    EXPECT_TRUE(RepaintsWhole(view));
    view.EditProperties(pSwitch->m_ptPos + QPoint(17, 17));
    EXPECT_EQ(driver.Showings(), 2);
    EXPECT_FALSE(RepaintsWhole(view));
    EXPECT_FALSE(m_pDocs[0]->IsModified());
}

// After OK the text's box is fitted to the new text around its centre, and the item becomes
// the only selection with its outline.
TEST_F(CEditPropertiesTest, EditedTextIsMeasuredAgainAndBecomesTheOnlySelection) {
    CVonnView& view = *m_pViews[0];
    auto* pText = new CText(250, 200);
    pText->MeasureText(&view, 1280, 1280);
    m_pDocs[0]->m_pTexts->AddTail(pText);
    auto* pOther = new CText(300, 280);
    pOther->m_bSelected = 1;
    m_pDocs[0]->m_pTexts->AddTail(pOther);
    m_pBatteries[0]->m_bSelected = 1;
    view.m_pOutlines->Add(CRect(99, 99, 136, 136));
    const CRect before = pText->m_rect;
    CDialogDriver driver({[](CPropertyDialog& dlg) {
        Type(dlg, QStringLiteral("A much longer note\nover two lines"));
        Press(dlg, Qt::Key_Return, Qt::ControlModifier);
    }});
    view.EditProperties(QPoint(250, 200));
    ASSERT_EQ(driver.Showings(), 1);
    const CRect after = pText->m_rect;
    EXPECT_GT(after.Width(), before.Width() + 50);
    EXPECT_GT(after.Height(), before.Height() + 5);
    // Centred where it was, to the pixel that halving drops.
    EXPECT_LE(std::abs((after.left + after.right) - (before.left + before.right)), 1);
    EXPECT_LE(std::abs((after.top + after.bottom) - (before.top + before.bottom)), 1);
    EXPECT_EQ(pText->m_bSelected, 1);
    EXPECT_EQ(pOther->m_bSelected, 0);
    EXPECT_EQ(m_pBatteries[0]->m_bSelected, 0);
    ASSERT_EQ(view.m_pOutlines->Count(), 1);
    EXPECT_EQ(view.m_pOutlines->Rects()[0], after);
    EXPECT_TRUE(m_pDocs[0]->IsModified());
}
