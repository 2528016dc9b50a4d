#pragma once

#include "Rect.h"

#include <QImage>
#include <QPoint>
#include <QSize>

class CVonnDoc;
class QPainter;

// Where a circuit's picture goes on its one printed page, in device pixels of the page.
struct SPrintLayout {
    CRect rcItems;  // the occupied part of the workbench
    int nWidth = 0; // printed width and height
    int nHeight = 0;
    QPoint ptOrigin; // top-left corner from the top-left of the page's printable area

    // A circuit without items prints a blank page.
    bool IsBlank() const { return rcItems.IsEmpty(); }
};

// The printed page of a circuit: the occupied part of the workbench composed at screen
// resolution, with every text in black and without outlines or readings, stretched so that
// one screen pixel covers (printer dpi / screen dpi) x scale printer pixels, centred on the
// page or, where it is larger, from the page's top-left corner on.
class CPrintPicture {
public:
    // The union of the bounds of all components, wires and text items; a wire's bounds take
    // in the pixel its line is drawn on at the far edges. Empty for a circuit without items.
    static CRect ItemBounds(const CVonnDoc& doc);
    // Size and place of the picture of rcItems on a page of pageSize device pixels.
    static SPrintLayout Layout(const CRect& rcItems, QSize screenDpi, QSize printerDpi,
                               QSize pageSize, float fScale);
    // The picture at screen resolution: rcItems' size, white, the items drawn as the
    // workbench draws them from the tail of each list to its head. Null when the image
    // cannot be had.
    static QImage Compose(CVonnDoc& doc, const CRect& rcItems);
    // Composes the picture and stretches it onto the page; nothing for a blank layout or
    // when the picture cannot be composed. The circuit is not changed. A printout keeps
    // every pixel a sharp square; bSmooth blends them, for a preview shown smaller than the
    // page, where one-pixel wires would otherwise drop out.
    static void DrawPage(CVonnDoc& doc, QPainter& painter, const SPrintLayout& layout,
                         bool bSmooth = false);
};
