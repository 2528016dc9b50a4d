/*
 * Implements the oscilloscope display window through which a CScopeState shows its samples. The
 * constructor derives dialog-unit bases from the font and builds the controls, and LayOut places
 * them from those units on every resize. Traces live in m_picture, which the trace area only
 * copies when it paints: RedrawTraces rebuilds it whole, while DrawNewestSegment adds the last
 * step and repaints just its strip. A show asked for while the owner is hidden waits for the
 * owner's Show event.
 */
#include "ScopeWnd.h"

#include "ProgramState.h"
#include "ScopeState.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Background of the trace picture and of the trace area; RedrawTraces fills the picture with it
// before drawing any trace.
const QColor kTraceGrey(192, 192, 192);

// The trace area (control 1029): a black frame around the memory image of the traces.
class CTraceArea : public QWidget {
public:
    CTraceArea(const QImage& picture, QWidget* pParent) : QWidget(pParent), m_picture(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override {
        QPainter p(this);
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        // Grey goes down first, so any part of the inside that the picture leaves uncovered shows
        // background; the frame is drawn last, over the outermost pixels.
        p.fillRect(pEvent->rect(), kTraceGrey);
        p.drawImage(inside.topLeft(), m_picture);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // Refers to the window's m_picture, so an image that RedrawTraces reallocates is painted
    // without telling this widget; the widget is a child of that window.
    const QImage& m_picture;
};

// One step of a trace as a line one pixel wide, from (x, y0) to (x + 1, y1): the vertical run
// is split between the two columns at its middle. Pixels outside the picture are left out.
void DrawStep(QImage& image, int x, int y0, int y1, QRgb color) {
    // Fills rows nFrom..nTo of one column, clipped to the image, and writes 32-bit pixels straight
    // into the scan lines, so the image must have a 32-bit format like the RGB32 picture.
    auto column = [&image, color](int cx, int nFrom, int nTo) {
        if (cx < 0 || cx >= image.width())
            return;
        nFrom = std::max(nFrom, 0);
        nTo = std::min(nTo, image.height() - 1);
        for (int y = nFrom; y <= nTo; ++y)
            reinterpret_cast<QRgb*>(image.scanLine(y))[cx] = color;
    };
    if (y1 >= y0) {
        // Example: y0 = 10, y1 = 15 gives nSplit 12, so column x takes rows 10..12 and column x +
        // 1 takes rows 13..15. A flat step puts one pixel in each column.
        const int nSplit = y0 + (y1 - y0) / 2;
        column(x, y0, nSplit);
        column(x + 1, std::min(nSplit + 1, y1), y1);
    } else {
        // Example: y0 = 15, y1 = 10 gives nSplit 13, so column x takes rows 13..15 and column x +
        // 1 takes rows 10..12.
        const int nSplit = y0 - (y0 - y1) / 2;
        column(x, nSplit, y0);
        column(x + 1, y1, std::max(nSplit - 1, y1));
    }
}

// Icon 895: a small oscilloscope with a green trace on its screen.
QPixmap ScopeIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 4, 29, 23);
    p.setBrush(QColor(0, 64, 0));
    p.drawRect(4, 7, 17, 17);
    p.setPen(QColor(0, 255, 0));
    QPoint last(5, 15);
    for (int x = 6; x <= 20; ++x) {
        static constexpr int kWave[] = {-5, -6, -5, -3, 0, 3, 5, 6, 5, 3, 0, -3, -5, -6, -5};
        const QPoint next(x, 15 + kWave[x - 6]);
        p.drawLine(last, next);
        last = next;
    }
    p.setPen(Qt::black);
    p.setBrush(QColor(128, 128, 128));
    p.drawEllipse(QPoint(26, 11), 2, 2);
    p.drawEllipse(QPoint(26, 19), 2, 2);
    p.fillRect(2, 28, 4, 2, Qt::black);
    p.fillRect(25, 28, 4, 2, Qt::black);
    return QPixmap::fromImage(image);
}

} // namespace

CScopeWnd::CScopeWnd(CScopeState* pState, QWidget* pOwner)
    : QDialog(pOwner, Qt::Tool), m_pState(pState), m_pOwner(pOwner) {
    setObjectName(QStringLiteral("dialog878"));
    setWindowTitle(QStringLiteral("Oscilloscope Display"));
    setSizeGripEnabled(false);
    // A loaded circuit shows its windows without taking the keyboard from the workbench.
    setAttribute(Qt::WA_ShowWithoutActivating);

    const QFontMetrics metrics(font());
    // The width of the 52 letters divided by 26 is twice the average letter width; adding 1 and
    // halving rounds it, so 312 pixels give (12 + 1) / 2 = 6.
    const int nLetters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseX = std::max(1, (nLetters / 26 + 1) / 2);
    m_nBaseY = std::max(1, metrics.height());

    m_pTraceArea = new CTraceArea(m_picture, this);
    m_pTraceArea->setObjectName(QStringLiteral("static1029"));
    m_pCheck1 = new QCheckBox(QStringLiteral("Ch 1"), this);
    m_pCheck1->setObjectName(QStringLiteral("check1033"));
    m_pCheck2 = new QCheckBox(QStringLiteral("Ch 2"), this);
    m_pCheck2->setObjectName(QStringLiteral("check1034"));
    m_pReading1 = new QLabel(this);
    m_pReading1->setObjectName(QStringLiteral("static1041"));
    m_pReading2 = new QLabel(this);
    m_pReading2->setObjectName(QStringLiteral("static1040"));
    for (QLabel* pLabel : {m_pReading1, m_pReading2}) {
        QPalette palette = pLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        pLabel->setPalette(palette);
    }
    m_pIcon = new QLabel(this);
    m_pIcon->setObjectName(QStringLiteral("icon895"));
    m_pIcon->setPixmap(ScopeIcon());
    // Lets eventFilter see the owner's Show event and carry out a pending Show(true); a null owner
    // is never waited for.
    if (pOwner)
        pOwner->installEventFilter(this);
    connect(m_pCheck1, &QCheckBox::clicked, this, &CScopeWnd::OnCheckBoxClicked);
    connect(m_pCheck2, &QCheckBox::clicked, this, &CScopeWnd::OnCheckBoxClicked);

    // A new window opens at its standard size; the trace stops growing at the widest trace
    // the samples can fill.
    const QSize standard(DuToPixelsX(kWidthDu), DuToPixelsY(kHeightDu));
    setMinimumSize(standard);
    // Seven units of margin on each side, the widest trace, and one frame pixel on each side: the
    // same cap that LayOut puts on the trace area.
    setMaximumWidth(DuToPixelsX(14) + CScopeState::kMaxTraceWidth + 2);
    resize(standard);
    LayOut();
    UpdateCheckBoxes();
}

CScopeWnd::~CScopeWnd() {
    if (m_pState)
        m_pState->ForgetDisplay(this);
}

void CScopeWnd::InstallFactory(QWidget* pOwner) {
    // A QPointer gives null if the main window is gone first; the constructor and Create both
    // handle a null owner.
    QPointer<QWidget> owner(pOwner);
    CScopeDisplay::WindowFactory() = [owner](CScopeState* pState) {
        return std::unique_ptr<CScopeDisplay>(new CScopeWnd(pState, owner.data()));
    };
}

int CScopeWnd::DuToPixelsX(int nDu) const {
    // Rounded quarters of the average width: with base 6, 111 units give (666 + 2) / 4 = 167
    // pixels.
    return (nDu * m_nBaseX + 2) / 4;
}

int CScopeWnd::DuToPixelsY(int nDu) const {
    // Rounded eighths of the font height: with base 13, 108 units give (1404 + 4) / 8 = 176
    // pixels.
    return (nDu * m_nBaseY + 4) / 8;
}

void CScopeWnd::LayOut() {
    // Everything below the trace area keeps its distance from the bottom edge; the trace
    // area and the reading texts take the rest of the width.
    const int w = width(), h = height();
    // The height beyond the standard height, which is 0 at the standard size. A window 40 pixels
    // taller moves every control below the trace area down 40 pixels and makes the trace area 40
    // pixels taller.
    const int nBottom = h - DuToPixelsY(kHeightDu);
    auto below = [&](int nYDu) { return DuToPixelsY(nYDu) + nBottom; };
    const int nTraceWidth = std::min(w - DuToPixelsX(14), CScopeState::kMaxTraceWidth + 2);
    m_pTraceArea->setGeometry(DuToPixelsX(7), DuToPixelsY(7), std::max(3, nTraceWidth),
                              std::max(3, below(72) - DuToPixelsY(7)));
    const QSize box = m_pCheck1->sizeHint();
    m_pCheck1->setGeometry(DuToPixelsX(26), below(78), box.width(), box.height());
    m_pCheck2->setGeometry(DuToPixelsX(26), below(92), box.width(), box.height());
    const int nReadingHeight = std::max(DuToPixelsY(8), m_pReading1->sizeHint().height());
    const int nReadingWidth = std::max(DuToPixelsX(51), w - DuToPixelsX(56 + 4));
    m_pReading1->setGeometry(DuToPixelsX(56), below(79), nReadingWidth, nReadingHeight);
    m_pReading2->setGeometry(DuToPixelsX(56), below(93), nReadingWidth, nReadingHeight);
    m_pIcon->setGeometry(DuToPixelsX(4), below(82), 32, 32);
}

void CScopeWnd::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    // Lays out first, so that TraceSize already gives the new trace width when the state trims its
    // samples and the picture is rebuilt.
    LayOut();
    // The held samples are drawn again at once; any that no longer fit scroll out.
    m_pState->KeepNewest(TraceSize().width());
    RedrawTraces();
}

void CScopeWnd::Create() {
    // Down the right edge of the main window, one caption height further down for each
    // display number, ten steps per cycle.
    QPoint pos(0, 0);
    if (m_pOwner) {
        const QRect owner = m_pOwner->frameGeometry();
        const int nCaption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        // Gives a step of 0..9 for any display number, including zero or negative ones: displays 1
        // and 11 take step 0, and display 0 takes step 9.
        const int nStep = ((m_pState->m_nDisplay - 1) % 10 + 10) % 10;
        pos = m_pOwner->geometry().topLeft();
        pos += QPoint(owner.width() - frameGeometry().width() - 10, nCaption * nStep);
    }
    move(pos);
    hide();
}

void CScopeWnd::SetTitle(const QString& strTitle) {
    setWindowTitle(strTitle);
}

void CScopeWnd::MoveTo(const CRect& rect) {
    // An empty rectangle (a circuit made without windows) or one on no screen keeps the
    // place the window was given; a rectangle of its own keeps the size the user chose.
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const QRect wanted(rect.left, rect.top, rect.Width(), rect.Height());
    bool bOnScreen = false;
    for (const QScreen* pScreen : QGuiApplication::screens())
        bOnScreen |= pScreen->availableGeometry().intersects(wanted);
    if (bOnScreen)
        setGeometry(wanted);
    else
        resize(wanted.size());
}

CRect CScopeWnd::WindowRect() const {
    const QRect r = geometry();
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CScopeWnd::Show(bool bShow) {
    // Cleared first, so that Show(false) also cancels a show still waiting for the owner.
    m_bShowPending = false;
    if (!bShow)
        hide();
    else if (m_pOwner && !m_pOwner->isVisible())
        m_bShowPending = true;
    else
        show();
}

bool CScopeWnd::IsVisible() const {
    return isVisible() || m_bShowPending;
}

bool CScopeWnd::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pOwner && pEvent->type() == QEvent::Show && m_bShowPending)
        QTimer::singleShot(0, this, [this] {
            if (m_bShowPending)
                Show(true);
        });
    return QDialog::eventFilter(pWatched, pEvent);
}

void CScopeWnd::ResetTraces() {
    m_pCheck1->setText(QStringLiteral("Ch 1"));
    m_pCheck2->setText(QStringLiteral("Ch 2"));
    m_pReading1->clear();
    m_pReading2->clear();
    RedrawTraces();
    update();
}

void CScopeWnd::SampleAdded(EDraw draw) {
    // Texts are set only when they change, which spares a label repaint for each sample.
    if (m_pReading1->text() != m_pState->m_strReading1)
        m_pReading1->setText(m_pState->m_strReading1);
    if (m_pReading2->text() != m_pState->m_strReading2)
        m_pReading2->setText(m_pState->m_strReading2);
    if (draw == EDraw::Full)
        RedrawTraces();
    else if (draw == EDraw::Segment)
        DrawNewestSegment();
}

void CScopeWnd::UpdateCheckBoxes() {
    // Any nonzero flag ticks a box, but only 1 enables it, so a flag of 2 shows the channel ticked
    // and greyed.
    m_pCheck1->setChecked(m_pState->m_bShow1 != 0);
    m_pCheck2->setChecked(m_pState->m_bShow2 != 0);
    m_pCheck1->setEnabled(m_pState->m_bShow1 == 1);
    m_pCheck2->setEnabled(m_pState->m_bShow2 == 1);
}

void CScopeWnd::OnCheckBoxClicked() {
    m_pState->m_bShow1 = m_pCheck1->isChecked() ? 1 : 0;
    m_pState->m_bShow2 = m_pCheck2->isChecked() ? 1 : 0;
    // Hiding a channel needs the picture rebuilt without it.
    RedrawTraces();
}

QSize CScopeWnd::TraceSize() const {
    // One frame pixel comes off each side; the clamp keeps the picture between 1 pixel and the
    // widest trace, so it is never empty.
    const QSize size = m_pTraceArea->size() - QSize(2, 2);
    return {std::clamp(size.width(), 1, CScopeState::kMaxTraceWidth), std::max(1, size.height())};
}

void CScopeWnd::RedrawTraces() {
    const QSize size = TraceSize();
    if (m_picture.size() != size)
        m_picture = QImage(size, QImage::Format_RGB32);
    m_picture.fill(kTraceGrey);
    const int n = std::min(m_pState->m_nSamples, CScopeState::kMaxSamples);
    // One step needs two samples; while m_bReset is set, the picture stays plain grey.
    if (n >= 2 && !m_pState->m_bReset) {
        const CDrawTools& tools = ProgramState().DrawTools();
        auto draw = [&](const std::array<float, CScopeState::kMaxSamples>& samples,
                        const QPen& pen) {
            const QRgb color = pen.color().rgb();
            int y = m_pState->TraceY(samples[0], size.height());
            for (int i = 1; i < n; ++i) {
                const int yNext = m_pState->TraceY(samples[size_t(i)], size.height());
                // Sample i sits in column i, so each step spans columns i - 1 and i.
                DrawStep(m_picture, i - 1, y, yNext, color);
                y = yNext;
            }
        };
        // Channel 2 is drawn last and covers channel 1 where the two cross.
        if (m_pState->m_bShow1)
            draw(m_pState->m_afSamples1, tools.m_penTrace1);
        if (m_pState->m_bShow2)
            draw(m_pState->m_afSamples2, tools.m_penTrace2);
    }
    m_pTraceArea->update();
}

void CScopeWnd::DrawNewestSegment() {
    const int n = m_pState->m_nSamples;
    // Too few or too many samples, or a picture whose size is stale (as just after a resize), fall
    // back to a full redraw.
    if (n < 2 || n > CScopeState::kMaxSamples || m_picture.size() != TraceSize())
        return RedrawTraces();
    const CDrawTools& tools = ProgramState().DrawTools();
    const int nHeight = m_picture.height();
    int nTop = nHeight, nBottom = -1;
    auto draw = [&](const std::array<float, CScopeState::kMaxSamples>& samples, const QPen& pen) {
        const int y0 = m_pState->TraceY(samples[size_t(n - 2)], nHeight);
        const int y1 = m_pState->TraceY(samples[size_t(n - 1)], nHeight);
        // This is the same step that the last loop turn of RedrawTraces draws, so drawing segment
        // by segment and drawing whole agree.
        DrawStep(m_picture, n - 2, y0, y1, pen.color().rgb());
        nTop = std::min({nTop, y0, y1});
        nBottom = std::max({nBottom, y0, y1});
    };
    if (m_pState->m_bShow1)
        draw(m_pState->m_afSamples1, tools.m_penTrace1);
    if (m_pState->m_bShow2)
        draw(m_pState->m_afSamples2, tools.m_penTrace2);
    // The trace area's inside starts one pixel in, behind its frame.
    if (nBottom >= nTop)
        m_pTraceArea->update(QRect(n - 2 + 1, nTop + 1, 2, nBottom - nTop + 1));
}
