// Delete in the model tree on what an open diagram shows, as a user meets
// it: a clients question answered with Cancel keeps the diagram, the warning
// that the undo history goes can be cancelled and then nothing changes, and
// a symbol covered by a comment is the one deleted.

#include "AppTestSupport.h"
#include "framework/ui/CMenu.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewState.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace
{

// Shop's class diagram open, with the class Order drawn in it.
class TreeDeletionRoad : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
        document = app->OpenClassDiagramOf(module);
        ASSERT_NE(document, nullptr);
        AfxPumpMessages();
        classView = dynamic_cast<CGraficView*>(app->FindDiagramView(module));
        ASSERT_NE(classView, nullptr);
        ClickTool(ID_TOOL_CLASS);
        ClickAt(classView, CPoint(150, 150));
        ASSERT_EQ(document->GetObjectArray().size(), 1u);
        box = dynamic_cast<COMTClass*>(document->GetObjectArray().front());
        ASSERT_NE(box, nullptr);
        order = box->GetEntityId();
        ASSERT_TRUE(Kernel().Rename(order, "Order"));
    }

    CommandManager& Manager() { return app->GetCommandManager(); }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    HTREEITEM ItemOf(QLMKERNELID id) { return Tree().GetAdapter().ItemOf(id); }
    QWidget* TreeViewport() { return static_cast<QTreeWidget*>(Tree().GetWidget())->viewport(); }

    static QWidget* Surface(CGraficView* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    static void Mouse(CGraficView* view, QEvent::Type type, CPoint client, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QWidget* surface = Surface(view);
        const QPointF local(client.x, client.y);
        QMouseEvent event(type, local, surface->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    }
    static void ClickAt(CGraficView* view, CPoint client)
    {
        Mouse(view, QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton);
        AfxPumpMessages();
    }
    static CPoint ClientOf(CGraficView* view, CPoint logical)
    {
        view->LogicalToClient(logical);
        return logical;
    }
    // A right click in the view choosing the popup's command.
    void ChooseAt(CGraficView* view, CPoint client, UINT id)
    {
        bool shown = false;
        hook.onMenu = [id, &shown](const CMenuTrackRequest&) -> UINT
        {
            shown = true;
            return id;
        };
        Mouse(view, QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
        Mouse(view, QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
        AfxPumpMessages();
        hook.onMenu = nullptr;
        EXPECT_TRUE(shown) << id;
    }
    // A click on the entity's item (its parents opened), then Delete.
    void DeleteInTree(QLMKERNELID id)
    {
        HTREEITEM item = ItemOf(id);
        ASSERT_NE(item, nullptr) << id;
        for (HTREEITEM up = Tree().GetParentItem(item); up != nullptr; up = Tree().GetParentItem(up))
            Tree().Expand(up, TVE_EXPAND);
        Tree().EnsureVisible(item);
        CRect r;
        ASSERT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        QTest::mouseClick(TreeViewport(), Qt::LeftButton, {}, QPoint(r.left + 3, r.CenterPoint().y));
        AfxPumpMessages();
        ASSERT_EQ(Tree().GetSelectedItem(), item);
        QTest::keyClick(Tree().GetWidget(), Qt::Key_Delete);
        AfxPumpMessages();
    }
    // The clients question answered with the given button; counts how often it was asked.
    void AnswerClients(INT_PTR answer)
    {
        hook.onDialog = [this, answer](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<DLGClients*>(dialog) != nullptr)
                ++clientQuestions;
            return answer;
        };
    }

    // What a Delete takes away: the entity whose item gets it, and the
    // element of the open diagram that closes with it.
    struct Target
    {
        QLMKERNELID item;
        QLMKERNELID diagram;
    };
    Target OpenClassDiagram()
    {
        auto* basic = dynamic_cast<QLMBasicModule*>(Kernel().GetEntity(module));
        return {basic != nullptr ? basic->RegisterDiagramEntity() : 0, module};
    }
    // Order's state diagram from its box's popup, with a state so that the
    // chart has an item.
    Target OpenStateChart()
    {
        ChooseAt(classView, ClientOf(classView, box->GetCenter()), ID_GO_TO_STATE_DIAGRAM);
        auto* cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(order));
        if (cls == nullptr || !Manager().Execute(new CmdNewState(cls, 0, nullptr, -1)))
            return {0, 0};
        QLMConcreteState* top = cls->GetTopState();
        return {top != nullptr ? top->GetId() : 0, order};
    }
    Target OpenUseCaseModel()
    {
        classView->SendMessage(WM_COMMAND, ID_GO_TO_USECASE_DIAGRAM, 0);
        AfxPumpMessages();
        auto* shop = dynamic_cast<QLMModule*>(Kernel().GetEntity(module));
        QLMUseCaseModule* model = shop != nullptr ? shop->GetUseCaseModule() : nullptr;
        if (model == nullptr)
            return {0, 0};
        Kernel().AddActor("Clerk", model->GetId());
        return {model->GetId(), model->GetId()};
    }
    Target OpenScenario()
    {
        ChooseAt(classView, CPoint(320, 260), ID_ADD_OBJECT_DIAGRAM);
        CMDIChildWnd* child = frame->MDIGetActive();
        auto* opened = child != nullptr ? dynamic_cast<CGraficDoc*>(child->GetActiveDocument()) : nullptr;
        const QLMKERNELID scenario = opened != nullptr && opened != document ? opened->GetElementId() : 0;
        return {scenario, scenario};
    }

    CMainFrame* frame = nullptr;
    CGraficDoc* document = nullptr;
    CGraficView* classView = nullptr;
    COMTClass* box = nullptr;
    QLMKERNELID module = 0;
    QLMKERNELID order = 0;
    int clientQuestions = 0;
};

TEST_F(TreeDeletionRoad, CancellingAClientsQuestionLeavesTheClassDiagramOpenRegisteredAndInTheTree)
{
    // Item, associated from Order: Order is its client, so deleting Item asks.
    IDiagramShell* shell = GetDiagramShell();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->ExecuteCommand(new CmdNewSimpleClass(document, 400, -150, 1)));
    ASSERT_EQ(document->GetObjectArray().size(), 2u);
    auto* itemBox = dynamic_cast<COMTClass*>(document->GetObjectArray().back());
    ASSERT_NE(itemBox, nullptr);
    const QLMKERNELID item = itemBox->GetEntityId();
    ASSERT_TRUE(shell->ExecuteCommand(new CmdNewAssociation(document, box, itemBox, nullptr, nullptr, 1)));
    auto* basic = dynamic_cast<QLMBasicModule*>(Kernel().GetEntity(module));
    ASSERT_NE(basic, nullptr);
    const QLMKERNELID diagram = basic->RegisterDiagramEntity();
    ASSERT_NE(ItemOf(diagram), nullptr);
    const int undo = Manager().GetUndoCount();

    // Item kept: what went goes as the diagram's own Delete takes it, one
    // step to undo; the diagram stays.
    AnswerClients(IDCANCEL);
    DeleteInTree(diagram);
    EXPECT_EQ(clientQuestions, 1);
    EXPECT_NE(Kernel().GetEntity(item), nullptr);
    ASSERT_EQ(app->FindDiagramView(module), classView) << "the diagram stays open";
    const std::vector<CObiectGrafic*>& left = document->GetObjectArray();
    EXPECT_NE(std::find(left.begin(), left.end(), itemBox), left.end());
    EXPECT_NE(Kernel().GetEntity(diagram), nullptr) << "and registered";
    EXPECT_NE(ItemOf(diagram), nullptr) << "and in the tree";
    EXPECT_EQ(Manager().GetUndoCount(), undo + 1);

    // Answered with OK the same Delete takes the diagram away.
    AnswerClients(IDOK);
    DeleteInTree(diagram);
    EXPECT_EQ(Kernel().GetEntity(item), nullptr);
    EXPECT_EQ(app->FindDiagramView(module), nullptr);
    EXPECT_EQ(Kernel().GetEntity(diagram), nullptr);
    EXPECT_EQ(ItemOf(diagram), nullptr);
}

TEST_F(TreeDeletionRoad, DeleteOnAClassTakesItsOwnSymbolNotTheCommentLyingOverItsCentre)
{
    ClickTool(ID_TOOL_COMMENT);
    ClickAt(classView, ClientOf(classView, box->GetCenter()));
    CComentariu* note = nullptr;
    for (CObiectGrafic* object : document->GetObjectArray())
        if (auto* found = dynamic_cast<CComentariu*>(object))
            note = found;
    ASSERT_NE(note, nullptr);
    const CPoint centre = box->GetCenter();
    ASSERT_NE(document->ObjectAt(centre.x, centre.y), box) << "a click at the centre hits the comment";

    AnswerClients(IDOK);
    DeleteInTree(order);
    EXPECT_EQ(Kernel().GetEntity(order), nullptr);
    EXPECT_EQ(ItemOf(order), nullptr);
    const std::vector<CObiectGrafic*>& left = document->GetObjectArray();
    EXPECT_EQ(std::find(left.begin(), left.end(), box), left.end()) << "the class's box goes";
    EXPECT_NE(std::find(left.begin(), left.end(), note), left.end()) << "the comment stays";
}

TEST_F(TreeDeletionRoad, DeletingWhatAnOpenDiagramShowsWarnsThatTheUndoHistoryGoesAndACancelKeepsIt)
{
    constexpr const char* notUndoable = "This cannot be undone; the undo history will be cleared.";
    constexpr const char* earlierSteps = "The undo history will be cleared; earlier steps cannot be undone.";
    struct Row
    {
        const char* what;
        std::function<Target()> open;
        const char* warning;
        // What the undo list holds after the deletion: the deletion itself, or nothing.
        int undoAfter;
    };
    // The class diagram last: its deletion takes Order and closes the diagram the others start from.
    const Row rows[] = {
        {"state chart", [this] { return OpenStateChart(); }, earlierSteps, 1},
        {"use-case model", [this] { return OpenUseCaseModel(); }, earlierSteps, 1},
        {"scenario", [this] { return OpenScenario(); }, earlierSteps, 1},
        {"class diagram", [this] { return OpenClassDiagram(); }, notUndoable, 0},
    };
    AnswerClients(IDOK);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const Target target = row.open();
        ASSERT_NE(target.item, 0u);
        ASSERT_NE(app->FindDiagramView(target.diagram), nullptr) << "the diagram is open";
        const int undo = Manager().GetUndoCount();
        ASSERT_GT(undo, 0) << "there are steps to lose";
        const CString undoText = Manager().GetUndoText();

        // Cancelled: the element, its diagram and the history stay.
        hook.messageBoxes.clear();
        answers = {IDCANCEL};
        DeleteInTree(target.item);
        ASSERT_EQ(hook.messageBoxes.size(), 1u);
        EXPECT_EQ(hook.messageBoxes.front().text, row.warning);
        EXPECT_EQ(hook.messageBoxes.front().nType & 0xF, UINT(MB_OKCANCEL));
        EXPECT_NE(Kernel().GetEntity(target.item), nullptr);
        EXPECT_NE(ItemOf(target.item), nullptr);
        EXPECT_NE(app->FindDiagramView(target.diagram), nullptr);
        EXPECT_EQ(Manager().GetUndoCount(), undo);
        EXPECT_EQ(Manager().GetUndoText(), undoText);

        // Confirmed: the element goes with its diagram, and the history with them.
        hook.messageBoxes.clear();
        answers = {IDOK};
        DeleteInTree(target.item);
        EXPECT_EQ(hook.messageBoxes.size(), 1u);
        EXPECT_EQ(Kernel().GetEntity(target.item), nullptr);
        EXPECT_EQ(app->FindDiagramView(target.diagram), nullptr);
        EXPECT_EQ(Manager().GetUndoCount(), row.undoAfter);
    }
}

} // namespace

