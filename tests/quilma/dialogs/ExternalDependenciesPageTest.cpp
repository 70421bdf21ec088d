// The "External &Dependencies" page answered through its windows: New and
// label editing, duplicates and empty names, Delete, Up and Down at the
// ends, the include form switching between two working copies, and what OK
// and Cancel leave in the module.

#include "DialogsTestSupport.h"

#include "framework/core/StringTable.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/DLGExternalDependenciesPage.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Files = std::vector<std::string>;

// Turns the array into a vector of strings, so that one comparison covers length, order and text,
// and a failure prints both lists.
Files Strings(const CStringArray& array)
{
    Files files;
    for (int i = 0; i < int(array.GetSize()); ++i)
        files.push_back(array[i].GetString());
    return files;
}

class ExternalDependencies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        // Static, so that the table is still there after SetUp has returned.
        static const StringResource names[] = {{61223, "Files"}};
        AfxRegisterStringTable(names, std::size(names));
        kernel = std::make_unique<QLMKernelInterface>();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        // The id comes straight from AddTopModule, which is why the entity can be cast to a
        // module.
        module = static_cast<QLMModule*>(kernel->GetEntity(kernel->AddTopModule(0)));
        // The two include lists start with different names, so a page that showed or saved the
        // wrong one would be noticed.
        module->GetSystemIncludes().Add("vector");
        module->GetUserIncludes().Add("Point.h");
    }
    void TearDown() override
    {
        kernel.reset();
        GarbageCollector::Destroy();
    }
    // Reads the rows from top to bottom as the list shows them, so the comparisons also cover
    // their order.
    static Files Items(DLGExternalDependenciesPage& page)
    {
        Files items;
        for (int i = 0; i < page.GetList().GetItemCount(); ++i)
            items.push_back(page.GetList().GetItemText(i, 0).GetString());
        return items;
    }
    // Presses the toolbar button with a real mouse click at its centre, which takes the command
    // through the toolbar instead of calling the page's handler.
    static void Click(DLGExternalDependenciesPage& page, UINT id)
    {
        CToolBarCtrl& bar = page.GetToolBar();
        CRect r;
        // A failed ASSERT leaves just this helper; the calling test goes on with its next line,
        // without the click.
        ASSERT_TRUE(bar.GetItemRect(int(bar.CommandToIndex(id)), &r));
        QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        AfxPumpMessages();
    }
    static void Select(DLGExternalDependenciesPage& page, int item)
    {
        // Item -1 stands for all items: the old selection is cleared first, so that the item
        // chosen next is the only one selected.
        page.GetList().SetItemState(-1, 0, LVIS_SELECTED);
        page.GetList().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static void ChooseForm(DLGExternalDependenciesPage& page, int form)
    {
        // SetCurSel changes the combo without sending a notification. The message below stands in
        // for the one a user's choice would send; without it the page would not hear of the
        // change.
        page.GetCombo().SetCurSel(form);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(DLGExternalDependenciesPage::kForm, CBN_SELCHANGE),
                         LPARAM(page.GetCombo().GetSafeHwnd()));
        AfxPumpMessages();
    }
    // Types into the open label editor and ends with the key; FALSE without an editor.
    static bool Type(DLGExternalDependenciesPage& page, const char* typed, Qt::Key end)
    {
        CEdit* edit = page.GetList().GetEditControl();
        // Stays null both when no label is being edited and when the editor's widget is no line
        // edit.
        auto* line = edit != nullptr ? qobject_cast<QLineEdit*>(edit->GetWidget()) : nullptr;
        if (line == nullptr)
            return false;
        // The toolbar waits while a label is edited.
        EXPECT_FALSE(page.GetToolBar().IsButtonEnabled(int(DLGExternalDependenciesPage::kNew)));
        // Selects the old text so that the typing replaces it. For an empty name nothing would be
        // typed and the old text would stay, so Delete removes it instead.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        if (*typed != '\0')
            QTest::keyClicks(line, typed);
        else
            QTest::keyClick(line, Qt::Key_Delete);
        // This key ends the editing, so line is not touched again afterwards.
        QTest::keyClick(line, end);
        AfxPumpMessages();
        EXPECT_TRUE(page.GetToolBar().IsButtonEnabled(int(DLGExternalDependenciesPage::kNew)));
        return true;
    }
    // Puts the page into a sheet of its own and runs the script while the sheet is open. The
    // script's return value ends the sheet and is passed on as the result. The page belongs to the
    // caller and outlives the sheet.
    INT_PTR Run(DLGExternalDependenciesPage& page, std::function<INT_PTR(CPropertySheet*)> script)
    {
        CPropertySheet sheet("Code generation");
        sheet.AddPage(&page);
        hook.onSheet = [script](CPropertySheet* sheet) -> INT_PTR
        {
            // The sheet is shown first, so that the clicks and keys of the script go to visible
            // widgets.
            sheet->ShowWindow(SW_SHOW);
            return script(sheet);
        };
        return sheet.DoModal();
    }

    std::unique_ptr<QLMKernelInterface> kernel;
    QLMModule* module = nullptr;
    CScriptedModalHook hook;
};

TEST_F(ExternalDependencies, ListEditsWorkOnTheCopiesUntilOk)
{
    // What a step does; the switch below turns it into clicks, keys or a combo choice.
    enum class Act
    {
        newFile, // the New button, then typing
        rename,  // F2 on the item, then typing
        up,
        down,
        remove,
        form // the include form: item is the combo entry
    };
    struct Step
    {
        const char* name;
        Act act;
        // The row for rename, up, down and remove; a new file ignores it.
        int item;
        const char* typed;
        // The key that closes the label editor; the steps that open no editor ignore it.
        Qt::Key end;
        Files items;
        // The "not looked at" value is -2 because -1 is a real answer of GetNextItem: nothing
        // selected.
        int selected; // -2: not looked at
    };
    // The steps build on each other, so none can be moved or left out alone. In "duplicate name"
    // the new row "vector" disappears and the existing row 0 is selected. In "rename to another"
    // row 3, "Map", becomes "list", which row 2 already holds: row 3 goes and row 2 is selected.
    const Step steps[] = {
        {"form opens angle-bracket", Act::form, 0, "", Qt::Key_Return, {"vector"}, -2},
        {"new", Act::newFile, 0, "map", Qt::Key_Return, {"vector", "map"}, -2},
        {"new left empty", Act::newFile, 0, "", Qt::Key_Return, {"vector", "map"}, -2},
        {"new escaped empty", Act::newFile, 0, "", Qt::Key_Escape, {"vector", "map"}, -2},
        {"escape takes what the box holds", Act::newFile, 0, "list", Qt::Key_Escape, {"vector", "map", "list"}, -2},
        {"duplicate name", Act::newFile, 0, "vector", Qt::Key_Return, {"vector", "map", "list"}, 0},
        {"letter case counts", Act::newFile, 0, "Map", Qt::Key_Return, {"vector", "map", "list", "Map"}, -2},
        {"rename unchanged", Act::rename, 1, "map", Qt::Key_Return, {"vector", "map", "list", "Map"}, -2},
        {"rename to another", Act::rename, 3, "list", Qt::Key_Return, {"vector", "map", "list"}, 2},
        {"erased name", Act::rename, 2, "", Qt::Key_Return, {"vector", "map"}, -2},
        {"rename", Act::rename, 1, "set", Qt::Key_Return, {"vector", "set"}, -2},
        {"up at the top", Act::up, 0, "", Qt::Key_Return, {"vector", "set"}, 0},
        {"down at the bottom", Act::down, 1, "", Qt::Key_Return, {"vector", "set"}, 1},
        {"down", Act::down, 0, "", Qt::Key_Return, {"set", "vector"}, 1},
        {"up", Act::up, 1, "", Qt::Key_Return, {"vector", "set"}, 0},
        {"quoted", Act::form, 1, "", Qt::Key_Return, {"Point.h"}, -2},
        {"delete", Act::remove, 0, "", Qt::Key_Return, {}, -2},
        {"new quoted", Act::newFile, 0, "Shop.h", Qt::Key_Return, {"Shop.h"}, -2},
        {"back to angle-bracket", Act::form, 0, "", Qt::Key_Return, {"vector", "set"}, -2},
        {"quoted kept", Act::form, 1, "", Qt::Key_Return, {"Shop.h"}, -2},
    };
    DLGExternalDependenciesPage page(module);
    const INT_PTR result = Run(page, [&](CPropertySheet*) -> INT_PTR
                               {
                                   auto* tree = qobject_cast<QTreeWidget*>(page.GetList().GetWidget());
                                   // One open page runs through all the steps, so its two working
                                   // copies carry over from step to step; that is what "back to
                                   // angle-bracket" and "quoted kept" depend on.
                                   for (const Step& step : steps)
                                   {
                                       SCOPED_TRACE(step.name);
                                       switch (step.act)
                                       {
                                       case Act::newFile:
                                           Click(page, DLGExternalDependenciesPage::kNew);
                                           EXPECT_TRUE(Type(page, step.typed, step.end)) << "no label editor";
                                           break;
                                       case Act::rename:
                                           Select(page, step.item);
                                           // F2 goes to the tree widget, and the editor it opens
                                           // is there once the messages have run.
                                           QTest::keyClick(tree, Qt::Key_F2);
                                           AfxPumpMessages();
                                           EXPECT_TRUE(Type(page, step.typed, step.end)) << "no label editor";
                                           break;
                                       case Act::up:
                                       case Act::down:
                                       case Act::remove:
                                           // The three commands act on the selected row, so the
                                           // selection comes before the click.
                                           Select(page, step.item);
                                           Click(page, step.act == Act::up     ? DLGExternalDependenciesPage::kUp
                                                       : step.act == Act::down ? DLGExternalDependenciesPage::kDown
                                                                               : DLGExternalDependenciesPage::kDelete);
                                           break;
                                       case Act::form:
                                           ChooseForm(page, step.item);
                                           break;
                                       }
                                       // Checked after each step, so that the trace names the
                                       // first step that went wrong.
                                       EXPECT_EQ(Items(page), step.items);
                                       if (step.selected != -2)
                                       {
                                           // A moved row keeps its selection: "down" on row 0
                                           // turns vector, set into set, vector and leaves row 1
                                           // selected. At either end nothing moves and the
                                           // selection stays.
                                           EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), step.selected);
                                       }
                                   }
                                   // Nothing reaches the module before OK.
                                   EXPECT_EQ(Strings(module->GetSystemIncludes()), Files{"vector"});
                                   // Both working copies differ from the module by now: they hold
                                   // vector, set and Shop.h.
                                   EXPECT_EQ(Strings(module->GetUserIncludes()), Files{"Point.h"});
                                   return IDOK;
                               });
    EXPECT_EQ(result, IDOK);
    // OK writes both lists, not just the one on show: the page was left on the quoted form, yet
    // the angle-bracket names have changed as well.
    EXPECT_EQ(Strings(module->GetSystemIncludes()), (Files{"vector", "set"}));
    EXPECT_EQ(Strings(module->GetUserIncludes()), Files{"Shop.h"});
}

TEST_F(ExternalDependencies, KeysRunTheToolbarCommandsAndCancelKeepsTheModule)
{
    DLGExternalDependenciesPage page(module);
    Run(page, [&](CPropertySheet*) -> INT_PTR
        {
            auto* tree = qobject_cast<QTreeWidget*>(page.GetList().GetWidget());
            // The shortcuts are sent to the list's widget, so it gets the focus first, as it would
            // have when a user works in the list.
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
            AfxPumpMessages();
            EXPECT_TRUE(Type(page, "deque", Qt::Key_Return)) << "Ctrl+N starts a new name";
            EXPECT_EQ(Items(page), (Files{"vector", "deque"}));
            // Selected anew before each key, because the rows have changed places: "deque" goes
            // from row 1 to row 0 here and back with Alt+Down.
            Select(page, 1);
            QTest::keyClick(tree, Qt::Key_Up, Qt::AltModifier);
            AfxPumpMessages();
            EXPECT_EQ(Items(page), (Files{"deque", "vector"}));
            Select(page, 0);
            QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
            AfxPumpMessages();
            EXPECT_EQ(Items(page), (Files{"vector", "deque"}));
            Select(page, 0);
            QTest::keyClick(tree, Qt::Key_Delete);
            AfxPumpMessages();
            EXPECT_EQ(Items(page), Files{"deque"});
            // The page's own copy already holds the result, so the checks after Cancel show that
            // it was dropped and not that nothing had changed.
            EXPECT_EQ(Strings(page.GetAngleBracketFiles()), Files{"deque"});
            return IDCANCEL;
        });
    EXPECT_EQ(Strings(module->GetSystemIncludes()), Files{"vector"});
    EXPECT_EQ(Strings(module->GetUserIncludes()), Files{"Point.h"});
}

} // namespace
