// A class's state machine as a user meets it: "Go to &state diagram" on the
// popup of Order's box, an initial state, two states and a final state
// placed with the tool bar's tools, three transitions dragged between them,
// Ctrl+Z and Ctrl+Y, "pay" chosen as the method of a transition on its
// page (its label follows), "Verify state diagram" from the Tools menu, a
// state deleted with the Delete key and brought back with Ctrl+Z, then save,
// reopen and save again with the same bytes.

#include "RoadTestSupport.h"

#include "framework/ui/CMenu.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CStateDiagView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTFinalState.h"
#include "quilma/graphics/COMTInitialState.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/ocl/ui/DlgInvariant.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace
{

class StateDiagramRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        pointerFollows = true;
    }
    // A user presses and releases where the view shows the diagram: beyond
    // its edge a drag scrolls the view under the pointer.
    void DragBetween(CGraficView* view, CPoint from, CPoint to)
    {
        CRect client;
        view->GetClientRect(&client);
        ASSERT_TRUE(client.PtInRect(from) && client.PtInRect(to))
            << from.x << "," << from.y << " to " << to.x << "," << to.y << " in " << client.Width() << " x "
            << client.Height();
        RoadTest::DragBetween(view, from, to);
    }
    void ClickAt(CGraficView* view, CPoint client) { DragBetween(view, client, client); }
    std::vector<std::string> UndoDescriptions(CommandManager* manager, int from)
    {
        std::vector<std::string> texts;
        const CmdCommandList& list = manager->GetUndoList();
        int i = 0;
        for (POSITION at = list.GetHeadPosition(); at != nullptr; ++i)
        {
            CmdCommand* command = list.GetNext(at);
            if (i >= from)
                texts.emplace_back(command->GetDescription().GetString());
        }
        return texts;
    }

    static CString TitleOf(CView* view)
    {
        CString title;
        if (CFrameWnd* child = view != nullptr ? view->GetParentFrame() : nullptr)
            child->GetWindowText(title);
        return title;
    }
};

TEST_F(StateDiagramRoad, StatesAndTransitionsThroughTheWindowsThenPayVerifyDeleteAndSave)
{
    // 1. Order drawn in Shop's class diagram, with its method pay.
    const QLMKERNELID shopId = Kernel().AddTopModule(0);
    static const OwnDiagramKind classes{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true, true};
    ASSERT_NE(OpenOwnDiagram(shopId, Kernel().GetRootModule(), classes), nullptr);
    AfxPumpMessages();
    auto* classView = dynamic_cast<CClassDiagView*>(ActiveView());
    ASSERT_NE(classView, nullptr);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(classView, CPoint(200, 150));
    std::vector<COMTClass*> boxes = Symbols<COMTClass>(classView->GetGraficDoc()->GetObjectArray());
    ASSERT_EQ(boxes.size(), 1u);
    auto* order = dynamic_cast<QLMClass*>(Kernel().GetEntity(boxes[0]->GetEntityId()));
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(Kernel().Rename(order->GetId(), "Order"));
    ASSERT_NE(Kernel().AddMethod("pay", 0, order->GetId()), QLMKERNELID(0));

    // 2. Its state diagram from the box's popup.
    ChooseAt(classView, ClientOf(classView, boxes[0]->GetCenter()), ID_GO_TO_STATE_DIAGRAM);
    auto* view = dynamic_cast<CStateDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr) << "state diagrams open in the state-diagram view";
    CStateDiagDoc* doc = view->GetStateDiagDoc();
    EXPECT_EQ(doc->GetElementId(), order->GetId());
    QLMConcreteState* top = order->GetTopState();
    ASSERT_NE(top, nullptr);
    std::vector<COMTState*> stateBoxes = Symbols<COMTState>(doc->GetObjectArray());
    ASSERT_EQ(stateBoxes.size(), 1u);
    EXPECT_EQ(stateBoxes[0]->GetEntityId(), top->GetId()) << "the top box shows the top state";
    CommandManager* manager = CommandManager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    const int undoBefore = manager->GetUndoCount();
    // Room for the whole chart in the view.
    frame->MoveWindow(CRect(0, 0, 1200, 900));
    view->GetParentFrame()->MoveWindow(CRect(0, 0, 800, 600));
    AfxPumpMessages();

    // 3. An initial state, two states and a final state by mouse.
    struct Drop
    {
        UINT tool;
        CPoint client;
        const char* name;
    };
    const Drop drops[] = {{ID_TOOL_INITIAL_STATE, CPoint(80, 200), "InputState1"},
                          {ID_TOOL_NORMAL_STATE, CPoint(200, 200), "State1"},
                          {ID_TOOL_NORMAL_STATE, CPoint(340, 200), "State2"},
                          {ID_TOOL_FINAL_STATE, CPoint(480, 200), "OutputState1"}};
    std::vector<CNod*> nodes;
    for (const Drop& drop : drops)
    {
        ClickTool(drop.tool);
        ClickAt(view, drop.client);
        ASSERT_EQ(doc->GetSelectionList().size(), 1u) << drop.name;
        auto* node = dynamic_cast<CNod*>(doc->GetSelectionList().front());
        ASSERT_NE(node, nullptr) << drop.name;
        EXPECT_EQ(Kernel().GetName(node->GetEntityId()), CString(drop.name));
        nodes.push_back(node);
    }
    QLMStateArray& placed = top->GetRegions()[0]->GetStates();
    ASSERT_EQ(placed.GetSize(), 4) << "all four in the top state's region";
    for (CNod* node : nodes)
        EXPECT_EQ(node->GetOwner(), static_cast<CSimbol*>(stateBoxes[0]->GetRegions().back())) << "nested in the top box";

    // 4. Three transitions dragged between them.
    for (int i = 0; i < 3; ++i)
    {
        ClickTool(ID_TOOL_TRANSITION);
        DragBetween(view, ClientOf(view, nodes[std::size_t(i)]->GetCenter()),
                    ClientOf(view, nodes[std::size_t(i) + 1]->GetCenter()));
    }
    ASSERT_EQ(order->GetTransitions().GetSize(), 3);
    for (int i = 0; i < 3; ++i)
    {
        QLMTransition* made = order->GetTransitions()[i];
        EXPECT_EQ(made->GetSourceState()->GetId(), nodes[std::size_t(i)]->GetEntityId()) << i;
        EXPECT_EQ(made->GetTargetState()->GetId(), nodes[std::size_t(i) + 1]->GetEntityId()) << i;
    }
    std::vector<COMTTransition*> lines = Symbols<COMTTransition>(doc->GetObjectArray());
    ASSERT_EQ(lines.size(), 3u);
    // Each label is drawn at its line, the one into the final state too (not
    // at the diagram's corner).
    for (COMTTransition* line : lines)
    {
        ASSERT_NE(line->GetLabel(), nullptr);
        CRect label = line->GetLabel()->GetRect();
        label.NormalizeRect();
        label.InflateRect(20, 20);
        CRect route = line->GetRect();
        route.NormalizeRect();
        EXPECT_TRUE(label.left < route.right && route.left < label.right && label.top < route.bottom &&
                    route.top < label.bottom)
            << line->GetLabel()->GetText().GetString() << " at " << label.left << "," << label.bottom << ", line at "
            << route.left << "," << route.bottom;
    }
    EXPECT_EQ(UndoDescriptions(manager, undoBefore),
              (std::vector<std::string>{"add state", "add state", "add state", "add state", "add transition",
                                        "add transition", "add transition"}));

    // 5. Ctrl+Z takes the last transition back, Ctrl+Y brings it again.
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(order->GetTransitions().GetSize(), 2);
    EXPECT_EQ(Symbols<COMTTransition>(doc->GetObjectArray()).size(), 2u);
    QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(order->GetTransitions().GetSize(), 3);
    EXPECT_EQ(Symbols<COMTTransition>(doc->GetObjectArray()), lines);

    // 6. pay on the middle transition's page; its label says so.
    COMTTransition* middle = lines[1];
    auto* transition = dynamic_cast<QLMTransition*>(Kernel().GetEntity(middle->GetEntityId()));
    ASSERT_NE(transition, nullptr);
    CPropertiesObject::GetPropertiesWnd()->RefreshLater(transition);
    RefreshProperties();
    Pick(ComboRow("Change method"), "pay");
    RefreshProperties();
    ASSERT_NE(transition->GetOperation(), nullptr);
    EXPECT_EQ(transition->GetOperation()->GetName(), CString("pay"));
    ASSERT_NE(middle->GetLabel(), nullptr);
    // The transition's label: the operation's signature, then guard and action.
    EXPECT_EQ(middle->GetLabel()->GetText(), transition->GetLabel());
    EXPECT_EQ(middle->GetLabel()->GetText().Find("pay("), 0);
    // The longer label stands clear of the two boxes it runs between.
    CRect label = middle->GetLabel()->GetRect();
    label.NormalizeRect();
    for (CNod* node : nodes)
    {
        CRect box = node->GetRect(), meet;
        box.NormalizeRect();
        EXPECT_FALSE(meet.IntersectRect(&box, &label))
            << "the label over " << Kernel().GetName(node->GetEntityId());
    }
    // The transition into the final state shown on its page: no method text.
    auto* ending = dynamic_cast<QLMTransition*>(Kernel().GetEntity(lines[2]->GetEntityId()));
    ASSERT_NE(ending, nullptr);
    CPropertiesObject::GetPropertiesWnd()->RefreshLater(ending);
    RefreshProperties();
    AfxPumpMessages();
    ASSERT_NE(lines[2]->GetLabel(), nullptr);
    EXPECT_EQ(lines[2]->GetLabel()->GetText().Find("~"), -1) << lines[2]->GetLabel()->GetText().GetString();

    // 7. "Verify state diagram" from the Tools menu: a sound chart, no box.
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    CString verifyText;
    ASSERT_GT(menu->GetMenuString(ID_TOOLS_VERIFY_STATE_DIAGRAM, verifyText, MF_BYCOMMAND), 0);
    EXPECT_EQ(verifyText, CString("Verify state diagram"));
    const std::size_t boxesShown = hook.messageBoxes.size();
    frame->SendMessage(WM_COMMAND, ID_TOOLS_VERIFY_STATE_DIAGRAM, 0);
    AfxPumpMessages();
    EXPECT_EQ(hook.messageBoxes.size(), boxesShown);

    // 8. State2 deleted with the Delete key (its two transitions with it), then Ctrl+Z.
    const QLMKERNELID state2 = nodes[2]->GetEntityId();
    const std::vector<CObiectGrafic*> symbols = doc->GetObjectArray();
    ClickAt(view, ClientOf(view, nodes[2]->GetCenter()));
    ASSERT_EQ(doc->GetSelectionList(), std::vector<CObiectGrafic*>{nodes[2]});
    QTest::keyClick(view->GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_EQ(Kernel().GetEntity(state2), nullptr);
    EXPECT_EQ(order->GetTransitions().GetSize(), 1);
    EXPECT_EQ(placed.GetSize(), 3);
    EXPECT_EQ(Symbols<COMTTransition>(doc->GetObjectArray()).size(), 1u);
    EXPECT_EQ(UndoDescriptions(manager, manager->GetUndoCount() - 1), std::vector<std::string>{" delete"});
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_NE(Kernel().GetEntity(state2), nullptr);
    EXPECT_EQ(order->GetTransitions().GetSize(), 3);
    EXPECT_EQ(placed.GetSize(), 4);
    EXPECT_EQ(doc->GetObjectArray(), symbols);
    EXPECT_EQ(nodes[2]->GetOwner(), static_cast<CSimbol*>(stateBoxes[0]->GetRegions().back())) << "back in the top box";
    EXPECT_EQ(nodes[2]->GetLines().size(), 2u);

    // 9. Save, reopen, save: the same bytes.
    chosenPaths = {(dir / "States").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "States";
    ASSERT_TRUE(fs::exists(folder / "States.prj"));
    const std::map<std::string, std::string> saved = Files(folder);
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "States.prj").string().c_str()));
    for (CGraficDoc* open : app->GetOpenDiagrams())
        open->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(Files(folder), saved);
}

// Car's chart as a new user meets it: the window says whose chart it is,
// the guard of a transition sees the parameter of the method it stands for
// (the row says what to choose first), the check of a sound chart says so,
// and "Go to parent" comes back to Fleet's class diagram.
TEST_F(StateDiagramRoad, CarsChartIsTitledAfterCarItsGuardSeesKmAndItsParentIsFleet)
{
    // 1. Car with drive(km : Integer) in Fleet's class diagram.
    const QLMKERNELID fleet = Kernel().AddTopModule(0);
    ASSERT_TRUE(Kernel().Rename(fleet, "Fleet"));
    static const OwnDiagramKind classes{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true, true};
    ASSERT_NE(OpenOwnDiagram(fleet, Kernel().GetRootModule(), classes), nullptr);
    AfxPumpMessages();
    auto* classView = dynamic_cast<CClassDiagView*>(ActiveView());
    ASSERT_NE(classView, nullptr);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(classView, CPoint(200, 150));
    std::vector<COMTClass*> boxes = Symbols<COMTClass>(classView->GetGraficDoc()->GetObjectArray());
    ASSERT_EQ(boxes.size(), 1u);
    auto* car = dynamic_cast<QLMClass*>(Kernel().GetEntity(boxes[0]->GetEntityId()));
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(Kernel().Rename(car->GetId(), "Car"));
    const QLMKERNELID drive = Kernel().AddMethod("drive", 0, car->GetId());
    ASSERT_NE(drive, QLMKERNELID(0));
    ASSERT_NE(Kernel().AddParameterTyped("km", "Integer", drive), QLMKERNELID(0));

    // 2. Its state diagram from the box's popup, titled after Car.
    ChooseAt(classView, ClientOf(classView, boxes[0]->GetCenter()), ID_GO_TO_STATE_DIAGRAM);
    auto* view = dynamic_cast<CStateDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TitleOf(view), CString("Car: <<SD>> states diagram"));
    CStateDiagDoc* doc = view->GetStateDiagDoc();
    frame->MoveWindow(CRect(0, 0, 1200, 900));
    view->GetParentFrame()->MoveWindow(CRect(0, 0, 800, 600));
    AfxPumpMessages();

    // 3. Initial, Parked, Driving, final, one after the other.
    std::vector<CNod*> nodes;
    const std::pair<UINT, CPoint> drops[] = {{ID_TOOL_INITIAL_STATE, CPoint(80, 200)},
                                             {ID_TOOL_NORMAL_STATE, CPoint(200, 200)},
                                             {ID_TOOL_NORMAL_STATE, CPoint(340, 200)},
                                             {ID_TOOL_FINAL_STATE, CPoint(480, 200)}};
    for (const auto& [tool, at] : drops)
    {
        ClickTool(tool);
        ClickAt(view, at);
        ASSERT_EQ(doc->GetSelectionList().size(), 1u);
        nodes.push_back(dynamic_cast<CNod*>(doc->GetSelectionList().front()));
        ASSERT_NE(nodes.back(), nullptr);
    }
    for (int i = 0; i < 3; ++i)
    {
        ClickTool(ID_TOOL_TRANSITION);
        DragBetween(view, ClientOf(view, nodes[std::size_t(i)]->GetCenter()),
                    ClientOf(view, nodes[std::size_t(i) + 1]->GetCenter()));
    }
    ASSERT_EQ(car->GetTransitions().GetSize(), 3);
    QLMTransition* between = car->GetTransitions()[1];

    // 4. Its guard waits for a method, and the status line says which row
    // to use; drive chosen, the guard km > 0 is a Boolean with a translation.
    CPropertiesObject::GetPropertiesWnd()->RefreshLater(between);
    RefreshProperties();
    QPushButton* guard = Row<QPushButton>("Precondition");
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->isEnabled());
    EXPECT_NE(frame->GetMessageText().Find("\"Change method\""), -1) << frame->GetMessageText().GetString();
    Pick(ComboRow("Change method"), "drive");
    RefreshProperties();
    ASSERT_EQ(between->GetOperation(), dynamic_cast<QLMMethod*>(Kernel().GetEntity(drive)));
    EXPECT_EQ(frame->GetMessageText().Find("\"Change method\""), -1) << frame->GetMessageText().GetString();
    CString pane, type;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        auto* editor = dynamic_cast<DlgInvariant*>(dialog);
        if (editor == nullptr)
            return IDCANCEL;
        QTest::keyClicks(CWnd::WidgetOf(editor->GetExpressionEditor().GetSafeHwnd()), "km > 0");
        AfxPumpMessages();
        QTest::mouseClick(CWnd::WidgetOf(editor->GetDlgItem(DlgInvariant::kCheck)->GetSafeHwnd()), Qt::LeftButton);
        AfxPumpMessages();
        pane = editor->GetTranslationEditor().GetText();
        editor->GetDlgItemText(DlgInvariant::kType, type);
        QTest::mouseClick(CWnd::WidgetOf(editor->GetDlgItem(IDOK)->GetSafeHwnd()), Qt::LeftButton);
        AfxPumpMessages();
        return 0;
    };
    guard = Row<QPushButton>("Precondition");
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(guard->isEnabled());
    QTest::mouseClick(guard, Qt::LeftButton);
    AfxPumpMessages();
    hook.onDialog = nullptr;
    EXPECT_EQ(pane, CString("//Transition precondition analysis results\r\nkm > 0"));
    EXPECT_EQ(type, CString("<Boolean>"));
    EXPECT_EQ(between->GetPrecondition()->IsValid(), 1);
    EXPECT_EQ(between->GetPrecondition()->GetExpression(), CString("km > 0"));

    // 5. "Verify state diagram" on this sound chart ends with its result line.
    frame->SendMessage(WM_COMMAND, ID_TOOLS_VERIFY_STATE_DIAGRAM, 0);
    AfxPumpMessages();
    EXPECT_EQ(OutputLines(), std::vector<std::string>{"State diagram of Car:   0 Errors   0 Warnnings"});
    EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());

    // 6. "Go to parent" from the background's popup: Fleet's class diagram
    // comes forward, and no message says it is missing.
    const std::size_t boxesShown = hook.messageBoxes.size();
    CRect client;
    view->GetClientRect(&client);
    CPoint empty(client.right - 10, client.bottom - 10);
    CPoint logical = empty;
    view->ClientToLogical(logical);
    ASSERT_EQ(doc->ObjectAt(logical.x, logical.y), nullptr) << "a point without a symbol";
    ChooseAt(view, empty, ID_GO_TO_PARENT);
    EXPECT_EQ(ActiveView(), static_cast<CView*>(classView));
    EXPECT_EQ(TitleOf(classView), CString("Fleet: <<CD>> class diagram"));
    EXPECT_EQ(hook.messageBoxes.size(), boxesShown);
}

} // namespace
