// The module diagram as a user meets it after starting the program: the new
// project's root diagram with "Libraries", a module drawn with the tools
// toolbar and its use line, its class diagram reached by the module's popup,
// Save As, close and reopen, going to the parent, a composed module's own
// diagram and back, undo and redo by the keyboard, and a second save that
// writes the same bytes; and the use lines of a chain of modules and of
// their uses of "Libraries" kept apart.

#include "RoadTestSupport.h"

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/dialogs/CFlatToolBar.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "tests/quilma/diagrams/LinesApart.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <map>

namespace
{

class ModuleRoad : public RoadTest
{
protected:
    COMTModule* ModuleNamed(CGraficDoc* document, const char* name)
    {
        for (COMTModule* box : Symbols<COMTModule>(document))
            if (QLMProjectEntity* entity = Kernel().GetEntity(box->GetEntityId()); entity != nullptr && entity->GetName() == name)
                return box;
        return nullptr;
    }
    static COMTUse* UseBetween(CGraficDoc* document, CObiectGrafic* client, CObiectGrafic* supplier)
    {
        for (COMTUse* line : Symbols<COMTUse>(document))
            if (line->GetSource() == client && line->GetTarget() == supplier)
                return line;
        return nullptr;
    }
    // A module made with a tool by a click at an empty client point of the view.
    COMTModule* DrawModule(CModuleDiagView* view, UINT tool, CPoint client)
    {
        CGraficDoc* document = view->GetGraficDoc();
        CPoint logical = client;
        view->ClientToLogical(logical);
        EXPECT_EQ(document->ObjectAt(logical.x, logical.y), nullptr) << "an empty point";
        const size_t before = Symbols<COMTModule>(document).size();
        ClickTool(tool);
        ClickAt(view, client);
        const std::vector<COMTModule*> boxes = Symbols<COMTModule>(document);
        EXPECT_EQ(boxes.size(), before + 1);
        return boxes.size() == before + 1 ? boxes.back() : nullptr;
    }
};

TEST_F(ModuleRoad, FromANewProjectToAClassDiagramAndBackThroughSaveAndReopen)
{
    // 1. The new project's root diagram "MainModule" shows "Libraries".
    const QLMKERNELID rootId = Kernel().GetRootModule();
    auto* rootView = ViewOf<CModuleDiagView>(rootId);
    ASSERT_NE(rootView, nullptr) << "module diagrams open in the module-diagram view";
    EXPECT_EQ(Kernel().GetEntity(rootId)->GetName(), CString("MainModule"));
    COMTModule* libraries = ModuleNamed(rootView->GetGraficDoc(), "Libraries");
    ASSERT_NE(libraries, nullptr);

    // 2. The simple-module tool makes "Module1" using "Libraries".
    COMTModule* first = DrawModule(rootView, ID_TOOL_SIMPLE_MODULE, EmptyClientPoint(rootView));
    ASSERT_NE(first, nullptr);
    const QLMKERNELID firstId = first->GetEntityId();
    EXPECT_EQ(Kernel().GetEntity(firstId)->GetName(), CString("Module1"));
    EXPECT_NE(UseBetween(rootView->GetGraficDoc(), first, libraries), nullptr);
    EXPECT_EQ(rootView->GetTool(), 0);

    // 3. Its popup's "&Go to class diagram" shows its class diagram; the class tool adds a class.
    ChooseAt(rootView, ClientOf(rootView, first->GetCenter()), ID_GO_TO_CLASS_DIAGRAM);
    auto* classView = ViewOf<CClassDiagView>(firstId);
    ASSERT_NE(classView, nullptr);
    EXPECT_EQ(ActiveView(), classView);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(classView, CPoint(200, 150));
    std::vector<COMTClass*> boxes = Symbols<COMTClass>(classView->GetGraficDoc());
    ASSERT_EQ(boxes.size(), 1u);
    const QLMKERNELID classId = boxes.front()->GetEntityId();

    // 4. Save As, close, reopen.
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Road";
    ASSERT_TRUE(fs::exists(folder / "Road.prj"));
    ASSERT_TRUE(fs::exists(folder / "Module1.der"));
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "Road.prj").string().c_str()));
    rootView = ViewOf<CModuleDiagView>(Kernel().GetRootModule());
    ASSERT_NE(rootView, nullptr);
    libraries = ModuleNamed(rootView->GetGraficDoc(), "Libraries");
    first = ModuleNamed(rootView->GetGraficDoc(), "Module1");
    ASSERT_NE(libraries, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(UseBetween(rootView->GetGraficDoc(), first, libraries), nullptr);
    ChooseAt(rootView, ClientOf(rootView, first->GetCenter()), ID_GO_TO_CLASS_DIAGRAM);
    classView = ViewOf<CClassDiagView>(firstId);
    ASSERT_NE(classView, nullptr);
    boxes = Symbols<COMTClass>(classView->GetGraficDoc());
    ASSERT_EQ(boxes.size(), 1u) << "read from Module1.der";
    EXPECT_EQ(ActiveView(), classView);
    EXPECT_EQ(boxes.front()->GetEntityId(), classId);
    classView->SendMessage(WM_COMMAND, ID_GO_TO_PARENT, 0);
    EXPECT_TRUE(Messages().empty());
    AfxPumpMessages();
    EXPECT_EQ(ActiveView(), rootView) << "\"Go to parent\" activates the root diagram";

    // 5. A composed module: its popup opens its own diagram; "&Go to parent" there returns.
    COMTModule* group = DrawModule(rootView, ID_TOOL_COMPOSED_MODULE, EmptyClientPoint(rootView));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsComposed());
    const QLMKERNELID groupId = group->GetEntityId();
    ChooseAt(rootView, ClientOf(rootView, group->GetCenter()), ID_GO_TO_MODULE_DIAGRAM);
    auto* groupView = ViewOf<CModuleDiagView>(groupId);
    ASSERT_NE(groupView, nullptr);
    EXPECT_EQ(ActiveView(), groupView);
    ChooseAt(groupView, EmptyClientPoint(groupView), ID_MODULE_GO_TO_PARENT);
    EXPECT_EQ(ActiveView(), rootView);

    // 6. Ctrl+Z and Ctrl+Y undo and redo a new module with its use.
    const size_t modules = Symbols<COMTModule>(rootView->GetGraficDoc()).size();
    const size_t uses = Symbols<COMTUse>(rootView->GetGraficDoc()).size();
    COMTModule* third = DrawModule(rootView, ID_TOOL_SIMPLE_MODULE, EmptyClientPoint(rootView));
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(Symbols<COMTUse>(rootView->GetGraficDoc()).size(), uses + 1);
    const QLMKERNELID thirdId = third->GetEntityId();
    QTest::keyClick(rootView->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Symbols<COMTModule>(rootView->GetGraficDoc()).size(), modules);
    EXPECT_EQ(Symbols<COMTUse>(rootView->GetGraficDoc()).size(), uses);
    EXPECT_EQ(Kernel().GetEntity(thirdId), nullptr);
    QTest::keyClick(rootView->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Symbols<COMTModule>(rootView->GetGraficDoc()).size(), modules + 1);
    EXPECT_EQ(Symbols<COMTUse>(rootView->GetGraficDoc()).size(), uses + 1);
    EXPECT_NE(Kernel().GetEntity(thirdId), nullptr);

    // 7. Saving twice writes the same bytes.
    ASSERT_TRUE(app->OnSaveProject());
    const std::map<std::string, std::string> saved = Files(folder);
    rootView->GetGraficDoc()->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(Files(folder), saved);

    // 8. Reopened and saved again, every file keeps its bytes.
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "Road.prj").string().c_str()));
    rootView = ViewOf<CModuleDiagView>(Kernel().GetRootModule());
    ASSERT_NE(rootView, nullptr);
    rootView->GetGraficDoc()->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    const std::map<std::string, std::string> resaved = Files(folder);
    for (const auto& [name, bytes] : saved)
        EXPECT_TRUE(resaved.count(name) != 0 && resaved.at(name) == bytes) << name;
}

// Three modules drawn with the simple-module tool, each with the use of
// "Libraries" it gets by itself, then the second using the first and the
// third the second, drawn with the use tool: no two use lines run along each
// other or meet a module at the same point, so who uses whom stays readable.
TEST_F(ModuleRoad, TheUseLinesOfAChainOfModulesAndOfLibrariesKeepApart)
{
    auto* rootView = ViewOf<CModuleDiagView>(Kernel().GetRootModule());
    ASSERT_NE(rootView, nullptr);
    CGraficDoc* document = rootView->GetGraficDoc();
    COMTModule* libraries = ModuleNamed(document, "Libraries");
    ASSERT_NE(libraries, nullptr);
    std::vector<COMTModule*> chain;
    for (int k = 0; k < 3; ++k)
    {
        COMTModule* module = DrawModule(rootView, ID_TOOL_SIMPLE_MODULE, EmptyClientPoint(rootView));
        ASSERT_NE(module, nullptr);
        ASSERT_NE(UseBetween(document, module, libraries), nullptr);
        chain.push_back(module);
    }
    for (std::size_t k = 1; k < chain.size(); ++k)
    {
        ClickTool(ID_TOOL_USE_RELATION);
        DragBetween(rootView, ClientOf(rootView, chain[k]->GetCenter()), ClientOf(rootView, chain[k - 1]->GetCenter()));
        ASSERT_NE(UseBetween(document, chain[k], chain[k - 1]), nullptr);
    }
    const std::vector<COMTUse*> lines = Symbols<COMTUse>(document);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines_apart::SharedAmong(lines), std::vector<std::string>{});
    EXPECT_EQ(FindPlacementFaults(document->GetObjectArray()), std::vector<std::string>{});
}

// The libraries module holds only the collectors of the libraries: its
// diagram and the collectors' "Delegated classes" diagrams are read-only
// after a save and after the saved project is opened again, so no module
// can be drawn into the libraries module, and the next save finds each of
// its modules a collector without a broken check.
TEST_F(ModuleRoad, TheLibrariesDiagramTakesNoModuleAfterASaveNorAfterAReopen)
{
    chosenPaths = {(dir / "Shelf").string()};
    ASSERT_TRUE(app->OnSaveProject());
    for (const bool reopen : {false, true})
    {
        SCOPED_TRACE(reopen ? "saved, closed and opened again" : "saved");
        if (reopen)
        {
            ASSERT_TRUE(app->CloseProject());
            ASSERT_TRUE(app->OpenProjectFile((dir / "Shelf" / "Shelf.prj").string().c_str()));
            AfxPumpMessages();
        }
        QLMProject* project = Kernel().GetProject();
        QLMComposedModule* librariesModule = project->GetLibrariesModule();
        ASSERT_NE(librariesModule, nullptr);
        ASSERT_GT(librariesModule->GetSubModules().GetSize(), 0) << "the new project uses libraries";
        for (CGraficDoc* diagram : app->GetOpenDiagrams())
            if (diagram->GetElementId() == librariesModule->GetId() ||
                project->IsLibraryCollectorId(diagram->GetElementId()))
            {
                EXPECT_TRUE(diagram->IsReadOnly()) << diagram->GetTitle().GetString();
            }
        auto* rootView = ViewOf<CModuleDiagView>(Kernel().GetRootModule());
        ASSERT_NE(rootView, nullptr);
        COMTModule* libraries = ModuleNamed(rootView->GetGraficDoc(), "Libraries");
        ASSERT_NE(libraries, nullptr);
        ChooseAt(rootView, ClientOf(rootView, libraries->GetCenter()), ID_GO_TO_MODULE_DIAGRAM);
        auto* view = ViewOf<CModuleDiagView>(librariesModule->GetId());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(ActiveView(), view);
        const int before = int(librariesModule->GetSubModules().GetSize());
        ClickTool(ID_TOOL_SIMPLE_MODULE);
        ClickAt(view, EmptyClientPoint(view));
        EXPECT_EQ(int(librariesModule->GetSubModules().GetSize()), before) << "refused: a read-only diagram";
        for (int i = 0; i < int(librariesModule->GetSubModules().GetSize()); ++i)
            EXPECT_TRUE(librariesModule->GetSubModules()[i]->IsKindOf(RUNTIME_CLASS(QLMLibraryCollector))) << i;
        ASSERT_TRUE(app->OnSaveProject());
        EXPECT_EQ(reports, std::vector<std::string>{}) << "no broken check on the way";
    }
}

} // namespace
