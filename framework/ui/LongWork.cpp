#include "framework/ui/LongWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

// What stoppable work lets through of the user's input: Escape, which asks
// it to stop; everything else is dropped.
class StopFilter : public QObject
{
public:
    bool asked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) asked = true;
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

int g_stoppable = 0;
StopFilter* g_filter = nullptr;

// Counted from the end of the last run, which took g_lastTook ms.
QElapsedTimer& LastRun()
{
    static QElapsedTimer last;
    return last;
}
long long g_lastTook = 0;

void RunWaitingEvents()
{
    QElapsedTimer took;
    took.start();
    // Stoppable work takes the input too, through its filter.
    QCoreApplication::processEvents(g_filter != nullptr ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents);
    g_lastTook = took.elapsed();
    LastRun().start();
}

} // namespace

bool AfxWindowsRepaintDue(long long sinceLast, long long lastTook)
{
    return sinceLast >= std::max(100LL, 4 * lastTook);
}

void AfxLetWindowsRepaint(bool now)
{
    if (!now && LastRun().isValid() && !AfxWindowsRepaintDue(LastRun().elapsed(), g_lastTook)) return;
    RunWaitingEvents();
}

void AfxRepaintWindowsNow()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    // Painted now rather than when the window system reports what the
    // dialog uncovered: that report may come after the work has begun.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->repaint();
    RunWaitingEvents();
}

AfxStoppableWork::AfxStoppableWork()
{
    if (g_stoppable++ > 0 || QCoreApplication::instance() == nullptr) return;
    g_filter = new StopFilter;
    QCoreApplication::instance()->installEventFilter(g_filter);
}

AfxStoppableWork::~AfxStoppableWork()
{
    if (--g_stoppable > 0 || g_filter == nullptr) return;
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(g_filter);
    delete g_filter;
    g_filter = nullptr;
}

bool AfxStoppableWork::StopAsked()
{
    if (g_filter == nullptr) return false;
    AfxLetWindowsRepaint();
    return g_filter != nullptr && g_filter->asked;
}

