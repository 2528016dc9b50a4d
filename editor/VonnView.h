#pragma once

#include "OutlineList.h"
#include "Rect.h"
#include "UndoSnapshot.h"

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>

class CComponent;
class CPrintSizeDlg;
class CNewWireState;
class CPlaceState;
class CRunState;
class CSelectState;
class CText;
class CViewState;
class CVonnDoc;
class CWire;
class CWireEditState;
class CWorkbenchSizeDlg;
class QComboBox;
class QLabel;
class QPrintDialog;
class QPrintPreviewDialog;
class QPrinter;
class QScrollBar;
class QToolButton;

// The window that shows one circuit: a scrollable part of the workbench with its own two
// scroll bars and a two-button tool bar (Construct, Run) at the bottom left. Painting is
// double-buffered; only the invalidated part is composed again. Mouse and key input goes to
// the interaction mode that m_nMode names (editor/fsm); commands go through the view's table.
class CVonnView : public QWidget {
    Q_OBJECT
public:
    enum EMode {
        ModeIdle = 0,
        ModePlace = 1,
        ModeMove = 2,
        ModeWire = 3,
        ModeNewBend = 4,
        ModeBend = 5,
        ModeFirstEnd = 6,
        ModeLastEnd = 7
    };
    enum EScrollCode {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5,
        Top = 6,
        Bottom = 7,
        EndScroll = 8
    };
    static constexpr int kToolBarWidth = 70;
    static constexpr int kToolBarHeight = 21;
    static constexpr int kHScrollId = 1;
    static constexpr int kVScrollId = 2;
    static constexpr int kToolBarId = 241;
    // The pace of a run, in result steps per second of wall time. A step is 0.1 ms of
    // simulated time, so real time is 10,000; the default keeps the long-standing 100.
    static constexpr int kRealTimePace = 10000;
    static constexpr int kDefaultPace = 100;
    // Cursor ids: the standard arrow, over a terminal or drawing a wire, editing a wire.
    static constexpr int kArrowCursor = 0;
    static constexpr int kTerminalCursor = 211;
    static constexpr int kWireEditCursor = 212;
    static constexpr int kPlacingCursorBase = 0x10000; // + the command id

    explicit CVonnView(CVonnDoc* pDoc, QWidget* pParent = nullptr);
    ~CVonnView() override;

    CVonnDoc* GetDocument() const { return m_pDoc; }
    bool IsRunning() const;

    QRect GetVisibleRect() const;
    QPoint ScrollPosition() const;
    // The workbench point a client point shows.
    QPoint ToWorkbench(QPoint ptClient) const { return ptClient + ScrollPosition(); }
    void UpdateScrollRanges(int h, int v);
    // Applies a scroll code to one of the view's scroll bars with the given steps.
    void ScrollLines(int nCode, int nThumbPos, QScrollBar* pBar, int nLineStep, int nPageStep);
    // Scrolls as a scroll bar message of that code does (steps from the visible extent).
    void OnScroll(Qt::Orientation orientation, int nCode, int nThumbPos = 0);

    void RedrawComponent(CComponent* pComp);
    void RedrawWire(CWire* pWire);
    void ResetWireStates(int nState);
    void SaveUndo();
    // A change of the document: a component hint redraws that component, anything else all.
    void OnUpdate(CComponent* pHint);
    // The view became (or stopped being) the active one.
    void OnActivateView(bool bActivate);
    void OnInitialUpdate();

    // Commands routed to the view. IsCommandEnabled answers false for commands the view
    // does not handle; OnCommand answers whether it handled the command.
    bool HandlesCommand(int nId) const;
    bool IsCommandEnabled(int nId) const;
    bool OnCommand(int nId);
    // The enable rules of the view's own commands (editor/ViewCommands.cpp).
    bool IsRevertEnabled() const;
    bool IsRunEnabled() const;
    bool IsDeleteEnabled() const;
    bool IsDeleteAllEnabled() const;
    bool IsCopyEnabled() const;
    bool IsPasteEnabled() const;
    bool IsUndoEnabled() const;
    bool IsSelectAllEnabled() const;
    bool IsRemoveConnectionsEnabled() const;
    // The interaction mode that receives input now: run-mode clicks in the running view,
    // else the one m_nMode names.
    CViewState& CurrentState() const;
    CSelectState& SelectState() const { return *m_pSelectState; }
    CPlaceState& PlaceState() const { return *m_pPlaceState; }
    CNewWireState& NewWireState() const { return *m_pNewWireState; }
    CWireEditState& WireEditState() const { return *m_pWireEditState; }
    // Ends a gesture under way without applying it, so that a command or a run never meets
    // a half-made change; the mouse is released.
    void CancelGesture();
    // Shows the arrow, cursor 211 or cursor 212; the window's cursor changes only when the
    // id does, so that hovering costs nothing while it stays the same.
    void ShowCursor(int nCursorId);
    // The placing cursor of a Components command.
    void ShowPlacingCursor(int nCommandId);
    int CursorId() const { return m_nCursorId; }

    void OnWorkbenchSize();
    void OnRevert();
    void OnRun();
    void OnConstruct();
    void OnAddComponent(int nId);
    // Delete, cut, copy, paste and undo (editor/EditCommands.cpp).
    void OnEditDelete();
    void OnEditDeleteAll();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditUndo();
    void OnSelectAll();
    void OnRemoveConnections();
    // A double click at ptWindow: opens the property dialog of the text item or component
    // there (editor/ViewProperties.cpp).
    void EditProperties(QPoint ptWindow);
    // Opens the Text Properties dialog of a text item; after OK the item is measured again
    // and becomes the only selection.
    void EditText(CText* pText);
    // Sets the enabled and pressed states of the tool bar for the current running view.
    void UpdateToolBar();

    // The speed of this window's runs (steps per second of wall time, one of the speed
    // control's choices); takes effect at once, also while the circuit runs.
    void SetPace(int nStepsPerSecond);
    int Pace() const { return m_nPace; }
    // While the circuit runs, playback changes are gathered and painted together at most at
    // the screen's refresh rate; this paints what is gathered now.
    void FlushRunChanges();

    // Printing the circuit on one page (editor/ViewPrint.cpp).
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnPrintSize();
    // Prints the page on the printer as it is set; false after showing why the job could not
    // start.
    bool PrintTo(QPrinter& printer);
    // The preview asks for its page, or its Print button for the printout.
    void OnPreviewPaint(QPrinter* pPrinter);
    QSize ScreenDpi() const { return QSize(m_nScreenDpiX, m_nScreenDpiY); }

    // Composes the visible part of the workbench inside clip (client coordinates) into the
    // back buffer, as a paint does; the benchmark and the tests call it directly.
    void ComposeBackBuffer(const QRect& rcClip);
    const QImage& BackBuffer() const { return m_pBackBuffer; }

    QToolButton* ConstructButton() const { return m_pConstructButton; }
    QToolButton* RunButton() const { return m_pRunButton; }
    QScrollBar* HScrollBar() const { return m_wndHScroll; }
    QScrollBar* VScrollBar() const { return m_wndVScroll; }
    QWidget* ToolBar() const { return m_wndToolBar; }
    // Shown beside the tool bar while the circuit runs.
    QComboBox* SpeedBox() const { return m_pSpeedBox; }
    QLabel* TimeLabel() const { return m_pTimeLabel; }

    // How the Workbench Size dialog is shown; tests drive it without an event loop.
    std::function<int(CWorkbenchSizeDlg&)> m_pfnRunSizeDialog;
    // Likewise the Print Size dialog, the print dialog and the print preview.
    std::function<int(CPrintSizeDlg&)> m_pfnRunPrintSizeDialog;
    std::function<int(QPrintDialog&)> m_pfnRunPrintDialog;
    std::function<int(QPrintPreviewDialog&)> m_pfnRunPreviewDialog;

    int m_bRubberBand = 0;
    CRect m_rcRubberBand;
    QImage m_pBackBuffer;
    int m_nScreenDpiX = 96;
    int m_nScreenDpiY = 96;
    float m_fPrintScale = 1.0f;
    CUndoSnapshot m_undo;
    int m_nPlaceType = 0;
    int m_nPlaceSubType = 0;
    int m_nMode = ModeIdle;
    QPoint m_ptLast;
    QPoint m_ptStart;
    CComponent* m_pWireSource = nullptr;
    int m_nWireSourceTerm = 0;
    QPoint m_ptWireSource;
    QPoint m_ptWireEnd;
    int m_bWireRubber = 0;
    int m_nHitTerm = -1;
    std::unique_ptr<COutlineList> m_pOutlines;
    CWire* m_pEditWire = nullptr;
    QPoint* m_pSegFrom = nullptr;
    QPoint* m_pSegTo = nullptr;
    QPoint* m_pNewVertex = nullptr;

signals:
    // Revert asks its owner to close this circuit without a prompt and open the path again
    // (a new circuit when the path is empty); the view is gone afterwards.
    void RevertRequested(const QString& strPath);
    // Run and Construct as the view sees them; the simulation attaches to these.
    void RunStarted();
    void RunStopped();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    // True while the circuit may be changed: construction mode, and no drag under way that
    // holds pointers into the circuit.
    bool IsEditable() const;
    // Drops the pointers into the circuit that a change of the whole circuit leaves stale.
    void ForgetCircuitPointers();
    void CreateToolBar();
    void CreateRunControls();
    void ShowRunControls(bool bShow);
    // Ends this view's run: engine, run files and sound stopped, editing and every view's
    // Run button enabled again.
    void EndRun();
    void LayoutChildren(int cx, int cy);
    void OnReadingsChanged();
    void ScheduleRunPaint();
    int RunControlsWidth() const;
    void OnScrollAction(QScrollBar* pBar, int nAction);
    QScrollBar* RecreateScrollBar(QScrollBar* pOld, Qt::Orientation orientation, const QRect& rect);
    void InvalidateWorkbenchRect(CRect rc);
    int VisibleWidth() const;
    int VisibleHeight() const;

    CVonnDoc* m_pDoc;
    std::unique_ptr<CSelectState> m_pSelectState;
    std::unique_ptr<CPlaceState> m_pPlaceState;
    std::unique_ptr<CNewWireState> m_pNewWireState;
    std::unique_ptr<CWireEditState> m_pWireEditState;
    std::unique_ptr<CRunState> m_pRunState;
    int m_nCursorId = kArrowCursor;
    // Made once: hovering may switch between them at every mouse move.
    QCursor m_terminalCursor;
    QCursor m_wireEditCursor;
    QScrollBar* m_wndVScroll = nullptr;
    QScrollBar* m_wndHScroll = nullptr;
    QWidget* m_wndToolBar = nullptr;
    QToolButton* m_pConstructButton = nullptr;
    QToolButton* m_pRunButton = nullptr;
    QComboBox* m_pSpeedBox = nullptr;
    QLabel* m_pTimeLabel = nullptr;
    int m_nPace = kDefaultPace;
    // Playback changes not yet painted: areas in client coordinates, and whether readings
    // may have changed. Each reading keeps the box and text it was last painted with.
    QRegion m_rgnRunDirty;
    bool m_bReadingsDirty = false;
    QTimer m_runPaintTimer;
    struct SShownReading {
        QRect rect;
        QString strText;
    };
    std::unordered_map<const CComponent*, SShownReading> m_shownReadings;
};
