/*
 * Checks the clipboard byte stream of CClipboardData against hand-built bytes and against round
 * trips, and checks the undo snapshot's swap. Streams are spelled out with Words, which packs
 * 32-bit little-endian integers, and with Hex, while documents come from the circuit builders with
 * everything selected. The expected bytes show the stream order: the component count and records,
 * the wires with their vertices, the text items, then connection records that tie each wire end to
 * a component terminal by index. Read either fills the clipboard whole or refuses and leaves it
 * empty, and PasteInto moves its contents into a document and empties it.
 */
#include "CircuitBuilder.h"
#include "ClipboardData.h"
#include "Component.h"
#include "ComponentList.h"
#include "Text.h"
#include "TextList.h"
#include "UndoSnapshot.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

using kest::test::BuildDemoCircuit;
using kest::test::BuildWorkedExample;
using kest::test::SelectEverything;

QByteArray Hex(const char* psz) {
    // Spaces only group the digits for reading and are dropped before decoding, so "02 4869" gives
    // three bytes.
    return QByteArray::fromHex(QByteArray(psz).replace(' ', ""));
}

// Packs each value as four little-endian bytes, so Words({2, -1}) gives 02 00 00 00 FF FF FF FF.
QByteArray Words(std::initializer_list<int32_t> words) {
    QByteArray bytes;
    for (int32_t w : words) {
        char le[4];
        qToLittleEndian(w, le);
        bytes.append(le, 4);
    }
    return bytes;
}

// Copies a list into a std::vector of its element type, which is the form CClipboardData::Write
// takes for components, wires and texts.
template <class List> auto Items(const List& list) {
    return std::vector(list.begin(), list.end());
}

// Two resistors (two terminals each) at (0, 0) and (100, 0), two wires of two vertices, no
// text, and the given connection records (component, terminal, first-end flag, wire).
QByteArray TwoResistorStream(std::initializer_list<std::array<int32_t, 4>> records) {
    // Each component record is 36 bytes: five words (kind, subkind, orientation, x, y), then four
    // floats with 1.0 first.
    QByteArray bytes = Words({2});
    for (int x : {0, 100})
        bytes += Words({3, 1, 0, x, 0}) + Hex("0000803F 00000000 00000000 00000000");
    // Wire count 2; each wire is its vertex count followed by x, y pairs, giving (34,17)-(100,17)
    // and (134,17)-(0,17).
    bytes += Words({2, 2, 34, 17, 100, 17, 2, 134, 17, 0, 17});
    // No text items, then the connection count and four words for each record.
    bytes += Words({0, int32_t(records.size())});
    for (const auto& r : records)
        bytes += Words({r[0], r[1], r[2], r[3]});
    return bytes;
}

// The demo circuit with the values loading gives, so that a stream read back writes the same.
void BuildLoadedDemo(CVonnDoc& doc) {
    BuildDemoCircuit(doc);
    // Instruments lose both readings and connections get a zero first value, the state a read
    // gives them, so bytes read back and written again match the original.
    for (CComponent* pComp : *doc.m_pComponents) {
        if (IsInstrument(pComp->m_nType))
            pComp->m_fValue[2] = pComp->m_fValue[3] = kNoValue;
        if (IsConnection(pComp->m_nType))
            pComp->m_fValue[0] = 0.0f;
    }
}

} // namespace

TEST(ClipboardStream, SmallSelectionByteForByte) {
    CVonnDoc doc;
    BuildWorkedExample(doc); // the resistor heads the list, the battery follows
    // A text item makes the stream carry a text record and its font block as well.
    auto* pText = new CText(0, 0);
    pText->m_strText = QStringLiteral("Hi");
    // Built as left 10, top 20, right 50, bottom 40; the stream writes top first, so 14 0A 32 28
    // follow the string.
    pText->m_rect = CRect(10, 20, 50, 40);
    doc.m_pTexts->AddTail(pText);
    SelectEverything(doc);

    // Components come out battery first, the reverse of the list order, and connection records
    // index them in stream order: component 0 is the battery, whose terminal 1 at (40+34, 100+17)
    // = (74, 117) is the wire's first end, and the resistor's terminal 0 gives (120, 117).
    const QByteArray expected =
        Hex("02000000"                                     // 2 components
            "02000000 01000000 00000000 28000000 64000000" // battery (2,1) at 40,100
            "00004040 00000000 00000000 00000000"          //   3.0 V
            "03000000 01000000 00000000 78000000 64000000" // resistor (3,1) at 120,100
            "0000803F 00000000 00000000 00000000"          //   1.0 ohm
            "01000000"                                     // 1 wire
            "02000000 4A000000 75000000 78000000 75000000" //   (74,117) (120,117)
            "01000000"                                     // 1 text item
            "00000000 01000000 02 4869"                    //   black, centred, "Hi"
            "14000000 0A000000 32000000 28000000"          //   top, left, right, bottom
            "F4FFFFFF 00000000 00000000 00000000 90010000 00000000 03020122"    // the font
            "417269616C00 0000000000000000000000000000000000000000000000000000" // "Arial"
            "02000000"                                                          // 2 connections
            "00000000 01000000 01000000 00000000"   //   battery t1, first end
            "01000000 00000000 00000000 00000000"); //   resistor t0, second
    // Comparing spaced hex text makes a mismatch print as readable bytes.
    EXPECT_EQ(CClipboardData::WriteSelection(doc).toHex(' ').toStdString(),
              expected.toHex(' ').toStdString());
}

TEST(ClipboardStream, ReadBackWritesTheSameStreamAndConnectsEveryWire) {
    CVonnDoc doc;
    BuildLoadedDemo(doc);
    SelectEverything(doc);
    const QByteArray bytes = CClipboardData::WriteSelection(doc);

    CClipboardData clip;
    QString strError;
    ASSERT_TRUE(clip.Read(bytes, &strError)) << strError.toStdString();
    EXPECT_EQ(clip.m_clipComponents.GetCount(), 5);
    EXPECT_EQ(clip.m_clipWires.GetCount(), 5);
    EXPECT_EQ(clip.m_clipTexts.GetCount(), 1);
    // Read links each end both ways: the wire names a component and a terminal, and that
    // terminal's slot names the wire back.
    for (const CWire* pWire : clip.m_clipWires) {
        ASSERT_TRUE(pWire->IsComplete());
        EXPECT_EQ(pWire->m_pCompA->m_pWire[pWire->m_nTermA], pWire);
        EXPECT_EQ(pWire->m_pCompB->m_pWire[pWire->m_nTermB], pWire);
    }
    // Writing the lists that were read, with no document involved, must give the original bytes,
    // so nothing changes across a read.
    EXPECT_EQ(CClipboardData::Write(Items(clip.m_clipComponents), Items(clip.m_clipWires),
                                    Items(clip.m_clipTexts)),
              bytes);
    // Selecting nothing gives four zero counts.
    CVonnDoc empty;
    EXPECT_EQ(CClipboardData::WriteSelection(empty), Words({0, 0, 0, 0}));
}

TEST(ClipboardStream, OnlyWiresWithBothEndsInTheGroupGetConnections) {
    CVonnDoc doc;
    BuildWorkedExample(doc);
    CComponent* pResistor = *doc.m_pComponents->begin();
    // Only the resistor is selected; the battery at the wire's other end is not.
    pResistor->m_bSelected = 1;
    // Selecting one end leaves the wire plain: no wire and no connection travel.
    EXPECT_EQ(CClipboardData::WriteSelection(doc), Words({1, 3, 1, 0, 120, 100}) +
                                                       Hex("0000803F 00000000 00000000 00000000") +
                                                       Words({0, 0, 0}));
}

TEST(ClipboardStream, BadStreamsAreRefusedWhole) {
    struct SCase {
        const char* szWhat;
        QByteArray bytes;
        bool bAccepted;
    };
    // Wire 0 runs from resistor 0 terminal 1 (first end) to resistor 1 terminal 0, and wire 1 runs
    // from resistor 1 terminal 1 back to resistor 0 terminal 0, so every terminal and every wire
    // end is used exactly once.
    const QByteArray ring =
        TwoResistorStream({{0, 1, 1, 0}, {1, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}});
    // A copy of the ring whose only change is its first wire's vertex count.
    QByteArray hugeVertices = ring;
    // Offset 80 is that count: 4 bytes of component count, 72 for two 36-byte records, 4 for the
    // wire count.
    qToLittleEndian<int32_t>(0x10000000, hugeVertices.data() + 80);
    // Read tolerates trailing bytes (padding fills the 192-byte ring to 4096), repeated records,
    // half-connected wires and any end flag but 1 counting as a second end. It refuses
    // out-of-range indices and terminals, a terminal or wire end claimed twice, and counts larger
    // than the remaining bytes could hold. The text case gives colour 0 and alignment 1, then a
    // string whose FF FFFF prefix announces a 32-bit length of 0x7ffffff0, far past the 200 bytes
    // that follow.
    const SCase cases[] = {
        {"a ring of two wires", ring, true},
        {"padding after the stream", ring + QByteArray(4096 - ring.size(), '\0'), true},
        {"a record given twice", TwoResistorStream({{0, 1, 1, 0}, {0, 1, 1, 0}}), true},
        {"a wire left with one end", TwoResistorStream({{0, 1, 1, 0}}), true},
        {"an end flag other than 1 is the second end",
         TwoResistorStream({{0, 1, 1, 0}, {1, 0, 2, 0}}), true},
        {"component index past the group", TwoResistorStream({{2, 0, 1, 0}}), false},
        {"negative component index", TwoResistorStream({{-1, 0, 1, 0}}), false},
        {"wire index past the group", TwoResistorStream({{0, 0, 1, 2}}), false},
        {"negative wire index", TwoResistorStream({{0, 0, 1, -1}}), false},
        {"terminal past the component's", TwoResistorStream({{0, 2, 1, 0}}), false},
        {"negative terminal", TwoResistorStream({{0, -1, 1, 0}}), false},
        {"a second wire on a terminal", TwoResistorStream({{0, 1, 1, 0}, {0, 1, 1, 1}}), false},
        {"a second terminal on a wire end", TwoResistorStream({{0, 1, 1, 0}, {1, 0, 1, 0}}), false},
        {"both ends of a wire on one terminal", TwoResistorStream({{0, 1, 1, 0}, {0, 1, 0, 0}}),
         false},
        {"component count beyond the bytes", Words({0x7fffffff, 0, 0, 0}), false},
        {"negative component count", Words({-1, 0, 0, 0}), false},
        {"wire count beyond the bytes", Words({0, 0x40000000, 0, 0}), false},
        {"vertex count beyond the bytes", hugeVertices, false},
        {"text count beyond the bytes", Words({0, 0, 0x1000000, 0}), false},
        {"connection count beyond the bytes", Words({0, 0, 0, 0x10000000}), false},
        {"a text whose string runs past the end",
         Words({0, 0, 1, 0, 1}) + Hex("FF FFFF") + Words({0x7ffffff0}) + QByteArray(200, '\0'),
         false},
        {"empty", QByteArray(), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CClipboardData clip;
        QString strError;
        EXPECT_EQ(clip.Read(c.bytes, &strError), c.bAccepted);
        // A refusal must leave nothing half read and must report the one fixed message,
        // kUnreadable, whatever the fault.
        if (!c.bAccepted) {
            EXPECT_TRUE(clip.IsEmpty());
            EXPECT_EQ(strError, QString::fromLatin1(CClipboardData::kUnreadable));
        }
    }
    // Every stream cut short is refused, and a refusal empties what an earlier read held.
    CClipboardData clip;
    // n runs from 0, the empty stream, to one byte short of the whole ring; the full read before
    // each cut refills the clipboard, so the refused read is seen to clear it.
    for (qsizetype n = 0; n < ring.size(); ++n) {
        ASSERT_TRUE(clip.Read(ring, nullptr));
        EXPECT_FALSE(clip.Read(ring.left(n), nullptr)) << n << " bytes";
        EXPECT_TRUE(clip.IsEmpty());
    }
}

TEST(ClipboardStream, PasteRestoresTheCopiedOrderSelectedAndMoved) {
    CVonnDoc source;
    BuildDemoCircuit(source);
    SelectEverything(source);
    CClipboardData clip;
    ASSERT_TRUE(clip.Read(CClipboardData::WriteSelection(source), nullptr));
    // The return wire bends at x = 20; the text item is the highest item.
    const CRect box = clip.BoundingRect();
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, (*source.m_pTexts->begin())->m_rect.Normalized().top);

    CVonnDoc target;
    // The target already holds one resistor at (500, 500) before the paste.
    kest::test::Place(target, Kind::Resistor, Kind::FixedResistor, {500, 500});
    // Pasting moves the items out of the clipboard, so it is empty afterwards and the target holds
    // 5 + 1 components.
    clip.PasteInto(target, QPoint(5, 7));
    EXPECT_TRUE(clip.IsEmpty());
    ASSERT_EQ(target.m_pComponents->GetCount(), 6);
    auto src = Items(*source.m_pComponents);
    auto got = Items(*target.m_pComponents);
    // The pasted components keep the source order and sit above the old resistor, which ends up at
    // the tail.
    for (size_t i = 0; i < src.size(); ++i) {
        EXPECT_EQ(got[i]->m_nSubType, src[i]->m_nSubType) << i;
        EXPECT_EQ(got[i]->m_ptPos, src[i]->m_ptPos + QPoint(5, 7)) << i;
        EXPECT_TRUE(got[i]->m_bSelected);
    }
    EXPECT_FALSE(got.back()->m_bSelected); // what was there stays below and unselected
    // Each wire's end vertices must sit on the moved terminals of the components it joins.
    for (const CWire* pWire : *target.m_pWires) {
        EXPECT_EQ(pWire->m_nState, CWire::Selected);
        EXPECT_EQ(pWire->m_pPoints.front(), pWire->m_pCompA->GetTerminal(pWire->m_nTermA));
        EXPECT_EQ(pWire->m_pPoints.back(), pWire->m_pCompB->GetTerminal(pWire->m_nTermB));
    }
    const CText* pText = *target.m_pTexts->begin();
    EXPECT_TRUE(pText->m_bSelected);
    // The text rect is offset by the same (5, 7) as the components.
    CRect moved = (*source.m_pTexts->begin())->m_rect;
    moved.Offset(5, 7);
    EXPECT_EQ(pText->m_rect, moved);

    // A group without text items or bends is not pulled to the origin by the empty lists.
    CVonnDoc example;
    BuildWorkedExample(example);
    SelectEverything(example);
    ASSERT_TRUE(clip.Read(CClipboardData::WriteSelection(example), nullptr));
    // The battery at (40, 100) sets both left and top, since the wire lies at y 117 and the
    // resistor starts at x 120.
    EXPECT_EQ(clip.BoundingRect().left, 40);
    EXPECT_EQ(clip.BoundingRect().top, 100);
}

TEST(UndoSnapshot, SwapExchangesSoASecondSwapRedoes) {
    CVonnDoc doc;
    BuildLoadedDemo(doc);
    CUndoSnapshot undo;
    EXPECT_FALSE(undo.Swap(doc)); // nothing taken yet: nothing changes
    EXPECT_EQ(doc.m_pComponents->GetCount(), 5);

    // Save records the document as it is now; the move and the width change made after it are what
    // a swap exchanges.
    undo.Save(doc);
    const QByteArray before = doc.SaveToBytes();
    (*doc.m_pComponents->begin())->MoveBy(30, 0);
    doc.m_nBenchWidth = 2000;
    const QByteArray after = doc.SaveToBytes();

    // The first swap puts the saved state into the document and keeps the current one, so the
    // width returns to 1280 and Bytes() holds the changed document.
    ASSERT_TRUE(undo.Swap(doc));
    EXPECT_EQ(doc.SaveToBytes(), before);
    EXPECT_EQ(doc.m_nBenchWidth, 1280);
    EXPECT_EQ(undo.Bytes(), after);
    // Swapping again exchanges the two back, which redoes the change.
    ASSERT_TRUE(undo.Swap(doc));
    EXPECT_EQ(doc.SaveToBytes(), after);
}
