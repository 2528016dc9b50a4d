/*
 * Paints the program and document icons as vector shapes on a 32-unit grid, scaled to the
 * requested square size on a transparent ARGB image, so one drawing serves every icon size.
 */
#include "IconArt.h"

#include <QPainter>

namespace {

// Both icons are drawn on a 32 x 32 grid and scaled.
constexpr double kGrid = 32.0;

} // namespace

namespace IconArt {

QImage ProgramIcon(int nSize) {
    QImage image(nSize, nSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by nSize/32 maps grid units to pixels, pen widths included; at the 48-pixel theme
    // size one unit is 1.5 pixels.
    p.scale(nSize / kGrid, nSize / kGrid);
    p.setBrush(QColor(255, 220, 90));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(16, 13), 10, 10);
    p.drawLine(QPointF(9, 6), QPointF(23, 20));
    p.drawLine(QPointF(9, 20), QPointF(23, 6));
    p.fillRect(QRectF(11, 24, 10, 6), QColor(90, 90, 90));
    return image;
}

QImage DocumentIcon(int nSize) {
    QImage image(nSize, nSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Unlike ProgramIcon, no antialiasing is set, so edges stay hard.
    p.scale(nSize / kGrid, nSize / kGrid);
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(6, 2, 20, 28);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(9, 12, 15, 12);
    p.drawRect(15, 9, 6, 6);
    p.drawLine(21, 12, 23, 12);
    p.drawLine(9, 22, 23, 22);
    return image;
}

} // namespace IconArt
