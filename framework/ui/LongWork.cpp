#include "framework/ui/LongWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace {

QElapsedTimer& LastRun()
{
    static QElapsedTimer last;
    return last;
}

void RunWaitingEvents()
{
    LastRun().start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void AfxLetWindowsRepaint(bool now)
{
    if (!now && LastRun().isValid() && LastRun().elapsed() < 100) return;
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
