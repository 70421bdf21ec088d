// The imports and what a user meets around them, through the menus: the
// diagrams an import opens are drawn at once, the clash boxes name the class,
// the save question of a Petal import opens its "Save As" in front, every
// command that changes the project makes Exit ask, Save As renames the
// browser's root, an interrupted save's leftovers go with the next save, and
// an export with nothing to export says so.

#include "RoadTestSupport.h"

#include "browsefile/vxliterator.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CUseCaseDiagView.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/properties/ui/CDlgStereoFilter.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <map>
#include <set>

namespace
{

// A menu item's text as the user reads it: no "&", no shortcut after the tab.
std::string ItemText(QString text)
{
    return text.remove('&').section('\t', 0, 0).toStdString();
}

// Writes an analysed project as Vexalor saves it, every child with it.
void WriteWholeProject(VxlProject& project, const fs::path& path)
{
    const uint32_t options = VxlOptions;
    VxlOptions = VXL_O_ALLCHILDREN;
    project.WriteFile(path.c_str());
    VxlOptions = options;
}

// A class the analysis found in a module, defined in `file`, with its one attribute `int m_size`.
VxlPrivClass* AddSizedClass(VxlNode* module, const char* name, const char* declaration, const char* file)
{
    auto* node = new VxlPrivClass;
    node->SetString(node->m_name, name);
    node->SetFullName(declaration);
    node->SetFileName(file);
    module->AppendChild(node);
    auto* attribute = new VxlAttribute;
    attribute->SetString(attribute->m_name, "m_size");
    attribute->SetFullName("int m_size");
    node->AppendChild(attribute);
    return node;
}

class ImportRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
    }

    // Chooses the menu item at the end of the path ("File", "Import
    // Project..."), each menu opened as the user opens it.
    void Choose(std::vector<std::string> path)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QList<QAction*> actions = bar->actions();
        for (size_t level = 0; level < path.size(); ++level)
        {
            QAction* found = nullptr;
            for (QAction* action : actions)
                if (ItemText(action->text()) == path[level])
                    found = action;
            ASSERT_NE(found, nullptr) << path[level];
            if (level + 1 == path.size())
            {
                ASSERT_TRUE(found->isEnabled()) << path[level];
                found->trigger();
                AfxPumpMessages();
                return;
            }
            QMenu* menu = found->menu();
            ASSERT_NE(menu, nullptr) << path[level];
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }

    // A browse file of classes, each with one attribute, in source modules.
    struct ClassSpec
    {
        const char* module;  // the source module (a file the analyser read)
        const char* name;
        const char* declaration;
    };
    static void WriteBrowseFile(const fs::path& path, const std::vector<ClassSpec>& classes)
    {
        VxlProject project;
        project.SetString(project.m_name, "Demo");
        std::map<std::string, VxlNode*> modules;
        for (const ClassSpec& spec : classes)
        {
            VxlNode*& module = modules[spec.module];
            if (module == nullptr)
            {
                module = new VxlPrivModule;
                module->SetString(module->m_name, spec.module);
                project.AppendChild(module);
            }
            AddSizedClass(module, spec.name, spec.declaration, "/src/shapes.h");
        }
        WriteWholeProject(project, path);
    }
    void OpenVexalorProject(const fs::path& path)
    {
        chosenPaths = {path.string()};
        Choose({"File", "Open Vexalor Project"});
    }
    // Saves the open project as the folder's last name beside it.
    void SaveAs(const fs::path& folder)
    {
        chosenPaths = {folder.string()};
        Choose({"File", "Save Project As..."});
    }

    QLMBasicModule* Module(const char* name)
    {
        for (QLMModule* module : Kernel().GetProject()->GetRootModule()->GetSubModules())
            if (module->GetName() == name)
                return dynamic_cast<QLMBasicModule*>(module);
        return nullptr;
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    std::string TreeText(QLMKERNELID id)
    {
        HTREEITEM item = Tree().GetAdapter().ItemOf(id);
        return item != nullptr ? Tree().GetItemText(item).GetString() : "(no item)";
    }
    // The dark pixels of the view as the screen shows it now: what was
    // painted, not what a fresh paint would give.
    static int Ink(CView* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
        QWidget* top = surface->window();
        const QImage shot = top->screen()->grabWindow(top->winId()).toImage();
        // The part the user sees of the drawing: not its scroll bars, nor the
        // edges of its frame.
        QRegion seen = surface->visibleRegion();
        for (QWidget* child : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                seen -= child->geometry().adjusted(-4, -4, 4, 4);
        seen &= surface->rect().adjusted(4, 4, -4, -4);
        const QPoint origin = surface->mapTo(top, QPoint(0, 0));
        int ink = 0;
        for (const QRect& part : seen)
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    ink += qGray(shot.pixel(origin + QPoint(x, y))) < 128;
        return ink;
    }
    // What makes closing the project ask to save: a changed diagram saved with it.
    bool Changed()
    {
        for (CDocument* document : app->GetOpenDocuments())
        {
            auto* diagram = dynamic_cast<CGraficDoc*>(document);
            if (document->IsModified() && (diagram == nullptr || !diagram->IsReadOnly()))
                return true;
        }
        return false;
    }
    std::vector<std::string> SaveQuestions()
    {
        std::vector<std::string> questions;
        for (const std::string& text : Messages())
            if (text.rfind("Do you want to save the changes", 0) == 0)
                questions.push_back(text);
        return questions;
    }

    // A program that an earlier test quit ends every modal loop at once; a
    // run of the main loop, ended at its first turn, clears that. (Outside
    // any loop: the test's own body.)
    static void ClearEarlierQuit()
    {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    // Lets the user meet the next modal window as it opens: the scripted
    // answers step aside, and once the window is active (or has had every
    // chance to become so) `meet` runs with it, the answers back in place.
    void MeetNextModal(std::function<void(QWidget*)> meet)
    {
        AfxSetModalHook(nullptr);
        meeting = std::move(meet);
        rounds = 0;
        QTimer::singleShot(0, [this] { LookForModal(); });
    }
    void LookForModal()
    {
        QWidget* top = QApplication::activeModalWidget();
        // The window system's answers come in the modal loop: each look returns to it.
        if (++rounds < 200 && (top == nullptr || QApplication::activeWindow() != top))
        {
            QTimer::singleShot(10, [this] { LookForModal(); });
            return;
        }
        AfxSetModalHook(&hook);
        if (top != nullptr)
            meeting(top);
    }

    std::function<void(QWidget*)> meeting;
    int rounds = 0;
};

// ---- drawn at once ---------------------------------------------------------------------------------

TEST_F(ImportRoad, TheClassDiagramsAnImportMakesAreDrawnWithoutBeingResized)
{
    const fs::path browse = dir / "shapes.vxl";
    WriteBrowseFile(browse, {{"/src/shapes.cpp", "Shape", "class Shape"}, {"/src/shapes.cpp", "Circle", "class Circle"}});
    OpenVexalorProject(browse);
    QLMBasicModule* module = Module("Module1");
    ASSERT_NE(module, nullptr);
    CView* view = app->FindDiagramView(module->GetId());
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    EXPECT_GT(Ink(view), 0) << "the new diagram shows its classes at once";

    const fs::path petal = dir / "shop.ptl";
    WriteBytes(petal, "(object Petal version 42)\n(object Design \"Logical View\"\n"
                      "    root_category (object Class_Category \"Shop\"\n"
                      "        logical_models (list unit_reference_list\n"
                      "            (object Class \"Order\")\n            (object Class \"Line\"))))\n");
    answers = {IDNO};
    chosenPaths = {petal.string()};
    Choose({"File", "Import From Petal File"});
    QLMBasicModule* shop = Module("Shop");
    ASSERT_NE(shop, nullptr);
    view = app->FindDiagramView(shop->GetId());
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    EXPECT_GT(Ink(view), 0) << "the Petal file's diagram shows its classes at once";
}

// ---- clash boxes -----------------------------------------------------------------------------------

TEST_F(ImportRoad, OpeningAnAnalysedProjectAgainNamesEachClashingClassWithoutKeyword)
{
    // Two source modules: each has classes of its own, and both read the
    // header that declares Shape.
    const fs::path browse = dir / "two.vxl";
    WriteBrowseFile(browse, {{"/src/a.cpp", "Shape", "class Shape"},
                             {"/src/a.cpp", "Point", "struct Point"},
                             {"/src/b.cpp", "Shape", "class Shape"},
                             {"/src/b.cpp", "Circle", "class Circle : public Shape"},
                             {"/src/b.cpp", "Cell", "union Cell"}});
    hook.messageBoxes.clear();
    OpenVexalorProject(browse);
    EXPECT_EQ(Messages(), std::vector<std::string>{}) << "one class for the header both read";
    hook.messageBoxes.clear();
    OpenVexalorProject(browse);
    // One box counts them; the output window names each as its box did.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"5 classes of the file already exist in the project and are not "
                                                    "imported (the output window lists them)."}));
    const std::vector<std::string> lines = OutputLines();
    const std::vector<std::string> expected = {
        "ClassShape already exists in the project!",
        "ClassPoint already exists in the project!",
        "ClassShape already exists in the project!",
        "ClassCircle : public Shape already exists in the project!",
        "ClassCell already exists in the project!",
        // The counts add up with the box: the four names the project holds,
        // and Shape's second definition.
        "Open Vexalor Project " + browse.string() +
            ": 0 classes imported; 4 classes of the file already in the project (not imported); 1 further "
            "definition of imported classes left out (other shapes of a template, or a class of the same name).",
    };
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(expected.size()), lines.end()), expected);
}

TEST_F(ImportRoad, ALibraryWithHundredsOfSpecialisationsOpensWithOneBox)
{
    // What the analyser makes of a template library: each template defined
    // once, then specialisations of it with more arguments than it has
    // (commas inside their own lists do not count).
    std::vector<std::string> texts;
    std::vector<ClassSpec> classes;
    for (int t = 0; t < 20; ++t)
    {
        texts.push_back("Selector" + std::to_string(t) + "<T,U>");
        for (int k = 0; k < 15; ++k)
            texts.push_back("Selector" + std::to_string(t) + "<T,typename enable_if<is_same<T,int" +
                            std::to_string(k) + ">::value,U>::type,void>");
    }
    std::vector<std::string> declarations;
    for (const std::string& text : texts)
        declarations.push_back("struct " + text);
    for (size_t i = 0; i < texts.size(); ++i)
        classes.push_back({"/src/lib.cpp", texts[i].c_str(), declarations[i].c_str()});
    const fs::path browse = dir / "lib.vxl";
    WriteBrowseFile(browse, classes);
    hook.messageBoxes.clear();
    OpenVexalorProject(browse);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "300 classes of the file already exist in the project and are not imported (the "
                              "output window lists them).\nImport the other classes?"}));
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_NE(Kernel().GetProject()->FindRegisteredType("Selector19"), nullptr) << "the templates came";
    const std::vector<std::string> lines = OutputLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ClassSelector7<T,typename enable_if<is_same<T,int3>::value,U>::type,void> already exists in "
                        "the project!"),
              lines.end());
}

TEST_F(ImportRoad, TheModelsRefusalsOfOneImportComeInOneBox)
{
    const fs::path browse = dir / "cycle.vxl";
    WriteBrowseFile(browse, {{"/src/a.cpp", "First", "class First : public Second"},
                             {"/src/a.cpp", "Second", "class Second : public Third"},
                             {"/src/a.cpp", "Third", "class Third : public First"},
                             {"/src/a.cpp", "Fourth", "class Fourth : public Third"}});
    hook.messageBoxes.clear();
    OpenVexalorProject(browse);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The model refused 1 step of the import, which was left out (the "
                                                    "output window lists them)."}));
    const std::vector<std::string> lines = OutputLines();
    // The line names the class and what was left out, then the model's reason.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Class Third: its base First is left out: Cyclic inheritance is not allowed!"),
              1)
        << ::testing::PrintToString(lines);
    ASSERT_NE(Kernel().GetProject()->FindRegisteredType("Fourth"), nullptr);

    // Outside an import the model's refusal is a box of its own again.
    hook.messageBoxes.clear();
    auto* first = dynamic_cast<QLMClass*>(Kernel().GetProject()->FindRegisteredType("First"));
    auto* third = dynamic_cast<QLMClass*>(Kernel().GetProject()->FindRegisteredType("Third"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    Kernel().AddInheritance(third->GetId(), first->GetId());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cyclic inheritance is not allowed!"});
}

TEST_F(ImportRoad, ManyPlaceholdersReplacedByTheNextImportComeInOneBox)
{
    // The first file refers to thirty classes it does not hold: placeholders.
    const fs::path users = dir / "users.vxl";
    {
        VxlProject project;
        project.SetString(project.m_name, "Demo");
        auto* module = new VxlPrivModule;
        module->SetString(module->m_name, "/src/user.cpp");
        project.AppendChild(module);
        auto* node = new VxlPrivClass;
        node->SetString(node->m_name, "User");
        node->SetFullName("class User");
        node->SetFileName("/src/user.h");
        module->AppendChild(node);
        for (int i = 0; i < 30; ++i)
        {
            auto* attribute = new VxlAttribute;
            attribute->SetString(attribute->m_name, ("m_part" + std::to_string(i)).c_str());
            attribute->SetFullName(("Part" + std::to_string(i) + " * m_part" + std::to_string(i)).c_str());
            node->AppendChild(attribute);
        }
        WriteWholeProject(project, users);
    }
    OpenVexalorProject(users);
    ASSERT_NE(Kernel().GetProject()->FindRegisteredType("Part29"), nullptr);

    // The second file holds them.
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back("Part" + std::to_string(i));
    std::vector<std::string> declarations;
    for (const std::string& name : names)
        declarations.push_back("class " + name);
    std::vector<ClassSpec> classes;
    for (size_t i = 0; i < names.size(); ++i)
        classes.push_back({"/src/parts.cpp", names[i].c_str(), declarations[i].c_str()});
    const fs::path parts = dir / "parts.vxl";
    WriteBrowseFile(parts, classes);
    hook.messageBoxes.clear();
    OpenVexalorProject(parts);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"30 void classes are replaced with their full versions (the "
                                                    "output window lists them)."}));
    const std::vector<std::string> lines = OutputLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Replacing void class with full version:Part17"), lines.end());
}

TEST_F(ImportRoad, CancellingAtTheClashBoxLeavesTheProjectAsItWas)
{
    const fs::path first = dir / "first.vxl";
    WriteBrowseFile(first, {{"/src/a.cpp", "Shape", "class Shape"}});
    OpenVexalorProject(first);
    ASSERT_NE(Kernel().GetProject(), nullptr);
    const size_t ids = Kernel().GetProject()->GetIdList().GetSize();
    const size_t modules = Kernel().GetProject()->GetRootModule()->GetSubModules().GetSize();
    const size_t diagrams = app->GetOpenDiagrams().size();

    const fs::path second = dir / "second.vxl";
    WriteBrowseFile(second, {{"/src/a.cpp", "Shape", "class Shape"}, {"/src/b.cpp", "Circle", "class Circle"}});
    hook.messageBoxes.clear();
    answers = {IDCANCEL};
    OpenVexalorProject(second);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"1 class of the file already exists in the project and is not "
                                                    "imported (the output window lists them).\nImport the other "
                                                    "classes?"}));
    EXPECT_EQ(Kernel().GetProject()->FindRegisteredType("Circle"), nullptr);
    EXPECT_EQ(Kernel().GetProject()->GetIdList().GetSize(), ids);
    EXPECT_EQ(Kernel().GetProject()->GetRootModule()->GetSubModules().GetSize(), modules);
    EXPECT_EQ(app->GetOpenDiagrams().size(), diagrams);
    EXPECT_TRUE(reports.empty());

    // The next open, answered OK, imports the others.
    hook.messageBoxes.clear();
    OpenVexalorProject(second);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_NE(Kernel().GetProject()->FindRegisteredType("Circle"), nullptr);
}

TEST_F(ImportRoad, AnImportLeavesTheDiagramsItDoesNotReachAsTheyWere)
{
    // Shop's use-case diagram: an actor communicating with a use case.
    const QLMKERNELID shopId = Kernel().AddTopModule(0);
    auto* shop = dynamic_cast<QLMModule*>(Kernel().GetEntity(shopId));
    ASSERT_NE(shop, nullptr);
    shop->Rename("Shop");
    ASSERT_NE(app->OpenClassDiagramOf(shopId), nullptr);
    auto* classView = dynamic_cast<CClassDiagView*>(ActiveView());
    ASSERT_NE(classView, nullptr);
    ChooseAt(classView, EmptyClientPoint(classView), ID_GO_TO_USECASE_DIAGRAM);
    auto* view = dynamic_cast<CUseCaseDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    ClickTool(ID_TOOL_USECASE_ACTOR);
    ClickAt(view, CPoint(100, 300));
    ClickTool(ID_TOOL_USE_CASE);
    ClickAt(view, CPoint(400, 300));
    ClickTool(ID_TOOL_COMMUNICATES);
    DragBetween(view, CPoint(100, 300), CPoint(400, 300));
    CUseCaseDiagDoc* doc = view->GetUseCaseDiagDoc();
    auto places = [&]
    {
        std::vector<std::string> out;
        for (CObiectGrafic* symbol : doc->GetObjectArray())
        {
            const CRect r = symbol->GetBoundingRect();
            out.push_back(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                          "," + std::to_string(r.bottom));
        }
        return out;
    };
    const std::vector<std::string> before = places();
    ASSERT_EQ(before.size(), 3u) << "the actor, the use case and their line";

    const fs::path browse = dir / "other.vxl";
    WriteBrowseFile(browse, {{"/src/a.cpp", "Router", "class Router"}, {"/src/a.cpp", "Packet", "class Packet"}});
    OpenVexalorProject(browse);
    ASSERT_NE(Kernel().GetProject()->FindRegisteredType("Router"), nullptr);
    EXPECT_EQ(places(), before);
}

// ---- the referred classes' module in the browser ---------------------------------------------------

TEST_F(ImportRoad, TheBrowserNamesEachModuleAnImportMakesAsTheModelDoes)
{
    const fs::path browse = dir / "refer.vxl";
    VxlProject project;
    project.SetString(project.m_name, "Demo");
    auto* module = new VxlPrivModule;
    module->SetString(module->m_name, "/src/a.cpp");
    project.AppendChild(module);
    auto* node = new VxlPrivClass;
    node->SetString(node->m_name, "Router");
    node->SetFullName("class Router");
    node->SetFileName("/src/net.h");
    module->AppendChild(node);
    auto* attribute = new VxlAttribute;
    attribute->SetString(attribute->m_name, "m_packet");
    attribute->SetFullName("Packet * m_packet");
    node->AppendChild(attribute);
    WriteWholeProject(project, browse);
    hook.onDialog = [](CDialog*) -> INT_PTR { return 2; }; // attribute, not association
    OpenVexalorProject(browse);
    for (const char* name : {"ReferredClasses", "Module1"})
    {
        QLMBasicModule* made = Module(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(TreeText(made->GetId()), name);
    }
}

TEST_F(ImportRoad, TheBrowserShowsTheInstantiationsAndPlaceholdersAsTheDiagramsDo)
{
    const fs::path browse = dir / "lexer.vxl";
    VxlProject project;
    project.SetString(project.m_name, "Demo");
    auto* module = new VxlPrivModule;
    module->SetString(module->m_name, "/src/lexer.cpp");
    project.AppendChild(module);
    auto* node = new VxlPrivClass;
    node->SetString(node->m_name, "Lexer");
    node->SetFullName("class Lexer");
    node->SetFileName("/src/lexer.h");
    node->SetExportModule("Lex");
    module->AppendChild(node);
    auto* attribute = new VxlAttribute;
    attribute->SetString(attribute->m_name, "m_shifts");
    attribute->SetFullName("QList<int> m_shifts");
    node->AppendChild(attribute);
    WriteWholeProject(project, browse);
    hook.onDialog = [](CDialog*) -> INT_PTR { return 2; }; // attribute, not association
    OpenVexalorProject(browse);

    QLMBasicModule* lex = Module("Lex");
    QLMBasicModule* referred = Module("ReferredClasses");
    ASSERT_NE(lex, nullptr);
    ASSERT_NE(referred, nullptr);
    QLMType* list = nullptr;
    for (int i = 0; i < referred->GetClasses().GetSize(); ++i)
        if (referred->GetClasses()[i]->GetName() == "QList")
            list = referred->GetClasses()[i];
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TreeText(list->GetId()), Kernel().GetSignature(list->GetId()).GetString());
    EXPECT_NE(TreeText(list->GetId()), "QList") << "the placeholder shows its formal argument";
    QLMKERNELID instantiation = 0;
    for (QLMKERNELID id : Kernel().GetProject()->GetIdList())
        if (Kernel().GetEntity(id) != nullptr && Kernel().GetEntity(id)->IsA("QLMInstantiatedClass"))
            instantiation = id;
    ASSERT_NE(instantiation, 0u);
    EXPECT_EQ(TreeText(instantiation), "QList[Integer]") << "as the class diagram draws it";
}

// ---- the Petal import's save question ---------------------------------------------------------------

TEST_F(ImportRoad, APetalImportAfterAnImportAsksInFrontAndEscapeCancelsTheSaveAs)
{
    const fs::path browse = dir / "shapes.vxl";
    WriteBrowseFile(browse, {{"/src/shapes.cpp", "Shape", "class Shape"}});
    OpenVexalorProject(browse);
    ASSERT_NE(Module("Module1"), nullptr);

    const fs::path petal = dir / "shop.ptl";
    WriteBytes(petal, "(object Petal version 42)\n(object Design \"Logical View\"\n"
                      "    root_category (object Class_Category \"Shop\"\n"
                      "        logical_models (list unit_reference_list (object Class \"Order\"))))\n");
    // The project the first import made is to be saved: its "Save As" comes,
    // and the user meets it as it opens (no scripted answer).
    ClearEarlierQuit();
    hook.messageBoxes.clear();
    bool asked = false, inFront = false, active = false, keyboardInside = false, stillOpen = true;
    hook.onMessageBox = [&](const CScriptedModalHook::MessageBoxRecord& box)
    {
        if (box.text.rfind("Do you want to save the changes", 0) != 0)
            return IDOK;
        MeetNextModal([&](QWidget* top)
        {
            auto* dialog = dynamic_cast<CDLGNewProject*>(CWnd::FromHandle(reinterpret_cast<HWND>(top)));
            if (dialog == nullptr)
                return;
            asked = true;
            QWindow* handle = top->windowHandle();
            inFront = handle != nullptr && handle->transientParent() == frame->GetWidget()->windowHandle();
            active = QApplication::activeWindow() == top;
            QWidget* focus = QApplication::focusWidget();
            keyboardInside = focus != nullptr && top->isAncestorOf(focus);
            QTest::keyClick(focus != nullptr ? focus : top, Qt::Key_Escape);
            stillOpen = dialog->GetSafeHwnd() != nullptr && !dialog->IsModalEnded();
            if (stillOpen)
                dialog->EndDialog(IDCANCEL);
        });
        return IDYES;
    };
    chosenPaths = {petal.string()};
    Choose({"File", "Import From Petal File"});
    EXPECT_TRUE(asked);
    EXPECT_TRUE(inFront) << "the Save As is kept in front of the main window";
    EXPECT_TRUE(active) << "and is the active window";
    EXPECT_TRUE(keyboardInside) << "with the keyboard";
    EXPECT_FALSE(stillOpen) << "Escape ends it";
    // Cancelled: nothing was saved, the project stays open and nothing came in.
    EXPECT_EQ(SaveQuestions().size(), 1u);
    EXPECT_NE(Module("Module1"), nullptr);
    EXPECT_EQ(Module("Shop"), nullptr);
    EXPECT_TRUE(Kernel().GetProjectDir().IsEmpty());

    // The menus answer again: the import goes on once the save is declined.
    hook.onMessageBox = [](const CScriptedModalHook::MessageBoxRecord&) { return IDNO; };
    chosenPaths = {petal.string()};
    Choose({"File", "Import From Petal File"});
    EXPECT_EQ(Module("Module1"), nullptr);
    EXPECT_NE(Module("Shop"), nullptr);
}

// ---- Exit asks after every command that changes the project ----------------------------------------

TEST_F(ImportRoad, EveryCommandThatChangesTheProjectMakesExitAsk)
{
    // A project to import as a library.
    app->OnNewProject();
    const fs::path library = dir / "Lib";
    SaveAs(library);
    ASSERT_TRUE(fs::exists(library / "Lib.prj"));

    const fs::path browse = dir / "shapes.vxl";
    WriteBrowseFile(browse, {{"/src/shapes.cpp", "Shape", "class Shape"}});
    const fs::path petal = dir / "shop.ptl";
    WriteBytes(petal, "(object Petal version 42)\n(object Design \"Logical View\"\n"
                      "    root_category (object Class_Category \"Shop\"\n"
                      "        logical_models (list unit_reference_list (object Class \"Order\"))))\n");

    struct Row
    {
        const char* command;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"File > Import Project...",
         [&]
         {
             chosenPaths = {(library / "Lib.prj").string()};
             Choose({"File", "Import Project..."});
         }},
        {"File > Open Vexalor Project", [&] { OpenVexalorProject(browse); }},
        {"the analyser's hand-off",
         [&]
         {
             const fs::path copy = dir / "handed.vxl";
             fs::copy_file(browse, copy, fs::copy_options::overwrite_existing);
             app->SetAnalyserFileName(copy.string().c_str());
             frame->SendMessage(WM_COMMAND, ID_IMPORT_ANALYSER_FILE);
         }},
        {"File > Import From Petal File",
         [&]
         {
             answers = {IDNO};
             chosenPaths = {petal.string()};
             Choose({"File", "Import From Petal File"});
         }},
    };
    int round = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.command);
        // A saved project that nothing changed yet (Exit would quit at once).
        answers = {IDNO};
        app->OnNewProject();
        SaveAs(dir / ("P" + std::to_string(++round)));
        ASSERT_FALSE(Kernel().GetProjectDir().IsEmpty());
        ASSERT_FALSE(Changed()) << "unchanged";

        row.run();
        EXPECT_TRUE(Changed());
        hook.messageBoxes.clear();
        answers = {IDCANCEL}; // the question comes, and the program stays
        Choose({"File", "Exit"});
        EXPECT_EQ(SaveQuestions().size(), 1u) << "Exit asks to save";
        ASSERT_NE(app->m_pMainWnd, nullptr);
        ASSERT_NE(Kernel().GetProject(), nullptr);
    }
}

TEST_F(ImportRoad, AnImportedLibraryIsSavedWhenExitIsAnsweredYes)
{
    app->OnNewProject();
    const fs::path library = dir / "Lib";
    SaveAs(library);
    answers = {IDNO};
    app->OnNewProject();
    const fs::path project = dir / "Main";
    SaveAs(project);
    const std::string before = ReadBytes(project / "Main.prj");
    chosenPaths = {(library / "Lib.prj").string()};
    Choose({"File", "Import Project..."});
    ASSERT_EQ(Kernel().GetProject()->GetProjectLibs().GetSize(), 1);
    answers = {IDYES};
    hook.messageBoxes.clear();
    Choose({"File", "Exit"});
    EXPECT_EQ(SaveQuestions().size(), 1u);
    EXPECT_NE(ReadBytes(project / "Main.prj"), before) << "the library link was written";
    EXPECT_NE(ReadBytes(project / "Main.prj").find("Lib"), std::string::npos);
}

// ---- Save As and the browser's root ----------------------------------------------------------------

TEST_F(ImportRoad, SaveAsRenamesTheBrowsersRoot)
{
    app->OnNewProject();
    const QLMKERNELID project = Kernel().GetProject()->GetId();
    SaveAs(dir / "First");
    EXPECT_EQ(TreeText(project), "First");
    EXPECT_NE(std::string(MainTitle().GetString()).find("First"), std::string::npos);
    SaveAs(dir / "Second");
    EXPECT_EQ(TreeText(project), "Second");
    EXPECT_NE(std::string(MainTitle().GetString()).find("Second"), std::string::npos);
}

// ---- an interrupted save's leftovers ---------------------------------------------------------------

TEST_F(ImportRoad, TheNextSaveRemovesAnInterruptedSavesTemporariesAndNothingElse)
{
    app->OnNewProject();
    const fs::path folder = dir / "P";
    SaveAs(folder);
    ASSERT_TRUE(fs::exists(folder / "P.prj"));
    // As a save killed while it wrote leaves them, beside files of the user's
    // that end the same way and diagram temporaries of another project saved
    // into the same folder (this project has no such diagram files).
    const std::vector<std::string> leftovers = {"P.prj.~new", "P.prj.~commit.~new", "MainModule.dmo.~new"};
    const std::vector<std::string> theUsers = {"notes.~new", "draft.txt.~new", "P.prj.bak.~new", "Renamed.der.~new",
                                               "Gone0.dst.~new"};
    for (const std::string& name : leftovers)
        WriteBytes(folder / name, "half");
    for (const std::string& name : theUsers)
        WriteBytes(folder / name, "mine");

    answers = {IDNO};
    chosenPaths = {(folder / "P.prj").string()};
    Choose({"File", "Open Project..."});
    ASSERT_NE(Kernel().GetProject(), nullptr);
    app->SetProjectModified();
    Choose({"File", "Save Project"});
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : theUsers)
        EXPECT_EQ(ReadBytes(folder / name), "mine") << name;
}

// ---- an export with nothing to export --------------------------------------------------------------

TEST_F(ImportRoad, AStereotypeExportWithNothingToExportSaysSo)
{
    app->OnNewProject();
    bool fileAsked = false;
    hook.onDialog = [](CDialog* dialog) -> INT_PTR
    { return dynamic_cast<CDlgStereoFilter*>(dialog) != nullptr ? IDOK : IDCANCEL; };
    hook.onCommon = [&](CCommonDialog*) -> INT_PTR
    {
        fileAsked = true;
        return IDCANCEL;
    };
    hook.messageBoxes.clear();
    Choose({"Tools", "Stereotypes", "Export..."});
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The project has no stereotypes of its own to export."});

    // With a stereotype of its own, but none chosen.
    auto* own = new Stereotype;
    own->SetKind(2);
    ASSERT_TRUE(own->SetName("entity"));
    StereotypeManager::GetInstance()->Add(own);
    hook.messageBoxes.clear();
    Choose({"Tools", "Stereotypes", "Export..."});
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(Messages(), std::vector<std::string>{"No stereotypes were chosen: nothing was exported."});
}

// ---- what the user analysed ------------------------------------------------------------------------

// An analysed project as Vexalor saves it: its modules (source files), one
// include folder, and the classes each module's analysis found, with the
// files that define them; `compiler` ones as the front end marks the
// compiler's and the standard library's headers.
struct AnalysedClass
{
    const char* name;
    const char* declaration;
    const char* file;
    bool compiler = false;
};
void WriteAnalysedProject(const fs::path& path, const char* includeFolder, const char* module,
                          const std::vector<AnalysedClass>& classes)
{
    VxlProject project;
    project.SetString(project.m_name, "Analysed");
    project.AddDirectory(includeFolder);
    auto* source = new VxlPrivModule;
    source->SetString(source->m_name, module);
    project.AppendChild(source);
    for (const AnalysedClass& spec : classes)
    {
        VxlPrivClass* node = AddSizedClass(source, spec.name, spec.declaration, spec.file);
        if (spec.compiler)
        {
            node->m_flags |= VXL_F_INPROJECT;
            node->m_inProject = 1;
        }
    }
    WriteWholeProject(project, path);
}

// Modules of the user's own that include a library's headers through an
// include folder, and define no class themselves: the user is asked, and
// takes the library's classes; the compiler's stay out; a line counts them.
TEST_F(ImportRoad, AProjectWhoseClassesAllLieUnderAnIncludeFolderAsksThenBringsThem)
{
    const fs::path browse = dir / "llvmadt.vxl";
    const char* adt = "/opt/llvm-14/include/llvm/ADT/";
    const std::string vector = std::string(adt) + "SmallVector.h";
    const std::string ref = std::string(adt) + "StringRef.h";
    WriteAnalysedProject(browse, "/opt/llvm-14/include", "/work/adt_numbers.cpp",
                         {{"SmallVector<T,N>", "class SmallVector<T,N>", vector.c_str()},
                          {"StringRef", "class StringRef", ref.c_str()},
                          {"APInt", "class APInt", (std::string(adt) + "APInt.h").c_str()},
                          {"_Vector_base<_Tp,_Alloc>", "struct _Vector_base<_Tp,_Alloc>",
                           "/usr/include/c++/12/bits/stl_vector.h", true}});
    // Answered No: nothing comes, and the line says why.
    hook.messageBoxes.clear();
    answers = {IDNO};
    OpenVexalorProject(browse);
    const std::string question = "The project's own files define no classes; the headers under its include folders "
                                 "define 3 classes.\nImport these 3 classes?";
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_EQ(Module("Module1"), nullptr) << "nothing imported";
    std::vector<std::string> lines = OutputLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Open Vexalor Project " + browse.string() +
                                ": 0 classes imported; 3 classes of the libraries under the include folders left out "
                                "(answered No); 1 class of the compiler's and the standard library's headers left "
                                "out (never imported).");

    // Answered Yes: the library's classes come, the compiler's do not.
    hook.messageBoxes.clear();
    answers = {IDYES};
    OpenVexalorProject(browse);
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    ASSERT_NE(Kernel().GetProject(), nullptr);
    for (const char* name : {"SmallVector", "StringRef", "APInt"})
        EXPECT_NE(Kernel().GetProject()->FindRegisteredType(name), nullptr) << name;
    EXPECT_EQ(Kernel().GetProject()->FindRegisteredType("_Vector_base"), nullptr);
    lines = OutputLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Open Vexalor Project " + browse.string() +
                                ": 3 classes imported; 1 class of the compiler's and the standard library's headers "
                                "left out (never imported).");
}

// A project of its own classes over a library's headers: no question, only
// its own classes come, the library's it uses as placeholders, and the line
// counts what stayed out.
TEST_F(ImportRoad, AProjectOfItsOwnClassesOverQtsHeadersBringsOnlyItsOwn)
{
    const fs::path browse = dir / "catalog.vxl";
    const char* qt = "/usr/include/x86_64-linux-gnu/qt6";
    WriteAnalysedProject(browse, qt, "/work/catalog.cpp",
                         {{"QObject", "class QObject", "/usr/include/x86_64-linux-gnu/qt6/QtCore/qobject.h"},
                          {"QString", "class QString", "/usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h"},
                          {"Catalog", "class Catalog : public QObject", "/work/catalog.h"},
                          {"Entry", "class Entry", "/work/catalog.cpp"}});
    hook.messageBoxes.clear();
    OpenVexalorProject(browse);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_NE(Module("Module1"), nullptr);
    QLMBasicModule* referred = Module("ReferredClasses");
    ASSERT_NE(referred, nullptr);
    ASSERT_EQ(referred->GetClasses().GetSize(), 1);
    EXPECT_EQ(referred->GetClasses()[0]->GetName(), "QObject") << "a placeholder for the base";
    EXPECT_EQ(Kernel().GetProject()->FindRegisteredType("QString"), nullptr);
    const std::vector<std::string> lines = OutputLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Open Vexalor Project " + browse.string() +
                                ": 2 classes imported; 2 classes of the libraries under the include folders left "
                                "out (only the project's own classes are imported); 1 placeholder made in "
                                "ReferredClasses for the types the classes use.");
}

// A project whose classes are all the compiler's: nothing comes, and a box says so.
TEST_F(ImportRoad, AnAnalysedProjectThatBringsNothingSaysSoInABox)
{
    const fs::path browse = dir / "bare.vxl";
    WriteAnalysedProject(browse, "/opt/include", "/work/bare.cpp",
                         {{"_Vector_base<_Tp,_Alloc>", "struct _Vector_base<_Tp,_Alloc>",
                           "/usr/include/c++/12/bits/stl_vector.h", true}});
    hook.messageBoxes.clear();
    OpenVexalorProject(browse);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              browse.string() + ": nothing was imported.\nThe project's own files define no classes; "
                                                "those of the compiler's and the standard library's headers are "
                                                "never imported."});
    EXPECT_EQ(Module("Module1"), nullptr);
}
} // namespace
