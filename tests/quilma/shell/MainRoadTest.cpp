// The program as one: the application started with its main frame, the
// module symbol's route to a class diagram, a class drawn with the tools
// toolbar and the mouse in the main window's view, the zoom box, the output
// bar, Save As, close and reopen; and what the diagram symbols ask of the
// application (emptying and closing diagrams, recording, showing a symbol).

#include "RoadTestSupport.h"

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/dialogs/CEditToolBar.h"
#include "quilma/dialogs/CFlatToolBar.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/CZoomBox.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/dialogs/DLGCommandList.h"
#include "quilma/dialogs/DialogsPorts.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTConstraint.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CChildFrame.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/shell/CProjectBar.h"

#include "framework/ui/CommonDialogs.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"

#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGrafica.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

namespace
{

// Fixture for tests that drive the running application from outside. Each test starts from the
// project RoadTest sets up plus one module named "A", usually opens that module's class diagram,
// and acts on it by toolbar, mouse, keys or shell commands. Results are checked on two sides: the
// symbols in the document and the entities in the kernel. Modal dialogs are answered by handlers a
// test puts into the hook, and file choices come from the paths it sets beforehand.
class MainRoad : public RoadTest
{
protected:
    // Set in the constructor so that the value is in place before SetUp runs.
    MainRoad() { showFrame = false; }
    void SetUp() override
    {
        // The base goes first, since the kernel is used right after it.
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        // The name matters to the tests: the class diagram's file becomes A.der and its title
        // "Classes diagram for A".
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("A"));
    }
    // The class diagram of the module as its module symbol opens it.
    IGraficDoc* OpenClassDiagramOfModule()
    {
        // The kind carries the two shell calls as member pointers, one that makes a new class
        // diagram and one that opens an existing one.
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        return OpenOwnDiagram(module, Kernel().GetRootModule(), kind);
    }
    // Null when no child window is active and also when the active one shows another kind of view,
    // such as the module diagram. Callers assert on the result before they use it.
    CClassDiagView* ActiveView()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
    }
    std::vector<COMTClass*> Boxes(CGraficDoc* document)
    {
        // The boxes keep the order of the document's object array. Tests rely on this when they
        // take boxes[0] as the class made first and back() as the latest. Symbols of types derived
        // from COMTClass are collected too.
        std::vector<COMTClass*> boxes;
        for (CObiectGrafic* object : document->GetObjectArray())
            if (auto* box = dynamic_cast<COMTClass*>(object))
                boxes.push_back(box);
        return boxes;
    }

    // Kept as an id, not as a pointer, so it still finds the diagram after the project has been
    // closed and read back.
    QLMKERNELID module = 0;
};

// The checks on the title and the active child need the project as it was started, so they come
// before the class diagram is opened near the end.
TEST_F(MainRoad, TheApplicationGivesTheMainFrameItsResourcesPortsAndOutput)
{
    EXPECT_EQ(frame->GetFormatToolBar()->GetCount(), 13) << "the frame's toolbar resources";
    EXPECT_EQ(frame->GetViewKind(), CMainFrame::kModuleKind) << "the module diagram's view chose the tools";
    EXPECT_TRUE(frame->GetStandardToolBar()->IsWindowVisible());
    EXPECT_EQ(CPropertiesObject::GetPropertiesWnd(), &frame->GetProjectBar()->GetPropertiesWindow());
    EXPECT_NE(GetGraficViewHost(), nullptr);
    EXPECT_NE(GetDialogsApplication(), nullptr);
    // The module diagram is active here; once the class diagram is in front, the part after the
    // dash names that one instead.
    EXPECT_STREQ(MainTitle().GetString(), "QUILMA {UNTITLED} - Module MainModule");
    // The new project's module diagram is the active child, shown at a usable size.
    CView* moduleView = app->FindDiagramView(Kernel().GetRootModule());
    ASSERT_NE(moduleView, nullptr);
    CFrameWnd* moduleFrame = moduleView->GetParentFrame();
    EXPECT_EQ(moduleFrame, frame->MDIGetActive());
    EXPECT_TRUE(moduleFrame->IsWindowVisible());
    EXPECT_FALSE(moduleFrame->IsIconic());
    CRect moduleRect;
    moduleFrame->GetWindowRect(&moduleRect);
    EXPECT_GE(moduleRect.Width(), 100);
    EXPECT_GE(moduleRect.Height(), 100);
    // It lies inside the client area beside the project bar, not partly
    // under it (Qt centres a window larger than the area).
    CRect clientRect;
    // Both rectangles are window rectangles in screen coordinates, so their edges can be compared
    // directly without a conversion.
    frame->GetMDIClient()->GetWindowRect(&clientRect);
    EXPECT_GE(moduleRect.left, clientRect.left);
    EXPECT_GE(moduleRect.top, clientRect.top);
    EXPECT_LE(moduleRect.right, clientRect.right);

    // The commands' output lines reach the output bar's control and show the bar.
    COstrel* output = frame->GetOutputCtrl();
    ASSERT_NE(output, nullptr);
    ASSERT_NE(GetCommandPorts().output, nullptr);
    // The line is sent through the command port and not to the control itself, so the count of one
    // proves the connection between the two.
    GetCommandPorts().output->AddError("Something failed", 3, module);
    EXPECT_EQ(output->GetNumberOfErrors(), 1);
    // The count is read at once, but the bar's visibility only after the pending messages have
    // been handled.
    AfxPumpMessages();
    EXPECT_TRUE(frame->GetOutputBar() != nullptr && frame->GetOutputBar()->IsWindowVisible());
    // Undo and Redo take their prompts from the application's command manager.
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    // Logical y is negative going down, so this places the class 100 units below the origin. The
    // executed command is now the latest one to undo.
    ASSERT_TRUE(GetDiagramShell()->ExecuteCommand(new CmdNewSimpleClass(document, 100, -100, 1)));
    CString prompt;
    frame->GetMessageString(ID_QLM_EDIT_UNDO, prompt);
    // Find gives -1 when the text is absent. Only the command's description is looked for, so the
    // words around it in the prompt are free to differ.
    EXPECT_NE(prompt.Find("add simple class"), -1) << prompt.GetString();
}

// The class is followed by its entity id through drawing, saving, closing and reopening. Its
// rectangle, its name and finally the bytes of the diagram file must come back the same.
TEST_F(MainRoad, AClassDrawnWithTheMouseSurvivesSaveAsCloseAndReopen)
{
    auto* document = dynamic_cast<CClassDiagDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetElementId(), module);
    // Before the first save the diagram has no file name.
    EXPECT_EQ(GetDiagramShell()->GetDiskFileName(module), CString());
    // Messages are pumped before the active view is asked for, so that opening the child window
    // has run its course.
    AfxPumpMessages();
    CClassDiagView* view = ActiveView();
    ASSERT_NE(view, nullptr) << "the class diagram is the main window's active view";
    EXPECT_EQ(view->GetGraficDoc(), document);
    EXPECT_NE(dynamic_cast<CChildFrame*>(view->GetParentFrame()), nullptr);
    EXPECT_EQ(frame->GetViewKind(), CMainFrame::kClassKind);
    EXPECT_TRUE(frame->GetToolsToolBar()->IsWindowVisible());
    EXPECT_STREQ(MainTitle().GetString(), "QUILMA {UNTITLED} - Classes diagram for A");

    // The class tool from the toolbar, then a click in the diagram.
    ClickTool(ID_TOOL_CLASS);
    EXPECT_EQ(view->GetTool(), 7);
    ClickAt(view, CPoint(200, 150));
    std::vector<COMTClass*> boxes = Boxes(document);
    ASSERT_EQ(boxes.size(), 1u);
    // Id and rectangle are copied out here because the box itself belongs to a document that goes
    // away when the project closes.
    const QLMKERNELID cls = boxes.front()->GetEntityId();
    ASSERT_NE(dynamic_cast<QLMClass*>(Kernel().GetEntity(cls)), nullptr);
    const CRect rect = boxes.front()->GetRect();
    // The click was given in client pixels, the box is held in logical units. The point has to be
    // converted before the zoom changes below, or it would no longer match the place that was
    // clicked. One unit of difference is allowed for rounding.
    CPoint centre(200, 150);
    view->ClientToLogical(centre);
    EXPECT_LE(std::abs(rect.CenterPoint().x - centre.x), 1);
    EXPECT_LE(std::abs(rect.CenterPoint().y - centre.y), 1);
    // The tool went from 7 back to 0 with the click, so one press of the button draws one class.
    // This is why the other tests press the button again before each class.
    EXPECT_EQ(view->GetTool(), 0);

    // The zoom box's "75%" zooms the view by its percentage.
    auto* combo = qobject_cast<QComboBox*>(frame->GetZoomBox()->GetWidget());
    ASSERT_NE(combo, nullptr);
    // Setting the index from code does not send Qt's activated signal, which stands for a user's
    // choice. It is therefore emitted by hand on the next line.
    combo->setCurrentIndex(3);
    emit combo->activated(3);
    AfxPumpMessages();
    // The view's factor is not the bare percentage: 1.125 is 1.5 times 0.75.
    EXPECT_FLOAT_EQ(view->GetZoom(), 1.125f);

    // Save As, close, reopen: the same class box in the class diagram.
    const CString className = Kernel().GetEntity(cls)->GetName();
    // The path has to be set before Save As runs, as it is the answer to the file question. Its
    // last part names both the folder and the project file inside it: Road/Road.prj.
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Road";
    ASSERT_TRUE(fs::exists(folder / "Road.prj"));
    ASSERT_TRUE(fs::exists(folder / "A.der"));
    EXPECT_STREQ(MainTitle().GetString(), "QUILMA {Road} - Classes diagram for A");
    // These bytes are the reference for the second save at the end of the test.
    const std::string classes = ReadBytes(folder / "A.der");
    // From here on the old document, view and box pointers must not be used; everything is looked
    // up again by id.
    ASSERT_TRUE(app->CloseProject());

    ASSERT_TRUE(app->OpenProjectFile((folder / "Road.prj").string().c_str()));
    // Nothing opens the class diagram explicitly this time: reading the project has to bring its
    // window back.
    auto* reopened = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
    ASSERT_NE(reopened, nullptr);
    auto* reopenedFrame = dynamic_cast<CMDIChildWnd*>(reopened->GetParentFrame());
    ASSERT_NE(reopenedFrame, nullptr);
    EXPECT_EQ(reopenedFrame->GetMDIFrame(), frame);
    boxes = Boxes(reopened->GetGraficDoc());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->GetEntityId(), cls);
    EXPECT_EQ(boxes.front()->GetRect(), rect);
    EXPECT_EQ(Kernel().GetEntity(cls)->GetName(), className);
    // Nothing was changed since reading, so the diagram is marked modified to have it written
    // again. Otherwise the comparison could be made against the untouched file.
    reopened->GetGraficDoc()->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(ReadBytes(folder / "A.der"), classes);
}

// These requests are made directly on the shell and the dialogs' application interface, without
// toolbar or mouse, in the way a symbol makes them.
TEST_F(MainRoad, WhatTheSymbolsAskOfTheApplication)
{
    IDiagramShell* shell = GetDiagramShell();
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    // GetNextView also advances the position; the first view is enough here.
    POSITION pos = document->GetFirstViewPosition();
    auto* view = dynamic_cast<CGraficView*>(document->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    for (int x : {100, 300})
        ASSERT_TRUE(shell->ExecuteCommand(new CmdNewSimpleClass(document, x, -100, 1)));
    // New symbols go to the end of the array, so the last one is the class placed at x 300.
    const QLMKERNELID second = document->GetObjectArray().back()->GetEntityId();

    // Showing a symbol selects it alone in its diagram.
    document->SetSelection({document->GetObjectArray().front()});
    GetDialogsApplication()->ShowSymbol(second);
    ASSERT_EQ(document->GetSelectionList().size(), 1u);
    EXPECT_EQ(document->GetSelectionList().front()->GetEntityId(), second);

    // A module diagram below the module is one of its child diagram views.
    shell->SetNextDiagramOwner(0);
    auto* child = dynamic_cast<CGraficDoc*>(shell->NewModuleDiagram());
    ASSERT_NE(child, nullptr);
    // The parent id is what makes the new diagram a child of the module. The class diagram belongs
    // to the same module but is not counted, so exactly one view is expected.
    child->SetParentElementId(module);
    const std::vector<IGraficView*> children = shell->GetChildDiagramViews(module);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children.front()->GetDocument(), child);

    // Emptying deletes every symbol through the command manager (undo gives
    // them back); recording follows the manager.
    EXPECT_FALSE(shell->IsRecording());
    ASSERT_TRUE(shell->EmptyDiagram(view));
    EXPECT_TRUE(document->GetObjectArray().empty());
    // One Undo has to bring back both symbols, so emptying a diagram is a single step however many
    // symbols it held.
    ASSERT_TRUE(app->GetCommandManager().Undo());
    EXPECT_EQ(document->GetObjectArray().size(), 2u);
    app->GetCommandManager().SetRecording(1);
    EXPECT_TRUE(shell->IsRecording());
    // Recording is switched off again so that the closing below runs without it.
    app->GetCommandManager().SetRecording(0);

    // Closing goes through the command manager: the frame hides, undo shows it.
    CWnd* childFrame = dynamic_cast<CView*>(children.front())->GetParentFrame();
    ASSERT_TRUE(childFrame->IsWindowVisible());
    // Earlier commands are already on the undo stack, so the count is compared with this value and
    // not with a fixed number.
    const int undoCount = app->GetCommandManager().GetUndoCount();
    shell->CloseDiagram(children.front());
    EXPECT_FALSE(childFrame->IsWindowVisible());
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undoCount + 1);
    ASSERT_TRUE(app->GetCommandManager().Undo());
    EXPECT_TRUE(childFrame->IsWindowVisible());
    // Without a line to translate the request is refused with false.
    EXPECT_FALSE(shell->CmdTranslateToAttribute(nullptr, document));
}

// The symbol count tells the story: two boxes, four with the line and its label, two once the line
// is an attribute, and four again after undo.
TEST_F(MainRoad, AnAssociationDrawnWithTheMouseBecomesAnAttribute)
{
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    CClassDiagView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    std::vector<CPoint> centres;
    // The centres lie 300 pixels apart on one height, which keeps the boxes clear of each other.
    // The same client points later start and end the drag.
    for (CPoint client : {CPoint(100, 120), CPoint(400, 120)})
    {
        ClickTool(ID_TOOL_CLASS);
        ClickAt(view, client);
        centres.push_back(client);
    }
    const std::vector<COMTClass*> boxes = Boxes(document);
    ASSERT_EQ(boxes.size(), 2u);
    ClickTool(ID_TOOL_ASSOCIATION);
    DragBetween(view, centres[0], centres[1]);
    const std::vector<COMTAssociation*> lines = Symbols<COMTAssociation>(document);
    ASSERT_EQ(lines.size(), 1u) << "the association tool drew a line";
    COMTAssociation* line = lines.front();
    // The drag begins on the first box, so that class is the association's source and the one to
    // receive the attribute.
    auto* source = dynamic_cast<QLMClass*>(Kernel().GetEntity(boxes[0]->GetEntityId()));
    ASSERT_NE(source, nullptr);
    // The comparison is with the number before the translation, so attributes a new class may
    // already have do not matter.
    const int attributes = source->GetAttributes().GetSize();

    ASSERT_TRUE(GetDiagramShell()->CmdTranslateToAttribute(line, document));
    EXPECT_EQ(document->GetObjectArray().size(), 2u) << "the line and its label are gone";
    EXPECT_EQ(source->GetAttributes().GetSize(), attributes + 1);
    // A single Undo has to restore diagram and model together: the line and label return and the
    // attribute goes.
    ASSERT_TRUE(app->GetCommandManager().Undo());
    EXPECT_EQ(document->GetObjectArray().size(), 4u);
    EXPECT_EQ(source->GetAttributes().GetSize(), attributes);
}

// All gestures share one layout. The window is given a known size first, then positions are stated
// in logical units and turned into client pixels just before each click or drag.
TEST_F(MainRoad, TheTemplateConstraintAndAssociationClassButtonsMakeWhatTheirGesturesAsk)
{
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    CClassDiagView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    IDiagramShell* shell = GetDiagramShell();
    // The point is taken by value, so the conversion changes a copy and the caller's logical point
    // stays usable. Converting at each use follows the view's current scroll position and zoom.
    auto client = [view](CPoint logical)
    {
        view->LogicalToClient(logical);
        return logical;
    };
    // The argument serves only for its type: callers pass a null pointer cast to the symbol class,
    // and decltype turns it into the target of the cast. Its value is never read.
    auto count = [document](auto* kind)
    {
        int n = 0;
        for (CObiectGrafic* object : document->GetObjectArray())
            n += dynamic_cast<decltype(kind)>(object) != nullptr ? 1 : 0;
        return n;
    };

    // Template class: a click on empty space makes one at the release point.
    ClickTool(ID_TOOL_TEMPLATE_CLASS);
    EXPECT_EQ(view->GetTool(), 9);
    // The windows are resized while the tool is already picked, so the tool also has to outlast
    // the resizing.
    frame->MoveWindow(CRect(0, 0, 1200, 900));
    view->GetParentFrame()->MoveWindow(CRect(0, 0, 800, 600));
    AfxPumpMessages();
    CRect window;
    view->GetClientRect(&window);
    // After the conversion the rectangle is in logical units, where the bottom is negative. The
    // two assertions require 300 units of width and a depth of 250, enough for the positions used
    // below, which go to x 250 and y -235.
    view->ClientToLogicalRect(window);
    ASSERT_GE(window.Width(), 300);
    ASSERT_LE(window.bottom, -250);
    ClickAt(view, client(CPoint(160, -120)));
    EXPECT_EQ(count(static_cast<COMTTemplateClass*>(nullptr)), 1);

    // Three classes, two associations among them, a fourth class on its own.
    // All within the window, so that no drag scrolls it.
    for (CPoint at : {CPoint(70, -50), CPoint(250, -50), CPoint(250, -190), CPoint(70, -190)})
        ASSERT_TRUE(shell->ExecuteCommand(new CmdNewSimpleClass(document, at.x, at.y, 1)));
    std::vector<COMTClass*> boxes;
    // The template class made above is in the same array and is left out, so that the indices 0 to
    // 3 match the four positions.
    for (CObiectGrafic* object : document->GetObjectArray())
        if (auto* box = dynamic_cast<COMTClass*>(object); box != nullptr && dynamic_cast<COMTTemplateClass*>(box) == nullptr)
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 4u);
    ASSERT_TRUE(shell->ExecuteCommand(new CmdNewAssociation(document, boxes[0], boxes[1], nullptr, nullptr, 1)));
    ASSERT_TRUE(shell->ExecuteCommand(new CmdNewAssociation(document, boxes[1], boxes[2], nullptr, nullptr, 1)));
    std::vector<COMTAssociation*> lines;
    for (CObiectGrafic* object : document->GetObjectArray())
        if (auto* line = dynamic_cast<COMTAssociation*>(object))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);

    // A drag on empty space with either tool makes nothing; the tools stay enabled.
    for (UINT id : {UINT(ID_TOOL_ASSOCIATION_CONSTRAINT), UINT(ID_TOOL_ASSOCIATION_CLASS)})
    {
        ClickTool(id);
        // The points lie between the two columns of boxes and below the centres of the lower row,
        // away from both associations.
        DragBetween(view, client(CPoint(160, -230)), client(CPoint(170, -235)));
    }
    EXPECT_EQ(count(static_cast<COMTConstraint*>(nullptr)), 0);

    // Association constraint: a drag from one association to the other, as a
    // user's hand lands, a pixel or two beside the lines.
    ClickTool(ID_TOOL_ASSOCIATION_CONSTRAINT);
    EXPECT_EQ(view->GetTool(), 14);
    // The offsets are added after the conversion, so they are pixels at any zoom. The first line
    // is horizontal and is missed by two pixels downwards, the second is vertical and is missed by
    // two pixels sideways.
    DragBetween(view, client(lines[0]->GetMidPoint()) + CPoint(0, 2), client(lines[1]->GetMidPoint()) + CPoint(2, 0));
    EXPECT_EQ(count(static_cast<COMTConstraint*>(nullptr)), 1);

    // Association class: a drag from the class on its own onto the first association.
    ClickTool(ID_TOOL_ASSOCIATION_CLASS);
    EXPECT_EQ(view->GetTool(), 13);
    DragBetween(view, client(boxes[3]->GetCenter()), client(lines[0]->GetMidPoint()) + CPoint(0, 2));
    // The result is read from the model and not from the drawing: the association entity has to
    // name the class of box 3 as its association class.
    auto* association = dynamic_cast<QLMAssociation*>(Kernel().GetEntity(lines[0]->GetEntityId()));
    ASSERT_NE(association, nullptr);
    ASSERT_NE(association->GetAssociationClass(), nullptr);
    EXPECT_EQ(association->GetAssociationClass()->GetId(), boxes[3]->GetEntityId());
}

// The diagram goes from four symbols to one and back twice: Delete, Ctrl+Z, Ctrl+Y and then the
// undo list. Afterwards the saved files must equal those written before the first deletion.
TEST_F(MainRoad, ADeletedClassComesBackByKeysAndByTheUndoListAndSavesTheSameFiles)
{
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    CClassDiagView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // The points are kept because the second is clicked again later to select its class.
    const std::vector<CPoint> centres = {CPoint(100, 120), CPoint(400, 120)};
    for (CPoint client : centres)
    {
        ClickTool(ID_TOOL_CLASS);
        ClickAt(view, client);
    }
    ClickTool(ID_TOOL_ASSOCIATION);
    DragBetween(view, centres[0], centres[1]);
    // The two classes, the association and its name label.
    ASSERT_EQ(document->GetObjectArray().size(), 4u);
    ASSERT_EQ(Symbols<COMTAssociation>(document).size(), 1u);
    // The second class is the association's target: its source is its client.
    const QLMKERNELID second = Boxes(document).back()->GetEntityId();
    const QLMKERNELID line = Symbols<COMTAssociation>(document).front()->GetEntityId();

    // The clients dialog is confirmed; the undo list gets a click on its first row.
    std::vector<std::string> asked;
    // The handler in place is kept and receives each dialog this test has no answer for.
    auto previous = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        CString caption;
        dialog->GetWindowText(caption);
        if (dynamic_cast<DLGClients*>(dialog) != nullptr)
        {
            asked.push_back(caption.GetString());
            return IDOK;
        }
        if (auto* list = dynamic_cast<DLGCommandList*>(dialog))
        {
            asked.push_back(caption.GetString());
            auto* tree = qobject_cast<QTreeWidget*>(list->GetList().GetWidget());
            // With no row to click the dialog is cancelled, so nothing is undone and the symbol
            // count checked later does not fit.
            if (tree == nullptr || tree->topLevelItem(0) == nullptr)
                return IDCANCEL;
            // Qt item views receive mouse events on their viewport, and visualItemRect is given in
            // the viewport's coordinates, so the click goes there.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(tree->topLevelItem(0)).center());
            return IDOK;
        }
        return previous(dialog);
    };
    // Saved while all four symbols are present, which makes these files the reference for the save
    // after the undos.
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Road";
    ASSERT_TRUE(fs::exists(folder / "A.der"));
    const std::string diagramBefore = ReadBytes(folder / "A.der");
    const std::string projectBefore = ReadBytes(folder / "Road.prj");

    ClickAt(view, centres[1]);
    // The key acts on the selection, so exactly one selected symbol is made sure of before it is
    // sent. Only then can a single question be expected.
    ASSERT_EQ(document->GetSelectionList().size(), 1u);
    QTest::keyClick(view->GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_EQ(asked.size(), 1u) << "one question for the one selected class";
    // Of four symbols three go, since an association cannot stay without one of its ends and its
    // label goes with it.
    EXPECT_EQ(document->GetObjectArray().size(), 1u) << "the class, its association and the label";
    EXPECT_EQ(Kernel().GetEntity(second), nullptr);
    EXPECT_EQ(Kernel().GetEntity(line), nullptr);

    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document->GetObjectArray().size(), 4u);
    EXPECT_NE(Kernel().GetEntity(second), nullptr);
    // Redoing the deletion must not ask again: the list of questions still has to hold one entry
    // when the undo list opens, or the count of two below would be exceeded.
    QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document->GetObjectArray().size(), 1u);
    // "Undo list..." with its first row: the deletion is undone once more.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EDIT_UNDO_LIST, 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "Undo list");
    EXPECT_EQ(document->GetObjectArray().size(), 4u);
    EXPECT_NE(Kernel().GetEntity(line), nullptr);

    document->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    // Equal bytes are a stricter test than equal counts: what undo puts back must be written
    // exactly as it was before the deletion.
    EXPECT_EQ(ReadBytes(folder / "A.der"), diagramBefore);
    EXPECT_EQ(ReadBytes(folder / "Road.prj"), projectBefore);
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "Road.prj").string().c_str()));
    auto* reopened = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetGraficDoc()->GetObjectArray().size(), 4u);
}


// A picked row stands for itself and all rows above it, so the row number decides how many
// commands one click undoes or redoes.
TEST_F(MainRoad, TheUndoAndRedoArrowsOpenTheirListsAndStepThroughThePickedCommands)
{
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    CClassDiagView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    for (CPoint client : {CPoint(100, 120), CPoint(300, 120), CPoint(500, 120)})
    {
        ClickTool(ID_TOOL_CLASS);
        ClickAt(view, client);
    }
    ASSERT_EQ(Boxes(document).size(), 3u);

    // Each list gets a click on the row given, then OK.
    struct Opened
    {
        std::string caption;
        int rows = 0;
    };
    std::vector<Opened> opened;
    // The handler reads this by reference, so the test chooses the row by setting it before each
    // arrow is clicked.
    int row = 0;
    auto previous = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* list = dynamic_cast<DLGCommandList*>(dialog);
        if (list == nullptr)
            return previous(dialog);
        CString caption;
        dialog->GetWindowText(caption);
        // Noted before the click and the OK, because the commands then run and change what there
        // is to list.
        opened.push_back({caption.GetString(), list->GetList().GetItemCount()});
        auto* tree = qobject_cast<QTreeWidget*>(list->GetList().GetWidget());
        if (tree == nullptr || tree->topLevelItem(row) == nullptr)
            return IDCANCEL;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(row)).center());
        return IDOK;
    };
    CEditToolBar* standard = frame->GetStandardToolBar();
    auto arrow = [&](UINT id)
    {
        CRect r;
        standard->GetItemRect(standard->CommandToIndex(id), &r);
        // The arrow is at the right end of the button, so the click lands three pixels inside that
        // edge at half height.
        QTest::mouseClick(standard->GetWidget(), Qt::LeftButton, {}, QPoint(r.right - 3, r.CenterPoint().y));
        AfxPumpMessages();
    };

    // Rows count from 0 with the latest command on top. Row 1 takes rows 0 and 1, so two of the
    // three classes go and one stays. The list may also hold earlier commands, hence at least
    // three rows.
    row = 1; // the two most recent classes
    arrow(ID_QLM_EDIT_UNDO);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].caption, "Undo list");
    EXPECT_GE(opened[0].rows, 3);
    EXPECT_EQ(Boxes(document).size(), 1u);

    // The redo list holds just the two commands undone above. Row 0 redoes one of them, which
    // gives two boxes.
    row = 0;
    arrow(ID_QLM_EDIT_REDO);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].caption, "Redo list");
    EXPECT_EQ(opened[1].rows, 2);
    EXPECT_EQ(Boxes(document).size(), 2u);
}


// The page setup is observed twice: in the settings the print dialog is offered and in the page
// size of the file that is printed.
TEST_F(MainRoad, ALandscapeA4DiagramPrintsLandscapeOnA4WhateverThePrinterHeld)
{
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    CClassDiagView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ClickTool(ID_TOOL_CLASS);
    // One class gives the diagram something to print.
    ClickAt(view, CPoint(100, 120));
    document->GetGraphicalInfo()->m_orientation = DMORIENT_LANDSCAPE;
    document->GetGraphicalInfo()->m_paperSize = DMPAPER_A4;
    // The application holds a portrait Letter printer.
    DEVMODE held;
    // Both values differ from the diagram's, so either one slipping through from the printer would
    // show in the checks.
    held.dmOrientation = DMORIENT_PORTRAIT;
    held.dmPaperSize = DMPAPER_LETTER;
    app->SetPrinter("", held);

    const fs::path pdf = dir / "landscape.pdf";
    // Filled by the handler while the dialog is open. Comparing the whole list below also proves
    // that one print dialog appeared, not several.
    std::vector<std::pair<short, short>> offered;
    auto previous = hook.onCommon;
    hook.onCommon = [&](CCommonDialog* dialog) -> INT_PTR
    {
        auto* print = dynamic_cast<CPrintDialog*>(dialog);
        if (print == nullptr)
            return previous(dialog);
        offered.emplace_back(print->GetDevMode()->dmOrientation, print->GetDevMode()->dmPaperSize);
        // The output goes into a file in the test's directory, where its page size can be read.
        print->SetOutputFile(pdf.string().c_str());
        return IDOK;
    };
    view->SendMessage(WM_COMMAND, ID_QLM_FILE_PRINT, 0);
    AfxPumpMessages();
    // The earlier handler is put back as soon as printing is over.
    hook.onCommon = previous;
    EXPECT_EQ(offered, (std::vector<std::pair<short, short>>{{DMORIENT_LANDSCAPE, DMPAPER_A4}}));
    // Each page's box: A4 turned on its side, 842 by 595 points.
    const std::string bytes = ReadBytes(pdf);
    // Only the first page box in the file is read, and its text has to begin exactly like this,
    // with the origin at 0 0.
    const std::size_t at = bytes.find("/MediaBox [0 0 ");
    ASSERT_NE(at, std::string::npos);
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(bytes.c_str() + at, "/MediaBox [0 0 %lf %lf", &width, &height), 2);
    // A4 is 297 by 210 mm. At 72 points to the inch 297 / 25.4 * 72 is about 841.9 and 210 / 25.4
    // * 72 about 595.3, so a tolerance of one point covers the rounding.
    EXPECT_NEAR(width, 842, 1);
    EXPECT_NEAR(height, 595, 1);
}


// The change is made on the template, while the box checked is that of its instantiation. The box
// has to follow without this test touching it.
TEST_F(MainRoad, AnAppendedFormalArgumentLaysTheInstantiationsBoxOutAgainAroundItsCentre)
{
    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    const QLMKERNELID bag = Kernel().AddClass(module, 1, "Bag");
    ASSERT_NE(bag, 0u);
    // The first part of the result is the id of the instantiated class; 0 would mean there is
    // none.
    const QLMKERNELID made = Kernel().InstantiateTemplate(module, bag).first;
    ASSERT_NE(made, 0u);
    // The box is built by hand and not by a command. It gets its entity first, then joins the
    // document, and is placed last.
    auto* box = new COMTInstantiatedClass;
    box->SetEntityId(made);
    document->AddObject(box);
    box->Place(300, -200);
    // Read afresh at each call. In logical coordinates top can be greater than bottom, and
    // normalizing gives a rectangle with positive width and height.
    auto bounds = [&]
    {
        CRect rect = box->GetRect();
        rect.NormalizeRect();
        return rect;
    };
    const CRect before = bounds();
    // Building and placing the box may have marked the document. Clearing the flag here means that
    // a set flag at the end comes from the new argument alone.
    document->SetModifiedFlag(FALSE);

    ASSERT_NE(Kernel().AddFormalArgument(bag), nullptr);
    const CRect after = bounds();
    EXPECT_GT(after.Width(), before.Width()) << "the label names the new argument";
    // The box must grow to both sides. Were its left edge kept instead, the centre would move by
    // half the added width; one unit is left for rounding.
    EXPECT_LE(std::abs(after.CenterPoint().x - before.CenterPoint().x), 1);
    EXPECT_LE(std::abs(after.CenterPoint().y - before.CenterPoint().y), 1);
    EXPECT_TRUE(document->IsModified());
}

// Every line's nodes and label, every node's lines live in the document, and
// every symbol's entity is known to the model.
std::string CheckDiagram(CGraficDoc& document, QLMKernelInterface& kernel)
{
    const std::vector<CObiectGrafic*>& objects = document.GetObjectArray();
    // Partners are only looked up in this set by address and never followed. A pointer to a symbol
    // that no longer exists is thus reported without being read, and a null end counts as missing
    // too.
    const std::set<CObiectGrafic*> present(objects.begin(), objects.end());
    for (CObiectGrafic* object : objects)
    {
        // Id 0 means a symbol without an entity and passes.
        if (object->GetEntityId() != 0 && kernel.GetEntity(object->GetEntityId()) == nullptr)
            return "a symbol of a deleted entity";
        if (auto* line = dynamic_cast<CRelatieGrafica*>(object))
        {
            if (present.count(line->GetSource()) == 0 || present.count(line->GetTarget()) == 0)
                return "a line with an end outside the diagram";
            // A line may have no label; if it has one, the label must be in the document.
            if (line->GetLabel() != nullptr && present.count(line->GetLabel()) == 0)
                return "a line whose label is gone";
        }
        else if (auto* label = dynamic_cast<CRelText*>(object))
        {
            if (present.count(label->GetLine()) == 0)
                return "a label whose line is gone";
        }
        else if (auto* node = dynamic_cast<CNod*>(object))
        {
            // The opposite direction to the check on lines: a line can be removed from the
            // document and still be remembered by the node it was attached to.
            for (CRelatieGrafica* line : node->GetLines())
                if (present.count(line) == 0)
                    return "a node holding a line that is gone";
        }
    }
    // An empty text means that no fault was found; otherwise the first one met is returned.
    return "";
}

// A seeded walk through the main window: the class and association tools,
// clicks and the Delete key, Select All and Edit/Delete, Ctrl+Z and Ctrl+Y,
// the Undo and Redo lists with a row picked, Save Project; each step is
// checked. At the end save, close and reopen: the reopened project saves the
// bytes it was read from.
// QLM_APP_WALK_STEPS sets a longer walk, QLM_APP_WALK_SEED a given seed.
TEST_F(MainRoad, ASeededWalkThroughTheWindowsKeepsDiagramAndFilesWhole)
{
    const char* stepsText = std::getenv("QLM_APP_WALK_STEPS");
    const char* seedText = std::getenv("QLM_APP_WALK_SEED");
    // A text that is no number makes atoi return 0, and the walk then takes no step and goes
    // straight to the closing save.
    const int steps = stepsText != nullptr ? std::atoi(stepsText) : 40;
    const unsigned seed = seedText != nullptr ? unsigned(std::strtoul(seedText, nullptr, 10)) : 20261215u;
    // Puts the seed into each failure message from here on, which is what is needed to repeat the
    // walk.
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The standard fixes the sequence of mt19937, and numbers are drawn with a plain remainder
    // instead of a library distribution. A seed therefore gives the same draws with each standard
    // library.
    std::mt19937 random(seed);

    auto* document = dynamic_cast<CGraficDoc*>(OpenClassDiagramOfModule());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    CClassDiagView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // The project gets its place before the walk, so that Save Project in the steps has a file to
    // write to.
    chosenPaths = {(dir / "Walk").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Walk";
    ASSERT_TRUE(fs::exists(folder / "Walk.prj"));

    // The clients question is confirmed; a list dialog gets a click on a
    // random row of those it shows, then OK.
    int listsShown = 0;
    auto previous = hook.onDialog;
    // The handler draws from the same generator as the steps, so the rows it picks are part of the
    // seeded sequence. An added or removed draw anywhere shifts all later ones.
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        if (dynamic_cast<DLGClients*>(dialog) != nullptr)
            return IDOK;
        auto* list = dynamic_cast<DLGCommandList*>(dialog);
        if (list == nullptr)
            return previous(dialog);
        ++listsShown;
        auto* tree = qobject_cast<QTreeWidget*>(list->GetList().GetWidget());
        const int rows = tree != nullptr ? tree->topLevelItemCount() : 0;
        // An empty list is cancelled, which also keeps the remainder below from dividing by zero.
        if (rows == 0)
            return IDCANCEL;
        QTreeWidgetItem* item = tree->topLevelItem(int(random() % unsigned(rows)));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        return IDOK;
    };
    auto key = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view->GetWidget(), Qt::Key(code), modifiers);
        AfxPumpMessages();
    };
    // Worked out at each use, because steps can move the view's contents and an older client point
    // could then miss the box.
    auto clientOf = [&](CNod* node)
    {
        CPoint point = node->GetCenter();
        view->LogicalToClient(point);
        return point;
    };
    CommandManager* manager = CommandManager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    int saved = 0;
    int associations = 0;
    for (int step = 0; step < steps; ++step)
    {
        // Values 0 to 7 have their own case and 8 falls to the default, the save. A step whose
        // condition is not met does nothing but is still checked.
        const int kind = int(random() % 9);
        SCOPED_TRACE("step " + std::to_string(step) + " kind " + std::to_string(kind));
        // Fetched anew in each step, since the step before may have deleted boxes or brought them
        // back.
        const std::vector<COMTClass*> boxes = Boxes(document);
        switch (kind)
        {
        case 0: // a class in a free slot
            if (boxes.size() < 6)
            {
                // A click on an empty corner brings the view (and its tools) forward.
                ClickAt(view, CPoint(8, 8));
                ClickTool(ID_TOOL_CLASS);
                const int slot = int(random() % 6);
                // Six slots in two rows of three. Slot 4 has column 1 and row 1, which gives 90 +
                // 220 = 310 and 110 + 230 = 340.
                ClickAt(view, CPoint(90 + (slot % 3) * 220, 110 + (slot / 3) * 230));
            }
            break;
        case 1: // an association between two boxes
            if (boxes.size() >= 2)
            {
                COMTClass* from = boxes[random() % boxes.size()];
                COMTClass* to = boxes[random() % boxes.size()];
                // The same box can be drawn twice; such a step makes no association.
                if (from != to)
                {
                    ClickAt(view, CPoint(8, 8));
                    ClickTool(ID_TOOL_ASSOCIATION);
                    const std::size_t lines = Symbols<COMTAssociation>(document).size();
                    DragBetween(view, clientOf(from), clientOf(to));
                    // Counted only if the number of associations grew, as a drag need not end in a
                    // new line.
                    associations += Symbols<COMTAssociation>(document).size() > lines ? 1 : 0;
                }
            }
            break;
        case 2: // a box clicked, then the Delete key
            if (!boxes.empty())
            {
                ClickAt(view, clientOf(boxes[random() % boxes.size()]));
                // The click may leave nothing selected, and the key is sent only if there is
                // something to delete.
                if (!document->GetSelectionList().empty())
                    key(Qt::Key_Delete);
            }
            break;
        case 3: // everything, by Edit > Select all and Edit > Delete
            if (!document->GetObjectArray().empty())
            {
                Choose("&Edit", "Select &all");
                Choose("&Edit", "&Delete");
            }
            break;
        case 4: // Ctrl+Z or Edit > Undo
            if (manager->GetUndoCount() > 0)
            {
                // A further draw chooses between shortcut and menu, so both ways to the same
                // command are walked.
                if (random() % 2 == 0)
                    key(Qt::Key_Z, Qt::ControlModifier);
                else
                    Choose("&Edit", "&Undo");
            }
            break;
        case 5: // Ctrl+Y or Edit > Redo
            if (manager->GetRedoCount() > 0)
            {
                if (random() % 2 == 0)
                    key(Qt::Key_Y, Qt::ControlModifier);
                else
                    Choose("&Edit", "&Redo");
            }
            break;
        case 6:
            if (manager->GetUndoCount() > 0)
                Choose("&Edit", "Undo list...");
            break;
        case 7:
            if (manager->GetRedoCount() > 0)
                Choose("&Edit", "Redo list...");
            break;
        default: // Save Project through the menu: the files are written
            // Set by hand so that there is something to save even right after another save. The
            // check after the menu command then shows that saving cleared the flag.
            document->SetModifiedFlag(TRUE);
            Choose("&File", "&Save Project");
            EXPECT_FALSE(document->IsModified());
            ++saved;
            break;
        }
        // The view is repainted within the step, so drawing meets the symbols exactly as this step
        // left them and trouble there is tied to the right step.
        view->Invalidate(FALSE);
        view->UpdateWindow();
        // An assertion ends the test at once, with step and kind in the message from the trace.
        ASSERT_EQ(CheckDiagram(*document, Kernel()), "");
        // A broken check stops the walk at the step that broke it.
        ASSERT_EQ(reports, std::vector<std::string>{});
    }
    if (stepsText != nullptr)
        std::printf("walk of %d steps, seed %u: %d associations drawn, %d saves, %d list dialogs\n", steps, seed,
                    associations, saved, listsShown);
    // Save, close, reopen: the reopened project saves the bytes it was read from.
    document->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    const std::string projectSaved = ReadBytes(folder / "Walk.prj");
    const std::string diagramSaved = ReadBytes(folder / "A.der");
    // Counted before closing, because the document does not outlive the project.
    const std::size_t symbols = document->GetObjectArray().size();
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "Walk.prj").string().c_str()));
    AfxPumpMessages();
    // The view and document variables are given their new objects here; the old ones went with the
    // closed project.
    view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
    ASSERT_NE(view, nullptr);
    document = view->GetGraficDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetObjectArray().size(), symbols);
    EXPECT_EQ(CheckDiagram(*document, Kernel()), "");
    document->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    // Compared inside EXPECT_TRUE, so a difference is reported by its message and does not print
    // two whole files.
    EXPECT_TRUE(ReadBytes(folder / "Walk.prj") == projectSaved) << "the project as it was saved";
    EXPECT_TRUE(ReadBytes(folder / "A.der") == diagramSaved) << "the diagram as it was saved";
    // Asked only when no step count was given: a walk of a chosen length may be too short to reach
    // a list or a save.
    if (stepsText == nullptr)
    {
        EXPECT_GT(listsShown, 0) << "the short walk reaches the list dialogs";
        EXPECT_GT(saved, 0) << "and a save";
    }
}

} // namespace
