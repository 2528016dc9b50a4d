/*
 * Paints the shell's pictures with QPainter onto new images. These are the menu item pictures that
 * pair a component's symbol with its palette name, the About picture with a small drawn circuit,
 * the volume ramp, and the program and document icons built from IconArt's 32-pixel art. Each
 * function makes a fresh image on every call and keeps no state.
 */
#include "ResourceArt.h"

#include "ComponentKinds.h"
#include "EditorArt.h"
#include "IconArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kPictureGrey(192, 192, 192);

// Asks for a named face with a sans-serif style hint as the fallback, sized in pixels so the text
// fits the fixed picture heights.
QFont NameFont(int nPixelSize) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(nPixelSize);
    return font;
}

} // namespace

QImage CResourceArt::PalettePicture(int nCommandId, int nWidth) {
    // With kItemHeight 35 and nWidth 150, the name's box starts at x 39 and is 111 pixels wide.
    QImage image(nWidth, kItemHeight, QImage::Format_RGB32);
    image.fill(kPictureGrey);
    QPainter p(&image);
    const QImage symbol = CEditorArt::KindSymbol(nCommandId);
    if (!symbol.isNull())
        p.drawImage(0, 0, symbol);
    else if (nCommandId == Cmd::TextKind)
        CEditorArt::DrawTextSymbol(p, QRect(0, 0, kItemHeight, kItemHeight));
    p.setPen(Qt::black);
    p.setFont(NameFont(12));
    p.drawText(QRect(kItemHeight + 4, 0, nWidth - kItemHeight - 4, kItemHeight),
               Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(PaletteName(nCommandId)));
    // Threshold conversion maps each pixel to a palette colour without dither noise, so the grey
    // background stays flat.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

QImage CResourceArt::AboutPicture() {
    QImage image(494, 208, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 208);
    sky.setColorAt(0, QColor(16, 40, 96));
    sky.setColorAt(1, QColor(40, 96, 160));
    p.fillRect(image.rect(), sky);
    // A small circuit: battery, switch and a lit lamp on a loop of wire. The lamp's rays
    // keep clear of the right-hand edge.
    const QColor wire(230, 230, 230);
    const QColor gap(28, 70, 128);
    p.setPen(QPen(wire, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(310, 50, 130, 110));
    // Filling with the background colour cuts a piece out of the wire's left side; the long line
    // and the short line drawn across the gap are the battery's two plates.
    p.fillRect(QRectF(300, 90, 20, 30), gap);
    p.drawLine(QPointF(298, 96), QPointF(322, 96));
    p.drawLine(QPointF(304, 112), QPointF(316, 112));
    p.setBrush(QColor(255, 230, 110));
    p.setPen(QPen(QColor(250, 250, 200), 3));
    // The lamp sits on the loop's right side at x 440. Its eight rays, one every 45 degrees, run
    // from 24 to 32 pixels out, so the rightmost point is at x 472, inside the 494-pixel width.
    p.drawEllipse(QPointF(440, 105), 18, 18);
    p.drawLine(QPointF(428, 93), QPointF(452, 117));
    p.drawLine(QPointF(428, 117), QPointF(452, 93));
    p.setPen(QPen(QColor(255, 230, 110, 120), 2));
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        p.drawLine(QPointF(440 + 24 * std::cos(a), 105 + 24 * std::sin(a)),
                   QPointF(440 + 32 * std::cos(a), 105 + 32 * std::sin(a)));
    }
    // The same cut opens the bottom wire between x 355 and x 395, and the slanted line from
    // (355,160) up to (390,146) is the open switch's blade.
    p.fillRect(QRectF(355, 150, 40, 20), gap);
    p.setPen(QPen(wire, 3));
    p.drawLine(QPointF(355, 160), QPointF(390, 146));
    p.setPen(Qt::white);
    QFont title = NameFont(30);
    title.setBold(true);
    p.setFont(title);
    // Word wrap lets the title break over several lines inside its 270-pixel box, which stays
    // clear of the circuit starting at x 300.
    p.drawText(QRect(20, 30, 270, 80), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Selvik Electronics Workbench"));
    p.setFont(NameFont(14));
    p.drawText(QRect(20, 130, 270, 20), Qt::AlignLeft,
               QStringLiteral("Build, wire and run circuits"));
    p.setFont(NameFont(12));
    p.drawText(QRect(20, 170, 270, 20), Qt::AlignLeft, QStringLiteral("Version 1.0"));
    return image;
}

QPixmap CResourceArt::VolumeRamp() {
    QImage image(109, 29, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ramp;
    // The ramp is a triangle rising from bottom left to top right, inset 2 pixels from the 109 x
    // 29 edges, filled from green to red across its width on a transparent background.
    ramp.moveTo(2, 27);
    ramp.lineTo(107, 2);
    ramp.lineTo(107, 27);
    ramp.closeSubpath();
    QLinearGradient fill(0, 0, 109, 0);
    fill.setColorAt(0, QColor(0, 160, 0));
    fill.setColorAt(1, QColor(220, 0, 0));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawPath(ramp);
    return QPixmap::fromImage(image);
}

QIcon CResourceArt::AppIcon() {
    return QIcon(QPixmap::fromImage(IconArt::ProgramIcon(32)));
}

QIcon CResourceArt::DocumentIcon() {
    return QIcon(QPixmap::fromImage(IconArt::DocumentIcon(32)));
}
