#include "CircuitBuilder.h"
#include "Component.h"
#include "ComponentList.h"
#include "PdfPage.h"
#include "PrintPicture.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using kest::test::DarkBounds;

const QSize kScreen(96, 96);
// A printer with four times the screen's pixels per inch.
const QSize kPrinter(384, 384);

// A page of pageSize printer pixels with the circuit printed on it.
QImage PrintOnImage(CVonnDoc& doc, QSize pageSize, float fScale, QSize printerDpi = kPrinter) {
    QImage page(pageSize, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const SPrintLayout layout = CPrintPicture::Layout(CPrintPicture::ItemBounds(doc), kScreen,
                                                      printerDpi, pageSize, fScale);
    CPrintPicture::DrawPage(doc, painter, layout);
    return page;
}

} // namespace

TEST(PrintPicture, LayoutScalesTruncatesAndCentres) {
    struct SCase {
        CRect rcItems;
        QSize screenDpi, printerDpi, page;
        float fScale;
        int nWidth, nHeight, ox, oy;
    } cases[] = {
        // 300 x 200 at four times the screen's resolution: 1200 x 800, centred.
        {{50, 70, 350, 270}, kScreen, kPrinter, {2000, 2000}, 1.0f, 1200, 800, 400, 600},
        // An odd remainder is halved by integer division.
        {{0, 0, 300, 200}, kScreen, kPrinter, {2001, 1001}, 1.0f, 1200, 800, 400, 100},
        // 200 %: wider and taller than the page, so it starts at the page's edges.
        {{0, 0, 300, 200}, kScreen, kPrinter, {2000, 1500}, 2.0f, 2400, 1600, 0, 0},
        // Only one side too large.
        {{0, 0, 300, 200}, kScreen, kPrinter, {2000, 2000}, 2.0f, 2400, 1600, 0, 200},
        // Exactly as large as the page: no offset.
        {{0, 0, 300, 200}, kScreen, kPrinter, {1200, 800}, 1.0f, 1200, 800, 0, 0},
        // W x px / dpi x scale in floating point, truncated: 301 x 300 / 96 = 940.625.
        {{0, 0, 301, 97}, kScreen, {300, 300}, {1000, 1000}, 1.0f, 940, 303, 30, 348},
        {{0, 0, 301, 97}, kScreen, {300, 300}, {1000, 1000}, 0.25f, 235, 75, 382, 462},
        // Unequal resolutions across and down.
        {{0, 0, 100, 100}, {96, 72}, {600, 300}, {5000, 5000}, 1.0f, 625, 416, 2187, 2292},
        // Sizes beyond 16 bits are kept whole, not wrapped (72000 would become 6464).
        {{0, 0, 300, 200}, kScreen, kPrinter, {2000, 2000}, 60.0f, 72000, 48000, 0, 0},
        // A screen resolution never read counts as 96.
        {{0, 0, 96, 96}, {0, 0}, {300, 300}, {1000, 1000}, 1.0f, 300, 300, 350, 350},
    };
    for (const SCase& c : cases) {
        const SPrintLayout layout =
            CPrintPicture::Layout(c.rcItems, c.screenDpi, c.printerDpi, c.page, c.fScale);
        EXPECT_FALSE(layout.IsBlank());
        EXPECT_EQ(layout.nWidth, c.nWidth) << c.fScale;
        EXPECT_EQ(layout.nHeight, c.nHeight) << c.fScale;
        EXPECT_EQ(layout.ptOrigin, QPoint(c.ox, c.oy)) << c.nWidth << "x" << c.nHeight;
    }
    EXPECT_TRUE(CPrintPicture::Layout({}, kScreen, kPrinter, {2000, 2000}, 1.0f).IsBlank());
    // The largest scale on the finest printer stays a positive size.
    const SPrintLayout huge =
        CPrintPicture::Layout({0, 0, 32760, 32760}, kScreen, {9600, 9600}, {1, 1}, 319.99f);
    EXPECT_GT(huge.nWidth, 0);
    EXPECT_EQ(huge.ptOrigin, QPoint(0, 0));
}

TEST(PrintPicture, BoundsAreTheUnionOfWhatTheCircuitHolds) {
    CVonnDoc doc;
    EXPECT_TRUE(CPrintPicture::ItemBounds(doc).IsEmpty());

    // Components alone, far from the origin: the empty wire and text lists add nothing.
    CComponent* pA = kest::test::Place(doc, Kind::Supply, Kind::Battery, {5000, 6000});
    CComponent* pB = kest::test::Place(doc, Kind::Resistor, Kind::FixedResistor, {5200, 6100});
    EXPECT_EQ(CPrintPicture::ItemBounds(doc),
              CRect(5000, 6000, pB->m_rect.right, pB->m_rect.bottom));

    // A wire's bend beyond the components; its line's own pixel counts at the far edges.
    CWire* pWire = kest::test::Connect(doc, pA, 1, pB, 0);
    pWire->InsertVertex(QPoint(5400, 6300), &pWire->m_pPoints.front(), &pWire->m_pPoints.back());
    EXPECT_EQ(CPrintPicture::ItemBounds(doc), CRect(5000, 6000, 5401, 6301));

    // A text item with its box drawn the wrong way round counts normalised.
    auto* pText = new CText;
    pText->m_rect = CRect(4900, 5990, 4800, 5900);
    doc.m_pTexts->AddHead(pText);
    EXPECT_EQ(CPrintPicture::ItemBounds(doc), CRect(4800, 5900, 5401, 6301));

    CVonnDoc framed;
    kest::test::BuildFramedCircuit(framed, QRect(50, 70, 300, 200));
    EXPECT_EQ(CPrintPicture::ItemBounds(framed), CRect(50, 70, 350, 270));
}

TEST(PrintPicture, PageHoldsTheCircuitAtItsSizeAndPlace) {
    // 300 x 200 screen pixels at four times the screen's resolution: 1200 x 800, centred.
    CVonnDoc doc;
    kest::test::BuildFramedCircuit(doc, QRect(50, 70, 300, 200));
    EXPECT_EQ(DarkBounds(PrintOnImage(doc, {2000, 2000}, 1.0f)), QRect(400, 600, 1200, 800));

    // At 200 % the picture is wider than the page: it starts at the left edge and is cut.
    const QImage wide = PrintOnImage(doc, {2000, 2000}, 2.0f);
    EXPECT_EQ(DarkBounds(wide), QRect(0, 200, 2000, 1600));
    EXPECT_EQ(qGray(wide.pixel(2, 360)), 0);      // the left edge of the frame
    EXPECT_EQ(qGray(wide.pixel(1999, 360)), 255); // the right edge is beyond the page

    // Only the occupied part prints: the same circuit far from the origin prints the same.
    CVonnDoc far;
    kest::test::BuildFramedCircuit(far, QRect(6000, 9000, 300, 200));
    EXPECT_EQ(PrintOnImage(far, {2000, 2000}, 1.0f), PrintOnImage(doc, {2000, 2000}, 1.0f));

    // A circuit without items leaves the page blank.
    CVonnDoc empty;
    EXPECT_TRUE(DarkBounds(PrintOnImage(empty, {500, 500}, 1.0f)).isEmpty());
}

TEST(PrintPicture, ItemsDrawTailToHeadWithBlackTextAndTheirStates) {
    CVonnDoc doc;
    kest::test::BuildFramedCircuit(doc, QRect(0, 0, 300, 200));
    // Two components on one spot: the head of the list ends on top.
    CComponent* pUnder = kest::test::Place(doc, Kind::Resistor, Kind::Bell, {160, 90});
    CComponent* pOver = kest::test::Place(doc, Kind::Resistor, Kind::FixedResistor, {160, 90});
    ASSERT_EQ(*doc.m_pComponents->begin(), pOver);
    ASSERT_NE(pUnder->m_hBitmap, pOver->m_hBitmap);
    auto* pText = new CText(220, 150);
    pText->m_strText = QStringLiteral("RED TEXT");
    pText->m_crText = 0x0000ff; // red in 0x00BBGGRR
    pText->m_logFont.lfHeight = -20;
    pText->MeasureText(nullptr, doc.m_nBenchWidth, doc.m_nBenchHeight);
    doc.m_pTexts->AddHead(pText);

    const QImage picture = CPrintPicture::Compose(doc, CPrintPicture::ItemBounds(doc));
    ASSERT_EQ(picture.size(), QSize(300, 200));
    const QImage top = picture.copy(160, 90, pOver->m_size.width(), pOver->m_size.height());
    const QImage expected =
        pOver->m_hBitmap.copy(QRect(QPoint(0, 0), pOver->m_size)).convertToFormat(picture.format());
    EXPECT_EQ(top, expected);
    // The text is there, and black: nothing red anywhere.
    const CRect rcText = pText->m_rect.Normalized();
    EXPECT_FALSE(DarkBounds(picture.copy(rcText.ToQRect())).isEmpty());
    EXPECT_FALSE(kest::test::HasRedPixels(picture));
    EXPECT_EQ(pText->m_crText, 0x0000ffu);

    // A selected wire keeps its red.
    (*doc.m_pWires->begin())->m_nState = CWire::Selected;
    EXPECT_TRUE(kest::test::HasRedPixels(CPrintPicture::Compose(doc, {0, 0, 300, 200})));
}

TEST(PrintPicture, PrintingLeavesTheCircuitAsItWas) {
    CVonnDoc doc;
    kest::test::BuildDemoCircuit(doc);
    (*doc.m_pWires->begin())->m_nState = CWire::Selected;
    doc.SetModifiedFlag(false);
    const QByteArray before = doc.SaveToBytes();
    const CRect rcBefore = CPrintPicture::ItemBounds(doc);
    PrintOnImage(doc, {2000, 2000}, 1.5f);
    EXPECT_EQ(doc.SaveToBytes(), before);
    EXPECT_EQ(CPrintPicture::ItemBounds(doc), rcBefore);
    EXPECT_EQ((*doc.m_pWires->begin())->m_nState, CWire::Selected);
    EXPECT_FALSE(doc.IsModified());
}
