// The module symbol's commands: showing and hiding with its use lines, the
// popup menus, opening the module's own diagram, and the deletion that asks
// about an open diagram and empties and closes it.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectEntity.h"

namespace
{

// Stores what a newly made diagram is told about itself, its entity and its parent, and logs a
// title refresh.
class ModuleDoc : public FakeDoc
{
public:
    std::vector<CObiectGrafic*> GetObjects() override { return objects; }
    void SetDiagramEntity(QLMKERNELID id) override { diagramEntity = id; }
    void SetParentDiagram(QLMKERNELID id) override { parent = id; }
    BOOL UpdateFrameTitle() override
    {
        calls.push_back("title");
        return TRUE;
    }
    QLMKERNELID parent = 0;
};

class ModuleView : public FakeView
{
public:
    void ActivateFrame() override { activations.push_back("restored"); }
    void ActivateFrameAsIs() override { activations.push_back("as is"); }
    std::vector<std::string> activations;
};

// Logs the shell's work in one list, so a test can compare the order across different calls.
// Questions go to a list of their own, and lookups and answers come from the fields.
class ModuleShell : public FakeShell
{
public:
    std::vector<IGraficDoc*> GetOpenDocuments() override { return documents; }
    // One entity at a time has an open diagram. Setting diagramOf to 0 makes the lookup fail for
    // the modules used here, as if their diagrams were closed.
    IGraficView* FindDiagramView(QLMKERNELID id) override { return id == diagramOf ? diagramView : nullptr; }
    CString GetDiskFileName(QLMKERNELID) override { return file; }
    void SetDiskFile(QLMKERNELID id, IGraficDoc*) override { calls.push_back("file " + std::to_string(id)); }
    IGraficDoc* NewClassDiagram() override { return Made("new class"); }
    IGraficDoc* NewModuleDiagram() override { return Made("new module"); }
    IGraficDoc* OpenClassDiagram(const CString& path) override { return Opened("class", path); }
    IGraficDoc* OpenModuleDiagram(const CString& path) override { return Opened("module", path); }
    void SetNextDiagramOwner(QLMKERNELID id) override { calls.push_back("owner " + std::to_string(id)); }
    std::vector<IGraficView*> GetChildDiagramViews(QLMKERNELID id) override
    {
        return id == diagramOf ? children : std::vector<IGraficView*>{};
    }
    BOOL AskYesNo(const CString& text) override
    {
        questions.emplace_back(text.GetString());
        return answer;
    }
    BOOL EmptyDiagram(IGraficView* view) override
    {
        calls.push_back(view == diagramView ? "empty own" : "empty child");
        // The emptied field decides for the module's own diagram; emptying a child succeeds
        // regardless.
        return view == diagramView ? emptied : TRUE;
    }
    void CloseDiagram(IGraficView* view) override { calls.push_back(view == diagramView ? "close own" : "close child"); }
    BOOL IsRecording() override { return recording; }

    IGraficDoc* Made(const char* what)
    {
        calls.emplace_back(what);
        return newDocument;
    }
    // Logs the kind and the path and returns null, so callers get no document after opening from
    // disk.
    IGraficDoc* Opened(const char* kind, const CString& path)
    {
        calls.push_back(std::string("open ") + kind + " " + path.GetString());
        return nullptr;
    }

    std::vector<IGraficDoc*> documents;
    QLMKERNELID diagramOf = 0;
    IGraficView* diagramView = nullptr;
    std::vector<IGraficView*> children;
    IGraficDoc* newDocument = nullptr;
    CString file;
    BOOL answer = FALSE;
    BOOL emptied = TRUE;
    BOOL recording = TRUE;
    std::vector<std::string> calls;
    std::vector<std::string> questions;
};

class ModuleCommandsTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // The base fixture has just installed its own shell, so this one must follow it. The doc
        // named here is the fixture's ModuleDoc, which hides the base's document.
        SetDiagramShell(&modules);
        modules.archiveDocument = &doc;
        modules.documents = {&doc};
        kernel = MakeKernelWithNewProject(&application);
        rootId = kernel->AddTopModule(1);
        doc.diagramEntity = rootId;
        aId = kernel->AddSubModule(rootId, 0);
        bId = kernel->AddSubModule(rootId, 0);
        // The last argument, 1 here and 0 for the other two, goes with the composed flag of the
        // symbol built below.
        cId = kernel->AddSubModule(rootId, 1);
        abId = kernel->AddModuleUse(aId, bId);
        baId = kernel->AddModuleUse(bId, aId);
        a = AddModule(aId, FALSE, 100, -100);
        b = AddModule(bId, FALSE, 300, -100);
        c = AddModule(cId, TRUE, 200, -300);
        // Uses come after the modules because they take the symbols as their ends. The pair runs
        // in opposite directions, which lets a test tell client from supplier.
        ab = AddUse(a, b, abId);
        ba = AddUse(b, a, baId);
    }
    void TearDown() override
    {
        // The kernel goes first, while the stereotype manager and the reclaimer that the base
        // releases still exist.
        kernel.reset();
        GraphicsTest::TearDown();
    }
    COMTModule* AddModule(QLMKERNELID id, BOOL composed, int x, int y)
    {
        auto* module = new COMTModule(composed);
        // The module has its entity and its document before it is placed.
        module->SetEntityId(id);
        doc.AddObject(module);
        module->Place(x, y);
        return module;
    }
    COMTUse* AddUse(COMTModule* from, COMTModule* to, QLMKERNELID id)
    {
        auto* use = new COMTUse(from, to, TRUE);
        use->SetEntityId(id);
        doc.AddObject(use);
        return use;
    }
    QLMProjectEntity* Entity(QLMKERNELID id) { return kernel->GetEntity(id); }

    ModuleDoc doc;
    ModuleDoc made;
    ModuleView diagramView;
    ModuleView childView;
    ModuleShell modules;
    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID rootId = 0, aId = 0, bId = 0, cId = 0, abId = 0, baId = 0;
    COMTModule* a = nullptr;
    COMTModule* b = nullptr;
    COMTModule* c = nullptr;
    COMTUse* ab = nullptr;
    COMTUse* ba = nullptr;
};

TEST_F(ModuleCommandsTest, HidingHidesEveryUseAndShowingOnlyThoseItIsTheClientOf)
{
    // Selected beforehand so that the test can see hiding clear the selection.
    a->Select();
    a->Show(FALSE, TRUE);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(ab->IsVisible());
    EXPECT_FALSE(ba->IsVisible());
    EXPECT_TRUE(b->IsVisible());

    // Module a is the source of ab and the target of ba. Showing it brings back ab but leaves ba
    // hidden, even though b was visible all along.
    a->Show(TRUE, TRUE);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(ab->IsVisible());
    EXPECT_FALSE(ba->IsVisible());
}

TEST_F(ModuleCommandsTest, PopupsAreModuleAndComposedModule)
{
    RecordingDC recording;
    a->OnContextMenu(&view, &recording.dc, 0, 100, -100);
    c->OnContextMenu(&view, &recording.dc, 0, 200, -300);
    // Stops the test before the entries are indexed if a menu is missing.
    ASSERT_EQ(view.menus.size(), 2u);
    EXPECT_EQ(view.menus[0].first, 14);
    EXPECT_EQ(view.menus[1].first, 16);
    EXPECT_EQ(view.menus[0].second, CPoint(1100, 1900)); // device point (1:1 here), then screen
}

TEST_F(ModuleCommandsTest, OpeningTheOwnDiagramActivatesOpensOrCreatesIt)
{
    // Open: the frame comes forward (a class diagram restored, a module
    // diagram as it is).
    modules.diagramView = &diagramView;
    modules.diagramOf = aId;
    a->OpenClassDiagram();
    modules.diagramOf = cId;
    c->OpenModuleDiagram();
    EXPECT_EQ(diagramView.activations, (std::vector<std::string>{"restored", "as is"}));
    // An open diagram is brought forward and nothing is opened, created or recorded.
    EXPECT_TRUE(modules.calls.empty());

    // Recorded on disk: opened by kind.
    modules.diagramOf = 0;
    modules.file = "/p/Module1.der";
    a->OpenClassDiagram();
    c->OpenModuleDiagram();
    EXPECT_EQ(modules.calls,
              (std::vector<std::string>{"open class /p/Module1.der", "open module /p/Module1.der"}));

    // Neither: made, keyed to the module, its parent this diagram's entity.
    modules.calls.clear();
    modules.file = "";
    modules.newDocument = &made;
    a->OpenClassDiagram();
    // The order matters: the owner is announced before the diagram is made, and the file is
    // recorded for the module once the document exists.
    EXPECT_EQ(modules.calls, (std::vector<std::string>{"owner " + std::to_string(aId), "new class",
                                                       "file " + std::to_string(aId)}));
    EXPECT_EQ(made.diagramEntity, aId);
    EXPECT_EQ(made.parent, rootId);
    EXPECT_EQ(made.calls, std::vector<std::string>{"title"});

    modules.calls.clear();
    made.calls.clear();
    c->OpenModuleDiagram();
    EXPECT_EQ(modules.calls, (std::vector<std::string>{"owner " + std::to_string(cId), "new module",
                                                       "file " + std::to_string(cId)}));
    EXPECT_TRUE(made.calls.empty()); // no title refresh for module diagrams
}

TEST_F(ModuleCommandsTest, DeletingAModuleWithAnOpenDiagramAsksFirst)
{
    modules.diagramView = &diagramView;
    modules.children = {&childView};
    struct Case
    {
        COMTModule* module;
        QLMKERNELID id;
        BOOL answer;
        BOOL emptied;
        BOOL result;
        std::vector<std::string> calls;
        const char* question;
    };
    const std::string simple = "WARNING! Module " + std::string(Entity(aId)->GetName().GetString()) +
                               " has class diagram!\n     Do you want to delete this module?";
    const std::string composed = "WARNING! Composed module " + std::string(Entity(cId)->GetName().GetString()) +
                                 " has module diagram!\n     Do you want to delete this module?";
    // The rows go from refusal to success. A no stops before any diagram is touched, and a yes
    // stops when the own diagram cannot be emptied. A simple module then empties and closes its
    // child diagrams before closing its own. The composed module leaves the child alone, although
    // the shell would return the same child for it.
    const Case cases[] = {
        {a, aId, FALSE, TRUE, FALSE, {}, simple.c_str()},
        {a, aId, TRUE, FALSE, FALSE, {"empty own"}, simple.c_str()},
        {a, aId, TRUE, TRUE, TRUE, {"empty own", "empty child", "close child", "close own"}, simple.c_str()},
        {c, cId, TRUE, TRUE, TRUE, {"empty own", "close own"}, composed.c_str()},
    };
    for (const Case& test : cases)
    {
        // The number of expected calls, 0, 1, 4 or 2, differs in each row and so identifies the
        // failing one.
        SCOPED_TRACE(test.calls.size());
        modules.diagramOf = test.id;
        modules.answer = test.answer;
        modules.emptied = test.emptied;
        modules.calls.clear();
        modules.questions.clear();
        // Set again for each row, because a successful deletion clears it and one module serves
        // several rows.
        Entity(test.id)->SetHasDiagramRepresentation(TRUE);
        EXPECT_EQ(test.module->PrepareToDelete(), test.result);
        EXPECT_EQ(modules.questions, std::vector<std::string>{test.question});
        EXPECT_EQ(modules.calls, test.calls);
        // A refused deletion leaves the module on the diagram.
        EXPECT_EQ(Entity(test.id)->HasDiagramRepresentation(), !test.result);
    }
}

TEST_F(ModuleCommandsTest, AModuleWithoutAnOpenDiagramIsNotAskedAbout)
{
    // No diagram is registered as open for b, so the deletion goes ahead at once: no question, a
    // true result and the representation flag cleared.
    EXPECT_TRUE(b->PrepareToDelete());
    EXPECT_TRUE(modules.questions.empty());
    EXPECT_FALSE(Entity(bId)->HasDiagramRepresentation());
}

TEST_F(ModuleCommandsTest, DeletingOutsideARecordedMacroIsReported)
{
    modules.diagramView = &diagramView;
    modules.diagramOf = cId;
    modules.answer = TRUE;
    modules.recording = FALSE;
    // Must exist before the deletion starts, since it collects the reports raised while it is
    // alive. The answer is yes and the diagram can be emptied, so neither refusal ends the
    // deletion early.
    CAssertCapture reports;
    c->PrepareToDelete();
    EXPECT_TRUE(reports.HasReportFrom("Omtob1"));
}

} // namespace
