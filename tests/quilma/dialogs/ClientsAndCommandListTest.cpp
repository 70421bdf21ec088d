// The clients dialog and the undo/redo list dialog, opened modally as the
// program opens them and answered through the windows.

#include "DialogsTestSupport.h"

#include "framework/ui/ModalHook.h"
#include "quilma/commands/CmdCommand.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/dialogs/DLGCommandList.h"
#include "quilma/dialogs/DialogsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The tests play the user of two modal dialogs: DoModal hands the open dialog to the onDialog
// function of the scripted hook, which reads its controls, clicks or types, and returns the answer
// that closes it. The clients dialog works on a small project built in a real kernel, and what it
// reports goes to the two recording classes, attached by the fixture as the ports of the program.
// The command list dialog gets the undo or redo list of a CommandManager filled with Step
// commands, and the number it returns is then passed to UndoMultiple or RedoMultiple. What the
// hook sees is copied into local variables and checked after DoModal has returned.
class RecordingOutput : public ICommandOutput
{
public:
    void ShowOutputBar() override { ++shown; }
    // The kind of message becomes a prefix, so one list keeps errors and information in the order
    // they came. The number and the id are dropped.
    void AddError(const CString& text, int, QLMKERNELID) override { lines.push_back("error " + std::string(text)); }
    void AddInformation(const CString& text, int, QLMKERNELID) override
    {
        lines.push_back("information " + std::string(text));
    }
    void RecalcLayout() override {}
    int shown = 0;
    std::vector<std::string> lines;
};

// It notes which entities the dialog asks the program to show, in order, and ignores requests to
// refresh the properties.
class RecordingApplication : public IDialogsApplication
{
public:
    void ShowSymbol(QLMKERNELID id) override { shown.push_back(id); }
    void RefreshProperties(CObjectWithProperties*) override {}
    std::vector<QLMKERNELID> shown;
};

// A command that only counts; its description is its name.
class Step : public CmdCommand
{
public:
    explicit Step(const char* name) : m_name(name) {}
    // There is no work to do or undo: the step only switches the executed state kept by its base
    // class and passes on the result.
    int Execute() override { return SetExecuted(); }
    int Unexecute() override { return ClearExecuted(); }
    CString GetDescription() override { return m_name; }

private:
    CString m_name;
};

std::vector<std::string> Rows(CListCtrl& list, int column = 0)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(list.GetItemText(i, column).GetString());
    return rows;
}

// Clicks a row of the list with the mouse.
void ClickRow(CListCtrl& list, int row)
{
    // The list control is a QTreeWidget underneath. Its viewport receives the mouse events, and
    // visualItemRect is in the viewport's coordinates, so the centre can be used as it is. The row
    // must already be in sight, since nothing is scrolled here.
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->topLevelItem(row), nullptr);
    const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

class ClientsAndCommandList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        kernel = std::make_unique<QLMKernelInterface>();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        module = kernel->AddTopModule(0);
        CommandPorts ports;
        // The port refers to a member of the fixture, so it has to be detached before the fixture
        // goes away.
        ports.output = &output;
        SetCommandPorts(ports);
        SetDialogsApplication(&application);
    }
    void TearDown() override
    {
        // The order matters: first the ports let go of the recorders, then the kernel is
        // destroyed, and the garbage collector goes last.
        SetDialogsApplication(nullptr);
        SetCommandPorts(CommandPorts{});
        kernel.reset();
        GarbageCollector::Destroy();
    }

    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID module = 0;
    RecordingOutput output;
    RecordingApplication application;
    CScriptedModalHook hook;
};

TEST_F(ClientsAndCommandList, TheClientsDialogListsTheUsersAndShowsOneOnDefinition)
{
    const QLMKERNELID order = kernel->AddClass(module, 0, "Order");
    const QLMKERNELID customer = kernel->AddClass(module, 0, "Customer");
    // Customer is the source of the association and Order its target, which makes Customer a
    // client of Order. An id of 0 would mean that nothing was created.
    ASSERT_NE(kernel->AddAssociation(customer, order).first, 0u);
    CString caption;
    std::vector<std::string> names, parents, kinds;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        dialog->GetWindowText(caption);
        CListCtrl& list = static_cast<DLGClients*>(dialog)->GetList();
        names = Rows(list, 0);
        parents = Rows(list, 1);
        kinds = Rows(list, 2);
        if (list.GetItemCount() > 0)
        {
            // A row has to be selected before the command is sent, as Definition acts on the
            // selected client. The dialog is then still there to be cancelled, which gives the
            // IDCANCEL expected below.
            list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            dialog->SendMessage(WM_COMMAND, DLGClients::kDefinition, 0);
        }
        return IDCANCEL;
    };
    DLGClients dialog(kernel->GetEntity(order), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, CString("Clients of Order"));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Customer");
    // The second column holds the name of the module that contains the client.
    EXPECT_EQ(parents.front(), std::string(kernel->GetEntity(module)->GetName()));
    EXPECT_EQ(kinds.front(), "Class");
    EXPECT_EQ(application.shown, std::vector<QLMKERNELID>{customer}) << "the dialog stays open";
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(ClientsAndCommandList, AReferenceBoxListsTheClientsOfItsDiagramsModuleOnly)
{
    const QLMKERNELID order = kernel->AddClass(module, 0, "Order");
    const QLMKERNELID customer = kernel->AddClass(module, 0, "Customer");
    const QLMKERNELID elsewhere = kernel->AddTopModule(0);
    const QLMKERNELID stranger = kernel->AddClass(elsewhere, 0, "Stranger");
    ASSERT_NE(kernel->AddAssociation(customer, order).first, 0u);
    ASSERT_NE(kernel->AddAssociation(stranger, order).first, 0u);
    CClassDiagDoc diagram;
    diagram.CreateGraphicalInfo();
    // The diagram belongs to the second module, where Stranger lives, while Order and Customer are
    // in the first. Both boxes below show the same Order; they differ only in the own flag.
    diagram.SetElementId(elsewhere);
    auto* own = new COMTClass;
    own->SetEntityId(order);
    diagram.AddObject(own);
    auto* reference = new COMTClass;
    reference->SetEntityId(order);
    reference->SetOwn(FALSE);
    diagram.AddObject(reference);
    struct Case
    {
        const char* what;
        CObiectGrafic* symbol;
        std::vector<std::string> names;
    };
    // Only the reference box narrows the list. For it the diagram's module decides, so Customer
    // drops out and Stranger stays; without a symbol, or with the principal box, clients from both
    // modules are listed.
    const Case cases[] = {
        {"no symbol", nullptr, {"Customer", "Stranger"}},
        {"the principal box", own, {"Customer", "Stranger"}},
        {"a reference box in the other module's diagram", reference, {"Stranger"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            names = Rows(static_cast<DLGClients*>(dialog)->GetList(), 0);
            return IDOK;
        };
        DLGClients dialog(kernel->GetEntity(order), c.symbol);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The order of the rows is not the subject here, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
    }
    // The diagram is emptied while the kernel, which holds the entity of its boxes, still exists.
    diagram.DeleteContents();
}

TEST_F(ClientsAndCommandList, AnEntityWithoutClientsIsConfirmedAtOnceAndSaysSo)
{
    const QLMKERNELID lonely = kernel->AddClass(module, 0, "Lonely");
    int asked = 0;
    hook.onDialog = [&](CDialog*) -> INT_PTR
    {
        ++asked;
        // This answer differs from the expected IDOK on purpose: were the hook asked after all,
        // the result of DoModal would give it away too.
        return IDCANCEL;
    };
    DLGClients dialog(kernel->GetEntity(lonely), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(asked, 0) << "nothing to ask";
    EXPECT_EQ(output.lines, std::vector<std::string>{"information No clients for this entity."});
    EXPECT_EQ(output.shown, 1);
}

TEST_F(ClientsAndCommandList, AClickOnTheThirdRowPicksTheThreeMostRecentCommands)
{
    CommandManager::ResetInstanceCount();
    CommandManager manager(100);
    std::vector<Step*> steps;
    for (const char* name : {"one", "two", "three", "four", "five"})
    {
        steps.push_back(new Step(name));
        ASSERT_TRUE(manager.Execute(steps.back()));
    }
    struct Seen
    {
        CString caption;
        std::vector<std::string> rows;
        // The starting values are the opposite of those expected, so a hook that never runs cannot
        // pass for a success.
        bool okBefore = true;
        bool okAfter = false;
        CString statusBefore, statusAfter;
        std::vector<int> selected;
    } seen;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* list = static_cast<DLGCommandList*>(dialog);
        dialog->GetWindowText(seen.caption);
        seen.rows = Rows(list->GetList());
        seen.okBefore = dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
        dialog->GetDlgItemText(DLGCommandList::kStatus, seen.statusBefore);
        // Rows count from 0 and the newest command is at the top, so row 2 is "three". Choosing it
        // takes in the rows above as well, since commands can only be undone from the newest
        // backwards: "five", "four" and "three", a count of 3.
        ClickRow(list->GetList(), 2);
        seen.okAfter = dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
        dialog->GetDlgItemText(DLGCommandList::kStatus, seen.statusAfter);
        for (int row = 0; row < list->GetList().GetItemCount(); ++row)
            if (list->GetList().GetItemState(row, LVIS_SELECTED) != 0)
                seen.selected.push_back(row);
        return IDOK;
    };
    DLGCommandList dialog(0, manager.GetUndoList());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen.caption, CString("Undo list"));
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"five", "four", "three", "two", "one"}));
    EXPECT_FALSE(seen.okBefore) << "OK waits for a click";
    EXPECT_EQ(seen.statusBefore, CString("No command selected"));
    EXPECT_TRUE(seen.okAfter);
    EXPECT_EQ(seen.statusAfter, CString("3 commands selected"));
    EXPECT_EQ(seen.selected, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(dialog.GetSelectedCount(), 3);
    EXPECT_TRUE(manager.UndoMultiple(dialog.GetSelectedCount()));
    // Of the five commands, "one" and "two" are left to undo, and the other three have moved to
    // the redo list.
    EXPECT_EQ(manager.GetUndoCount(), 2);
    EXPECT_EQ(manager.GetRedoCount(), 3);

    // The redo list starts from the command undone last.
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        dialog->GetWindowText(seen.caption);
        seen.rows = Rows(static_cast<DLGCommandList*>(dialog)->GetList());
        return IDCANCEL;
    };
    DLGCommandList redo(1, manager.GetRedoList());
    EXPECT_EQ(redo.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.caption, CString("Redo list"));
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"three", "four", "five"}));
    // A cancelled dialog reports no commands, so its caller has nothing to redo.
    EXPECT_EQ(redo.GetSelectedCount(), 0);
}

// Return pressed in the list before any row is chosen leaves the dialog
// open, as OK is disabled; once a row is clicked, Return is OK with its count.
TEST_F(ClientsAndCommandList, ReturnAnswersOKOnlyOnceARowIsChosen)
{
    CommandManager::ResetInstanceCount();
    CommandManager manager(100);
    for (const char* name : {"one", "two", "three"})
        ASSERT_TRUE(manager.Execute(new Step(name)));
    // Kind 0 is the undo list and kind 1 the redo list. The first pass only chooses and undoes
    // nothing, so all three commands are still there to be undone at the start of the second,
    // which fills the redo list.
    for (int kind : {0, 1})
    {
        if (kind == 1)
            ASSERT_EQ(manager.UndoMultiple(3), 1);
        struct Seen
        {
            bool endedAtOnce = true;
            bool okAtOnce = true;
            bool endedAfterClick = false;
        } seen;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* commands = static_cast<DLGCommandList*>(dialog);
            QWidget* list = commands->GetList().GetWidget();
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            seen.endedAtOnce = dialog->IsModalEnded();
            seen.okAtOnce = dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
            // Row 1 is the second row, hence the count of 2 expected at the end.
            ClickRow(commands->GetList(), 1);
            QTest::keyClick(list, Qt::Key_Return);
            seen.endedAfterClick = dialog->IsModalEnded();
            // By now the second Return has ended the dialog with OK. That answer stands, so
            // DoModal gives IDOK in spite of the value returned here.
            return IDCANCEL;
        };
        DLGCommandList dialog(kind, kind == 0 ? manager.GetUndoList() : manager.GetRedoList());
        EXPECT_EQ(dialog.DoModal(), IDOK) << kind;
        EXPECT_FALSE(seen.endedAtOnce) << kind;
        EXPECT_FALSE(seen.okAtOnce) << kind;
        EXPECT_TRUE(seen.endedAfterClick) << kind;
        EXPECT_EQ(dialog.GetSelectedCount(), 2) << kind;
    }
}

} // namespace

namespace
{

// One gesture in the list: a click, a Shift+click or a key.
struct Gesture
{
    enum Kind
    {
        Click,
        ShiftClick,
        Key
    } kind;
    // For a key gesture this holds a Qt::Key value, for the two clicks a row counted from 0.
    int value; // the row, or the key
};

// Performs one gesture on the list as real input. A key goes to the tree once it has the focus,
// while a click needs its row in view: with a hundred rows most are hidden, so the row is scrolled
// to first and its rectangle is taken only afterwards.
void Give(CListCtrl& list, const Gesture& gesture)
{
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_NE(tree, nullptr);
    if (gesture.kind == Gesture::Key)
    {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key(gesture.value));
        return;
    }
    QTreeWidgetItem* item = tree->topLevelItem(gesture.value);
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    const Qt::KeyboardModifiers modifiers = gesture.kind == Gesture::ShiftClick ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(item).center());
}

// Whatever the user does in the list, the count the status shows, the rows
// highlighted (the first ones, as many as the count) and the number OK
// undoes or redoes are one number; the list holds the hundred commands the
// manager keeps.
TEST_F(ClientsAndCommandList, TheCountShownTheRowsHighlightedAndTheStepsTakenAgree)
{
    using G = Gesture;
    struct Row
    {
        const char* what;
        std::vector<Gesture> gestures;
        int count;
    };
    // The count is always the row reached last plus one, whatever was highlighted before.
    // Shift+click from row 10 to row 30 gives 31 and not the 21 rows between them, because the
    // commands above row 10 must be taken too; the other way round, ending on row 10, gives 11.
    // Down twice from row 5 reaches row 7, so 8.
    const Row rows[] = {
        {"a click on the third row", {{G::Click, 2}}, 3},
        {"End", {{G::Key, Qt::Key_End}}, 100},
        {"a click on the first row, then End", {{G::Click, 0}, {G::Key, Qt::Key_End}}, 100},
        {"rows 0 to 49, then a click on row 48", {{G::Click, 49}, {G::Click, 48}}, 49},
        {"End, then a click on row 48", {{G::Key, Qt::Key_End}, {G::Click, 48}}, 49},
        {"a click on row 10, Shift+click on row 30", {{G::Click, 10}, {G::ShiftClick, 30}}, 31},
        {"a click on row 30, Shift+click on row 10", {{G::Click, 30}, {G::ShiftClick, 10}}, 11},
        {"End, then Home", {{G::Key, Qt::Key_End}, {G::Key, Qt::Key_Home}}, 1},
        {"a click on row 5, Down twice", {{G::Click, 5}, {G::Key, Qt::Key_Down}, {G::Key, Qt::Key_Down}}, 8},
        {"a click on row 5, Up", {{G::Click, 5}, {G::Key, Qt::Key_Up}}, 5},
        {"Shift+End from the first row", {{G::Click, 0}, {G::ShiftClick, 99}}, 100},
    };
    for (const Row& row : rows)
    {
        for (int kind : {0, 1})
        {
            SCOPED_TRACE(std::string(row.what) + (kind == 0 ? " (undo list)" : " (redo list)"));
            CommandManager::ResetInstanceCount();
            CommandManager manager(100);
            // The manager keeps 100 commands, so of these 120 the oldest 20 fall out and "step 20"
            // to "step 119" remain.
            for (int i = 0; i < 120; ++i)
                ASSERT_TRUE(manager.Execute(new Step(("step " + std::to_string(i)).c_str())));
            ASSERT_EQ(manager.GetUndoCount(), 100);
            // Undoing everything moves the whole hundred to the redo list, which gives both kinds
            // the same number of rows.
            if (kind == 1)
                ASSERT_EQ(manager.UndoMultiple(100), 1);
            struct Seen
            {
                int rows = 0;
                CString status;
                std::vector<int> highlighted;
            } seen;
            hook.onDialog = [&](CDialog* dialog) -> INT_PTR
            {
                auto* list = static_cast<DLGCommandList*>(dialog);
                seen.rows = list->GetList().GetItemCount();
                for (const Gesture& gesture : row.gestures)
                    Give(list->GetList(), gesture);
                dialog->GetDlgItemText(DLGCommandList::kStatus, seen.status);
                for (int r = 0; r < list->GetList().GetItemCount(); ++r)
                    if (list->GetList().GetItemState(r, LVIS_SELECTED) != 0)
                        seen.highlighted.push_back(r);
                return IDOK;
            };
            DLGCommandList dialog(kind, kind == 0 ? manager.GetUndoList() : manager.GetRedoList());
            ASSERT_EQ(dialog.DoModal(), IDOK);
            EXPECT_EQ(seen.rows, 100);
            // The status uses the plural for every count, so after End and Home the text is "1
            // commands selected".
            CString expected;
            expected.Format("%d commands selected", row.count);
            EXPECT_EQ(seen.status, expected);
            // The highlighted rows must be exactly 0 to count - 1, without a gap and with nothing
            // left over from an earlier, larger choice, as when row 48 is clicked after End.
            std::vector<int> first(std::size_t(row.count));
            for (int r = 0; r < row.count; ++r)
                first[std::size_t(r)] = r;
            EXPECT_EQ(seen.highlighted, first);
            ASSERT_EQ(dialog.GetSelectedCount(), row.count);
            if (kind == 0)
            {
                EXPECT_EQ(manager.UndoMultiple(dialog.GetSelectedCount()), 1);
                // The number chosen is really carried out: with a count of 49, the 100 commands
                // shrink to 51. The redo list is checked in the same way.
                EXPECT_EQ(manager.GetUndoCount(), 100 - row.count);
            }
            else
            {
                EXPECT_EQ(manager.RedoMultiple(dialog.GetSelectedCount()), 1);
                EXPECT_EQ(manager.GetRedoCount(), 100 - row.count);
            }
        }
    }
}

} // namespace
