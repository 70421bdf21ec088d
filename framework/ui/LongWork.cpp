#include "framework/ui/LongWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void AfxLetWindowsRepaint()
{
    static QElapsedTimer last;
    if (last.isValid() && last.elapsed() < 100) return;
    last.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
