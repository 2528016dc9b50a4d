#include "ScopeState.h"

#include "Archive.h"
#include "Coordinates.h"
#include "StoredValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CScopeDisplay::Factory& CScopeDisplay::WindowFactory() {
    static Factory factory;
    return factory;
}

CScopeState::CScopeState() = default;
CScopeState::~CScopeState() {
    // reset() clears the pointer before the window goes, so the window finds nothing to forget.
    m_pDisplay.reset();
}

void CScopeState::ForgetDisplay(const CScopeDisplay* pDisplay) {
    if (pDisplay && m_pDisplay.get() == pDisplay)
        (void)m_pDisplay.release();
}

void CScopeState::Create() {
    m_strTitle = QStringLiteral("Osci - %1").arg(m_nDisplay);
    if (const auto& factory = CScopeDisplay::WindowFactory(); factory && !m_pDisplay) {
        m_pDisplay = factory(this);
        if (m_pDisplay) {
            m_pDisplay->Create();
            m_pDisplay->SetTitle(m_strTitle);
            m_rectWindow = m_pDisplay->WindowRect();
        }
    }
    m_bVisible = 0;
}

void CScopeState::OpenFromBlock() {
    const QString strTitle = m_strTitle;
    const CRect rect = m_rectWindow;
    const int bVisible = m_bVisible;
    Create();
    SetTitle(strTitle);
    m_rectWindow = rect;
    if (m_pDisplay)
        m_pDisplay->MoveTo(rect);
    Show(bVisible != 0);
}

void CScopeState::SerializeBlock(CArchive& ar) {
    if (ar.IsStoring()) {
        const CRect rect = WindowRect();
        ar.WriteInt32(m_nRange1);
        ar.WriteInt32(m_nRange2);
        ar.WriteInt32(rect.left);
        ar.WriteInt32(rect.top);
        ar.WriteInt32(rect.right);
        ar.WriteInt32(rect.bottom);
        ar.WriteInt32(IsVisible() ? 1 : 0);
        ar.WriteString(m_strTitle);
    } else {
        m_nRange1 = ar.ReadInt32();
        m_nRange2 = ar.ReadInt32();
        m_rectWindow.left = ClampCoordinate(ar.ReadInt32());
        m_rectWindow.top = ClampCoordinate(ar.ReadInt32());
        m_rectWindow.right = ClampCoordinate(ar.ReadInt32());
        m_rectWindow.bottom = ClampCoordinate(ar.ReadInt32());
        m_bVisible = ar.ReadInt32() != 0 ? 1 : 0;
        m_strTitle = ar.ReadString();
    }
}

CRect CScopeState::WindowRect() const {
    return m_pDisplay ? m_pDisplay->WindowRect() : m_rectWindow;
}

bool CScopeState::IsVisible() const {
    return m_pDisplay ? m_pDisplay->IsVisible() : m_bVisible != 0;
}

void CScopeState::Show(bool bShow) {
    m_bVisible = bShow ? 1 : 0;
    if (m_pDisplay)
        m_pDisplay->Show(bShow);
}

void CScopeState::SetTitle(const QString& strTitle) {
    m_strTitle = strTitle;
    if (m_pDisplay)
        m_pDisplay->SetTitle(strTitle);
}

void CScopeState::ResetTraces() {
    m_bReset = 1;
    m_nSamples = 0;
    m_strReading1.clear();
    m_strReading2.clear();
    if (m_pDisplay)
        m_pDisplay->ResetTraces();
}

void CScopeState::UpdateCheckBoxes() {
    if (m_pDisplay)
        m_pDisplay->UpdateCheckBoxes();
}

QSize CScopeState::TraceSize() const {
    return m_pDisplay ? m_pDisplay->TraceSize() : QSize(kDefaultTraceWidth, kDefaultTraceHeight);
}

int CScopeState::TraceY(float v, int nHeight) const {
    // Rounded to the nearest pixel: 2.0001f and 1.9999f do not lie evenly around 2, and
    // truncating would put a flat trace at 2 V one pixel above the middle.
    const double y = double(m_fTop - v) / double(m_fTop - m_fBottom) * (nHeight - 12);
    if (!std::isfinite(y))
        return 6;
    return int(std::floor(std::clamp(y, -1.0e6, 1.0e6) + 0.5)) + 6;
}

QString FormatScopeReading(float fVolts, int nRange) {
    static constexpr double kMultiplier[3] = {1e6, 1e3, 1};
    static constexpr const char* kUnit[3] = {"uV", "mV", "V"};
    const int r = std::clamp(nRange, 0, 2);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "= %.2f %s", double(fVolts) * kMultiplier[r], kUnit[r]);
    return QString::fromLatin1(buffer);
}

void CScopeState::KeepNewest(int nWidth) {
    // Positions 0..nWidth fit the trace; anything older scrolls out on the left.
    DropOldest(std::clamp(nWidth, 1, kMaxTraceWidth) + 1);
}

void CScopeState::DropOldest(int nKeep) {
    if (m_nSamples <= nKeep)
        return;
    const int nDrop = m_nSamples - nKeep;
    std::copy(m_afSamples1.begin() + nDrop, m_afSamples1.begin() + m_nSamples,
              m_afSamples1.begin());
    std::copy(m_afSamples2.begin() + nDrop, m_afSamples2.begin() + m_nSamples,
              m_afSamples2.begin());
    m_nSamples = nKeep;
}

CScopeState::EDraw CScopeState::AddSample(float t, float a, float b) {
    if (!m_bReset) {
        if (t - m_fLastTime < kMinSampleInterval)
            return EDraw::Nothing;
        m_fLastTime = t;
    }
    m_fValue1 = a;
    m_fValue2 = b;
    const bool bValid1 = !IsTruncNoValue(a);
    const bool bValid2 = !IsTruncNoValue(b);
    // A missing channel takes the other's value so that it never widens the scale.
    if (bValid1 && !bValid2)
        m_fValue2 = a;
    else if (bValid2 && !bValid1)
        m_fValue1 = b;
    if (bValid1)
        m_strReading1 = FormatScopeReading(a, m_nRange1);
    if (bValid2)
        m_strReading2 = FormatScopeReading(b, m_nRange2);

    bool bFull = false;
    if (m_bReset) {
        // The first scale is the channels' values with a small margin, 0.0001 V for channel 1
        // and 0.001 V for channel 2; a missing channel takes the other's margin too, or its
        // copied value would widen the scale after all.
        const float fMargin1 = bValid1 || !bValid2 ? 0.0001f : 0.001f;
        const float fMargin2 = bValid2 || !bValid1 ? 0.001f : 0.0001f;
        m_fLastTime = t;
        m_fTop = std::max(m_fValue1 + fMargin1, m_fValue2 + fMargin2);
        m_fBottom = std::min(m_fValue1 - fMargin1, m_fValue2 - fMargin2);
        m_bReset = 0;
        bFull = true;
    } else {
        bFull = m_fValue1 > m_fTop || m_fValue1 < m_fBottom || m_fValue2 > m_fTop ||
                m_fValue2 < m_fBottom;
        m_fTop = std::max({m_fTop, m_fValue1, m_fValue2});
        m_fBottom = std::min({m_fBottom, m_fValue1, m_fValue2});
    }
    const int nWidth = std::clamp(TraceSize().width(), 1, kMaxTraceWidth);
    if (m_nSamples > nWidth) {
        // Normally one place to the left; more when the trace area has just become narrower.
        DropOldest(nWidth);
        bFull = true;
    }
    m_afSamples1[size_t(m_nSamples)] = m_fValue1;
    m_afSamples2[size_t(m_nSamples)] = m_fValue2;
    // The first sample after a reset is only stored; the second is drawn by a later full
    // redraw; from the third on each one adds a segment.
    EDraw draw = EDraw::Nothing;
    if (m_nSamples > 0 && bFull)
        draw = EDraw::Full;
    else if (m_nSamples >= 2)
        draw = EDraw::Segment;
    m_nSamples += 1;
    if (m_pDisplay)
        m_pDisplay->SampleAdded(draw);
    return draw;
}
