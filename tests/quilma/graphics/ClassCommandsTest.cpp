// The class box's commands: going to the state diagram, the principal
// symbol and the new members handed to the command manager, the menu's
// grayed items, and the deletion that asks about an open state diagram.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"

namespace
{

// A document that writes down what it is asked to do instead of doing it, so a test can check
// which document was addressed, with which id and how often.
class CommandDoc : public FakeDoc
{
public:
    std::vector<CObiectGrafic*> GetObjects() override { return objects; }
    // The id is only noted and nothing leaves objects, so a second request for the same class is
    // noted again. The deletion test relies on this when it expects classId twice.
    void DeleteSymbolsOf(QLMKERNELID id) override { deleted.push_back(id); }
    void SetDiagramEntity(QLMKERNELID id) override { diagramEntity = id; }
    void SetParentDiagram(QLMKERNELID id) override { parent = id; }
    std::vector<QLMKERNELID> deleted;
    QLMKERNELID parent = 0;
};

// A view that keeps the last gray list, counts activations and answers with whatever document the
// test gave it. The document stays null until set, as it does for menuView.
class CommandView : public FakeView
{
public:
    BOOL TrackPopupMenu(int subMenu, CPoint point, const std::vector<UINT>& gray,
                        const std::vector<UINT>& check) override
    {
        // Replaced on each call, so grayed describes only the latest menu. The base call still
        // runs because the menu test also reads the base's menus record.
        grayed = gray;
        return FakeView::TrackPopupMenu(subMenu, point, gray, check);
    }
    IGraficDoc* GetDocument() override { return document; }
    void ActivateFrame() override { ++activations; }
    std::vector<UINT> grayed;
    IGraficDoc* document = nullptr;
    int activations = 0;
};

// The shell as a script: the public fields set beforehand decide each answer, and calls and
// questions keep the requests in order. A test therefore changes a field, runs one command and
// compares the log.
class CommandShell : public FakeShell
{
public:
    std::vector<IGraficDoc*> GetOpenDocuments() override { return documents; }
    // Only one diagram can be open here. Setting stateOf to 0 makes the lookup fail for a real
    // class id, even while stateView is still set.
    IGraficView* FindDiagramView(QLMKERNELID id) override { return id == stateOf ? stateView : nullptr; }
    IGraficDoc* NewStateDiagram() override
    {
        calls.push_back("new");
        return newDocument;
    }
    IGraficDoc* OpenStateDiagram(const CString& path) override
    {
        calls.push_back(std::string("open ") + path.GetString());
        // The path is logged but no document comes back, so the box has to get by without one
        // after asking for the file.
        return nullptr;
    }
    CString GetDiskFileName(QLMKERNELID) override { return file; }
    void SetDiskFile(QLMKERNELID id, IGraficDoc* document) override
    {
        calls.push_back("file " + std::to_string(id));
        recorded = document;
    }
    BOOL AskYesNo(const CString& text) override
    {
        questions.emplace_back(text.GetString());
        return answer;
    }
    BOOL EmptyAndCloseDiagram(IGraficView* view) override
    {
        calls.push_back(view == stateView ? "empty state diagram" : "empty other");
        // After a successful close the lookup must fail. The second box of the same class then
        // finds no open diagram, and so neither asks nor closes again.
        if (emptied)
            stateOf = 0; // closed
        return emptied;
    }
    BOOL CmdNewAttribute(QLMKERNELID cls) override
    {
        calls.push_back("attribute " + std::to_string(cls));
        return TRUE;
    }
    BOOL CmdNewMethod(QLMKERNELID cls) override
    {
        calls.push_back("method " + std::to_string(cls));
        return TRUE;
    }
    BOOL CmdSetPrincipal(CObiectGrafic* box, IGraficDoc* document) override
    {
        // Kept apart from calls, so this command leaves the log of the other commands unchanged.
        principal = {box, document};
        return principalResult;
    }

    std::vector<IGraficDoc*> documents;
    QLMKERNELID stateOf = 0;
    IGraficView* stateView = nullptr;
    IGraficDoc* newDocument = nullptr;
    IGraficDoc* recorded = nullptr;
    CString file;
    BOOL answer = FALSE;
    BOOL emptied = TRUE;
    BOOL principalResult = TRUE;
    std::pair<CObiectGrafic*, IGraficDoc*> principal{nullptr, nullptr};
    std::vector<std::string> calls;
    std::vector<std::string> questions;
};

class ClassCommandsTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Set after the base SetUp, so that this scripted shell is the one in place while the test
        // runs.
        SetDiagramShell(&commands);
        commands.archiveDocument = &doc;
        kernel = MakeKernelWithNewProject(&application);
        const QLMKERNELID basicId = kernel->AddTopModule(0);
        auto* basic = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(basicId));
        basic->SetName("BasicTypes");
        auto* undefined = new QLMSimpleClass("Undefined", "", basic);
        basic->AddClass(undefined);
        // The class is built with new rather than by the kernel's AddClass, so adding it to its
        // module and registering it with the project are separate steps here.
        kernel->GetProject()->RegisterEntity(undefined);
        moduleId = kernel->AddTopModule(0);
        classId = kernel->AddClass(moduleId, 0, "Account");
        doc.diagramEntity = moduleId;
        // Code that finds the view through the shell reaches stateDoc from it, which is how the
        // properties test sees the redraw.
        stateView.document = &stateDoc;
    }
    void TearDown() override
    {
        // Without this the kernel would live on until the fixture's members are destroyed, which
        // is after the base TearDown.
        kernel.reset();
        GraphicsTest::TearDown();
    }
    // Ownership flag, entity and document are all set before Place, because the layout depends on
    // them. With own FALSE the box is a reference to the class.
    COMTClass* AddBox(CommandDoc& document, QLMKERNELID id, BOOL own = TRUE)
    {
        auto* box = new COMTClass;
        box->SetOwn(own);
        box->SetEntityId(id);
        document.AddObject(box);
        box->Place(100, -100);
        return box;
    }

    CommandDoc doc;
    CommandDoc other;
    CommandDoc stateDoc;
    CommandView stateView;
    CommandView menuView;
    CommandShell commands;
    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID moduleId = 0;
    QLMKERNELID classId = 0;
};

// Follows the three ways in their order of preference: an open view, a recorded file, a new
// diagram. Each stage switches off the one before, so the log shows which way was taken.
TEST_F(ClassCommandsTest, GoingToTheStateDiagramShowsOpensOrCreatesIt)
{
    COMTClass* box = AddBox(doc, classId);
    // Open: its frame comes forward, nothing else happens.
    commands.stateOf = classId;
    commands.stateView = &stateView;
    box->GoToStateDiagram();
    EXPECT_EQ(stateView.activations, 1);
    EXPECT_TRUE(commands.calls.empty());

    // Recorded on disk: the file is opened.
    commands.stateOf = 0;
    commands.file = "/tmp/Account.qsd";
    box->GoToStateDiagram();
    // There is no "file" entry: opening a diagram that is already recorded does not record it
    // again.
    EXPECT_EQ(commands.calls, std::vector<std::string>{"open /tmp/Account.qsd"});

    // Neither: a new diagram that cannot be made changes nothing ...
    commands.calls.clear();
    commands.file = "";
    box->GoToStateDiagram();
    EXPECT_EQ(commands.calls, std::vector<std::string>{"new"});

    // ... and one that can gets a top state box with one region at (50, -50),
    // the class as its entity and this diagram as its parent, and is recorded.
    commands.calls.clear();
    commands.newDocument = &stateDoc;
    box->GoToStateDiagram();
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"new", "file " + std::to_string(classId)}));
    EXPECT_EQ(commands.recorded, &stateDoc);
    ASSERT_EQ(stateDoc.objects.size(), 1u);
    auto* top = dynamic_cast<COMTState*>(stateDoc.objects[0]);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetRegions().size(), 1u);
    EXPECT_TRUE(top->IsEditing());
    // The box shows the class's top state, made and registered with it.
    QLMConcreteState* machine = dynamic_cast<QLMClass*>(kernel->GetEntity(classId))->GetTopState();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(top->GetEntityId(), machine->GetId());
    // Comparing pointers shows that the kernel's lookup leads to the class's own top state and not
    // to another entity with the same id.
    EXPECT_EQ(kernel->GetEntity(machine->GetId()), machine);
    CRect placed = top->GetRect();
    placed.NormalizeRect();
    // Only containment of (50, -50) is checked, not a fixed size. After NormalizeRect top is the
    // more negative value, so a box from -70 to -30 passes as -70 <= -50 <= -30.
    EXPECT_TRUE(placed.left <= 50 && 50 <= placed.right && placed.top <= -50 && -50 <= placed.bottom);
    EXPECT_FALSE(top->IsComposite());
    EXPECT_EQ(stateDoc.diagramEntity, classId);
    // The parent is the entity of the diagram holding the class box, which SetUp made moduleId.
    EXPECT_EQ(stateDoc.parent, moduleId);
}

TEST_F(ClassCommandsTest, MemberAndPrincipalCommandsGoToTheCommandManager)
{
    COMTClass* box = AddBox(doc, classId);
    EXPECT_TRUE(box->NewAttribute());
    EXPECT_TRUE(box->NewMethod());
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"attribute " + std::to_string(classId),
                                                        "method " + std::to_string(classId)}));
    EXPECT_TRUE(box->SetPrincipal());
    EXPECT_EQ(commands.principal.first, box);
    // The principal command gets the box itself and its document, where the member commands get
    // the class id.
    EXPECT_EQ(commands.principal.second, &doc);
    commands.principalResult = FALSE;
    EXPECT_FALSE(box->SetPrincipal());

    // No entity, or an entity that is no class: nothing is handed on.
    commands.calls.clear();
    // Id 0 finds no entity and moduleId finds one of another type. Both must end in FALSE before
    // the shell is reached.
    EXPECT_FALSE(AddBox(doc, 0)->NewAttribute());
    EXPECT_FALSE(AddBox(doc, moduleId)->NewMethod());
    EXPECT_TRUE(commands.calls.empty());
}

// Every OnContextMenu call replaces the gray list, so the steps build on each other: the library
// flag set in the second stays set for the rest.
TEST_F(ClassCommandsTest, TheMenuGraysByLibraryStateDiagramAndProperties)
{
    COMTClass* box = AddBox(doc, classId);
    RecordingDC recording;
    const UINT newAttribute = 32916, newMethod = 32917, stateDiagram = 31083, principal = 32839;
    box->OnContextMenu(&menuView, &recording.dc, 0, 100, -100);
    EXPECT_TRUE(menuView.grayed.empty());

    kernel->GetEntity(classId)->SetLibraryFlag(1);
    box->OnContextMenu(&menuView, &recording.dc, 0, 100, -100);
    EXPECT_EQ(menuView.grayed, (std::vector<UINT>{newAttribute, newMethod, stateDiagram}));
    commands.stateOf = classId;
    commands.stateView = &stateView;
    box->OnContextMenu(&menuView, &recording.dc, 0, 100, -100);
    // An open state diagram can still be gone to in a library class, so its item is live again
    // while the two member items stay gray.
    EXPECT_EQ(menuView.grayed, (std::vector<UINT>{newAttribute, newMethod}));

    COMTClass* reference = AddBox(doc, classId, FALSE);
    reference->OnContextMenu(&menuView, &recording.dc, 0, 100, -100);
    // The class is still a library class with an open diagram, yet a reference grays only the
    // principal item, because it brings up another menu, number 18.
    EXPECT_EQ(menuView.grayed, std::vector<UINT>{principal});
    EXPECT_EQ(menuView.menus.back().first, 18);
}

// Runs PrepareToDelete through its three outcomes on one box. The two refusals must leave the
// other box and the other document untouched, or a cancelled deletion would already have removed
// something.
TEST_F(ClassCommandsTest, DeletingAClassWithAnOpenStateDiagramAsksFirst)
{
    COMTClass* box = AddBox(doc, classId);
    COMTClass* second = AddBox(doc, classId);
    commands.documents = {&doc, &other};
    commands.stateOf = classId;
    commands.stateView = &stateView;

    // No: nothing happens.
    box->Select();
    EXPECT_FALSE(box->PrepareToDelete());
    ASSERT_EQ(commands.questions.size(), 1u);
    EXPECT_EQ(commands.questions[0],
              "WARNING! Class Account has state diagram!\n     Do you want to delete this class?");
    EXPECT_TRUE(commands.calls.empty());
    EXPECT_FALSE(second->IsSelected());
    EXPECT_TRUE(other.deleted.empty());

    // Yes, but the state diagram keeps its symbols: refused too.
    commands.answer = TRUE;
    commands.emptied = FALSE;
    EXPECT_FALSE(box->PrepareToDelete());
    EXPECT_EQ(commands.calls, std::vector<std::string>{"empty state diagram"});
    EXPECT_TRUE(other.deleted.empty());

    // Yes: the state diagram is emptied and closed once, the other box of
    // the class goes too, and the other documents remove theirs (asked by
    // each own box; the second finds nothing left).
    commands.emptied = TRUE;
    commands.calls.clear();
    EXPECT_TRUE(box->PrepareToDelete());
    EXPECT_EQ(commands.calls, std::vector<std::string>{"empty state diagram"});
    // The count runs over the whole test: one question for No, one for the refused Yes and one for
    // the final Yes. The second box adds none, since the diagram is closed by then.
    EXPECT_EQ(commands.questions.size(), 3u);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_EQ(other.deleted, (std::vector<QLMKERNELID>{classId, classId}));
    EXPECT_TRUE(other.modified);
    // The box's own document is in the shell's list too but is passed over; there the other box is
    // selected instead.
    EXPECT_TRUE(doc.deleted.empty());

    // A reference asks nothing and takes nothing else along.
    commands.questions.clear();
    other.deleted.clear();
    COMTClass* reference = AddBox(doc, classId, FALSE);
    EXPECT_TRUE(reference->PrepareToDelete());
    EXPECT_TRUE(commands.questions.empty());
    EXPECT_TRUE(other.deleted.empty());
}

// The first call, with no state diagram open, must leave stateDoc alone. The second reaches it
// through the open view, marks it modified and ends by updating its views.
TEST_F(ClassCommandsTest, ShowingPropertiesRedrawsAnOpenStateDiagram)
{
    COMTClass* box = AddBox(doc, classId);
    box->ShowProperties();
    EXPECT_FALSE(stateDoc.modified);
    commands.stateOf = classId;
    commands.stateView = &stateView;
    box->ShowProperties();
    EXPECT_TRUE(stateDoc.modified);
    EXPECT_EQ(stateDoc.calls.back(), "UpdateAllViews 0");
}

} // namespace
