// Edit > "Undo list..." and "Redo list..." on a diagram the user filled:
// clicks, Shift+clicks and End in the list; the status, the rows
// highlighted and the number of steps taken are one number each time.

#include "RoadTestSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/DLGCommandList.h"
#include "quilma/resources/QuilmaCommands.h"

namespace
{

class UndoListRoad : public RoadTest
{
protected:
    // A gesture in the list: a row clicked (Shift held or not), or End.
    struct Gesture
    {
        int row; // -1: End
        bool shift = false;
    };
    struct Seen
    {
        CString status;
        int highlighted = 0;
        bool firstRows = true; // the highlighted rows are the first ones
    };
    // Opens the list through the Edit menu, gives the gestures, presses OK.
    Seen Pick(const char* item, const std::vector<Gesture>& gestures)
    {
        Seen seen;
        auto previous = hook.onDialog;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* commands = dynamic_cast<DLGCommandList*>(dialog);
            if (commands == nullptr)
                return previous(dialog);
            auto* tree = qobject_cast<QTreeWidget*>(commands->GetList().GetWidget());
            for (const Gesture& gesture : gestures)
            {
                if (gesture.row < 0)
                {
                    tree->setFocus();
                    QTest::keyClick(tree, Qt::Key_End);
                    continue;
                }
                QTreeWidgetItem* row = tree->topLevelItem(gesture.row);
                tree->scrollToItem(row);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, gesture.shift ? Qt::ShiftModifier : Qt::NoModifier,
                                  tree->visualItemRect(row).center());
            }
            dialog->GetDlgItemText(DLGCommandList::kStatus, seen.status);
            CListCtrl& list = commands->GetList();
            for (int r = 0; r < list.GetItemCount(); ++r)
            {
                const bool on = list.GetItemState(r, LVIS_SELECTED) != 0;
                seen.highlighted += on ? 1 : 0;
                if (on != (r < seen.highlighted))
                    seen.firstRows = false;
            }
            QWidget* ok = dialog->GetDlgItem(IDOK)->GetWidget();
            QTest::mouseClick(ok, Qt::LeftButton);
            return dialog->IsModalEnded() ? IDOK : IDCANCEL;
        };
        Choose("&Edit", item);
        hook.onDialog = previous;
        return seen;
    }
};

TEST_F(UndoListRoad, ClicksShiftClicksAndEndUndoAndRedoWhatTheListShows)
{
    const QLMKERNELID module = Kernel().AddTopModule(0);
    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = OpenClassDiagram(module, &document);
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 8; ++i)
    {
        ClickTool(ID_TOOL_CLASS);
        ClickAt(view, CPoint(60 + 70 * (i % 4), 80 + 120 * (i / 4)));
    }
    CommandManager& manager = app->GetCommandManager();
    const int made = manager.GetUndoCount();
    ASSERT_GE(made, 8);
    const std::size_t boxes = document->GetObjectArray().size();
    ASSERT_GE(boxes, 8u);

    struct Row
    {
        const char* what;
        const char* item;
        std::vector<Gesture> gestures;
        int count;
    };
    const Row rows[] = {
        // Rows 0 to 3 picked, then a click on row 2: the three newest.
        {"click on row 3, then on row 2", "Undo list...", {{3}, {2}}, 3},
        {"click on row 0, Shift+click on row 1", "Redo list...", {{0}, {1, true}}, 2},
        {"click on row 0, then End", "Redo list...", {{0}, {-1}}, 1},
        {"End", "Undo list...", {{-1}}, made},
        {"click on row 2, Shift+click on row 5", "Redo list...", {{2}, {5, true}}, 6},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const bool undo = std::string(row.item) == "Undo list...";
        const int listed = undo ? manager.GetUndoCount() : manager.GetRedoCount();
        ASSERT_GE(listed, row.count);
        const int undoBefore = manager.GetUndoCount();
        const Seen seen = Pick(row.item, row.gestures);
        CString expected;
        expected.Format("%d commands selected", row.count);
        EXPECT_EQ(seen.status, expected);
        EXPECT_EQ(seen.highlighted, row.count);
        EXPECT_TRUE(seen.firstRows);
        EXPECT_EQ(manager.GetUndoCount(), undo ? undoBefore - row.count : undoBefore + row.count);
    }
    // Everything redone again: the diagram holds what the user drew.
    while (manager.GetRedoCount() > 0)
        Pick("Redo list...", {{-1}});
    EXPECT_EQ(manager.GetUndoCount(), made);
    EXPECT_EQ(document->GetObjectArray().size(), boxes);
}

} // namespace
