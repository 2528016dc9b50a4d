/*
 * Builds the workbench's cursor and tool-bar images in code. A placing cursor takes the library
 * picture of the kind, or a capital A drawn on grey when there is none, and the terminal and
 * wire-edit cursors first draw their shapes black on a white 32 x 32 image. All three then pass
 * through CursorFromShape, which turns dark pixels black, rims them with white and leaves the rest
 * transparent. Each QCursor method wraps its image with the hot spot at (15, 15).
 */
#include "EditorArt.h"

#include "Component.h"
#include "ComponentKinds.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The fill behind the text symbol; its grey level of 192 is above the dark threshold of 100, so it
// ends up transparent except where the letter needs a rim.
const QColor kPictureGrey(192, 192, 192);

} // namespace

// save and restore hand the caller's pen and font back unchanged. For the 27-pixel box used by the
// placing cursor, the letter is 27 * 2 / 3 = 18 pixels high.
void CEditorArt::DrawTextSymbol(QPainter& p, const QRect& rc) {
    p.save();
    p.setPen(Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(rc.height() * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    p.drawText(rc, Qt::AlignCenter, QStringLiteral("A"));
    p.restore();
}

// Null when the command maps to no kind, when the kind is text, or when the library has no entry
// for the type and subtype.
QImage CEditorArt::KindSymbol(int nCommandId) {
    int nType = 0, nSubType = 0;
    if (!KindForCommand(nCommandId, &nType, &nSubType) || IsText(nType))
        return {};
    const tagSComponentInfo* pInfo = FindInfo(nType, nSubType);
    return pInfo ? LoadPicture(pInfo->nBitmapId) : QImage();
}

QImage CEditorArt::PlacingCursorImage(int nCommandId) {
    QImage symbol = KindSymbol(nCommandId);
    // A null symbol, for text or for a command without a picture, becomes the letter A on a 35 x
    // 35 grey square, so every placing cursor has a shape.
    if (symbol.isNull()) {
        symbol = QImage(kSymbolSize, kSymbolSize, QImage::Format_RGB32);
        symbol.fill(kPictureGrey);
        QPainter p(&symbol);
        DrawTextSymbol(p, QRect(4, 4, 27, 27));
    }
    // The symbol's centre (17, 17) lands on the hot spot (15, 15).
    return CursorFromShape(symbol, 2);
}

QImage CEditorArt::CursorFromShape(const QImage& shape, int nShift) {
    QImage cursor(kCursorSize, kCursorSize, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    // Black where the shape is dark, a white rim around it so it shows on the grey
    // workbench, clear elsewhere.
    auto dark = [&](int x, int y) {
        // Every point outside the cursor or outside the shape counts as light, so neighbours
        // beyond the edges never add a rim.
        const int sx = x + nShift, sy = y + nShift;
        if (x < 0 || y < 0 || x >= kCursorSize || y >= kCursorSize || sx < 0 || sy < 0 ||
            sx >= shape.width() || sy >= shape.height())
            return false;
        return qGray(shape.pixel(sx, sy)) < 100;
    };
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            // For example, with nShift 2 a lone dark shape pixel at (20, 20) makes cursor pixel
            // (18, 18) black and its four neighbours white; the pixels on the diagonals stay
            // transparent.
            if (dark(x, y))
                cursor.setPixel(x, y, qRgba(0, 0, 0, 255));
            else if (dark(x - 1, y) || dark(x + 1, y) || dark(x, y - 1) || dark(x, y + 1))
                cursor.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    return cursor;
}

QCursor CEditorArt::PlacingCursor(int nCommandId) {
    return QCursor(QPixmap::fromImage(PlacingCursorImage(nCommandId)), kCursorHotSpot,
                   kCursorHotSpot);
}

namespace {

QImage BlankShape() {
    QImage shape(CEditorArt::kCursorSize, CEditorArt::kCursorSize, QImage::Format_RGB32);
    shape.fill(Qt::white);
    return shape;
}

} // namespace

QImage CEditorArt::TerminalCursorImage() {
    QImage shape = BlankShape();
    QPainter p(&shape);
    p.setPen(Qt::black);
    // The vertical and horizontal strokes stop 3 pixels short of the hot spot, leaving a 5-pixel
    // gap from c - 2 to c + 2.
    const int c = kCursorHotSpot;
    // A cross-hair whose centre is left open, so the terminal under it stays visible, and a
    // plug's two pins above it on the right.
    p.drawLine(c, c - 9, c, c - 3);
    p.drawLine(c, c + 3, c, c + 9);
    p.drawLine(c - 9, c, c - 3, c);
    p.drawLine(c + 3, c, c + 9, c);
    p.drawRect(c + 5, c - 12, 6, 5);
    p.drawLine(c + 7, c - 14, c + 7, c - 13);
    p.drawLine(c + 9, c - 14, c + 9, c - 13);
    p.drawLine(c + 8, c - 6, c + 8, c - 4);
    // The painter is ended so that all drawing is finished before CursorFromShape reads the
    // pixels.
    p.end();
    return CursorFromShape(shape, 0);
}

QCursor CEditorArt::TerminalCursor() {
    return QCursor(QPixmap::fromImage(TerminalCursorImage()), kCursorHotSpot, kCursorHotSpot);
}

QImage CEditorArt::WireEditCursorImage() {
    QImage shape = BlankShape();
    QPainter p(&shape);
    p.setPen(Qt::black);
    // The black brush fills the four arrowheads and the small centre square.
    p.setBrush(Qt::black);
    const int c = kCursorHotSpot;
    p.drawLine(c, c - 10, c, c + 10);
    p.drawLine(c - 10, c, c + 10, c);
    // Each head's tip lies 12 pixels from the centre, 2 beyond the end of its 10-pixel shaft.
    const QPolygon heads[] = {
        QPolygon({QPoint(c, c - 12), QPoint(c - 3, c - 8), QPoint(c + 3, c - 8)}),
        QPolygon({QPoint(c, c + 12), QPoint(c - 3, c + 8), QPoint(c + 3, c + 8)}),
        QPolygon({QPoint(c - 12, c), QPoint(c - 8, c - 3), QPoint(c - 8, c + 3)}),
        QPolygon({QPoint(c + 12, c), QPoint(c + 8, c - 3), QPoint(c + 8, c + 3)})};
    for (const QPolygon& head : heads)
        p.drawPolygon(head);
    p.drawRect(c - 1, c - 1, 2, 2);
    p.end();
    return CursorFromShape(shape, 0);
}

QCursor CEditorArt::WireEditCursor() {
    return QCursor(QPixmap::fromImage(WireEditCursorImage()), kCursorHotSpot, kCursorHotSpot);
}

QImage CEditorArt::ToolBarImages() {
    QImage image(56, 13, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Antialiasing smooths the triangle's slanted edges and the fractional hammer rectangles.
    p.setRenderHint(QPainter::Antialiasing);
    // Construct: a hammer lying across the image.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(139, 90, 43));
    p.drawRect(QRectF(6, 5.5, 17, 2.5));
    p.setBrush(QColor(64, 64, 72));
    p.drawRoundedRect(QRectF(3, 1, 6, 11), 1, 1);
    // Run: a green play triangle.
    QPainterPath path;
    // The triangle spans x 38 to 48, inside the right 28-pixel half; the hammer above stays within
    // x 3 to 23 of the left half.
    path.moveTo(38, 1);
    path.lineTo(48, 6.5);
    path.lineTo(38, 12);
    path.closeSubpath();
    p.setBrush(QColor(0, 150, 0));
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.drawPath(path);
    return image;
}
