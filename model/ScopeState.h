#pragma once

#include "Rect.h"
#include "ScopeDisplay.h"

#include <QSize>
#include <QString>

#include <array>
#include <memory>

class CArchive;

// An oscilloscope's display: its saved block (channel ranges, window rectangle, visibility,
// title), its display number and the samples it shows while a circuit runs, with the rules
// that scale and scroll them. Owned by its Oscilloscope component; its window, when the
// program has windows, is a CScopeDisplay.
class CScopeState {
public:
    using EDraw = CScopeDisplay::EDraw;
    static constexpr int kMaxSamples = 1000;
    // Sample positions run from 0 to the trace width, so the width must stay below the array.
    static constexpr int kMaxTraceWidth = kMaxSamples - 1;
    // Samples closer than this in simulation time are dropped (seconds).
    static constexpr float kMinSampleInterval = 0.000095f;
    // The trace area when there is no window (batch runs, tests): 97 x 65 dialog units at the
    // classic 8-point dialog font, frame excluded.
    static constexpr int kDefaultTraceWidth = 144;
    static constexpr int kDefaultTraceHeight = 104;

    CScopeState();
    ~CScopeState();
    CScopeState(const CScopeState&) = delete;
    CScopeState& operator=(const CScopeState&) = delete;

    // Creates the window (if the program has windows) and places it: titled "Osci - n",
    // hidden.
    void Create();
    void SetDisplayNumber(int n) { m_nDisplay = n; }

    // The saved block: two ranges, the rectangle, visibility and title.
    void SerializeBlock(CArchive& ar);
    // After loading: open the window with the stored title, rectangle and visibility.
    void OpenFromBlock();

    // Forgets the traces: the next sample starts a new scale.
    void ResetTraces();
    // The check boxes show the shown flags; an unshown channel's box is greyed.
    void UpdateCheckBoxes();
    // One result step: t in seconds, a and b the two channels' volts or the no-value marker.
    // Answers what the picture has to draw for it; the display is told the same after the
    // sample was counted, so the newest sample is then at position m_nSamples - 1.
    EDraw AddSample(float t, float a, float b);
    // Drops the oldest samples so that the held ones fit a trace nWidth pixels wide.
    void KeepNewest(int nWidth);
    // Width and height of the trace area inside its frame, in pixels.
    QSize TraceSize() const;
    // Vertical pixel of value v in the current scale, for a trace area nHeight pixels high.
    int TraceY(float v, int nHeight) const;

    CRect WindowRect() const;
    bool IsVisible() const;
    void Show(bool bShow);
    void SetTitle(const QString& strTitle);
    CScopeDisplay* Display() const { return m_pDisplay.get(); }
    // The window went away without us (its owner closed first): forget it.
    void ForgetDisplay(const CScopeDisplay* pDisplay);

    int m_bShow1 = 1;
    int m_bShow2 = 1;
    float m_fLastTime = 0.0f;
    CRect m_rectWindow;
    int m_bVisible = 0;
    QString m_strTitle;
    float m_fValue1 = 0.0f;
    float m_fValue2 = 0.0f;
    int m_nDisplay = 0;
    int m_bReset = 1;
    float m_fTop = 0.0f;
    float m_fBottom = 0.0f;
    int m_nSamples = 0;
    std::array<float, kMaxSamples> m_afSamples1{};
    std::array<float, kMaxSamples> m_afSamples2{};
    // 0 uV, 1 mV, 2 V.
    int m_nRange1 = 2;
    int m_nRange2 = 2;
    // Texts of the two reading fields, "= 150.00 mV" and the like.
    QString m_strReading1;
    QString m_strReading2;

private:
    // Moves the newest nKeep samples to the start of the arrays.
    void DropOldest(int nKeep);

    std::unique_ptr<CScopeDisplay> m_pDisplay;
};

// A channel's reading: "= %.2f %s" with the value in the range's unit (uV, mV or V).
QString FormatScopeReading(float fVolts, int nRange);
