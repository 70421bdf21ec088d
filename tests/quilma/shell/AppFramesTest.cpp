// The document windows: captions, closing that only hides, undo and redo
// through the application's commands, and the road from a new class to a
// reopened project.

#include "AppTestSupport.h"

#include "framework/ui/CCmdUI.h"
#include "framework/ui/CMenu.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CChildFrame.h"

namespace
{

// Starts the application and opens the class diagram of a new top module "A" before each test. The
// assertions in SetUp are fatal, so a test body runs only when both module and diagram are usable.
class AppFrames : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("A"));
        diagram = app->OpenClassDiagramOf(module);
        ASSERT_NE(diagram, nullptr);
    }
    // Goes from the document through its first view to the frame around it, and gives null when
    // the document has no view.
    CFrameWnd* FrameOf(CDocument* document)
    {
        POSITION pos = document->GetFirstViewPosition();
        CView* view = pos != nullptr ? document->GetNextView(pos) : nullptr;
        return view != nullptr ? view->GetParentFrame() : nullptr;
    }
    // Reads the window text of the document's frame. The frame is used without a check, so the
    // document must have a view.
    CString Caption(CDocument* document)
    {
        CString text;
        FrameOf(document)->GetWindowText(text);
        return text;
    }
    // The command's update state as a menu would see it.
    bool Enabled(UINT id)
    {
        // Stands in for a menu item: Enable only records the flag, so no real menu is needed. The
        // flag starts as false, so a command whose handler never calls Enable reads as disabled.
        struct State : CCmdUI
        {
            void Enable(BOOL on) override { enabled = on != FALSE; }
            bool enabled = false;
        } state;
        state.m_nID = id;
        app->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.enabled;
    }
    // Sends the command the way a menu choice would and fails the test, naming the id, when
    // nothing handles it.
    void Run(UINT id) { EXPECT_TRUE(app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id; }

    QLMKERNELID module = 0;
    CGraficDoc* diagram = nullptr;
};

TEST_F(AppFrames, AClassDiagramIsShownInAClassDiagramViewWithItsCaption)
{
    POSITION pos = diagram->GetFirstViewPosition();
    EXPECT_NE(dynamic_cast<CClassDiagView*>(diagram->GetNextView(pos)), nullptr);
    EXPECT_STREQ(Caption(diagram).GetString(), "A: <<CD>> class diagram");
    EXPECT_NE(dynamic_cast<CChildFrame*>(FrameOf(diagram)), nullptr);
    // The module diagram's caption, from the new project.
    for (CGraficDoc* other : app->GetOpenDiagrams())
    {
        if (other->GetElementId() == Kernel().GetRootModule())
        {
            EXPECT_STREQ(Caption(other).GetString(), "MainModule: <<MD>> module diagram");
        }
    }
    // Asked again, the open diagram comes forward instead of a second one.
    EXPECT_EQ(app->OpenClassDiagramOf(module), diagram);
}

TEST_F(AppFrames, ClosingAFrameOnlyHidesIt)
{
    CFrameWnd* frame = FrameOf(diagram);
    ASSERT_TRUE(frame->IsWindowVisible());
    // The message is sent, not posted, so the frame has dealt with it when the next line looks.
    // The document must stay in the open list and keep this same frame, not get a new one.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsWindowVisible());
    const auto open = app->GetOpenDiagrams();
    EXPECT_NE(std::find(open.begin(), open.end(), diagram), open.end());
    EXPECT_EQ(FrameOf(diagram), frame);
    // Close all hides every window.
    app->OnCloseAll();
    for (CGraficDoc* other : app->GetOpenDiagrams())
    {
        if (CFrameWnd* otherFrame = FrameOf(other))
        {
            EXPECT_FALSE(otherFrame->IsWindowVisible());
        }
    }
}

TEST_F(AppFrames, UndoAndRedoFollowTheCommandLists)
{
    // Empties both lists first, so the counts below depend only on the two commands this test runs
    // and not on what the setup left behind.
    app->GetCommandManager().Clear();
    EXPECT_FALSE(Enabled(ID_QLM_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_QLM_EDIT_REDO));
    ASSERT_TRUE(GetDiagramShell()->ExecuteCommand(new CmdNewSimpleClass(diagram, 100, -100, 1)));
    ASSERT_EQ(diagram->GetObjectArray().size(), 1u);
    // The id is taken now because the box is gone after the undo. Looking it up again at the end
    // shows that redo brings the class back under the same id.
    const QLMKERNELID cls = diagram->GetObjectArray().front()->GetEntityId();
    ASSERT_TRUE(GetDiagramShell()->CmdNewAttribute(cls));
    EXPECT_TRUE(Enabled(ID_QLM_EDIT_UNDO));
    Run(ID_QLM_EDIT_UNDO); // the attribute
    Run(ID_QLM_EDIT_UNDO); // the class
    EXPECT_TRUE(diagram->GetObjectArray().empty());
    EXPECT_FALSE(Enabled(ID_QLM_EDIT_UNDO));
    // Both commands now wait for redo, the class before the attribute, since the attribute needs
    // its class to exist.
    EXPECT_TRUE(Enabled(ID_QLM_EDIT_REDO));
    Run(ID_QLM_EDIT_REDO);
    Run(ID_QLM_EDIT_REDO);
    ASSERT_EQ(diagram->GetObjectArray().size(), 1u);
    auto* entity = dynamic_cast<QLMClass*>(Kernel().GetEntity(cls));
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(Enabled(ID_QLM_EDIT_REDO));
}

TEST_F(AppFrames, AClassAndItsMemberSurviveSaveCloseAndReopen)
{
    ASSERT_TRUE(GetDiagramShell()->ExecuteCommand(new CmdNewSimpleClass(diagram, 100, -100, 1)));
    const QLMKERNELID cls = diagram->GetObjectArray().front()->GetEntityId();
    ASSERT_TRUE(GetDiagramShell()->CmdNewAttribute(cls));
    ASSERT_TRUE(GetDiagramShell()->CmdNewMethod(cls));
    // The method is taken back and made again, so what is saved below is a model that has been
    // through undo and redo.
    Run(ID_QLM_EDIT_UNDO);
    Run(ID_QLM_EDIT_REDO);
    // A copy of the name, kept for comparison after the project that holds the entity has been
    // closed.
    const CString className = Kernel().GetEntity(cls)->GetName();

    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Road";
    ASSERT_TRUE(fs::exists(folder / "Road.prj"));
    ASSERT_TRUE(fs::exists(folder / "A.der"));
    // The bytes of the first save are kept so that the save after reopening can be compared with
    // them.
    const std::string project = ReadBytes(folder / "Road.prj");
    const std::string classes = ReadBytes(folder / "A.der");
    ASSERT_TRUE(app->CloseProject());
    // Closing must also empty the undo list, as its commands refer to a model that is no longer
    // open.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), 0);

    ASSERT_TRUE(app->OpenProjectFile((folder / "Road.prj").string().c_str()));
    // The module is looked up by the id it had before the close, so ids must survive the file. The
    // old diagram pointer belongs to the closed project and is not used again.
    CView* view = app->FindDiagramView(module);
    ASSERT_NE(view, nullptr);
    auto* reopened = dynamic_cast<CClassDiagDoc*>(view->GetDocument());
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetObjectArray().size(), 1u);
    EXPECT_EQ(reopened->GetObjectArray().front()->GetEntityId(), cls);
    EXPECT_EQ(Kernel().GetEntity(cls)->GetName(), className);
    EXPECT_STREQ(Caption(reopened).GetString(), "A: <<CD>> class diagram");
    // A second save writes the same bytes.
    reopened->SetModifiedFlag(TRUE);
    // With the modified flag set, the diagram counts as changed, so equal bytes come from writing
    // the reloaded model and not from a skipped save.
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(ReadBytes(folder / "Road.prj"), project);
    EXPECT_EQ(ReadBytes(folder / "A.der"), classes);
}

TEST_F(AppFrames, FindSymbolPrefersThePrincipalBoxElseTheLastReference)
{
    const QLMKERNELID second = Kernel().AddTopModule(0);
    CGraficDoc* other = app->OpenClassDiagramOf(second);
    ASSERT_NE(other, nullptr);
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Order");
    // Adds one more box for the same class to the given diagram: TRUE makes it the principal box,
    // FALSE a mere reference. The box is returned so the test can compare addresses.
    auto box = [cls](CGraficDoc* document, BOOL own)
    {
        auto* symbol = new COMTClass;
        symbol->SetEntityId(cls);
        symbol->SetOwn(own);
        document->AddObject(symbol);
        return symbol;
    };
    // The class exists in the kernel but no diagram shows it yet, so there is no symbol to find.
    EXPECT_EQ(app->FindSymbol(cls), nullptr);
    box(diagram, FALSE);
    COMTClass* lastReference = box(other, FALSE);
    EXPECT_EQ(app->FindSymbol(cls), lastReference); // only references: the last one
    COMTClass* principal = box(other, TRUE);
    EXPECT_EQ(app->FindSymbol(cls), principal); // the principal one, in the second diagram
}

} // namespace
