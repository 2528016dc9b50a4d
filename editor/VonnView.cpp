/*
 * Shows one circuit in a widget: it lays out the scroll bars, the Construct/Run tool bar and,
 * during a run, a speed box and time label. It composes the visible workbench into a back buffer
 * and paints from it, and it routes mouse and key events to the interaction state that
 * CurrentState picks. Views share ViewList().m_pRunningView, which OnRun sets, EndRun clears, and
 * every view's tool bar reflects. While running, document signals do not repaint at once: changed
 * areas gather in m_rgnRunDirty and m_bReadingsDirty, and a single-shot timer paced to the
 * screen's refresh rate hands them to FlushRunChanges.
 */
#include "VonnView.h"

#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "EditorArt.h"
#include "ProgramState.h"
#include "SoundService.h"
#include "TextList.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"
#include "WorkbenchSizeDlg.h"
#include "fsm/NewWireState.h"
#include "fsm/PlaceState.h"
#include "fsm/RunState.h"
#include "fsm/SelectState.h"
#include "fsm/WireEditState.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace {

const QColor kWorkbenchGrey(192, 192, 192);

// Widens a rectangle by n on every side, e.g. {10,10,20,20} grown by 3 gives {7,7,23,23}.
CRect Grown(CRect rc, int n) {
    return {rc.left - n, rc.top - n, rc.right + n, rc.bottom + n};
}

// The choices of the speed control: the share of real time a run plays at.
struct SSpeed {
    const char* pszText;
    int nPace; // result steps per second
};
// Gives paces of 10000, 1000, 100, 10 and 1 steps per second, listed in the order the speed box
// shows them.
constexpr SSpeed kSpeeds[] = {{"Real time", CVonnView::kRealTimePace},
                              {"1/10", CVonnView::kRealTimePace / 10},
                              {"1/100", CVonnView::kRealTimePace / 100},
                              {"1/1000", CVonnView::kRealTimePace / 1000},
                              {"1/10000", CVonnView::kRealTimePace / 10000}};
// Keeps the default pace among the choices, so CreateRunControls always finds an entry to select
// at start.
static_assert(CVonnView::kRealTimePace / 100 == CVonnView::kDefaultPace);

// A paint of more separate areas than this composes their bounding box once instead.
constexpr int kMaxPaintRects = 8;
// The box of a reading is framed one pixel outside it on every side.
constexpr int kReadingFrame = 1;

} // namespace

CVonnView::CVonnView(CVonnDoc* pDoc, QWidget* pParent)
    : QWidget(pParent), m_pOutlines(std::make_unique<COutlineList>(this)), m_pDoc(pDoc),
      m_pSelectState(std::make_unique<CSelectState>(*this)),
      m_pPlaceState(std::make_unique<CPlaceState>(*this)),
      m_pNewWireState(std::make_unique<CNewWireState>(*this)),
      m_pWireEditState(std::make_unique<CWireEditState>(*this)),
      m_pRunState(std::make_unique<CRunState>(*this)) {
    // paintEvent covers every pixel of the widget (the back buffer plus the corner fill), so Qt
    // need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a pressed button must reach the states too, which switch cursors while
    // hovering.
    setMouseTracking(true);
    // Registers the view so that OnRun and EndRun update its tool bar along with the others.
    ViewList().AddView(this);
    CreateToolBar();
    CreateRunControls();
    m_wndHScroll = new QScrollBar(Qt::Horizontal, this);
    m_wndHScroll->setObjectName(QStringLiteral("scroll%1").arg(kHScrollId));
    m_wndVScroll = new QScrollBar(Qt::Vertical, this);
    m_wndVScroll->setObjectName(QStringLiteral("scroll%1").arg(kVScrollId));
    for (QScrollBar* pBar : {m_wndHScroll, m_wndVScroll}) {
        // Both bars stay at range 0 until LayoutChildren sets their ranges from the workbench
        // size.
        pBar->setRange(0, 0);
        connect(pBar, &QScrollBar::actionTriggered, this,
                [this, pBar](int nAction) { OnScrollAction(pBar, nAction); });
        // UpdateScrollRanges blocks this signal, so it fires only for other moves. It shifts the
        // outlines and paints the visible part at once through repaint.
        connect(pBar, &QScrollBar::valueChanged, this, [this] {
            m_pOutlines->SetScrollPosition(ScrollPosition());
            update(GetVisibleRect());
            repaint(GetVisibleRect());
        });
    }
    if (m_pDoc) {
        connect(m_pDoc, &CVonnDoc::ContentsChanged, this, [this] { OnUpdate(nullptr); });
        // While the circuit runs the document changes pictures and readings step by step.
        // A picture that changes with its state keeps its size and its wires stay where they
        // are: while running only the picture is drawn again.
        connect(m_pDoc, &CVonnDoc::ComponentChanged, this, [this](CComponent* pComp) {
            // While running, only the picture's box (grown by 3) is invalidated. In construction,
            // RedrawComponent also covers the attached wires.
            if (IsRunning())
                InvalidateWorkbenchRect(Grown(pComp->m_rect, 3));
            else
                RedrawComponent(pComp);
        });
        connect(m_pDoc, &CVonnDoc::ReadingsChanged, this, &CVonnView::OnReadingsChanged);
        // The document starts with this view's pace, 100 unless SetPace has changed it.
        m_pDoc->SetPace(m_nPace);
        connect(m_pDoc, &CVonnDoc::SimulationFailed, this,
                [](const QString& strReason) { ProgramState().ShowMessage(strReason); });
    }
}

CVonnView::~CVonnView() {
    // Any gesture ends first, while the interaction states still exist.
    CancelGesture();
    // The running state is read before the view leaves the list. The EndRun that follows then
    // updates only the remaining views' tool bars.
    const bool bRunning = IsRunning();
    ViewList().RemoveView(this);
    // A running view that goes away ends its run as Construct would, and every other view may
    // run again.
    if (bRunning)
        EndRun();
}

bool CVonnView::IsRunning() const {
    // Only one view in the program runs at a time, and ViewList holds which one.
    return ViewList().m_pRunningView == this;
}

void CVonnView::CreateToolBar() {
    m_wndToolBar = new QWidget(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar%1").arg(kToolBarId));
    auto* pLayout = new QHBoxLayout(m_wndToolBar);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    const QImage images = CEditorArt::ToolBarImages();
    auto makeButton = [&](int nImage, int nCommand, const char* szTip) {
        auto* pButton = new QToolButton(m_wndToolBar);
        // The icons come from one strip of 28x13 tiles, and tile n starts at x = n*28: Construct
        // is tile 0 at x 0, Run is tile 1 at x 28.
        pButton->setIcon(QIcon(QPixmap::fromImage(images.copy(nImage * 28, 0, 28, 13))));
        pButton->setIconSize(QSize(28, 13));
        // Each button takes half the tool bar: 35 by 21 pixels.
        pButton->setFixedSize(kToolBarWidth / 2, kToolBarHeight);
        pButton->setAutoRaise(false);
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setToolTip(QString::fromLatin1(szTip));
        connect(pButton, &QToolButton::clicked, this, [this, nCommand] {
            // The enable rule is checked again at click time, because a button's enabled state can
            // lag behind it.
            if (IsCommandEnabled(nCommand))
                OnCommand(nCommand);
        });
        pLayout->addWidget(pButton);
        return pButton;
    };
    m_pConstructButton = makeButton(0, Cmd::Construct, "Construct");
    m_pRunButton = makeButton(1, Cmd::Run, "Run");
    m_pRunButton->setCheckable(true);
    // These starting states match what UpdateToolBar sets for a view that is not running.
    m_pConstructButton->setEnabled(false);
    m_pRunButton->setChecked(false);
    m_pRunButton->setEnabled(ViewList().m_pRunningView == nullptr);
}

void CVonnView::CreateRunControls() {
    m_pSpeedBox = new QComboBox(this);
    m_pSpeedBox->setObjectName(QStringLiteral("speed"));
    m_pSpeedBox->setToolTip(QStringLiteral("Speed of the run: simulated time per second"));
    for (const SSpeed& speed : kSpeeds) {
        // Each entry carries its pace as item data. That data is what SetPace searches with
        // findData and what the index handler reads back.
        m_pSpeedBox->addItem(QString::fromLatin1(speed.pszText), speed.nPace);
        if (speed.nPace == m_nPace)
            m_pSpeedBox->setCurrentIndex(m_pSpeedBox->count() - 1);
    }
    // Connected only after the entries are added, so filling the box never calls SetPace. An index
    // of -1 (an empty box) is ignored.
    connect(m_pSpeedBox, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        if (nIndex >= 0)
            SetPace(m_pSpeedBox->itemData(nIndex).toInt());
    });
    m_pTimeLabel = new QLabel(this);
    m_pTimeLabel->setObjectName(QStringLiteral("time"));
    m_pTimeLabel->setAutoFillBackground(true);
    m_pTimeLabel->setContentsMargins(4, 0, 4, 0);
    m_pSpeedBox->hide();
    m_pTimeLabel->hide();
    // ScheduleRunPaint starts this timer and its timeout runs FlushRunChanges. Single-shot, it
    // fires once per batch.
    m_runPaintTimer.setSingleShot(true);
    connect(&m_runPaintTimer, &QTimer::timeout, this, &CVonnView::FlushRunChanges);
}

int CVonnView::RunControlsWidth() const {
    // The label's width is that of the widest expected time text plus 8 pixels for its 4-pixel
    // left and right margins.
    return m_pSpeedBox->sizeHint().width() +
           m_pTimeLabel->fontMetrics().horizontalAdvance(QStringLiteral("t = 0000.0000 s")) + 8;
}

void CVonnView::ShowRunControls(bool bShow) {
    m_pSpeedBox->setVisible(bShow);
    m_pTimeLabel->setVisible(bShow);
    // The label shows "t = 0.0000 s" both on showing and on hiding, so a new run starts from zero.
    m_pTimeLabel->setText(QStringLiteral("t = %1 s").arg(0.0, 0, 'f', 4));
    // Lays out again, so the horizontal scroll bar shrinks or widens to match.
    LayoutChildren(width(), height());
}

void CVonnView::SetPace(int nStepsPerSecond) {
    m_nPace = nStepsPerSecond;
    const int nIndex = m_pSpeedBox->findData(nStepsPerSecond);
    // The blocker keeps the box's index signal from calling SetPace again. A pace that is not
    // among the choices is still stored and passed on, but the box keeps its entry.
    if (nIndex >= 0 && nIndex != m_pSpeedBox->currentIndex()) {
        const QSignalBlocker block(m_pSpeedBox);
        m_pSpeedBox->setCurrentIndex(nIndex);
    }
    if (m_pDoc)
        m_pDoc->SetPace(nStepsPerSecond);
}

void CVonnView::OnReadingsChanged() {
    // In construction a change of readings repaints the whole view. While running it is only
    // flagged and batched.
    if (!IsRunning()) {
        update();
        return;
    }
    m_bReadingsDirty = true;
    ScheduleRunPaint();
}

void CVonnView::ScheduleRunPaint() {
    // An active timer means a flush is already due, and later changes join it.
    if (m_runPaintTimer.isActive())
        return;
    const QScreen* pScreen = screen();
    const qreal fRate = pScreen && pScreen->refreshRate() > 1 ? pScreen->refreshRate() : 60.0;
    // The interval is 1000 / refresh rate ms, e.g. 60 Hz gives 16 ms and 144 Hz gives 6 ms. With
    // no screen or a rate of 1 or less, 60 Hz is assumed; the interval is at least 1 ms.
    m_runPaintTimer.start(std::max(1, int(1000.0 / fRate)));
}

void CVonnView::FlushRunChanges() {
    // Stopping the timer lets a direct call leave no pending timeout behind.
    m_runPaintTimer.stop();
    if (m_bReadingsDirty && m_pDoc && !m_pBackBuffer.isNull()) {
        m_bReadingsDirty = false;
        // The metrics the back buffer's painter draws the readings with.
        const QFontMetrics metrics(QFont(), &m_pBackBuffer);
        const QPoint scroll = ScrollPosition();
        for (const CComponent* pComp : *m_pDoc->m_pComponents) {
            if (!IsMeter(pComp->m_nType, pComp->m_nSubType))
                continue;
            SShownReading now;
            // A meter whose box cannot be found counts as showing nothing, so its old box is still
            // erased.
            if (!CComponentList::ReadingBox(*pComp, metrics, &now.rect, &now.strText))
                now = {};
            // A meter seen for the first time gets an empty entry here, so its first box counts as
            // new.
            SShownReading& shown = m_shownReadings[pComp];
            if (shown.rect == now.rect && shown.strText == now.strText)
                continue;
            // Both the old and the new box are dirtied, widened by the frame and moved to client
            // coordinates. E.g. a box at workbench (100,50) sized 40x12 and scrolled by (30,0)
            // becomes client (69,49) sized 42x14.
            for (const QRect& rc : {shown.rect, now.rect})
                if (!rc.isNull())
                    m_rgnRunDirty +=
                        rc.adjusted(-kReadingFrame, -kReadingFrame, kReadingFrame, kReadingFrame)
                            .translated(-scroll);
            shown = std::move(now);
        }
        // The simulated time label refreshes only with the readings, at most once per timer batch.
        m_pTimeLabel->setText(
            QStringLiteral("t = %1 s").arg(double(m_pDoc->m_fSimulatedTime), 0, 'f', 4));
    }
    if (!m_rgnRunDirty.isEmpty())
        update(m_rgnRunDirty);
    m_rgnRunDirty = QRegion();
}

void CVonnView::UpdateToolBar() {
    const CVonnView* pRunning = ViewList().m_pRunningView;
    // If this view runs, Construct is on and Run is off but pressed. If another view runs, both
    // are off. If none runs, only Run is on.
    m_pConstructButton->setEnabled(pRunning == this);
    m_pRunButton->setEnabled(pRunning == nullptr);
    m_pRunButton->setChecked(pRunning == this);
}

int CVonnView::VisibleWidth() const {
    // The scroll bar thickness comes from ProgramState. On a very small window the result can be
    // negative, and GetVisibleRect clamps it.
    return width() - ProgramState().m_nVScrollWidth;
}

int CVonnView::VisibleHeight() const {
    return height() - ProgramState().m_nHScrollHeight;
}

QRect CVonnView::GetVisibleRect() const {
    return QRect(0, 0, std::max(0, VisibleWidth()), std::max(0, VisibleHeight()));
}

QPoint CVonnView::ScrollPosition() const {
    // The bar values are the workbench point at the client origin, so workbench = client + scroll.
    return QPoint(m_wndHScroll->value(), m_wndVScroll->value());
}

void CVonnView::OnInitialUpdate() {
    // The vertical DPI read here is what EditText passes to the text dialog.
    m_nScreenDpiX = logicalDpiX();
    m_nScreenDpiY = logicalDpiY();
    UpdateScrollRanges(0, 0);
}

void CVonnView::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    LayoutChildren(width(), height());
}

void CVonnView::LayoutChildren(int cx, int cy) {
    const int vw = ProgramState().m_nVScrollWidth;
    const int hh = ProgramState().m_nHScrollHeight;
    const int w = std::max(1, cx - vw), h = std::max(1, cy - hh);
    // The buffer is made anew at the visible size (at least 1x1) on every layout, which drops its
    // contents. The update in UpdateScrollRanges has it composed again.
    m_pBackBuffer = QImage(w, h, QImage::Format_RGB32);
    m_wndToolBar->setGeometry(0, cy - kToolBarHeight, kToolBarWidth, kToolBarHeight);
    // While the circuit runs, the speed control and the simulated time sit beside the tool
    // bar and the scroll bar gives way to them.
    int nLeft = kToolBarWidth;
    if (!m_pSpeedBox->isHidden()) {
        const int nSpeed = m_pSpeedBox->sizeHint().width();
        m_pSpeedBox->setGeometry(nLeft, cy - kToolBarHeight, nSpeed, kToolBarHeight);
        m_pTimeLabel->setGeometry(nLeft + nSpeed, cy - kToolBarHeight, RunControlsWidth() - nSpeed,
                                  kToolBarHeight);
        nLeft += RunControlsWidth();
    }
    // The position is saved before the bars move, so that UpdateScrollRanges can restore it within
    // the new ranges.
    const QPoint pos = ScrollPosition();
    // The horizontal bar starts right of the tool bar (70), or right of the run controls too while
    // they show.
    m_wndHScroll->setGeometry(nLeft, cy - hh, std::max(0, cx - vw - nLeft), hh);
    m_wndVScroll->setGeometry(cx - vw, 0, vw, std::max(0, cy - hh));
    UpdateScrollRanges(pos.x(), pos.y());
}

void CVonnView::UpdateScrollRanges(int h, int v) {
    {
        // With signals blocked, changing range and value does not trigger the valueChanged repaint
        // for each step. The outlines and one update follow below instead.
        const QSignalBlocker blockH(m_wndHScroll);
        const QSignalBlocker blockV(m_wndVScroll);
        // A window wider than the workbench keeps the scroll position at 0.
        const int nMaxH = m_pDoc ? std::max(0, m_pDoc->m_nBenchWidth - VisibleWidth()) : 0;
        const int nMaxV = m_pDoc ? std::max(0, m_pDoc->m_nBenchHeight - VisibleHeight()) : 0;
        m_wndHScroll->setRange(0, nMaxH);
        m_wndVScroll->setRange(0, nMaxV);
        // QScrollBar clamps the value into the new range, so a position past a shrunken maximum
        // lands on the maximum.
        m_wndHScroll->setValue(h);
        m_wndVScroll->setValue(v);
        const int nLineH = std::max(1, VisibleWidth() / 8);
        const int nLineV = std::max(1, VisibleHeight() / 8);
        m_wndHScroll->setSingleStep(nLineH);
        m_wndHScroll->setPageStep(7 * nLineH);
        m_wndVScroll->setSingleStep(nLineV);
        m_wndVScroll->setPageStep(7 * nLineV);
    }
    m_pOutlines->SetScrollPosition(ScrollPosition());
    update();
}

void CVonnView::ScrollLines(int nCode, int nThumbPos, QScrollBar* pBar, int nLineStep,
                            int nPageStep) {
    // Each move is clamped to the bar's range, e.g. at 1150 of 1200 a PageDown of 700 gives 1200.
    const int nMin = pBar->minimum(), nMax = pBar->maximum();
    const int nCurrent = pBar->value();
    int nNew = 0;
    switch (nCode) {
    case LineUp:
        nNew = std::max(nMin, nCurrent - nLineStep);
        break;
    case LineDown:
        nNew = std::min(nMax, nCurrent + nLineStep);
        break;
    case PageUp:
        nNew = std::max(nMin, nCurrent - nPageStep);
        break;
    case PageDown:
        nNew = std::min(nMax, nCurrent + nPageStep);
        break;
    case ThumbTrack:
        nNew = std::clamp(nThumbPos, nMin, nMax);
        break;
    case Top:
        nNew = nMin;
        break;
    case Bottom:
        nNew = nMax;
        break;
    // ThumbPosition, EndScroll and unknown codes leave the bar as it is.
    default:
        return;
    }
    // Inside a scroll bar action this also becomes the position the bar settles on.
    pBar->setValue(nNew);
    // Outlines are drawn in client terms and must follow the new scroll position.
    m_pOutlines->SetScrollPosition(ScrollPosition());
}

void CVonnView::OnScroll(Qt::Orientation orientation, int nCode, int nThumbPos) {
    const bool bHorizontal = orientation == Qt::Horizontal;
    // The line step is an eighth of the visible extent and the page step seven eighths, as in
    // UpdateScrollRanges.
    const int nLine = std::max(0, (bHorizontal ? VisibleWidth() : VisibleHeight()) / 8);
    ScrollLines(nCode, nThumbPos, bHorizontal ? m_wndHScroll : m_wndVScroll, nLine, 7 * nLine);
}

void CVonnView::OnScrollAction(QScrollBar* pBar, int nAction) {
    // Actions outside the mapped set become EndScroll, which ScrollLines ignores.
    int nCode = EndScroll;
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        nCode = LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        nCode = LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        nCode = PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        nCode = PageDown;
        break;
    case QAbstractSlider::SliderMove:
        nCode = ThumbTrack;
        break;
    case QAbstractSlider::SliderToMinimum:
        nCode = Top;
        break;
    case QAbstractSlider::SliderToMaximum:
        nCode = Bottom;
        break;
    default:
        break;
    }
    // The dragged thumb position is read before the slider is reset below.
    const int nThumb = pBar->sliderPosition();
    // The bar has already moved its slider by its own steps; ours decide.
    {
        // Blocked, so that resetting the slider does not report a move of its own.
        const QSignalBlocker block(pBar);
        pBar->setSliderPosition(pBar->value());
    }
    OnScroll(pBar->orientation(), nCode, nThumb);
}

void CVonnView::ComposeBackBuffer(const QRect& rcClip) {
    if (m_pBackBuffer.isNull() || !m_pDoc)
        return;
    const QPoint scroll = ScrollPosition();
    // The clip is in client coordinates and is cut to the buffer size. A clip wholly outside does
    // nothing.
    const QRect clip = rcClip & QRect(QPoint(0, 0), m_pBackBuffer.size());
    if (clip.isEmpty())
        return;
    QPainter p(&m_pBackBuffer);
    p.setClipRect(clip);
    // After translating, drawing is in workbench coordinates, and wbClip lets each list skip items
    // outside the area.
    p.translate(-scroll.x(), -scroll.y());
    const QRect wbClip = clip.translated(scroll);
    // Later layers cover earlier ones: background, components, wires, texts, outlines, readings,
    // then the rubber wire and the rubber band.
    p.fillRect(wbClip, kWorkbenchGrey);
    m_pDoc->m_pComponents->DrawAll(p, wbClip);
    m_pDoc->m_pWires->DrawAll(p, wbClip);
    m_pDoc->m_pTexts->DrawAll(p);
    m_pOutlines->Draw(p);
    m_pDoc->m_pComponents->DrawReadings(p, IsRunning(), wbClip);
    if (m_bWireRubber) {
        p.setPen(ProgramState().DrawTools().m_penSelectedWire);
        p.drawLine(m_ptWireSource, m_ptWireEnd);
    }
    if (m_bRubberBand) {
        // Normalizing lets a band dragged up or left draw the same as one dragged down and right.
        m_rcRubberBand.Normalize();
        // A dotted frame that inverts what lies beneath, like a focus rectangle.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 1, Qt::DotLine);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Width - 1 and height - 1 because a one-pixel pen around the rectangle covers one pixel
        // more than its size.
        p.drawRect(m_rcRubberBand.left, m_rcRubberBand.top, m_rcRubberBand.Width() - 1,
                   m_rcRubberBand.Height() - 1);
    }
}

void CVonnView::paintEvent(QPaintEvent* pEvent) {
    const QRect visible = GetVisibleRect();
    QPainter p(this);
    // A few small areas (readings, a lamp that lit) are composed each on its own.
    const QRegion region = pEvent->region() & visible;
    auto compose = [&](const QRect& clip) {
        ComposeBackBuffer(clip);
        p.drawImage(clip.topLeft(), m_pBackBuffer, clip);
    };
    // Eight rectangles or fewer are each composed and copied. More than that are composed once as
    // their bounding box.
    if (region.rectCount() <= kMaxPaintRects) {
        for (const QRect& clip : region)
            compose(clip);
    } else {
        compose(region.boundingRect());
    }
    // Fills the square below and right of the visible area, where the two scroll bars meet.
    p.fillRect(QRect(visible.right() + 1, visible.bottom() + 1, ProgramState().m_nVScrollWidth,
                     ProgramState().m_nHScrollHeight),
               kWorkbenchGrey);
}

void CVonnView::InvalidateWorkbenchRect(CRect rc) {
    const QPoint scroll = ScrollPosition();
    rc.Normalize();
    // Converts from workbench to client coordinates by subtracting the scroll position.
    rc.Offset(-scroll.x(), -scroll.y());
    // While running, areas are gathered for the next timer flush. Otherwise Qt schedules the paint
    // now.
    if (IsRunning()) {
        m_rgnRunDirty += rc.ToQRect();
        ScheduleRunPaint();
        return;
    }
    update(rc.ToQRect());
}

void CVonnView::RedrawComponent(CComponent* pComp) {
    if (!pComp)
        return;
    InvalidateWorkbenchRect(Grown(pComp->m_rect, 3));
    // Covers each attached wire too, as far as the terminal count and kMaxTerminals allow.
    // RedrawWire skips empty slots.
    for (int i = 0; i < pComp->m_nTerminals && i < CComponent::kMaxTerminals; ++i)
        RedrawWire(pComp->m_pWire[i]);
}

void CVonnView::RedrawWire(CWire* pWire) {
    if (!pWire)
        return;
    const CRect box = pWire->BoundingRect();
    // The area reaches from the workbench origin to the wire box's bottom-right corner, grown by
    // 2.
    InvalidateWorkbenchRect(Grown(CRect(0, 0, box.right, box.bottom), 2));
}

void CVonnView::ResetWireStates(int nState) {
    if (!m_pDoc)
        return;
    for (CWire* pWire : *m_pDoc->m_pWires)
        if (pWire->m_nState != nState) {
            pWire->m_nState = nState;
            const CRect box = pWire->BoundingRect();
            InvalidateWorkbenchRect(Grown(CRect(0, 0, box.right, box.bottom), 5));
        }
}

void CVonnView::SaveUndo() {
    if (m_pDoc)
        m_undo.Save(*m_pDoc);
}

void CVonnView::OnUpdate(CComponent* pHint) {
    if (pHint)
        RedrawComponent(pHint);
    else
        update();
}

void CVonnView::OnActivateView(bool bActivate) {
    if (bActivate)
        emit ViewList().EnableComponents(!IsRunning());
}

void CVonnView::OnWorkbenchSize() {
    if (!m_pDoc)
        return;
    const int W = VisibleWidth(), H = VisibleHeight();
    CWorkbenchSizeDlg dlg(this);
    dlg.m_nHeight = unsigned(m_pDoc->m_nBenchHeight);
    dlg.m_nWidth = unsigned(m_pDoc->m_nBenchWidth);
    // A value below the visible size shows a message and raises the field to that size, then shows
    // the dialog again. E.g. 400 entered for a 600-high view becomes 600. Height is checked before
    // width, and Cancel leaves the document as it was.
    for (;;) {
        dlg.LoadValues();
        const int nResult = m_pfnRunSizeDialog ? m_pfnRunSizeDialog(dlg) : dlg.exec();
        if (nResult != QDialog::Accepted)
            break;
        if (qint64(dlg.m_nHeight) < H) {
            ProgramState().ShowMessage(
                QStringLiteral("WorkBench height should be larger than window"));
            dlg.m_nHeight = unsigned(H);
        } else if (qint64(dlg.m_nWidth) < W) {
            ProgramState().ShowMessage(
                QStringLiteral("WorkBench width should be larger than window"));
            dlg.m_nWidth = unsigned(W);
        } else {
            m_pDoc->m_nBenchHeight = int(dlg.m_nHeight);
            m_pDoc->m_nBenchWidth = int(dlg.m_nWidth);
            break;
        }
    }
    // Ranges are refreshed whatever the outcome, keeping the position within them.
    const QPoint pos = ScrollPosition();
    UpdateScrollRanges(pos.x(), pos.y());
}

void CVonnView::OnRevert() {
    if (!m_pDoc)
        return;
    if (!ProgramState().AskYesNo(QStringLiteral("Revert to the previously saved version?")))
        return;
    // The receiver closes this view, so nothing follows the emit.
    emit RevertRequested(m_pDoc->GetPathName());
}

void CVonnView::OnRun() {
    if (ViewList().m_pRunningView)
        return;
    // The gesture ends before the view is marked running, since CurrentState then switches to the
    // run state.
    CancelGesture();
    // Set before the tool bars are updated, so each UpdateToolBar sees this view running.
    ViewList().m_pRunningView = this;
    emit ViewList().EnableComponents(false);
    m_pDoc->m_pComponents->SelectAll(false);
    m_pDoc->m_pTexts->MarkAll(false);
    for (CWire* pWire : *m_pDoc->m_pWires)
        pWire->m_nState = CWire::Plain;
    // The outlines are the selection's picture: they go with it.
    m_pOutlines->Clear();
    for (CVonnView* pView : ViewList().Views())
        pView->UpdateToolBar();
    // Empty caches make every reading count as new on the first flush.
    m_shownReadings.clear();
    m_rgnRunDirty = QRegion();
    ShowRunControls(true);
    emit RunStarted();
    // The pace is set before StartSimulation, so the run begins at the chosen speed.
    m_pDoc->SetPace(m_nPace);
    m_pDoc->StartSimulation();
    update();
}

void CVonnView::OnConstruct() {
    if (!IsRunning())
        return;
    EndRun();
    emit RunStopped();
    update();
}

void CVonnView::EndRun() {
    SoundService().StopEffects();
    // Cleared before the loop below, so every view's Run button is enabled again.
    ViewList().m_pRunningView = nullptr;
    if (m_pDoc)
        m_pDoc->StopSimulation();
    // Any pending batch is dropped: changes gathered during the run are not painted.
    m_runPaintTimer.stop();
    m_rgnRunDirty = QRegion();
    m_bReadingsDirty = false;
    m_shownReadings.clear();
    ShowRunControls(false);
    emit ViewList().EnableComponents(true);
    for (CVonnView* pView : ViewList().Views())
        pView->UpdateToolBar();
}

void CVonnView::OnAddComponent(int nId) {
    if (IsRunning()) {
        ProgramState().ShowMessage(
            QStringLiteral(" Please add new component in\nCONSTRUCTION mode."));
        return;
    }
    // Adding is refused in the running view only. Other views place even while one runs.
    m_pPlaceState->Begin(nId);
}

CViewState& CVonnView::CurrentState() const {
    // A running view takes run-mode input whatever m_nMode holds.
    if (IsRunning())
        return *m_pRunState;
    switch (m_nMode) {
    case ModePlace:
        return *m_pPlaceState;
    case ModeWire:
        return *m_pNewWireState;
    case ModeNewBend:
    case ModeBend:
    case ModeFirstEnd:
    case ModeLastEnd:
        return *m_pWireEditState;
    // ModeIdle, ModeMove and any other value go to the select state.
    default:
        return *m_pSelectState;
    }
}

void CVonnView::CancelGesture() {
    CurrentState().Cancel();
}

void CVonnView::ShowCursor(int nCursorId) {
    // An unchanged id returns at once, so repeated hover moves do not reset the cursor.
    if (nCursorId == m_nCursorId)
        return;
    m_nCursorId = nCursorId;
    if (nCursorId == kTerminalCursor) {
        // A cursor that is not yet a bitmap has not been made, so it is built once here and kept.
        if (m_terminalCursor.shape() != Qt::BitmapCursor)
            m_terminalCursor = CEditorArt::TerminalCursor();
        setCursor(m_terminalCursor);
    } else if (nCursorId == kWireEditCursor) {
        if (m_wireEditCursor.shape() != Qt::BitmapCursor)
            m_wireEditCursor = CEditorArt::WireEditCursor();
        setCursor(m_wireEditCursor);
    } else if (nCursorId >= kPlacingCursorBase) {
        setCursor(CEditorArt::PlacingCursor(nCursorId - kPlacingCursorBase));
    } else {
        unsetCursor();
    }
}

void CVonnView::ShowPlacingCursor(int nCommandId) {
    ShowCursor(kPlacingCursorBase + nCommandId);
}

void CVonnView::mousePressEvent(QMouseEvent* pEvent) {
    if (!m_pDoc)
        return;
    // The second press of a double click comes as the double click alone.
    if (pEvent->button() == Qt::LeftButton)
        CurrentState().OnLButtonDown(pEvent);
    else if (pEvent->button() == Qt::RightButton)
        CurrentState().OnRButtonDown(pEvent);
}

void CVonnView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (m_pDoc && pEvent->button() == Qt::LeftButton)
        CurrentState().OnLButtonUp(pEvent);
}

void CVonnView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (m_pDoc && pEvent->button() == Qt::LeftButton)
        CurrentState().OnLButtonDblClk(pEvent);
}

void CVonnView::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_pDoc)
        CurrentState().OnMouseMove(pEvent);
}

void CVonnView::keyPressEvent(QKeyEvent* pEvent) {
    // Keys the state does not handle go to QWidget, which passes them on as usual.
    if (!m_pDoc || !CurrentState().OnKeyDown(pEvent))
        QWidget::keyPressEvent(pEvent);
}

bool CVonnView::event(QEvent* pEvent) {
    // A gesture that loses the mouse to another window ends as the mode decides.
    switch (pEvent->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        CurrentState().OnCaptureLost();
        break;
    default:
        break;
    }
    // The state is told first, and the event then takes Qt's usual path.
    return QWidget::event(pEvent);
}
