#pragma once
// The bridge between a CWnd and its Qt widget (window layer only). Each
// widget class of the layer is QlmWidget<QtBase>: it turns Qt's events into
// messages for its CWnd, and runs QtBase's own handling when the CWnd asks for
// the default.

#include "framework/ui/CWnd.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <type_traits>

// Qt event type of posted messages: fixed, so every copy of the layer in the
// process (a component library carries its own) reads the others' messages.
constexpr int kPostedMessageEvent = QEvent::User + 0x3A51;

class QlmPostedMessage : public QEvent
{
public:
    QlmPostedMessage(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(QEvent::Type(kPostedMessageEvent)), msg(message), wp(wParam), lp(lParam)
    {
    }
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

class CWndNative
{
public:
    virtual ~CWndNative() = default;
    virtual QWidget* Widget() = 0;
    // The widget's own handling of a Qt event.
    virtual bool CallBase(QEvent* e, bool viewport) = 0;
    // The widget whose coordinates are the client area (the viewport of a scroll area).
    virtual QWidget* ClientWidget() = 0;
    // Paints through the owner's OnPaint onto the backing image (plain windows).
    virtual bool OwnsPainting() const = 0;
    // Mouse events arrive through the viewport (the Qt scroll areas).
    virtual bool IsScrollArea() const = 0;

    CWnd* handler = nullptr; // the object that handles this widget's messages
    QImage backing; // plain windows draw here; the widget shows it
    QRect pendingUpdate; // the area being painted (for GetUpdateRect and CPaintDC)
    QRegion dirty; // invalidated and not yet painted onto the backing image
    QWidget* scrollBars[2] = {nullptr, nullptr}; // the window's own bars (QScrollBar), when it has them
};

// Marks a widget as being inside Qt's own handling (one of its events, or a
// signal of one of its parts): a window destroyed meanwhile leaves the widget
// for Qt to delete once it is done with it.
class QlmBusyScope
{
public:
    explicit QlmBusyScope(QWidget* widget);
    ~QlmBusyScope();
    QlmBusyScope(const QlmBusyScope&) = delete;
    QlmBusyScope& operator=(const QlmBusyScope&) = delete;
};

// Whether the widget, or a widget inside it, is inside Qt's own handling now.
bool QlmIsBusy(QWidget* widget);
// The platform's key code of a Qt key (0 when it has none).
UINT QlmVirtualKey(int qtKey);
// Records the modifier keys of an input event (GetKeyState reads them).
void QlmSetInputModifiers(Qt::KeyboardModifiers modifiers);

// Translates one Qt event for the handler; answers whether it was consumed.
bool QlmTranslateEvent(CWndNative* native, QEvent* e, bool viewport);
// Shows a plain window's backing image, first painting what is invalid in the area.
void QlmPaintWindow(CWndNative* native, QWidget* widget, const QRect& area);
// Runs WM_ERASEBKGND and WM_PAINT onto the backing image for the area.
void QlmPaintBacking(CWndNative* native, const QRect& area);
// Asks the parent for a Qt control's colours (WM_CTLCOLOR...) and applies them.
void QlmApplyCtlColor(CWndNative* native);
// Looks up the handler stored on a widget (any copy of the layer stores it alike).
CWnd* QlmHandlerOf(QWidget* widget);
void QlmSetHandler(QWidget* widget, CWndNative* native);

template <class QtBase>
class QlmWidget : public QtBase, public CWndNative
{
public:
    static constexpr bool kScrollArea = std::is_base_of_v<QAbstractScrollArea, QtBase>;

    explicit QlmWidget(QWidget* parent) : QtBase(parent)
    {
        QlmSetHandler(this, this);
        if constexpr (std::is_same_v<QtBase, QWidget>) {
            this->setAttribute(Qt::WA_OpaquePaintEvent);
        }
    }
    ~QlmWidget() override
    {
        QlmSetHandler(this, nullptr);
        if (handler) {
            CWnd* h = handler;
            handler = nullptr;
            h->NativeDestroyed();
        }
    }

    QWidget* Widget() override { return this; }
    QWidget* ClientWidget() override
    {
        if constexpr (kScrollArea) return this->viewport();
        else return this;
    }
    bool OwnsPainting() const override { return std::is_same_v<QtBase, QWidget>; }
    bool IsScrollArea() const override { return kScrollArea; }

    bool CallBase(QEvent* e, bool viewport) override
    {
        if constexpr (kScrollArea) {
            if (viewport) return QtBase::viewportEvent(e);
        }
        (void)viewport;
        return QtBase::event(e);
    }

protected:
    bool event(QEvent* e) override
    {
        if (handler && QlmTranslateEvent(this, e, false)) return true;
        return QtBase::event(e);
    }
    bool viewportEventHook(QEvent* e)
    {
        if (handler && QlmTranslateEvent(this, e, true)) return true;
        if constexpr (kScrollArea) return QtBase::viewportEvent(e);
        else return false;
    }
    void paintEvent(QPaintEvent* e) override
    {
        if constexpr (std::is_same_v<QtBase, QWidget>) {
            QlmPaintWindow(this, this, static_cast<QPaintEvent*>(e)->rect());
        } else {
            if (handler) QlmApplyCtlColor(this);
            QtBase::paintEvent(e);
        }
    }
};

// Scroll areas route their viewport's events through viewportEvent.
template <class QtBase>
class QlmScrollWidget : public QlmWidget<QtBase>
{
public:
    using QlmWidget<QtBase>::QlmWidget;

protected:
    bool viewportEvent(QEvent* e) override { return this->viewportEventHook(e); }
};
