#pragma once
// What the main window and a timer of its own see while long work runs: the
// timer's turns, those without the busy cursor, the window's paints and the
// positions its progress bar showed.

#include "quilma/dialogs/CProgressCtrlEx.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CMainFrame.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <set>

class BusyWatch : public QObject
{
public:
    explicit BusyWatch(CMainFrame* frame) : m_frame(frame)
    {
        m_frame->GetWidget()->installEventFilter(this);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Fired(); });
        m_timer.start(0);
    }
    ~BusyWatch() override { m_frame->GetWidget()->removeEventFilter(this); }

    int fired = 0;         // the timer's turns during the work
    int notBusy = 0;       // turns without the busy cursor
    int paints = 0;        // the main window painted during the work
    std::set<int> progress; // the positions of the progress bar seen

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && BusyWork::IsRunning())
            ++paints;
        return false;
    }

private:
    void Fired()
    {
        if (!BusyWork::IsRunning())
            return;
        ++fired;
        const QCursor* cursor = QApplication::overrideCursor();
        notBusy += cursor == nullptr || cursor->shape() != Qt::WaitCursor ? 1 : 0;
        if (CProgressCtrlEx* bar = m_frame->GetProgressCtrl())
            progress.insert(bar->GetPos());
    }

    CMainFrame* m_frame;
    QTimer m_timer;
};
