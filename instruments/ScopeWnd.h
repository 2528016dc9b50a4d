#pragma once

#include "ScopeDisplay.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

class CScopeState;
class QCheckBox;
class QLabel;

// The oscilloscope display window: a modeless tool window of the main window, with the
// trace area, the "Ch 1" and "Ch 2" check boxes and the two reading texts. It shows what its
// CScopeState holds. Traces live in a memory image of the trace area: a new sample adds one
// segment per shown channel to it, a widened scale or a scroll draws it again whole, and
// painting only copies it, so covering the window or ticking a channel loses nothing.
// The user may resize the window; the trace area follows, up to the widest trace the samples
// can fill.
class CScopeWnd : public QDialog, public CScopeDisplay {
    Q_OBJECT
public:
    // The layout of the window in dialog units: 111 x 108, trace area 97 x 65 at (7, 7).
    static constexpr int kWidthDu = 111;
    static constexpr int kHeightDu = 108;

    CScopeWnd(CScopeState* pState, QWidget* pOwner);
    ~CScopeWnd() override;

    // Installs the window factory of the model: every oscilloscope gets a window owned by
    // pOwner (the main window).
    static void InstallFactory(QWidget* pOwner);

    void Create() override;
    void SetTitle(const QString& strTitle) override;
    void MoveTo(const CRect& rect) override;
    CRect WindowRect() const override;
    void Show(bool bShow) override;
    bool IsVisible() const override;
    void ResetTraces() override;
    void SampleAdded(EDraw draw) override;
    void UpdateCheckBoxes() override;
    QSize TraceSize() const override;

    // Pixels of a length in dialog units of this window's font.
    int DuToPixelsX(int nDu) const;
    int DuToPixelsY(int nDu) const;

    QWidget* TraceArea() const { return m_pTraceArea; }
    QCheckBox* Channel1Box() const { return m_pCheck1; }
    QCheckBox* Channel2Box() const { return m_pCheck2; }
    QLabel* Reading1() const { return m_pReading1; }
    QLabel* Reading2() const { return m_pReading2; }
    // The traces as drawn, the size of the trace area inside its frame.
    const QImage& TracePicture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void LayOut();
    void RedrawTraces();
    void DrawNewestSegment();
    void OnCheckBoxClicked();

    CScopeState* m_pState;
    QPointer<QWidget> m_pOwner;
    QWidget* m_pTraceArea;
    QCheckBox* m_pCheck1;
    QCheckBox* m_pCheck2;
    QLabel* m_pReading1;
    QLabel* m_pReading2;
    QLabel* m_pIcon;
    QImage m_picture;
    // Shown while its owner was still hidden (a circuit opened at start-up): it appears just
    // after the owner does, so that the window manager stacks it above the owner.
    bool m_bShowPending = false;
    // Average character width and height of the font, the base of the dialog units.
    int m_nBaseX = 6;
    int m_nBaseY = 13;
};
