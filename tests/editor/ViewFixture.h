#pragma once

#include "SoundRecorder.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QPoint>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class QWindow;

namespace kest::test {

// A real workbench view of 416 x 336 pixels with 16-pixel scroll bars (a visible area of
// 400 x 320), shown offscreen, with its focus, on a new circuit. Input goes through the
// view's own window as the platform delivers it, so presses, releases, double clicks and
// mouse grabs behave as on screen. Points are client coordinates; until the view scrolls
// they are workbench coordinates as well.
class CViewFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QWindow* Window() const;
    void Press(QPoint pt, Qt::KeyboardModifiers modifiers = {});
    void Release(QPoint pt, Qt::KeyboardModifiers modifiers = {});
    void Move(QPoint pt);
    void Click(QPoint pt, Qt::KeyboardModifiers modifiers = {});
    void DoubleClick(QPoint pt);
    void RightPress(QPoint pt);
    void RightRelease(QPoint pt);
    // Press at from, move there in one step, release at to.
    void Drag(QPoint from, QPoint to);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Lets timers run for nMs milliseconds.
    static void Wait(int nMs);

    int Mode() const { return m_pView->m_nMode; }
    int Outlines() const { return m_pView->m_pOutlines->Count(); }
    bool Grabbed() const;
    // The painted view.
    QImage Shot() const;

    std::unique_ptr<CVonnDoc> m_pDoc;
    std::unique_ptr<CVonnView> m_pView;
    QStringList m_messages;
    CSoundRecorder m_sounds;
};

} // namespace kest::test
