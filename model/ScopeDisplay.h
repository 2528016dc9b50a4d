#pragma once

#include "Rect.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class CScopeState;

// The on-screen window of an oscilloscope. The model owns the oscilloscope's state
// (CScopeState) and talks to its window only through this interface, which the instruments
// implement; without a window factory (tests, batch runs) an oscilloscope has no window.
class CScopeDisplay {
public:
    // What a new sample asks of the picture.
    enum class EDraw {
        Nothing, // stored only
        Segment, // one more segment per shown channel
        Full     // the whole trace area again (the scale widened or the picture scrolled)
    };

    virtual ~CScopeDisplay() = default;

    // Places the new window (cascading down the main window's right edge) and leaves it hidden.
    virtual void Create() = 0;
    virtual void SetTitle(const QString& strTitle) = 0;
    // Screen rectangle of the window's inside; moving does not repaint.
    virtual void MoveTo(const CRect& rect) = 0;
    virtual CRect WindowRect() const = 0;
    virtual void Show(bool bShow) = 0;
    virtual bool IsVisible() const = 0;
    // The traces and readings were forgotten: clear the picture and the reading texts.
    virtual void ResetTraces() = 0;
    // CScopeState took a sample: show its readings and draw what it asks for.
    virtual void SampleAdded(EDraw draw) = 0;
    // The two channels' check boxes follow CScopeState's shown flags.
    virtual void UpdateCheckBoxes() = 0;
    // Inner size of the trace area in pixels (its frame excluded).
    virtual QSize TraceSize() const = 0;

    using Factory = std::function<std::unique_ptr<CScopeDisplay>(CScopeState*)>;
    static Factory& WindowFactory();
};
