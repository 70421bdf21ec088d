// A registered drop target hears a drag of local files over its window.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/ui/COleDropTarget.h"
#include "framework/ui/CTreeCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Hand-built Qt drag events go to the viewport of a tree control, and the target registered on
// that control must hear them as framework calls. Each handler appends one entry to seen, so a
// single comparison at the end checks order, points, keys and paths together. OnDragEnter keeps
// its verdict on the data in offered and OnDragOver answers from it, so an enter has to come
// before the moves it governs.
class CRecordingTarget : public COleDropTarget
{
public:
    std::vector<std::string> seen;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint pt) override
    {
        offered = data->IsDataAvailable(AfxRegisterDataFormat("FileName"));
        seen.push_back("enter " + std::to_string(pt.x) + "," + std::to_string(pt.y) +
                       ((keys & MK_CONTROL) ? " ctrl" : ""));
        return offered ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint pt) override
    {
        seen.push_back("over " + std::to_string(pt.x) + "," + std::to_string(pt.y));
        return offered ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { seen.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override
    {
        std::string files;
        // Each path brings its own leading space, so two files give "drop /src/a.cpp /p/demo.vxl
        // copy" and an empty list gives just "drop copy".
        for (const std::string& f : data->GetFiles()) files += " " + f;
        seen.push_back("drop" + files + (effect == DROPEFFECT_COPY ? " copy" : ""));
        return TRUE;
    }
    BOOL offered = FALSE;
};

} // namespace

TEST(DropTarget, LocalFilesEnterMoveLeaveAndDrop)
{
    EnsureApp();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 150), &parent, 9));
    CRecordingTarget target;
    ASSERT_TRUE(target.Register(&tree));
    // Qt delivers drags over an item view to its viewport, so that inner widget must accept drops,
    // and the events below are sent to it.
    QWidget* viewport = static_cast<QTreeWidget*>(tree.GetWidget())->viewport();
    EXPECT_TRUE(viewport->acceptDrops());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/src/a.cpp"), QUrl::fromLocalFile("/p/demo.vxl")});
    // Copy and move are both on offer; the target's DROPEFFECT_COPY must settle the event's action
    // on copy.
    QDragEnterEvent enter(QPoint(10, 12), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton,
                          Qt::ControlModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(QPoint(20, 30), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(20, 30), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());

    // Something other than local files: no effect; leaving is heard.
    QMimeData text;
    text.setText("not files");
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &other);
    // This enter resets offered to FALSE, so the target answers DROPEFFECT_NONE and the event
    // stays unaccepted.
    EXPECT_FALSE(other.isAccepted());
    // (Qt delivers a leave only within a drag it runs: the bridge gets it directly.)
    QDragLeaveEvent leave;
    EXPECT_TRUE(QlmDispatchDropTarget(tree.GetNative(), &leave, true));
    EXPECT_EQ(target.seen, (std::vector<std::string>{"enter 10,12 ctrl", "over 20,30", "drop /src/a.cpp /p/demo.vxl copy",
                                                     "enter 5,5", "leave"}));
    // Revoked, the window hears nothing more.
    target.Revoke();
    EXPECT_FALSE(QlmDispatchDropTarget(tree.GetNative(), &leave, true));
    // Still the five entries compared above: the second leave added none.
    EXPECT_EQ(target.seen.size(), 5u);
}
