#include "WindowArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>
#include <cmath>

namespace {

// The shown windows that are (or are not) minimized, in the given order.
QList<QMdiSubWindow*> Windows(QMdiArea* pArea, bool bMinimized,
                              QMdiArea::WindowOrder order = QMdiArea::CreationOrder) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* pSub : pArea->subWindowList(order))
        if (!pSub->isHidden() && pSub->isMinimized() == bMinimized)
            windows.append(pSub);
    return windows;
}

// Lays the minimized windows out in rows from the bottom-left corner of the area (only
// measures when bMove is false); answers the height the rows take.
int LayOutIcons(const QRect& rcArea, const QList<QMdiSubWindow*>& icons, bool bMove) {
    if (icons.isEmpty())
        return 0;
    int nHeight = 0;
    for (const QMdiSubWindow* pIcon : icons)
        nHeight = std::max(nHeight, pIcon->height());
    int x = 0;
    int nRows = 1;
    for (QMdiSubWindow* pIcon : icons) {
        if (x > 0 && x + pIcon->width() > rcArea.width()) {
            x = 0;
            ++nRows;
        }
        if (bMove)
            pIcon->move(rcArea.left() + x, rcArea.bottom() + 1 - nRows * nHeight);
        x += pIcon->width();
    }
    return nRows * nHeight;
}

// The part of the area that open windows may take: all of it but the rows of icons.
QRect FreeArea(QMdiArea* pArea) {
    const QRect rcArea = pArea->viewport()->rect();
    const int nIcons = LayOutIcons(rcArea, Windows(pArea, true), false);
    const QRect rcFree = rcArea.adjusted(0, 0, 0, -nIcons);
    return rcFree.height() >= rcArea.height() / 4 ? rcFree : rcArea;
}

void ShowNormal(const QList<QMdiSubWindow*>& windows) {
    for (QMdiSubWindow* pSub : windows)
        if (pSub->isMaximized())
            pSub->showNormal();
}

} // namespace

void CWindowArrange::Cascade(QMdiArea* pArea) {
    QMdiSubWindow* pActive = pArea->activeSubWindow();
    // Back to front: the window in front now ends in front again.
    const QList<QMdiSubWindow*> windows = Windows(pArea, false, QMdiArea::StackingOrder);
    if (windows.isEmpty())
        return;
    ShowNormal(windows);
    const QRect rcArea = FreeArea(pArea);
    QMdiSubWindow* pFirst = windows.first();
    QStyleOptionTitleBar option;
    option.initFrom(pFirst);
    const int nStep =
        std::max(8, pFirst->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, pFirst));
    const QSize size =
        (rcArea.size() * 3 / 4).expandedTo(pFirst->minimumSizeHint()).boundedTo(rcArea.size());
    // Start again at the top-left corner before a window would leave the area.
    const int nFit = std::max(
        1, std::min(rcArea.width() - size.width(), rcArea.height() - size.height()) / nStep + 1);
    for (int i = 0; i < windows.size(); ++i) {
        const int nOffset = (i % nFit) * nStep;
        windows[i]->setGeometry(QRect(rcArea.topLeft() + QPoint(nOffset, nOffset), size));
        windows[i]->raise();
    }
    if (pActive && windows.contains(pActive))
        pArea->setActiveSubWindow(pActive);
}

void CWindowArrange::Tile(QMdiArea* pArea) {
    QMdiSubWindow* pActive = pArea->activeSubWindow();
    // Front to back: the active window takes the top-left place.
    QList<QMdiSubWindow*> windows = Windows(pArea, false, QMdiArea::StackingOrder);
    std::reverse(windows.begin(), windows.end());
    if (windows.isEmpty())
        return;
    ShowNormal(windows);
    const QRect rcArea = FreeArea(pArea);
    const int n = int(windows.size());
    const int nColumns = std::max(1, int(std::sqrt(double(n))));
    int i = 0;
    for (int c = 0; c < nColumns; ++c) {
        // When the windows do not divide evenly, the last columns take one more each.
        const int nRows = n / nColumns + (c >= nColumns - n % nColumns ? 1 : 0);
        const int x0 = rcArea.left() + rcArea.width() * c / nColumns;
        const int x1 = rcArea.left() + rcArea.width() * (c + 1) / nColumns;
        for (int r = 0; r < nRows; ++r, ++i) {
            const int y0 = rcArea.top() + rcArea.height() * r / nRows;
            const int y1 = rcArea.top() + rcArea.height() * (r + 1) / nRows;
            windows[i]->setGeometry(x0, y0, x1 - x0, y1 - y0);
        }
    }
    if (pActive && windows.contains(pActive))
        pArea->setActiveSubWindow(pActive);
}

void CWindowArrange::ArrangeIcons(QMdiArea* pArea) {
    LayOutIcons(pArea->viewport()->rect(), Windows(pArea, true), true);
}
