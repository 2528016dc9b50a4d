/*
 * Tests components, component lists, meter reading text and the shared program state. Components
 * are built from their kind's info entry and checked for their starting values, terminal hit
 * zones, picture choice by state and orientation, and rotation, and for how moving, rotating and
 * deleting carry wire ends along. Two helpers change the shared ProgramState for a scope: one
 * records the messages the model would show, the other points picture loading at a library that
 * does not exist, and each puts its field back when destroyed. CDisplayEnvironment does the same
 * for the display variables that name the run folder.
 */
#include "Component.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "Wire.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Looks up the kind's info entry and builds a component at pt; a kind with no entry fails the test
// at the EXPECT_NE.
std::unique_ptr<CComponent> Make(int nType, int nSubType, QPoint pt = {100, 100}) {
    const tagSComponentInfo* pInfo = FindInfo(nType, nSubType);
    EXPECT_NE(pInfo, nullptr);
    return std::make_unique<CComponent>(*pInfo, pt);
}

// Records the message boxes the model asks for.
struct MessageRecorder {
    QStringList messages;
    MessageRecorder() {
        // The callback appends to this recorder's list until the destructor clears it again.
        ProgramState().m_pfnShowMessage = [this](const QString& s) { messages << s; };
    }
    ~MessageRecorder() { ProgramState().m_pfnShowMessage = nullptr; }
};

// Points pictures at a library that does not exist while alive.
struct LibraryRemoved {
    LibraryRemoved() { ProgramState().m_strLibraryName = QStringLiteral("libkest-missing.so"); }
    // Restores the constant default name, not whatever name was set before.
    ~LibraryRemoved() {
        ProgramState().m_strLibraryName = QString::fromLatin1(CProgramState::kLibraryName);
    }
};

} // namespace

// Subtypes 1 and 2 start on range 2.1 and subtypes 3 and 4 on 0.1, each with its own picture; all
// are 35 by 35, so the rect runs from (100, 100) to (135, 135).
TEST(Component, NewMetersStartOnTheirDefaultRangePicture) {
    struct Case {
        int nSubType;
        float fRange;
        int nBitmapId;
    } cases[] = {{1, 2.1f, 339}, {2, 2.1f, 320}, {3, 0.1f, 351}, {4, 0.1f, 149}};
    for (const Case& c : cases) {
        auto pComp = Make(1, c.nSubType);
        EXPECT_EQ(pComp->m_fValue[0], c.fRange) << c.nSubType;
        EXPECT_EQ(pComp->m_nBitmapId, c.nBitmapId) << c.nSubType;
        EXPECT_FALSE(pComp->m_hBitmap.isNull());
        EXPECT_EQ(pComp->m_size, QSize(35, 35));
        EXPECT_EQ(pComp->m_rect, CRect(100, 100, 135, 135));
        EXPECT_EQ(pComp->m_bShowValue, 1);
        for (int n : pComp->m_nNode)
            EXPECT_EQ(n, -1);
    }
}

TEST(Component, HitTestFindsTerminalZonesByEdge) {
    auto pPot = Make(3, 5, {100, 100}); // terminals (0,17) (34,17) (17,0)
    auto pDc = Make(2, 2, {200, 100});  // terminal (17,34)
    // Zones reach 8 pixels in from the edge: on the pot, x 100..107 for the left terminal, x
    // 126..133 for the right one (one short of its own column 134) and y 100..107 for the top one;
    // on the DC source, y 126..133 for the bottom one. Other points inside the picture hit the
    // body with terminal -1, and x 135 or 99 misses it.
    struct Case {
        CComponent* pComp;
        QPoint pt;
        bool bHit;
        int nTerminal;
    } cases[] = {
        {pPot.get(), {103, 117}, true, 0},  // 3 pixels inside the left edge
        {pPot.get(), {107, 120}, true, 0},  // zone is 8 wide, 4 above and below
        {pPot.get(), {108, 117}, true, -1}, // just past the left zone
        {pPot.get(), {103, 121}, true, -1}, // just below it
        {pPot.get(), {133, 117}, true, 1},  // right edge: the zone ends before the terminal
        {pPot.get(), {134, 117}, true, -1},  {pPot.get(), {126, 113}, true, 1},
        {pPot.get(), {125, 117}, true, -1},  {pPot.get(), {117, 100}, true, 2}, // top edge
        {pPot.get(), {113, 107}, true, 2},   {pPot.get(), {117, 108}, true, -1},
        {pPot.get(), {117, 117}, true, -1}, // the middle of the picture
        {pPot.get(), {135, 117}, false, -1}, {pPot.get(), {99, 117}, false, -1},
        {pDc.get(), {217, 133}, true, 0}, // bottom edge, likewise
        {pDc.get(), {217, 134}, true, -1},   {pDc.get(), {213, 126}, true, 0},
        {pDc.get(), {217, 125}, true, -1},
    };
    for (const Case& c : cases) {
        // Starting at 99 shows that a miss or a body hit writes -1 rather than leaving the value
        // alone.
        int nTerminal = 99;
        CComponent* pHit = c.pComp->HitTest(c.pt, &nTerminal);
        EXPECT_EQ(pHit != nullptr, c.bHit) << c.pt.x() << "," << c.pt.y();
        EXPECT_EQ(nTerminal, c.nTerminal) << c.pt.x() << "," << c.pt.y();
    }
}

// pBottom covers x 100..134 and pTop covers x 110..144, so (120, 110) lies in both and (105, 110)
// only in pBottom; the head wins where they overlap.
TEST(ComponentList, HeadIsHitFirstAndDrawnLast) {
    CComponentList list;
    auto* pBottom = new CComponent(*FindInfo(3, 1), {100, 100});
    auto* pTop = new CComponent(*FindInfo(7, 3), {110, 100});
    list.AddHead(pBottom);
    list.AddHead(pTop);
    EXPECT_EQ(list.HitTest({120, 110}, nullptr), pTop);
    EXPECT_EQ(list.HitTest({105, 110}, nullptr), pBottom);
    // Once pBottom is the head, it takes the overlap point.
    list.MoveToHead(pBottom);
    EXPECT_EQ(list.HitTest({120, 110}, nullptr), pBottom);
    // The union runs from pBottom's left 100 to pTop's right 110 + 35 = 145.
    EXPECT_EQ(list.BoundingRect(), CRect(100, 100, 145, 135));

    // Drawn tail to head: the head's picture covers the overlap.
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Drawing goes tail to head, so the head is painted last and each overlap pixel equals
        // pBottom's bitmap at (x - 100, y - 100).
        list.DrawAll(painter);
    }
    const QImage& headPicture = pBottom->m_hBitmap;
    for (int x = 110; x < 135; ++x)
        for (int y = 100; y < 135; ++y)
            ASSERT_EQ(image.pixel(x, y), headPicture.pixel(x - 100, y - 100));
    // CountSelected(true) counts the selected items; after SelectAll(true) none is left
    // unselected, so CountSelected(false) gives 0.
    pTop->m_bSelected = 1;
    EXPECT_EQ(list.FindSelected(), pTop);
    EXPECT_EQ(list.CountSelected(true), 1);
    list.SelectAll(true);
    EXPECT_EQ(list.CountSelected(false), 0);
}

// One row of the picture table: kind, orientation, the values put in slots 0 and 2, and the
// picture ReloadPicture must pick.
struct PictureCase {
    int nType, nSubType, nOrientation;
    float f0, f2;
    int nPicture;
};

TEST(Component, ReloadPictureFollowsTheStateTable) {
    // Rows for types 1 and 4 vary slot 0, rows for type 3 vary slot 2, and the last row, type 6 in
    // orientation 2, varies neither.
    const PictureCase cases[] = {
        {1, 1, 0, 0.1f, 0, 347},  {1, 1, 3, 1.1f, 0, 346},  {1, 1, 1, 2.1f, 0, 340},
        {1, 2, 0, 0.1f, 0, 328},  {1, 2, 2, 0.1f, 0, 330},  {1, 2, 0, 1.1f, 0, 324},
        {1, 3, 1, 1.1f, 0, 354},  {1, 3, 0, 2.1f, 0, 355},  {3, 6, 1, 0, 2.1f, 414},
        {3, 6, 0, 0, 1.1f, 411},  {3, 7, 0, 0, 1.1f, 439},  {3, 8, 1, 0, 2.1f, 422},
        {3, 9, 0, 0, 2.1f, 447},  {3, 10, 0, 0, 1.1f, 425}, {3, 10, 1, 0, 1.1f, 426},
        {3, 10, 0, 0, 2.1f, 427}, {3, 11, 1, 0, 2.1f, 432}, {3, 12, 1, 0, 1.1f, 436},
        {4, 1, 1, 1.1f, 0, 380},  {4, 2, 3, 1.1f, 0, 388},  {4, 3, 0, 1.1f, 0, 391},
        {4, 4, 1, 1.1f, 0, 396},  {4, 6, 0, 1.1f, 0, 400},  {4, 7, 1, 1.1f, 0, 405},
        {4, 9, 0, 1.1f, 0, 408},  {4, 9, 0, 0, 0, 407},     {6, 1, 2, 0, 0, 235},
    };
    for (const PictureCase& c : cases) {
        auto pComp = Make(c.nType, c.nSubType);
        pComp->m_nOrientation = c.nOrientation;
        pComp->m_fValue[0] = c.f0;
        pComp->m_fValue[2] = c.f2;
        EXPECT_TRUE(pComp->ReloadPicture());
        EXPECT_EQ(pComp->PictureId(), c.nPicture) << c.nType << "," << c.nSubType;
        // Reloading must not move the component, whichever picture it takes.
        EXPECT_EQ(pComp->m_ptPos, QPoint(100, 100));
    }
}

TEST(Component, RotateStepsOrientationsAndDragsWireEnds) {
    // Kinds (1,5) and (4,12) stay at orientation 0 when rotated, while the resistor steps from 0
    // to 1 and back to 0.
    auto pScope = Make(1, 5);
    pScope->Rotate(true);
    EXPECT_EQ(pScope->m_nOrientation, 0);
    auto pCross = Make(4, 12);
    pCross->Rotate(true);
    EXPECT_EQ(pCross->m_nOrientation, 0);

    auto pRes = Make(3, 1);
    pRes->Rotate(true);
    EXPECT_EQ(pRes->m_nOrientation, 1);
    EXPECT_EQ(pRes->PictureId(), 165);
    pRes->Rotate(true);
    EXPECT_EQ(pRes->m_nOrientation, 0);

    // The wire runs from pOther's terminal 0 at (200, 57) to the pot's terminal 2 at (117, 100),
    // which is (17, 0) from its corner, with a bend at (150, 50) inserted between the ends.
    auto pPot = Make(3, 5, {100, 100});
    auto pOther = Make(3, 1, {200, 40});
    CWire wire(pOther.get(), 0, pPot.get(), 2);
    wire.InsertVertex({150, 50}, &wire.m_pPoints.front(), &wire.m_pPoints.back());
    EXPECT_EQ(wire.m_pPoints.back(), QPoint(117, 100));
    // Rotating moves only the end on the pot, to (100, 117); the bend and pOther's end keep their
    // places.
    pPot->Rotate(true);
    EXPECT_EQ(wire.m_pPoints.back(), QPoint(100, 117)); // the left edge in orientation 1
    EXPECT_EQ(*std::next(wire.m_pPoints.begin()), QPoint(150, 50));
    EXPECT_EQ(wire.m_pPoints.front(), QPoint(200, 57));
}

TEST(Component, MissingLibraryReportsAndKeepsTheOldPicture) {
    auto pSwitch = Make(4, 1);
    const QImage oldPicture = pSwitch->m_hBitmap;
    // The recorder outlives both LibraryRemoved scopes below, so it catches the messages from
    // both.
    MessageRecorder recorder;
    {
        LibraryRemoved removed;
        pSwitch->m_fValue[0] = 1.1f;
        // A failed reload leaves the picture, its id 379 and the rect exactly as they were before
        // the call.
        EXPECT_FALSE(pSwitch->ReloadPicture());
    }
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("Can't read in bitmap file")});
    EXPECT_EQ(pSwitch->m_hBitmap, oldPicture);
    EXPECT_EQ(pSwitch->m_nBitmapId, 379);
    EXPECT_EQ(pSwitch->m_rect, CRect(100, 100, 135, 135));

    // Rotation skips every orientation whose picture fails and stops at orientation 0.
    auto pBattery = Make(2, 1);
    recorder.messages.clear();
    {
        LibraryRemoved removed;
        // Each failed attempt sends one message, four in all here.
        pBattery->Rotate(true);
    }
    EXPECT_EQ(pBattery->m_nOrientation, 0);
    EXPECT_EQ(recorder.messages.size(), 4);

    // A component built without its picture cannot be hit or drawn.
    LibraryRemoved removed;
    auto pBlind = Make(3, 1);
    EXPECT_TRUE(pBlind->m_hBitmap.isNull());
    EXPECT_EQ(pBlind->HitTest({110, 110}, nullptr), nullptr);
}

TEST(Component, ReloadAfterAMissingPictureKeepsThePosition) {
    std::unique_ptr<CComponent> pComp;
    {
        LibraryRemoved removed;
        // Built with no picture; the later reload must place the new picture at the stored
        // position, giving the rect (300, 200) to (335, 235).
        pComp = Make(3, 6, {300, 200});
    }
    ASSERT_TRUE(pComp->m_hBitmap.isNull());
    EXPECT_TRUE(pComp->ReloadPicture());
    EXPECT_EQ(pComp->m_ptPos, QPoint(300, 200));
    EXPECT_EQ(pComp->m_rect, CRect(300, 200, 335, 235));
}

TEST(Component, MoveByMovesOnlyTheAttachedEnd) {
    // The battery's terminal 1 sits at (34, 17) from its corner, so moving it by (-10, 5) to (30,
    // 105) takes the wire's first vertex from (74, 117) to (64, 122), while the bend and the
    // resistor's end stay.
    auto pA = Make(2, 1, {40, 100});
    auto pB = Make(3, 1, {120, 100});
    CWire wire(pA.get(), 1, pB.get(), 0);
    wire.InsertVertex({90, 60}, &wire.m_pPoints.front(), &wire.m_pPoints.back());
    pA->MoveBy(-10, 5);
    EXPECT_EQ(pA->m_rect, CRect(30, 105, 65, 140));
    const std::vector<QPoint> expected = {{64, 122}, {90, 60}, {120, 117}};
    EXPECT_EQ(std::vector<QPoint>(wire.m_pPoints.begin(), wire.m_pPoints.end()), expected);
}

TEST(Component, DeletingDetachesWiresFromBothSides) {
    // pB is end B of w1 and end A of w2; deleting it must clear those ends and also the slots on
    // pA and pC that named the wires.
    auto pA = Make(2, 1, {40, 100});
    auto* pB = new CComponent(*FindInfo(3, 1), {120, 100});
    auto pC = Make(3, 1, {120, 200});
    CWire w1(pA.get(), 1, pB, 0);
    CWire w2(pB, 1, pC.get(), 0);
    delete pB;
    EXPECT_EQ(w1.m_pCompB, nullptr);
    EXPECT_EQ(w1.m_pCompA, pA.get());
    EXPECT_EQ(pA->m_pWire[1], nullptr);
    EXPECT_EQ(w2.m_pCompA, nullptr);
    EXPECT_EQ(pC->m_pWire[0], nullptr);
    EXPECT_FALSE(w1.IsComplete());

    // A wire joining two terminals of one component leaves no end pointing at it.
    auto* pSelf = new CComponent(*FindInfo(3, 1), {300, 300});
    CWire loop(pSelf, 0, pSelf, 1);
    pSelf->MoveBy(5, 0);
    EXPECT_EQ(loop.m_pPoints.front(), QPoint(305, 317));
    EXPECT_EQ(loop.m_pPoints.back(), QPoint(339, 317));
    delete pSelf;
    EXPECT_EQ(loop.m_pCompA, nullptr);
    EXPECT_EQ(loop.m_pCompB, nullptr);
}

TEST(MeterReading, FormatsInTheRangeUnit) {
    // Range 1 multiplies by 1000 (0.0123 gives 12.30), range 0 by a million (0.0047 gives
    // 4700.00), range 2 prints plain units, and range 3 gives 0.00 for 2.0. Values that round to
    // zero print with no minus sign, and every result has two decimals.
    struct Case {
        float fReading;
        int nRange;
        const char* pszText;
    } cases[] = {
        {0.0123f, 1, "12.30"},       {-0.000001f, 2, "0.00"}, {0.0047f, 0, "4700.00"},
        {0.142857f, 2, "0.14"},      {3.0f, 2, "3.00"},       {1.5e-6f, 0, "1.50"},
        {-0.0049f, 1, "-4.90"},      {2.0f, 3, "0.00"},       {-0.004f, 2, "0.00"},
        {999999.0f, 2, "999999.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMeterReading(c.fReading, c.nRange), QString::fromLatin1(c.pszText))
            << c.fReading << " range " << c.nRange;
}

TEST(ComponentList, DrawReadingsOnlyWhileRunningAndZeroesMissingReadings) {
    CComponentList list;
    // At y 5 the meter sits close enough to the top that its label has to be pushed down.
    auto* pMeter = new CComponent(*FindInfo(1, 1), {100, 5});
    pMeter->m_fValue[3] = kNoValue;
    list.AddHead(pMeter);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QImage before = image;
    {
        QPainter painter(&image);
        // When not running, nothing is drawn and the missing reading stays kNoValue.
        list.DrawReadings(painter, false);
    }
    EXPECT_EQ(image, before);
    EXPECT_EQ(pMeter->m_fValue[3], kNoValue);
    {
        QPainter painter(&image);
        // When running, the missing reading becomes 0 before its label is drawn.
        list.DrawReadings(painter, true);
    }
    EXPECT_EQ(pMeter->m_fValue[3], 0.0f);
    // The label would start above the workbench: it is pushed down to the top edge,
    // with its blue frame one pixel further out.
    bool bBlue = false;
    // Rows 0 and 1 both count, because the frame lies one pixel outside the label.
    for (int x = 95; x < 160; ++x)
        bBlue |= image.pixelColor(x, 0) == QColor(Qt::blue) ||
                 image.pixelColor(x, 1) == QColor(Qt::blue);
    EXPECT_TRUE(bBlue);
}

TEST(ProgramState, ProgramFolderIsCutAtTheLastSlashAndLongPathsAreRefused) {
    CProgramState state;
    // The folder is cut at the last slash, so "/opt/kest/kest" gives "/opt/kest", and ProgramFile
    // appends a name after one slash.
    EXPECT_TRUE(state.SetProgramFolderFromExecutable(QStringLiteral("/opt/kest/kest")));
    EXPECT_EQ(state.ProgramFolder(), QStringLiteral("/opt/kest"));
    EXPECT_EQ(state.ProgramFile(QStringLiteral("kest.cir")), QStringLiteral("/opt/kest/kest.cir"));
    // strLong is a slash plus 298 letters, 299 characters in all; that length is accepted whole,
    // while adding "/kest" is refused and leaves the folder empty.
    const QString strLong = QStringLiteral("/") + QString(298, QLatin1Char('a'));
    EXPECT_TRUE(state.SetProgramFolderFromExecutable(strLong.left(299)));
    EXPECT_FALSE(state.SetProgramFolderFromExecutable(strLong + QStringLiteral("/kest")));
    EXPECT_TRUE(state.ProgramFolder().isEmpty());
    EXPECT_TRUE(ProgramState().InitProgramFolder());
    EXPECT_FALSE(ProgramState().ProgramFolder().isEmpty());
}

TEST(ProgramState, ScopeNumbersCountUpAndRunFolderIsPrivate) {
    CProgramState state;
    // A fresh state counts scope numbers from 1; its run folder exists and grants no read
    // permission to group or others.
    EXPECT_EQ(state.TakeScopeNumber(), 1);
    EXPECT_EQ(state.TakeScopeNumber(), 2);
    const QString strFolder = state.RunFolder();
    ASSERT_FALSE(strFolder.isEmpty());
    EXPECT_TRUE(QFileInfo(strFolder).isDir());
    EXPECT_EQ(QFileInfo(strFolder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

namespace {

// Sets DISPLAY and WAYLAND_DISPLAY (empty: unset) while it lives.
class CDisplayEnvironment {
public:
    // Records whether each variable was set, and its value, before applying the new pair, so the
    // destructor can tell an unset variable from an empty one.
    CDisplayEnvironment(const char* pszDisplay, const char* pszWayland) {
        for (int i = 0; i < 2; ++i) {
            m_bWasSet[i] = qEnvironmentVariableIsSet(kNames[i]);
            m_saved[i] = qgetenv(kNames[i]);
        }
        Set(pszDisplay, pszWayland);
    }
    ~CDisplayEnvironment() {
        // Puts each variable back as it was, unsetting one that was absent.
        for (int i = 0; i < 2; ++i)
            m_bWasSet[i] ? qputenv(kNames[i], m_saved[i]) : qunsetenv(kNames[i]);
    }
    void Set(const char* pszDisplay, const char* pszWayland) {
        const char* values[] = {pszDisplay, pszWayland};
        // An empty string unsets the variable rather than setting it empty.
        for (int i = 0; i < 2; ++i)
            *values[i] ? qputenv(kNames[i], values[i]) : qunsetenv(kNames[i]);
    }

private:
    // The index order here matches m_saved, m_bWasSet and the two arguments of Set.
    static constexpr const char* kNames[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    QByteArray m_saved[2];
    bool m_bWasSet[2] = {};
};

} // namespace

TEST(ProgramState, EachDisplayHasARunFolderOfItsOwn) {
    const struct {
        const char* pszDisplay;
        const char* pszWayland;
        const char* pszName;
    } cases[] = {
        {":93", "", ":93"},
        {":93.0", "wayland-1", ":93"}, // the screen number names no other display
        {"host:10.1", "", "host:10"},
        {"", "wayland-1", "wayland-1"},
        {"", "/run/user/7/wayland-0", "_run_user_7_wayland-0"},
        {"", "..", "nodisplay"},
        {"", "", "nodisplay"},
    };
    // Both variables start unset; the destructor restores the values the test began with.
    CDisplayEnvironment environment("", "");
    // DISPLAY wins over WAYLAND_DISPLAY and loses its screen number after the dot, slashes in a
    // Wayland name become underscores, and ".." or no variable at all gives nodisplay.
    for (const auto& c : cases) {
        environment.Set(c.pszDisplay, c.pszWayland);
        EXPECT_EQ(CProgramState::DisplayName(), QLatin1String(c.pszName)) << c.pszDisplay;
    }

    // Changing DISPLAY between the two states gives each one a folder named after its own display.
    environment.Set(":93", "");
    CProgramState first;
    const QString strFirst = first.RunFolder();
    environment.Set(":94", "");
    CProgramState second;
    const QString strSecond = second.RunFolder();
    EXPECT_TRUE(strFirst.endsWith(QStringLiteral("/kest/:93"))) << strFirst.toStdString();
    EXPECT_TRUE(strSecond.endsWith(QStringLiteral("/kest/:94"))) << strSecond.toStdString();
    EXPECT_TRUE(QFileInfo(strFirst).isDir());
    EXPECT_EQ(QFileInfo(strSecond).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Window-less commands each take a private folder, gone again when released.
    CProgramState batch;
    ASSERT_TRUE(batch.UsePrivateRunFolder());
    const QString strBatch = batch.RunFolder();
    CProgramState otherBatch;
    ASSERT_TRUE(otherBatch.UsePrivateRunFolder());
    EXPECT_NE(otherBatch.RunFolder(), strBatch);
    EXPECT_NE(strBatch, strSecond);
    EXPECT_EQ(QFileInfo(strBatch).absolutePath(), QFileInfo(strSecond).absolutePath());
    // A file inside shows that releasing removes a folder that is not empty.
    QFile file(strBatch + QStringLiteral("/kest.cir"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    batch.ReleaseRunFolder();
    otherBatch.ReleaseRunFolder();
    EXPECT_FALSE(QFileInfo::exists(strBatch));
    // Afterwards the display's folder serves again, and releasing it keeps it.
    EXPECT_EQ(batch.RunFolder(), strSecond);
    batch.ReleaseRunFolder();
    EXPECT_TRUE(QFileInfo(strSecond).isDir());
}
