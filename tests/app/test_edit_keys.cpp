/*
 * Checks that every editing key of the accelerator table acts on the active circuit. Each row of
 * the table presses one key at the main window, after selecting everything when the row asks, then
 * checks the component count and, for copying and cutting keys, that the clipboard holds the
 * circuit format. Rows run in order, and each depends on the count left by the row before.
 */
#include "AppFixture.h"

#include "CircuitBuilder.h"
#include "ComponentList.h"
#include "MainFrame.h"
#include "ProgramState.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

// Every key of the accelerator table that edits reaches its command in the active circuit.
TEST_F(CAppTest, EditKeysReachDeleteCutCopyPasteAndUndo) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    CMainFrame* pFrame = m_pApp->MainFrame();
    pFrame->show();
    QApplication::setActiveWindow(pFrame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pFrame));
    CVonnView* pView = pFrame->ActiveView();
    CVonnDoc& doc = *pView->GetDocument();
    kest::test::BuildWorkedExample(doc);
    QWindow* pWindow = pFrame->windowHandle();
    const QString strFormat = QString::fromLatin1(CProgramState::kClipboardFormat);
    auto hasCircuit = [&] {
        const QMimeData* pData = QApplication::clipboard()->mimeData();
        return pData && pData->hasFormat(strFormat);
    };

    struct SKey {
        const char* szWhat;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool bSelectAllFirst;
        int nComponentsAfter;
        bool bFillsClipboard;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier,
                                shift = Qt::ShiftModifier;
    // The worked example has two components: copies leave 2, each paste adds 2 (4, then 6), Ctrl+Z
    // takes back the last paste (4), and each delete or cut to 0 is undone back to 4 by the next
    // row.
    const SKey keys[] = {
        {"Ctrl+C copies", Qt::Key_C, ctrl, true, 2, true},
        {"Ctrl+Insert copies", Qt::Key_Insert, ctrl, true, 2, true},
        {"Ctrl+V pastes", Qt::Key_V, ctrl, false, 4, false},
        {"Shift+Insert pastes", Qt::Key_Insert, shift, false, 6, false},
        {"Ctrl+Z undoes the paste", Qt::Key_Z, ctrl, false, 4, false},
        {"Del deletes", Qt::Key_Delete, none, true, 0, false},
        {"Ctrl+Z", Qt::Key_Z, ctrl, false, 4, false},
        {"Backspace deletes", Qt::Key_Backspace, none, true, 0, false},
        {"Ctrl+Z", Qt::Key_Z, ctrl, false, 4, false},
        {"Ctrl+X cuts", Qt::Key_X, ctrl, true, 0, true},
        {"Ctrl+Z", Qt::Key_Z, ctrl, false, 4, false},
        {"Shift+Del cuts", Qt::Key_Delete, shift, true, 0, true},
        {"Ctrl+Z", Qt::Key_Z, ctrl, false, 4, false},
        {"Ctrl+Shift+X deletes all", Qt::Key_X, ctrl | shift, false, 0, false},
    };
    for (const SKey& k : keys) {
        SCOPED_TRACE(k.szWhat);
        // Cleared first, so that the check after the key proves this key filled it.
        if (k.bFillsClipboard)
            QApplication::clipboard()->clear();
        if (k.bSelectAllFirst)
            kest::test::SelectEverything(doc);
        // Sent to the main window, so the key goes through the accelerator table as a person's
        // would.
        QTest::keyClick(pWindow, k.key, k.modifiers);
        EXPECT_EQ(doc.m_pComponents->GetCount(), k.nComponentsAfter);
        if (k.bFillsClipboard) {
            EXPECT_TRUE(hasCircuit());
        }
    }
}
