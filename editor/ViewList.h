#pragma once

#include <QObject>

#include <vector>

class CVonnView;

// The open circuit windows and the one that runs, shared by every view. At most one view
// runs at a time; the shell listens here for what it must grey.
class CViewList : public QObject {
    Q_OBJECT
public:
    void AddView(CVonnView* pView);
    void RemoveView(CVonnView* pView);
    const std::vector<CVonnView*>& Views() const { return m_views; }

    CVonnView* m_pRunningView = nullptr;

signals:
    // The Components menu's groups are to be enabled (false: greyed) for the active view.
    void EnableComponents(bool bEnable);

private:
    std::vector<CVonnView*> m_views;
};

CViewList& ViewList();
