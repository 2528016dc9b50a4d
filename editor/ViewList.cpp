/*
 * Keeps the process-wide list of open views; removing the running view also clears m_pRunningView.
 */
#include "ViewList.h"

#include <algorithm>

CViewList& ViewList() {
    static CViewList list;
    return list;
}

void CViewList::AddView(CVonnView* pView) {
    m_views.push_back(pView);
}

void CViewList::RemoveView(CVonnView* pView) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    if (m_pRunningView == pView)
        m_pRunningView = nullptr;
}
