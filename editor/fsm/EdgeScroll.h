#pragma once

#include "Rect.h"

#include <QPoint>
#include <QTimer>

#include <functional>

class CVonnView;

// Scrolling while a drag holds the pointer beyond the edge of the workbench area: one line
// toward each edge the pointer lies on or beyond, every 100 ms. Runs on the event loop, so
// the window stays responsive while it waits.
class CEdgeScroll {
public:
    static constexpr int kStepMs = 100;

    explicit CEdgeScroll(CVonnView& view);
    CEdgeScroll(const CEdgeScroll&) = delete;
    CEdgeScroll& operator=(const CEdgeScroll&) = delete;

    // The area a pointer may move in without scrolling, client coordinates: the visible area
    // with its left edge moved right by 2.
    static CRect TrackArea(const CVonnView& view);
    // Scrolls one line right, left, down or up for each edge of the track area that
    // ptClient lies on or beyond.
    static void ScrollToward(CVonnView& view, QPoint ptClient);

    // Calls fnStep every 100 ms from now until Stop.
    void Start(std::function<void()> fnStep);
    void Stop();
    bool IsActive() const { return m_timer.isActive(); }

private:
    CVonnView& m_view;
    QTimer m_timer;
    std::function<void()> m_fnStep;
};
