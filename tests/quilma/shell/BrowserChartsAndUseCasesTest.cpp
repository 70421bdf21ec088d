// State machines and use-case models in the project browser as a user meets
// them: the tree's Find lists their elements, its Options hide their kinds,
// Delete on a class's top state or on a use-case model takes it away in one
// undoable step, and the tree follows Ctrl+Z and Ctrl+Y of their commands.

#include "AppTestSupport.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WndBridge.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdDelState.h"
#include "quilma/commands/CmdNewActor.h"
#include "quilma/commands/CmdNewState.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/CDlgFilterEntities.h"
#include "quilma/dialogs/CDlgFindEntity.h"
#include "quilma/kernel/FindVisitor.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QApplication>
#include <QTreeWidget>

namespace
{

// Tests the project browser's tree with real mouse and key events against a project holding module
// Shop and class Order. SetUp makes these two; a test then calls BuildChart or BuildUseCases for
// the elements it needs, and the fields hold the resulting pointers and ids. Actions go through
// Popup, KeyOn and Ctrl, which pump messages before they return, so the kernel, the undo stack and
// the tree can be compared straight afterwards. Hooks stand in for the user in menus and modal
// dialogs and must be set before the click that opens them.
class BrowserCharts : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A null entry name removes the whole section, as in MFC. This comes before Start so that
        // searches of an earlier run are not there when the application comes up.
        app->GetProfile().WriteProfileString("FindHistory", nullptr, nullptr);
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        module = Kernel().AddTopModule(0);
        // The name Shop is part of the paths the tests expect. It is set by a command, so tests
        // that count undo steps compare with a count taken beforehand.
        app->GetCommandManager().Execute(new CmdChgProjectEntity(Kernel().GetEntity(module), 0, CString("Shop")));
        order = dynamic_cast<QLMClass*>(Kernel().GetEntity(Kernel().AddClass(module, 0, "Order")));
        ASSERT_NE(order, nullptr);
    }
    // Find dialogs are top-level windows that a test may leave open, so they are destroyed while
    // the application still exists. The two resets keep one test's case choice from reaching the
    // next, which would change what a search matches.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDlgFindEntity*>(QlmHandlerOf(widget)))
                dialog->DestroyWindow();
        CDlgFindEntity::ResetLastCaseChoice();
        ResetMatchNameCase();
        AppTest::TearDown();
    }
    CommandManager& Manager() { return app->GetCommandManager(); }
    // Runs through the command manager, so each state is a step that Ctrl+Z can take back. The
    // entity is read from the command after Execute has made it. BuildChart passes kind 1 for the
    // initial state and 0 for the ordinary ones.
    QLMState* NewState(int kind)
    {
        auto* command = new CmdNewState(order, kind, nullptr, -1);
        EXPECT_TRUE(Manager().Execute(command));
        return static_cast<QLMState*>(command->GetEntity());
    }
    // Order's chart: an initial state, State1 and State2, a transition
    // from State1 to State2.
    void BuildChart()
    {
        NewState(1);
        first = NewState(0);
        second = NewState(0);
        // Made directly on the state and not by a command, so it adds no undo step and has to be
        // registered with the project by hand. Registration is what lets the tests look it up by
        // id.
        transition = first->CreateTransitionTo(second);
        ASSERT_NE(transition, nullptr);
        transition->SetName("T1");
        Kernel().GetProject()->RegisterEntity(transition);
    }
    // Shop's use-case model: Clerk communicating with Checkout.
    void BuildUseCases()
    {
        // These are direct kernel calls, without undo steps. The model comes first because the
        // others are added to it, and the relation last because it joins the ids of actor and use
        // case; an id of 0 would mean it was not made.
        model = Kernel().AddUseCaseModule(module);
        actor = Kernel().AddActor("Clerk", model);
        useCase = Kernel().AddUseCase("Checkout", model);
        relation = Kernel().AddCommunicates("Communicates1", actor, useCase);
        ASSERT_NE(relation, QLMKERNELID(0));
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    HTREEITEM ItemOf(QLMKERNELID id) { return Tree().GetAdapter().ItemOf(id); }
    // The texts from the top of the tree down to the entity's item; empty
    // when it has none.
    std::string PathOf(QLMKERNELID id)
    {
        std::string path;
        // Climbs from the item to the root and puts each text in front: "State1", then
        // "Machine1/State1", then "Order/Machine1/State1", and so on.
        for (HTREEITEM item = ItemOf(id); item != nullptr; item = Tree().GetParentItem(item))
            path = std::string(Tree().GetItemText(item).GetString()) + (path.empty() ? "" : "/") + path;
        return path;
    }
    // Direct children only, in the order the tree shows them, so comparisons check the order too.
    std::vector<std::string> ChildTexts(QLMKERNELID id)
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = Tree().GetChildItem(ItemOf(id)); child != nullptr;
             child = Tree().GetNextSiblingItem(child))
            texts.push_back(Tree().GetItemText(child).GetString());
        return texts;
    }
    // Qt's item views take mouse events on their viewport, so clicks sent to the tree widget
    // itself would miss the items. Keys do go to the widget.
    static QWidget* ViewportOf(CWnd& wnd) { return static_cast<QTreeWidget*>(wnd.GetWidget())->viewport(); }
    // Scrolls the item into view first, since a rectangle outside the viewport could not be
    // clicked. TRUE asks for the rectangle of the text alone, so x counts from the left edge of
    // the text.
    QPoint ItemPoint(CTreeCtrl& tree, HTREEITEM item, int x = 3)
    {
        tree.EnsureVisible(item);
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        return QPoint(r.left + x, r.CenterPoint().y);
    }
    void Popup(HTREEITEM item, UINT command)
    {
        // Answers the menu with the command as if the user had picked it. It is cleared again
        // below, so that a later menu does not get the same answer.
        hook.onMenu = [command](const CMenuTrackRequest&) -> UINT { return command; };
        QTest::mouseClick(ViewportOf(Tree()), Qt::RightButton, {}, ItemPoint(Tree(), item));
        AfxPumpMessages();
        hook.onMenu = nullptr;
    }
    // A click on the entity's item, then the key (with Ctrl when asked).
    void KeyOn(QLMKERNELID id, Qt::Key key)
    {
        ASSERT_NE(ItemOf(id), nullptr);
        QTest::mouseClick(ViewportOf(Tree()), Qt::LeftButton, {}, ItemPoint(Tree(), ItemOf(id), 20));
        AfxPumpMessages();
        // The key acts on the selection, so a click that missed would delete something else. A
        // failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_EQ(Tree().GetSelectedItem(), ItemOf(id));
        QTest::keyClick(Tree().GetWidget(), key);
        AfxPumpMessages();
    }
    // Sends the key without a click, so the selection stays as the last step left it.
    void Ctrl(Qt::Key key)
    {
        QTest::keyClick(Tree().GetWidget(), key, Qt::ControlModifier);
        AfxPumpMessages();
    }
    // Returns the first find dialog among the top-level windows. With two open it could be the
    // wrong one, so a caller closes the first before opening another.
    CDlgFindEntity* OpenFindFromTree(HTREEITEM item)
    {
        Popup(item, ID_BROWSER_FIND);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDlgFindEntity*>(QlmHandlerOf(widget)))
                return dialog;
        ADD_FAILURE() << "no find dialog";
        return nullptr;
    }
    static void Press(CDialog* dialog, UINT id)
    {
        CWnd* button = dialog->GetDlgItem(int(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
    }
    // Types the name, presses the search button and gives each row as "path [kind]", for example
    // ".../Order/T1 [Transition]". The list holds the latest search only.
    static std::vector<std::string> Search(CDlgFindEntity* dialog, const char* name)
    {
        dialog->GetNameCombo().SetWindowText(name);
        Press(dialog, IDOK);
        std::vector<std::string> rows;
        for (int i = 0; i < dialog->GetResults().GetItemCount(); ++i)
            rows.push_back(std::string(dialog->GetResults().GetItemText(i, 0).GetString()) + " [" +
                           dialog->GetResults().GetItemText(i, 1).GetString() + "]");
        return rows;
    }

    // The pointers are borrowed from the application and the kernel. Those below order, and the
    // ids below module, stay null or 0 until the matching Build function has run.
    CMainFrame* frame = nullptr;
    QLMKERNELID module = 0;
    QLMClass* order = nullptr;
    QLMState* first = nullptr;
    QLMState* second = nullptr;
    QLMTransition* transition = nullptr;
    QLMKERNELID model = 0;
    QLMKERNELID actor = 0;
    QLMKERNELID useCase = 0;
    QLMKERNELID relation = 0;
};

} // namespace

TEST_F(BrowserCharts, FindFromTheItemsOfAStateAndAUseCaseModelListsWhatTheyHold)
{
    BuildChart();
    BuildUseCases();
    const std::string project = Kernel().GetProject()->GetName().GetString();
    // Order appears twice: once for the class and once for its top state, which bears the same
    // name.
    const std::string top = project + "/MainModule/Shop/Order/Order";

    // From the top state's item: its states (the initial state is no
    // concrete state) and the transition, once.
    CDlgFindEntity* dialog = OpenFindFromTree(ItemOf(order->GetTopState()->GetId()));
    ASSERT_NE(dialog, nullptr);
    CString target;
    // The dialog opens with the item it was called from as its target, which limits the search to
    // what lies below.
    dialog->GetTargetCombo().GetWindowText(target);
    EXPECT_EQ(std::string(target.GetString()), top);
    EXPECT_EQ(Search(dialog, "State"),
              (std::vector<std::string>{top + "/Machine1/State1 [ConcreteState]",
                                        top + "/Machine1/State2 [ConcreteState]"}));
    EXPECT_EQ(Search(dialog, "T1"), (std::vector<std::string>{top + "/T1 [Transition]"}));
    Press(dialog, IDCANCEL);

    // From the module's item: its use-case model with its actor, use case
    // and relation.
    dialog = OpenFindFromTree(ItemOf(module));
    ASSERT_NE(dialog, nullptr);
    const std::string models = project + "/MainModule/Shop/UseCaseModule";
    // Names match from their start: "C" finds Clerk, Checkout and Communicates1 but not
    // UseCaseModule, which has its C in the middle.
    EXPECT_EQ(Search(dialog, "C"),
              (std::vector<std::string>{models + "/Clerk [Actor]", models + "/Checkout [UseCase]",
                                        models + "/Communicates1 [UseCaseCommunicates]"}));
    // The name alone is searched, not the kind: Checkout is a [UseCase] and still is not listed.
    EXPECT_EQ(Search(dialog, "UseCase"), (std::vector<std::string>{models + " [UseCaseModule]"}));
    Press(dialog, IDCANCEL);
}

TEST_F(BrowserCharts, OptionsHideUseCasesAndStatesInTheTree)
{
    BuildChart();
    BuildUseCases();
    ASSERT_EQ(PathOf(first->GetId()), PathOf(order->GetId()) + "/Order/Machine1/State1");
    ASSERT_EQ(ChildTexts(model), (std::vector<std::string>{"Clerk", "Checkout", "Communicates1"}));
    CDlgFilterEntities& filter = frame->GetProjectBar()->GetBrowserFilter();
    // Takes the place of the user in the modal dialog. The filter is recognised by its address; a
    // different dialog would be cancelled.
    hook.onDialog = [&](CDialog* shown) -> INT_PTR
    {
        if (shown != &filter)
            return IDCANCEL;
        CTreeCtrl& tree = filter.GetTree();
        for (int kind : {kFilterUseCases, kFilterStateMachines})
        {
            QTest::mouseClick(ViewportOf(tree), Qt::LeftButton, {}, ItemPoint(tree, filter.GetKindItem(kind), 8));
            AfxPumpMessages();
            // A check mark means the kind is hidden, as the missing items below show.
            EXPECT_TRUE(tree.GetCheck(filter.GetKindItem(kind))) << kind;
        }
        return IDOK;
    };
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_BROWSER_OPTIONS; };
    // Clicks near the bottom edge of the tree and not on a particular item, which is why Popup
    // does not serve here.
    QTest::mouseClick(ViewportOf(Tree()), Qt::RightButton, {}, QPoint(5, ViewportOf(Tree())->height() - 5));
    AfxPumpMessages();
    hook.onMenu = nullptr;
    // The filter works by kind: the use case goes while the actor in the same model stays.
    EXPECT_EQ(ItemOf(useCase), nullptr);
    EXPECT_NE(ItemOf(actor), nullptr);
    // The regions hide the states in them; the top state stays.
    EXPECT_EQ(ItemOf(first->GetId()), nullptr);
    EXPECT_EQ(ItemOf(order->GetTopState()->GetRegions()[0]->GetId()), nullptr);
    EXPECT_NE(ItemOf(order->GetTopState()->GetId()), nullptr);
    // A state made now is left out as well, and nothing lands at the top.
    const int topLevel = [&] {
        int n = 0;
        for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
            ++n;
        return n;
    }();
    // The new state's region has no item now. A state added under a missing parent could end up as
    // a root item, hence the count of root items before and after.
    QLMState* later = NewState(0);
    EXPECT_EQ(ItemOf(later->GetId()), nullptr);
    int after = 0;
    for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
        ++after;
    EXPECT_EQ(after, topLevel);
}

TEST_F(BrowserCharts, DeleteOnTheTopStateTakesTheChartFromItsClassUntilCtrlZ)
{
    BuildChart();
    QLMConcreteState* top = order->GetTopState();
    // The ids are noted while the chart exists, to look up each element after it has left the
    // kernel.
    const std::vector<QLMKERNELID> chart = {top->GetId(), top->GetRegions()[0]->GetId(), first->GetId(),
                                            second->GetId(), transition->GetId()};
    const std::string classPath = PathOf(order->GetId());
    const int undo = Manager().GetUndoCount();

    // Delete on State1, which no open diagram shows, removes nothing.
    KeyOn(first->GetId(), Qt::Key_Delete);
    EXPECT_NE(Kernel().GetEntity(first->GetId()), nullptr);
    EXPECT_EQ(Manager().GetUndoCount(), undo);

    KeyOn(top->GetId(), Qt::Key_Delete);
    EXPECT_EQ(order->GetTopState(), nullptr);
    // Transitions are listed on the class and not under a state, so removing the top state has to
    // empty this list as well.
    EXPECT_EQ(order->GetTransitions().GetSize(), 0);
    for (QLMKERNELID id : chart)
    {
        EXPECT_EQ(Kernel().GetEntity(id), nullptr) << id;
        EXPECT_EQ(ItemOf(id), nullptr) << id;
    }
    // Five entities and their links go, yet a single Ctrl+Z must bring them all back.
    EXPECT_EQ(Manager().GetUndoCount(), undo + 1) << "one step";

    Ctrl(Qt::Key_Z);
    // The very same object returns, not a copy, so first, second and transition can be used again
    // below.
    EXPECT_EQ(order->GetTopState(), top);
    EXPECT_EQ(order->GetTransitions().GetSize(), 1);
    for (QLMKERNELID id : chart)
        EXPECT_NE(Kernel().GetEntity(id), nullptr) << id;
    EXPECT_EQ(PathOf(first->GetId()), classPath + "/Order/Machine1/State1");
    // A transition's item hangs directly under the top state, beside Machine1 and not inside it.
    EXPECT_EQ(PathOf(transition->GetId()), classPath + "/Order/T1");
    EXPECT_EQ(order->FindStateByName("State2"), second);

    Ctrl(Qt::Key_Y);
    EXPECT_EQ(order->GetTopState(), nullptr);
    for (QLMKERNELID id : chart)
        EXPECT_EQ(ItemOf(id), nullptr) << id;
    // A chart made afresh starts with its own top state.
    QLMState* fresh = NewState(0);
    ASSERT_NE(order->GetTopState(), nullptr);
    EXPECT_NE(order->GetTopState(), top);
    // Numbering starts over with the new chart: Machine1 and State1, although the deleted chart
    // had used both names.
    EXPECT_EQ(PathOf(fresh->GetId()), classPath + "/Order/Machine1/State1");
}

TEST_F(BrowserCharts, DeleteOnAUseCaseModelTakesItAndAllItHoldsInOneStepUntilCtrlZ)
{
    BuildUseCases();
    auto* shop = dynamic_cast<QLMModule*>(Kernel().GetEntity(module));
    // Kept to check that undo puts back this same object and not a new model.
    QLMUseCaseModule* held = shop->GetUseCaseModule();
    ASSERT_NE(held, nullptr);
    const std::string modelPath = PathOf(model);
    const int undo = Manager().GetUndoCount();

    KeyOn(model, Qt::Key_Delete);
    // The module's own link to the model must be cleared, besides the kernel's and the tree's
    // entries.
    EXPECT_EQ(shop->GetUseCaseModule(), nullptr);
    for (QLMKERNELID id : {model, actor, useCase, relation})
    {
        EXPECT_EQ(Kernel().GetEntity(id), nullptr) << id;
        EXPECT_EQ(ItemOf(id), nullptr) << id;
    }
    EXPECT_EQ(Manager().GetUndoCount(), undo + 1) << "one step";

    Ctrl(Qt::Key_Z);
    EXPECT_EQ(shop->GetUseCaseModule(), held);
    for (QLMKERNELID id : {model, actor, useCase, relation})
        EXPECT_NE(Kernel().GetEntity(id), nullptr) << id;
    EXPECT_EQ(PathOf(model), modelPath);
    EXPECT_EQ(ChildTexts(model), (std::vector<std::string>{"Clerk", "Checkout", "Communicates1"}));
    // The tree's texts could be right while the model's own lists were not, so the lists are
    // counted separately.
    EXPECT_EQ(held->GetActors().GetSize(), 1);
    EXPECT_EQ(held->GetModuleRelations().GetSize(), 1);

    Ctrl(Qt::Key_Y);
    EXPECT_EQ(shop->GetUseCaseModule(), nullptr);
    EXPECT_EQ(ItemOf(model), nullptr);
    EXPECT_EQ(Kernel().GetEntity(actor), nullptr);
}

TEST_F(BrowserCharts, DeleteOnAUseCaseModelClosesItsOpenDiagramAndForgetsItsFile)
{
    ASSERT_NE(app->OpenClassDiagramOf(module), nullptr);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // Goes from the class diagram to the use-case diagram by the view's own command, before
    // BuildUseCases runs. AddUseCaseModule then has to answer the model this diagram already
    // shows, as the assertion below requires.
    child->GetActiveView()->SendMessage(WM_COMMAND, ID_GO_TO_USECASE_DIAGRAM, 0);
    AfxPumpMessages();
    BuildUseCases();
    ASSERT_NE(app->FindDiagramView(model), nullptr) << "the use-case diagram is open";

    KeyOn(model, Qt::Key_Delete);
    EXPECT_EQ(Kernel().GetEntity(model), nullptr);
    EXPECT_EQ(app->FindDiagramView(model), nullptr);
    // The file name goes with the model, so that no entry for a deleted element remains.
    EXPECT_TRUE(app->GetDiskFileName(model).IsEmpty());
    // Asks the open documents as well, since a missing view alone does not prove that the document
    // was closed.
    for (CGraficDoc* open : app->GetOpenDiagrams())
        EXPECT_NE(open->GetElementId(), model);

    // The model comes back whole; its diagram starts afresh when asked.
    Ctrl(Qt::Key_Z);
    EXPECT_NE(Kernel().GetEntity(actor), nullptr);
    EXPECT_EQ(ChildTexts(model), (std::vector<std::string>{"Clerk", "Checkout", "Communicates1"}));
}

TEST_F(BrowserCharts, TheTreeFollowsUndoAndRedoOfStateAndUseCaseSteps)
{
    const std::string classPath = PathOf(order->GetId());
    // The first state brings the top state's and its region's items.
    QLMState* state = NewState(0);
    QLMConcreteState* top = order->GetTopState();
    ASSERT_NE(top, nullptr);
    // The id is taken now because undoing the first state takes the region's item away again.
    const QLMKERNELID region = top->GetRegions()[0]->GetId();
    EXPECT_EQ(PathOf(state->GetId()), classPath + "/Order/Machine1/State1");

    Ctrl(Qt::Key_Z);
    EXPECT_EQ(ItemOf(state->GetId()), nullptr);
    EXPECT_EQ(ItemOf(region), nullptr) << "an empty region has no item";
    EXPECT_EQ(ItemOf(top->GetId()), nullptr) << "nor has a top state without states";
    Ctrl(Qt::Key_Y);
    EXPECT_EQ(PathOf(state->GetId()), classPath + "/Order/Machine1/State1");

    // A deleted state goes from the tree and comes back with Ctrl+Z.
    QLMState* other = NewState(0);
    // Uses the command directly: the Delete key removes nothing for a state that no open diagram
    // shows.
    ASSERT_TRUE(Manager().Execute(new CmdDelState(other)));
    EXPECT_EQ(ItemOf(other->GetId()), nullptr);
    Ctrl(Qt::Key_Z);
    // The name shows that the restored state kept its number beside State1.
    EXPECT_EQ(PathOf(other->GetId()), classPath + "/Order/Machine1/State2");

    // An actor made, undone and made again.
    BuildUseCases();
    // The pointer is kept because the actor can be asked for only after Execute has made it.
    auto* newActor = new CmdNewActor(dynamic_cast<QLMUseCaseModule*>(Kernel().GetEntity(model)));
    ASSERT_TRUE(Manager().Execute(newActor));
    // Redo must bring the actor back under this same id, which the last check relies on for both
    // the item and the name.
    const QLMKERNELID made = newActor->GetEntity()->GetId();
    EXPECT_EQ(PathOf(made), PathOf(model) + "/" + Kernel().GetName(made).GetString());
    Ctrl(Qt::Key_Z);
    EXPECT_EQ(ItemOf(made), nullptr);
    Ctrl(Qt::Key_Y);
    EXPECT_EQ(PathOf(made), PathOf(model) + "/" + Kernel().GetName(made).GetString());
}
