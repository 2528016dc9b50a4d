#pragma once

class QMdiArea;

// The Window menu's arrangements of the circuit windows inside the main window. Minimized
// windows sit in rows along the bottom edge; Cascade and Tile leave those rows free.
class CWindowArrange {
public:
    // Every open window at three quarters of the area, each one title bar lower and further
    // right than the one behind it, the active one in front.
    static void Cascade(QMdiArea* pArea);
    // The open windows side by side without overlap, filling the area: columns of windows
    // stacked one above the other.
    static void Tile(QMdiArea* pArea);
    // The minimized windows in rows from the bottom-left corner.
    static void ArrangeIcons(QMdiArea* pArea);
};
