#pragma once

#include <QCursor>
#include <QImage>

// The pictures the workbench view draws for itself: the cursors and the tool bar.
// Component symbols come from the component library's pictures, so the cursors always
// match the workbench.
class CEditorArt {
public:
    static constexpr int kSymbolSize = 35;
    static constexpr int kCursorSize = 32;
    static constexpr int kCursorHotSpot = 15;

    // The library picture of the kind a Components command places; a null image for text
    // and for a command that places nothing.
    static QImage KindSymbol(int nCommandId);
    // Draws the text item's symbol, a capital A, inside rc.
    static void DrawTextSymbol(QPainter& painter, const QRect& rc);
    // The black and white placing cursor image of a kind (32 x 32, transparent background).
    static QImage PlacingCursorImage(int nCommandId);
    static QCursor PlacingCursor(int nCommandId);
    // Cursor 211, over a terminal and while a new wire is drawn: a plug on a cross-hair.
    static QImage TerminalCursorImage();
    static QCursor TerminalCursor();
    // Cursor 212, while a wire's end, bend or segment is dragged: a four-way arrow.
    static QImage WireEditCursorImage();
    static QCursor WireEditCursor();
    // Two 28 x 13 images side by side: Construct, then Run.
    static QImage ToolBarImages();

private:
    // A 32 x 32 cursor image from the dark pixels of shape, read nShift pixels down and right.
    static QImage CursorFromShape(const QImage& shape, int nShift);
};
