// A design pattern as a user meets it: the new project has the shipped
// patterns loaded; on a module's class diagram a right click on empty space
// offers "Add &Design Pattern" with the patterns, "Observer" and a click draw
// its four classes with their lines, and Ctrl+Z twice takes them away,
// Ctrl+Y twice brings the same back.

#include "RoadTestSupport.h"

#include "framework/ui/CMenu.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <set>

namespace
{

class DesignPatternRoad : public RoadTest
{
protected:
    // The names of the module's classes, as the model lists them.
    std::set<std::string> ClassesOf(QLMKERNELID module)
    {
        std::set<std::string> names;
        auto* basic = dynamic_cast<QLMBasicModule*>(Kernel().GetEntity(module));
        for (int i = 0; basic != nullptr && i < basic->GetClasses().GetSize(); ++i)
            names.insert(basic->GetClasses()[i]->GetName().GetString());
        return names;
    }
    // Dark pixels of the view's picture inside the client rectangle.
    static int InkIn(CGraficView* view, CRect client)
    {
        const QImage picture = Surface(view)->grab().toImage();
        int ink = 0;
        for (int y = std::max(0, int(client.top)); y < std::min(picture.height(), int(client.bottom)); ++y)
            for (int x = std::max(0, int(client.left)); x < std::min(picture.width(), int(client.right)); ++x)
                ink += qGray(picture.pixel(x, y)) < 128;
        return ink;
    }
    static CRect ClientRect(CGraficView* view, CObiectGrafic* symbol)
    {
        CRect r = symbol->GetRect();
        CPoint a(r.left, r.top), b(r.right, r.bottom);
        view->LogicalToClient(a);
        view->LogicalToClient(b);
        CRect client(a, b);
        client.NormalizeRect();
        return client;
    }
};

TEST_F(DesignPatternRoad, ObserverFromTheEmptyDiagramsMenuIsDrawnListedUndoneAndRedone)
{
    // 1. The new project loaded the shipped patterns.
    ASSERT_NE(FindDesignPatternsModule(), nullptr);
    std::vector<std::string> names;
    for (const CString& name : GetDesignPatternNames())
        names.push_back(name.GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"Singleton", "Observer", "Composite", "Adapter"}));
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), 0) << "loading is no step of the user's";

    // 2. A module drawn on the root diagram, its class diagram through its popup.
    auto* rootView = dynamic_cast<CModuleDiagView*>(app->FindDiagramView(Kernel().GetRootModule()));
    ASSERT_NE(rootView, nullptr);
    ClickTool(ID_TOOL_SIMPLE_MODULE);
    ClickAt(rootView, EmptyClientPoint(rootView));
    std::vector<COMTModule*> modules = Symbols<COMTModule>(rootView->GetGraficDoc());
    ASSERT_FALSE(modules.empty());
    COMTModule* module = modules.back();
    const QLMKERNELID moduleId = module->GetEntityId();
    ASSERT_EQ(Kernel().GetEntity(moduleId)->GetName(), CString("Module1"));
    RightClickAt(rootView, ClientOf(rootView, module->GetCenter()), [](CMenu*) { return ID_GO_TO_CLASS_DIAGRAM; });
    auto* view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(moduleId));
    ASSERT_NE(view, nullptr);
    CGraficDoc* diagram = view->GetGraficDoc();
    ASSERT_TRUE(Symbols<COMTClass>(diagram).empty());
    // Room for the whole pattern on screen.
    frame->MoveWindow(0, 0, 1400, 1000);
    view->GetParentFrame()->MoveWindow(0, 0, 1100, 800);
    AfxPumpMessages();
    const int stepsBefore = app->GetCommandManager().GetUndoCount();

    // 3. Right click on empty space: "Add &Design Pattern", "Observer"; then a click.
    std::vector<std::string> offered;
    RightClickAt(view, CPoint(60, 60),
                 [&](CMenu* popup) -> UINT
                 {
                     const UINT last = popup->GetMenuItemCount() - 1;
                     CString text;
                     popup->GetMenuString(last, text, MF_BYPOSITION);
                     EXPECT_EQ(text, CString("Add &Design Pattern"));
                     CMenu* patterns = popup->GetSubMenu(int(last));
                     if (patterns == nullptr)
                         return 0;
                     UINT observer = 0;
                     for (UINT i = 0; i < patterns->GetMenuItemCount(); ++i)
                     {
                         patterns->GetMenuString(i, text, MF_BYPOSITION);
                         offered.push_back(text.GetString());
                         if (text == "Observer")
                             observer = patterns->GetMenuItemID(int(i));
                     }
                     return observer;
                 });
    EXPECT_EQ(offered, names);
    ASSERT_EQ(view->GetTool(), 34);
    ClickAt(view, CPoint(40, 40));
    EXPECT_EQ(view->GetTool(), 0);

    // 4. The four classes and their three lines are drawn and listed in the model.
    const std::set<std::string> observer = {"Subject", "Observer", "ConcreteSubject", "ConcreteObserver"};
    std::vector<COMTClass*> boxes = Symbols<COMTClass>(diagram);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(Symbols<COMTGeneralization>(diagram).size(), 2u);
    EXPECT_EQ(Symbols<COMTAssociation>(diagram).size(), 1u);
    EXPECT_EQ(ClassesOf(moduleId), observer);
    std::vector<QLMKERNELID> ids;
    for (COMTClass* box : boxes)
    {
        ids.push_back(box->GetEntityId());
        EXPECT_GT(InkIn(view, ClientRect(view, box)), 50) << "a drawn box";
    }
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), stepsBefore + 2);

    // 5. Ctrl+Z twice takes all of it away; Ctrl+Y twice brings the same back.
    const CRect first = ClientRect(view, boxes.front());
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Symbols<COMTGeneralization>(diagram).empty());
    EXPECT_EQ(Symbols<COMTClass>(diagram).size(), 4u);
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Symbols<COMTClass>(diagram).empty());
    EXPECT_TRUE(ClassesOf(moduleId).empty());
    for (QLMKERNELID id : ids)
        EXPECT_EQ(Kernel().GetEntity(id), nullptr);
    view->Invalidate(FALSE);
    AfxPumpMessages();
    EXPECT_EQ(InkIn(view, first), 0) << "nothing drawn where the box was";
    QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    std::vector<QLMKERNELID> again;
    for (COMTClass* box : Symbols<COMTClass>(diagram))
        again.push_back(box->GetEntityId());
    EXPECT_EQ(again, ids);
    EXPECT_EQ(ClassesOf(moduleId), observer);
    EXPECT_EQ(Symbols<COMTGeneralization>(diagram).size(), 2u);
    EXPECT_EQ(Symbols<COMTAssociation>(diagram).size(), 1u);
    view->Invalidate(FALSE);
    AfxPumpMessages();
    EXPECT_GT(InkIn(view, first), 50);
}

TEST_F(DesignPatternRoad, WithoutTheLibraryTheNewProjectSaysSoAndTheMenuOffersToLoadIt)
{
    // Nowhere to find the patterns: a folder without the file.
    app->SetDirectories(61244, dir.string().c_str());
    hook.messageBoxes.clear();
    app->OnNewProject();
    EXPECT_EQ(FindDesignPatternsModule(), nullptr);
    const std::vector<std::string> messages = Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(),
              "Cannot load Design Patterns.\nPlease insert the project directory in "
              "Tools->Options->Directories->Design Patterns Also, make sure that the parent of Design Patterns "
              "directory is listed in Tools->Options->Directories->Library Files");
    // Again without the profile value: the data folder's patterns load.
    app->GetProfile().WriteProfileString("Directories", nullptr, nullptr);
    app->OnNewProject();
    EXPECT_NE(FindDesignPatternsModule(), nullptr);
}

TEST_F(DesignPatternRoad, OpeningAProjectLoadsThePatternsAgain)
{
    chosenPaths = {(dir / "Saved").string()};
    app->OnSaveProjectAs();
    ASSERT_TRUE(fs::exists(dir / "Saved" / "Saved.prj"));
    ASSERT_TRUE(app->CloseProject());
    EXPECT_EQ(FindDesignPatternsModule(), nullptr) << "closed with the project";
    ASSERT_TRUE(app->OpenProjectFile((dir / "Saved" / "Saved.prj").string().c_str()));
    ASSERT_NE(FindDesignPatternsModule(), nullptr);
    EXPECT_EQ(GetDesignPatternNames().size(), 4u);
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), 0);
}

} // namespace
