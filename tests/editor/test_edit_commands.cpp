/*
 * Exercises the circuit view's editing commands, Delete, Delete All, Cut, Copy, Paste and Undo, by
 * sending them as the shell does: IsCommandEnabled first, then OnCommand. The fixture points
 * program state, messages and sounds at lists it can check, clears the system clipboard, and gives
 * each test a view on its own document. Tests that need a second window build one with MakeView.
 * The helpers find a component by kind, find the demo circuit's bent wire, and check that each
 * wire is complete and registered at both of its terminals. The checks cover the undo snapshot,
 * which a second Undo reapplies, clipboard round trips between windows, and wires that are dropped
 * at the next repaint.
 */
#include "CircuitBuilder.h"
#include "ClipboardData.h"
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "SoundService.h"
#include "TestSupport.h"
#include "Text.h"
#include "TextList.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kest::test::BuildDemoCircuit;
using kest::test::BuildWorkedExample;
using kest::test::SelectEverything;

// Records each effect name, with " looped" appended for looping ones, so a test can compare the
// whole sequence of sounds played; StopEffects records nothing.
class CSoundLog : public CSoundService {
public:
    void PlayEffect(const char* szName, bool bLooped) override {
        m_played << QString::fromLatin1(szName) + (bLooped ? QStringLiteral(" looped") : "");
    }
    void StopEffects() override {}
    QStringList m_played;
};

// Returns the first component in document order with both the type and the subtype, or nullptr.
// Callers dereference the result directly, so they rely on the circuit holding that kind.
CComponent* FindKind(const CVonnDoc& doc, int nType, int nSubType) {
    for (CComponent* pComp : *doc.m_pComponents)
        if (pComp->m_nType == nType && pComp->m_nSubType == nSubType)
            return pComp;
    return nullptr;
}

// The bent wire of the demo circuit: meter to switch with bends at (340, 117) and (340, 237).
CWire* BentWire(const CVonnDoc& doc) {
    // The match is by shape only: exactly four points and a first point with x above 300. A change
    // to the demo layout can make it return nullptr, which the delete test asserts against.
    for (CWire* pWire : *doc.m_pWires)
        if (pWire->m_pPoints.size() == 4 && pWire->m_pPoints.front().x() > 300)
            return pWire;
    return nullptr;
}

bool AllWiresComplete(const CVonnDoc& doc) {
    // Because of short-circuiting, the back-reference checks run only for wires that IsComplete
    // accepts. An empty wire list passes.
    for (const CWire* pWire : *doc.m_pWires)
        if (!pWire->IsComplete() || pWire->m_pCompA->m_pWire[pWire->m_nTermA] != pWire ||
            pWire->m_pCompB->m_pWire[pWire->m_nTermB] != pWire)
            return false;
    return true;
}

// Circuit windows of 416 x 336 pixels (a visible area of 400 x 320) with sounds and messages
// recorded. Commands go through the view's rules as the shell's menus and keys send them.
class CEditTest : public ::testing::Test {
protected:
    // The clipboard is cleared so that a copy left by an earlier test cannot enable Paste. The
    // view is made last, after the scroll sizes, message hook and sound service are set.
    void SetUp() override {
        ProgramState().SetProgramFolderFromExecutable(kest::test::BinPath(QStringLiteral("kest")));
        ProgramState().m_nVScrollWidth = 16;
        ProgramState().m_nHScrollHeight = 16;
        // The lambda captures this. TearDown clears the hook so that no later message reaches a
        // destroyed fixture.
        ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
        SetSoundService(&m_sound);
        QGuiApplication::clipboard()->clear();
        m_pOwnView = MakeView(m_doc);
        m_pView = m_pOwnView.get();
    }
    void TearDown() override {
        // The view is destroyed before the sound service and message hook are unhooked, so
        // anything it does while going away still lands in this fixture's logs.
        m_pOwnView.reset();
        SetSoundService(nullptr);
        ProgramState().m_pfnShowMessage = nullptr;
    }
    // Declare the view after its document, so that it goes first.
    static std::unique_ptr<CVonnView> MakeView(CVonnDoc& doc) {
        // Returns a shown view of the fixture's size that has already had OnInitialUpdate. The
        // caller owns it, and the document must outlive it.
        auto pView = std::make_unique<CVonnView>(&doc);
        pView->resize(416, 336);
        pView->show();
        pView->OnInitialUpdate();
        return pView;
    }
    static bool Run(CVonnView* pView, int nId) {
        // A disabled command is never sent and reports false, so ASSERT_TRUE(Run(...)) checks both
        // that the command is enabled and that OnCommand handled it.
        if (!pView->IsCommandEnabled(nId))
            return false;
        return pView->OnCommand(nId);
    }
    // What the next paint does to the wires, without waiting for one.
    static void Repaint(CVonnView* pView) { pView->ComposeBackBuffer(pView->GetVisibleRect()); }

    CVonnDoc m_doc;
    std::unique_ptr<CVonnView> m_pOwnView;
    // Non-owning alias of m_pOwnView, so tests use the same raw pointer as for views built by
    // MakeView.
    CVonnView* m_pView = nullptr;
    CSoundLog m_sound;
    QStringList m_messages;
};

} // namespace

TEST_F(CEditTest, EnableRulesFollowSelectionClipboardSnapshotAndMode) {
    BuildDemoCircuit(m_doc);
    // The order here matches the columns of the expected vectors below.
    const int commands[] = {Cmd::Delete, Cmd::DeleteAll, Cmd::Cut,
                            Cmd::Copy,   Cmd::Paste,     Cmd::Undo};
    auto enabled = [&] {
        std::vector<bool> v;
        for (int nId : commands)
            v.push_back(m_pView->IsCommandEnabled(nId));
        return v;
    };
    using V = std::vector<bool>;
    //                            Delete DelAll Cut    Copy   Paste  Undo
    EXPECT_EQ(enabled(), (V{false, true, false, false, false, false}));
    (*m_doc.m_pTexts->begin())->m_bSelected = 1;
    // A selected text item enables Delete, Cut and Copy. Paste and Undo still need clipboard data
    // and a snapshot.
    EXPECT_EQ(enabled(), (V{true, true, true, true, false, false}));
    (*m_doc.m_pTexts->begin())->m_bSelected = 0;
    BentWire(m_doc)->m_nState = CWire::Marked;
    // A marked or selected wire on its own enables Delete but not Cut or Copy.
    EXPECT_EQ(enabled(), (V{true, true, false, false, false, false}));
    BentWire(m_doc)->m_nState = CWire::Selected;
    EXPECT_EQ(enabled(), (V{true, true, false, false, false, false}));

    // Plain text on the clipboard leaves Paste disabled. Data under the program's own format, here
    // sixteen zero bytes, enables it.
    QGuiApplication::clipboard()->setText(QStringLiteral("not a circuit"));
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::Paste));
    auto* pData = new QMimeData;
    pData->setData(QString::fromLatin1(CProgramState::kClipboardFormat), QByteArray(16, '\0'));
    // setMimeData gives the clipboard ownership of pData, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(pData);
    // Taking a snapshot is what enables Undo.
    m_pView->SaveUndo();
    FindKind(m_doc, Kind::Supply, Kind::Battery)->m_bSelected = 1;
    EXPECT_EQ(enabled(), (V{true, true, true, true, true, true}));

    // Nothing changes the circuit under a drag, nor in the running view.
    m_pView->m_nMode = CVonnView::ModeMove;
    // A drag (ModeMove) disables all six commands, ModePlace leaves them enabled, and a running
    // view disables them all again.
    EXPECT_EQ(enabled(), V(6, false));
    m_pView->m_nMode = CVonnView::ModePlace;
    EXPECT_EQ(enabled(), V(6, true));
    m_pView->m_nMode = CVonnView::ModeIdle;
    ViewList().m_pRunningView = m_pView;
    EXPECT_EQ(enabled(), V(6, false));
    // The running view is global state in ViewList, so it is reset here to keep it from leaking
    // into other tests.
    ViewList().m_pRunningView = nullptr;
}

TEST_F(CEditTest, SnapshotIsTakenByTheCommandsThatChangeTheCircuitOnly) {
    struct SCase {
        int nId;
        bool bSnapshot;
    };
    // Copy is the only case that leaves neither a snapshot nor a modified flag.
    const SCase cases[] = {{Cmd::Copy, false},
                           {Cmd::Delete, true},
                           {Cmd::Cut, true},
                           {Cmd::Paste, true},
                           {Cmd::DeleteAll, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nId);
        // Each case gets a fresh document and view, so a snapshot or modified flag from one case
        // cannot satisfy the next.
        CVonnDoc doc;
        BuildDemoCircuit(doc);
        auto pView = MakeView(doc);
        FindKind(doc, Kind::Resistor, Kind::FilamentLamp)->m_bSelected = 1;
        if (c.nId == Cmd::Paste) {
            // Paste needs the lamp on the clipboard. The Copy runs before the before bytes are
            // taken and changes nothing in the document.
            ASSERT_TRUE(Run(pView.get(), Cmd::Copy));
        }
        const QByteArray before = doc.SaveToBytes();
        ASSERT_TRUE(Run(pView.get(), c.nId));
        EXPECT_EQ(pView->m_undo.IsAvailable(), c.bSnapshot);
        EXPECT_EQ(doc.IsModified(), c.bSnapshot);
        if (c.bSnapshot) {
            // The snapshot equals the document saved before the command, which shows the snapshot
            // is taken before the change.
            EXPECT_EQ(pView->m_undo.Bytes(), before);
        }
    }
}

TEST_F(CEditTest, UndoPutsAMovedComponentBackAndASecondUndoMovesItAgain) {
    BuildDemoCircuit(m_doc);
    const QPoint start = FindKind(m_doc, Kind::Supply, Kind::Battery)->m_ptPos;
    // What the end of a drag does: the snapshot, then the move.
    m_pView->SaveUndo();
    FindKind(m_doc, Kind::Supply, Kind::Battery)->MoveBy(40, 30);
    // A stale outline is added so the test can see that Undo clears the view's outlines.
    m_pView->m_pOutlines->Add(CRect(0, 0, 10, 10));

    // The first Undo restores the position, leaves every wire reconnected, clears the outlines,
    // marks the document modified and plays undo.wav once.
    ASSERT_TRUE(Run(m_pView, Cmd::Undo));
    EXPECT_EQ(FindKind(m_doc, Kind::Supply, Kind::Battery)->m_ptPos, start);
    EXPECT_TRUE(AllWiresComplete(m_doc));
    EXPECT_EQ(m_pView->m_pOutlines->Count(), 0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_sound.m_played, QStringList{"undo.wav"});

    ASSERT_TRUE(Run(m_pView, Cmd::Undo));
    // The second Undo reapplies the move, so the snapshot and the current circuit trade places.
    // All five wires survive both steps.
    EXPECT_EQ(FindKind(m_doc, Kind::Supply, Kind::Battery)->m_ptPos, start + QPoint(40, 30));
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 5);
    EXPECT_TRUE(AllWiresComplete(m_doc));
}

TEST_F(CEditTest, UndoIsDisabledRightAfterOpeningACircuit) {
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("demo.kst"));
    BuildDemoCircuit(m_doc);
    ASSERT_TRUE(m_doc.OnSaveDocument(strPath, nullptr));
    CVonnDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(strPath, nullptr));
    auto pView = MakeView(opened);
    // A circuit opened from a file gives its new view no snapshot. The fixture's view, whose
    // circuit was built in memory, has none either.
    EXPECT_FALSE(pView->IsCommandEnabled(Cmd::Undo));
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::Undo));
}

TEST_F(CEditTest, TwoConnectedComponentsPastedIntoAnotherWindowArriveConnectedSelectedAndPlaced) {
    BuildWorkedExample(m_doc);
    SelectEverything(m_doc); // both ends selected: the wire follows (state 1)
    ASSERT_TRUE(Run(m_pView, Cmd::Copy));
    // Copy leaves the source document unmodified.
    EXPECT_FALSE(m_doc.IsModified());

    CVonnDoc other;
    CComponent* pOld = kest::test::Place(other, Kind::Resistor, Kind::FixedResistor, {600, 600});
    // The existing resistor is selected so the test can see Paste deselect it.
    pOld->m_bSelected = 1;
    auto pOther = MakeView(other);
    // After scrolling, the visible corner is at (100, 60), so the pasted group's top-left goes to
    // (102, 60 + 2).
    pOther->OnScroll(Qt::Horizontal, CVonnView::ThumbTrack, 100);
    pOther->OnScroll(Qt::Vertical, CVonnView::ThumbTrack, 60);
    ASSERT_TRUE(Run(pOther.get(), Cmd::Paste));

    // Two pasted components plus the one already there, and one wire, carried because both of its
    // ends were copied.
    ASSERT_EQ(other.m_pComponents->GetCount(), 3);
    ASSERT_EQ(other.m_pWires->GetCount(), 1);
    EXPECT_FALSE(pOld->m_bSelected);
    auto it = other.m_pComponents->begin();
    CComponent* pResistor = *it++;
    CComponent* pBattery = *it++;
    EXPECT_EQ(*it, pOld); // on top of what was there, in the copied order
    EXPECT_EQ(pResistor->m_nType, Kind::Resistor);
    EXPECT_EQ(pBattery->m_nType, Kind::Supply);
    // The group's box (40, 100)-(155, 135) now starts 2 pixels inside the visible corner.
    EXPECT_EQ(pBattery->m_ptPos, QPoint(102, 62));
    // The whole group shifts by (62, -38), from (40, 100) to (102, 62). The resistor keeps its
    // 80-pixel offset from the battery: 102 + 80 = 182.
    EXPECT_EQ(pResistor->m_ptPos, QPoint(182, 62));
    EXPECT_TRUE(pBattery->m_bSelected && pResistor->m_bSelected);
    const CWire* pWire = *other.m_pWires->begin();
    EXPECT_EQ(pWire->m_nState, CWire::Selected);
    // Both ends of the pasted wire name the pasted copies, battery terminal 1 and resistor
    // terminal 0, not the originals.
    EXPECT_EQ(pWire->m_pCompA, pBattery);
    EXPECT_EQ(pWire->m_nTermA, 1);
    EXPECT_EQ(pWire->m_pCompB, pResistor);
    EXPECT_EQ(pWire->m_nTermB, 0);
    EXPECT_TRUE(AllWiresComplete(other));
    EXPECT_EQ(pWire->m_pPoints.front(), pBattery->GetTerminal(1));
    // Each outline is the 35 x 35 box grown by one pixel: 102 - 1 = 101 and 102 + 35 + 1 = 138.
    EXPECT_EQ(pOther->m_pOutlines->Rects(),
              (std::vector<CRect>{{101, 61, 138, 98}, {181, 61, 218, 98}}));
    EXPECT_TRUE(other.IsModified());
    EXPECT_TRUE(pOther->IsCommandEnabled(Cmd::Undo));
    // Undoing the paste leaves only the component that was there before.
    ASSERT_TRUE(Run(pOther.get(), Cmd::Undo));
    EXPECT_EQ(other.m_pComponents->GetCount(), 1);
}

TEST_F(CEditTest, CopyOfOneOfTwoConnectedComponentsCarriesNoWire) {
    BuildWorkedExample(m_doc);
    FindKind(m_doc, Kind::Supply, Kind::Battery)->m_bSelected = 1;
    // Only the battery is selected, so the wire's other end is outside the copy and the wire is
    // left behind.
    ASSERT_TRUE(Run(m_pView, Cmd::Copy));
    CVonnDoc other;
    auto pOther = MakeView(other);
    ASSERT_TRUE(Run(pOther.get(), Cmd::Paste));
    EXPECT_EQ(other.m_pComponents->GetCount(), 1);
    EXPECT_EQ(other.m_pWires->GetCount(), 0);
    // In an unscrolled window the paste lands 2 pixels inside the corner at (0, 0).
    EXPECT_EQ((*other.m_pComponents->begin())->m_ptPos, QPoint(2, 2));
}

TEST_F(CEditTest, CutThenUndoRestoresAndASecondUndoRemovesAgain) {
    BuildWorkedExample(m_doc);
    FindKind(m_doc, Kind::Resistor, Kind::FixedResistor)->m_bSelected = 1;
    // Cut plays delete.wav and leaves the resistor on the clipboard in the program's format.
    ASSERT_TRUE(Run(m_pView, Cmd::Cut));
    EXPECT_EQ(m_sound.m_played, QStringList{"delete.wav"});
    CClipboardData clip;
    // The clipboard bytes parse back through CClipboardData::Read, which shows Cut wrote readable
    // data.
    ASSERT_TRUE(clip.Read(QGuiApplication::clipboard()->mimeData()->data(
                              QString::fromLatin1(CProgramState::kClipboardFormat)),
                          nullptr));
    EXPECT_EQ(clip.m_clipComponents.GetCount(), 1);
    EXPECT_EQ(m_doc.m_pComponents->GetCount(), 1);
    // The wire whose end was cut stays listed until the repaint drops it.
    Repaint(m_pView);
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 0);

    // Undo brings back both the component and its wire, with the wire connected at both ends.
    ASSERT_TRUE(Run(m_pView, Cmd::Undo));
    EXPECT_EQ(m_doc.m_pComponents->GetCount(), 2);
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 1);
    EXPECT_TRUE(AllWiresComplete(m_doc));
    // The second Undo cuts again, and the wire only goes after the repaint.
    ASSERT_TRUE(Run(m_pView, Cmd::Undo));
    Repaint(m_pView);
    EXPECT_EQ(m_doc.m_pComponents->GetCount(), 1);
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 0);
}

TEST_F(CEditTest, DeleteRemovesAMarkedVertexAndSelectsTheWireThenTheWire) {
    BuildDemoCircuit(m_doc);
    CWire* pWire = BentWire(m_doc);
    ASSERT_NE(pWire, nullptr);
    pWire->m_nState = CWire::Marked;
    // m_pMarked points into the wire's own point list, at its second point.
    pWire->m_pMarked = &*std::next(pWire->m_pPoints.begin()); // the bend at (340, 117)
    // Deleting a marked bend removes only that point, so four points become three, and the wire
    // turns from Marked to Selected.
    ASSERT_TRUE(Run(m_pView, Cmd::Delete));
    EXPECT_EQ(pWire->m_nState, CWire::Selected);
    EXPECT_EQ(std::vector(pWire->m_pPoints.begin(), pWire->m_pPoints.end()),
              (std::vector<QPoint>{{314, 117}, {340, 237}, {194, 237}}));
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 5);
    EXPECT_EQ(m_doc.m_pComponents->GetCount(), 5);
    EXPECT_EQ(m_sound.m_played, QStringList{"delete.wav"});

    // With the wire now selected, a second Delete removes the wire itself and clears the ammeter's
    // terminal 1.
    ASSERT_TRUE(Run(m_pView, Cmd::Delete));
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 4);
    EXPECT_TRUE(AllWiresComplete(m_doc));
    EXPECT_EQ(FindKind(m_doc, Kind::Instrument, Kind::Ammeter)->m_pWire[1], nullptr);
}

TEST_F(CEditTest, DeleteKeepsAMarkedEndOnItsTerminal) {
    // An end refused at a drop stays marked; deleting it would leave a wire that connects
    // where nothing shows it (two vertices would become one, drawn as nothing).
    BuildWorkedExample(m_doc);
    CWire* pWire = *m_doc.m_pWires->begin();
    pWire->m_nState = CWire::Marked;
    pWire->m_pMarked = &pWire->m_pPoints.front();
    // A marked end is kept, so the wire keeps its two points and only becomes Selected. The second
    // Delete then removes it.
    ASSERT_TRUE(Run(m_pView, Cmd::Delete));
    EXPECT_EQ(pWire->m_nState, CWire::Selected);
    EXPECT_EQ(pWire->m_pPoints.size(), 2u);
    EXPECT_EQ(pWire->m_pPoints.front(), pWire->m_pCompA->GetTerminal(pWire->m_nTermA));
    ASSERT_TRUE(Run(m_pView, Cmd::Delete));
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 0);
}

TEST_F(CEditTest, DeletedComponentsWiresGoAtTheNextRepaintAndUndoBringsBothBack) {
    BuildDemoCircuit(m_doc);
    CComponent* pLamp = FindKind(m_doc, Kind::Resistor, Kind::FilamentLamp);
    pLamp->m_bSelected = 1;
    (*m_doc.m_pTexts->begin())->m_bSelected = 1;
    // The outline lets the test see that Delete clears the view's outlines.
    m_pView->m_pOutlines->Add(pLamp->m_rect);
    // One Delete removes the selected lamp and the selected text item together.
    ASSERT_TRUE(Run(m_pView, Cmd::Delete));
    EXPECT_EQ(m_doc.m_pComponents->GetCount(), 4);
    EXPECT_EQ(m_doc.m_pTexts->GetCount(), 0);
    EXPECT_EQ(m_pView->m_pOutlines->Count(), 0);
    // Until the wires are drawn again they are still listed, each with one end missing.
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 5);
    // The lamp's neighbours lose their back-pointers at once, before any repaint.
    EXPECT_EQ(FindKind(m_doc, Kind::Resistor, Kind::FixedResistor)->m_pWire[1], nullptr);
    EXPECT_EQ(FindKind(m_doc, Kind::Instrument, Kind::Ammeter)->m_pWire[0], nullptr);
    Repaint(m_pView);
    // The repaint drops the two wires that touched the lamp: 5 becomes 3.
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 3);
    EXPECT_TRUE(AllWiresComplete(m_doc));

    // Undo restores the components, the wires and the text item together.
    ASSERT_TRUE(Run(m_pView, Cmd::Undo));
    EXPECT_EQ(m_doc.m_pComponents->GetCount(), 5);
    EXPECT_EQ(m_doc.m_pWires->GetCount(), 5);
    EXPECT_EQ(m_doc.m_pTexts->GetCount(), 1);
    EXPECT_TRUE(AllWiresComplete(m_doc));
}

TEST_F(CEditTest, DeleteAllComponentsIsEnabledWithOnlyTextItems) {
    m_doc.m_pTexts->AddTail(new CText(100, 100));
    // A text item alone, with no components, is enough to enable Delete All.
    EXPECT_TRUE(m_pView->IsCommandEnabled(Cmd::DeleteAll));
    ASSERT_TRUE(Run(m_pView, Cmd::DeleteAll));
    EXPECT_TRUE(m_doc.m_pTexts->IsEmpty());
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::DeleteAll));
    // Removing only text items plays no sound.
    EXPECT_TRUE(m_sound.m_played.isEmpty());

    BuildDemoCircuit(m_doc);
    ASSERT_TRUE(Run(m_pView, Cmd::DeleteAll));
    EXPECT_TRUE(m_doc.m_pComponents->IsEmpty());
    EXPECT_TRUE(m_doc.m_pWires->IsEmpty());
    // The snapshot from Delete All brings back all five components connected.
    ASSERT_TRUE(Run(m_pView, Cmd::Undo));
    EXPECT_EQ(m_doc.m_pComponents->GetCount(), 5);
    EXPECT_TRUE(AllWiresComplete(m_doc));
}

TEST_F(CEditTest, ClipboardDataThatDoesNotFitLeavesTheCircuitAsItWas) {
    BuildDemoCircuit(m_doc);
    CComponent* pLamp = FindKind(m_doc, Kind::Resistor, Kind::FilamentLamp);
    pLamp->m_bSelected = 1;
    // A copy of the worked example whose last connection names a terminal the resistor lacks.
    CVonnDoc example;
    BuildWorkedExample(example);
    SelectEverything(example);
    // WriteSelection gives the bytes Copy would put on the clipboard. The line after it alters one
    // byte.
    QByteArray bytes = CClipboardData::WriteSelection(example);
    bytes[bytes.size() - 12] = 7;
    auto* pData = new QMimeData;
    pData->setData(QString::fromLatin1(CProgramState::kClipboardFormat), bytes);
    // The clipboard takes ownership of pData.
    QGuiApplication::clipboard()->setMimeData(pData);

    const QByteArray before = m_doc.SaveToBytes();
    // Paste still reports handled. Its refusal shows as the kUnreadable message.
    ASSERT_TRUE(Run(m_pView, Cmd::Paste));
    EXPECT_EQ(m_messages, QStringList{QString::fromLatin1(CClipboardData::kUnreadable)});
    // The document bytes, modified flag and lamp selection are unchanged: nothing is pasted in
    // part and no snapshot is taken.
    EXPECT_EQ(m_doc.SaveToBytes(), before);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(pLamp->m_bSelected);
}
