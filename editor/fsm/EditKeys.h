#pragma once

#include <QChar>

class CVonnView;
class QKeyEvent;

// The keys of construction mode: with something selected (or a wire vertex marked) any key
// marks the circuit modified, an arrow key moves the selection and the marked vertices by a
// pixel with an undo snapshot for every repetition, and the space bar turns a single
// selected component.
class CEditKeys {
public:
    // True when the key was used.
    static bool OnKeyDown(CVonnView& view, QKeyEvent* pEvent);
    // The space bar: turns the only selected item when it is a component.
    static bool OnChar(CVonnView& view, QChar ch);
    // Moves the selection by one step as an arrow key does.
    static void Nudge(CVonnView& view, int dx, int dy);
    // Something is selected or a wire vertex is marked.
    static bool HasSomethingToMove(const CVonnView& view);
};
