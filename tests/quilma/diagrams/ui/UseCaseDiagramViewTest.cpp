// The use-case view driven by mouse events and commands: each gesture one
// undoable step, the invalid drags and their boxes, the navigation a
// communication takes from the drag's direction, default names, the way to
// the parent diagram, a use case's new scenario and its object diagram, a
// communication's interface object, the object view's actor-instance tool
// in both representations, and Delete of each kind as one undoable step.

#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/KernelCommands.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/ui/CObjectDiagView.h"
#include "quilma/diagrams/ui/CUseCaseDiagView.h"
#include "quilma/graphics/COMTActor.h"
#include "quilma/graphics/COMTActorInheritance.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/COMTInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/graphics/COMTUseCaseExtends.h"
#include "quilma/graphics/COMTUseCaseInclude.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

// A view that records the activation of its frame and stands for a diagram.
class ActivatedView : public RecordingView
{
public:
    void ActivateFrame() override { ++activations; }
    // Null until a test sets it, so a test that needs the code under test to reach a diagram
    // through this view has to fill in `document` first.
    IGraficDoc* GetDocument() override { return document; }
    int activations = 0;
    IGraficDoc* document = nullptr;
};

// Shell the view calls for work outside its own diagram. It builds real object diagrams and keeps
// them, but only notes the paths it is asked to open, so a test can check the request without any
// file.
class UseCaseShell : public ViewShell
{
public:
    IGraficDoc* NewObjectDiagram() override
    {
        made.push_back(std::make_unique<CObjectDiagDoc>());
        made.back()->OnNewDocument();
        // The unique_ptr in `made` owns the document. With auto-delete left on, MFC would delete
        // it when its last view closes, and it would then be freed a second time.
        made.back()->m_bAutoDelete = FALSE;
        return made.back().get();
    }
    IGraficDoc* OpenModuleDiagram(const CString& path) override
    {
        // The path is noted and null is returned, so callers see an open that yields no diagram.
        opened.push_back(std::string(path));
        return nullptr;
    }
    IGraficDoc* OpenObjectDiagram(const CString& path) override
    {
        opened.push_back(std::string(path));
        return nullptr;
    }
    // As the program's shell: recorded inside a deletion.
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override
    {
        // The base shell does its part first, then the removal of the line is recorded with the
        // command manager. The fixture sets `manager` in SetUp; while it is null nothing is
        // recorded.
        ViewShell::CmdDelRelatieGrafica(line);
        if (manager != nullptr)
            DeletionCommands::DeleteRelationLine(*manager, line);
    }
    // Owns the object diagrams in order of creation, so back() is the newest. They live until the
    // fixture's TearDown clears the list.
    std::vector<std::unique_ptr<CObjectDiagDoc>> made;
    std::vector<std::string> opened;
};

// Fixture with a use-case module inside the shop, a document bound to that module and a view open
// on it. Tests act through the view and then compare three things: the document's symbols, the
// model's elements and the undo count.
class UseCaseViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        // Runs first because the lines below already use the manager, the shop and the project.
        ViewTest::SetUp();
        useCaseShell.manager = manager.get();
        SetDiagramShell(&useCaseShell);
        // The module is handed to the shop and registered with the project before its id goes to
        // the document, which knows its element and its parent only by id.
        model = new QLMUseCaseModule("UseCaseModule", "", shop);
        shop->SetUseCaseModule(model);
        Project()->RegisterEntity(model);
        useCases = std::make_unique<CUseCaseDiagDoc>();
        ASSERT_TRUE(useCases->OnNewDocument());
        useCases->SetElementId(model->GetId());
        useCases->SetParentElementId(shopId);
        useCaseView = static_cast<CUseCaseDiagView*>(OpenAs(RUNTIME_CLASS(CUseCaseDiagView), useCases.get()));
    }
    // The order matters. Frames go first, while their document still exists, and the pump lets
    // pending window messages finish. The manager goes before the documents because its steps
    // bring back the very same symbols, so they refer to objects that belong to those diagrams.
    void TearDown() override
    {
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        manager.reset();
        useCases.reset();
        useCaseShell.made.clear();
        // The shell set in SetUp is a member of this fixture, so the base one is put back before
        // the base class tears down.
        SetDiagramShell(&shell);
        ViewTest::TearDown();
    }
    // Keeps the document's order, so [0] is the earliest symbol of that type and back() the one
    // added last.
    template <class T> std::vector<T*> Symbols()
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : useCases->GetObjectArray())
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    // Takes the last symbol of the array as the one just made, which holds because new symbols are
    // appended. The cast is unchecked: pass only tools that place a node with a single click.
    CNod* Place(UINT tool, CPoint at)
    {
        Command(tool);
        Click(at);
        return static_cast<CNod*>(useCases->GetObjectArray().back());
    }
    template <class T> T* Entity(CObiectGrafic* symbol) { return Get<T>(symbol->GetEntityId()); }
    // Counts actors, use cases and the module's relations together, so a new node and a new line
    // each raise the total by one.
    int ModelSize()
    {
        return int(model->GetActors().GetSize() + model->GetUseCases().GetSize() +
                   model->GetModuleRelations().GetSize());
    }
    // Runs the gesture as one step; undo and redo, twice, give back the
    // diagram and the model as they were.
    void ExpectOneStep(const std::function<void()>& gesture, const char* what)
    {
        // Copies of the pointers, so the later comparisons demand the same objects in the same
        // order, not merely equal looking ones. Undo therefore has to put back the original
        // symbols.
        const std::vector<CObiectGrafic*> before = useCases->GetObjectArray();
        const int sizeBefore = ModelSize();
        const int undo = manager->GetUndoCount();
        gesture();
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << what;
        const std::vector<CObiectGrafic*> after = useCases->GetObjectArray();
        const int sizeAfter = ModelSize();
        // The helper fits only gestures that add exactly one element. A label that comes with a
        // line adds a symbol but no element, so it does not disturb this count.
        EXPECT_EQ(sizeAfter, sizeBefore + 1) << what;
        // The second round shows that a step can still be undone after it has been redone. The
        // loop ends on a redo, so what the gesture made is in the diagram when the helper returns.
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo()) << what;
            EXPECT_EQ(useCases->GetObjectArray(), before) << what;
            EXPECT_EQ(ModelSize(), sizeBefore) << what;
            ASSERT_TRUE(manager->Redo()) << what;
            EXPECT_EQ(useCases->GetObjectArray(), after) << what;
            EXPECT_EQ(ModelSize(), sizeAfter) << what;
        }
    }

    UseCaseShell useCaseShell;
    // Not deleted by this fixture, which hands it to the shop and registers it with the project.
    QLMUseCaseModule* model = nullptr;
    std::unique_ptr<CUseCaseDiagDoc> useCases;
    // Not deleted here either; TearDown destroys the frames instead.
    CUseCaseDiagView* useCaseView = nullptr;
};

TEST_F(UseCaseViewTest, EachGestureIsOneUndoableStep)
{
    CNod* actor = nullptr;
    CNod* parent = nullptr;
    CNod* first = nullptr;
    CNod* second = nullptr;
    // The lambda writes the new symbol into the local variable. The pointer stays good after the
    // undo and redo rounds, since the helper checks that redo returns the same objects.
    ExpectOneStep([&] { actor = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -300)); }, "actor");
    ExpectOneStep([&] { parent = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -100)); }, "second actor");
    ExpectOneStep([&] { first = Place(ID_TOOL_USE_CASE, CPoint(400, -300)); }, "use case");
    ExpectOneStep([&] { second = Place(ID_TOOL_USE_CASE, CPoint(400, -100)); }, "second use case");
    // A click without Shift gives up the tool, so the view is back at 0 after each placement.
    EXPECT_EQ(useCaseView->GetTool(), 0);
    // Include runs from first to second and extends from second to first, so a mix-up of source
    // and target would show in either row.
    const struct
    {
        UINT tool;
        CNod** from;
        CNod** to;
        CRuntimeClass* line;
    } rows[] = {
        {ID_TOOL_GENERALIZATION, &actor, &parent, RUNTIME_CLASS(COMTActorInheritance)},
        {ID_TOOL_INCLUDE, &first, &second, RUNTIME_CLASS(COMTUseCaseInclude)},
        {ID_TOOL_EXTENDS, &second, &first, RUNTIME_CLASS(COMTUseCaseExtends)},
        {ID_TOOL_COMMUNICATES, &actor, &first, RUNTIME_CLASS(COMTCommunicates)},
    };
    for (const auto& row : rows)
    {
        ExpectOneStep(
            [&] {
                Command(row.tool);
                Drag((*row.from)->GetCenter(), (*row.to)->GetCenter());
            },
            row.line->m_lpszClassName);
        CObiectGrafic* made = nullptr;
        // The class is known only at run time through the row, hence IsKindOf and not a
        // dynamic_cast. Each kind is drawn once, so the last match is the line just made.
        for (CObiectGrafic* object : useCases->GetObjectArray())
            if (object->IsKindOf(row.line))
                made = object;
        ASSERT_NE(made, nullptr) << row.line->m_lpszClassName;
        auto* line = static_cast<CRelatieGrafica*>(made);
        EXPECT_EQ(line->GetSource(), *row.from);
        EXPECT_EQ(line->GetTarget(), *row.to);
        // The line must also name a relation that the kernel can find, not just exist as a
        // drawing.
        EXPECT_NE(Get<QLMRelation>(line->GetEntityId()), nullptr);
    }
    EXPECT_EQ(Symbols<COMTUseCaseInclude>()[0]->GetLabel()->GetText(), CString("<<Include>>"));
    EXPECT_EQ(Symbols<COMTUseCaseExtends>()[0]->GetLabel()->GetText(), CString("<<Extends>>"));
}

TEST_F(UseCaseViewTest, ArrangingKeepsALabelWhereTheUserDraggedIt)
{
    CNod* first = Place(ID_TOOL_USE_CASE, CPoint(200, -100));
    CNod* second = Place(ID_TOOL_USE_CASE, CPoint(200, -400));
    Command(ID_TOOL_INCLUDE);
    Drag(first->GetCenter(), second->GetCenter());
    CRelatieGrafica* line = nullptr;
    for (CObiectGrafic* object : useCases->GetObjectArray())
        if (auto* include = dynamic_cast<COMTUseCaseInclude*>(object))
            line = include;
    ASSERT_NE(line, nullptr);
    CRelText* label = line->GetLabel();
    ASSERT_NE(label, nullptr);
    // A new label counts as placed by the program. The drag below has to clear this mark, and the
    // mark is what tells the two cases apart for the test.
    EXPECT_TRUE(label->IsProgramPlaced());

    // Dragged by the user onto the first use case: where the user wants it.
    const CPoint from = label->GetCenter();
    const CPoint to = first->GetCenter() + CPoint(0, -5);
    Drag(from, to);
    // Fatal on failure, because the check after arranging would prove nothing about a label that
    // never moved.
    ASSERT_EQ(label->GetCenter(), to) << "the label follows the mouse";
    EXPECT_FALSE(label->IsProgramPlaced());
    // The whole rectangle is kept, so a change of size would be noticed as well as a change of
    // place.
    const CRect dropped = label->GetRect();

    Command(ID_TOOLS_ARRANGE_DIAGRAM);
    EXPECT_EQ(label->GetRect(), dropped) << "arranging leaves the user's label alone";
}

TEST_F(UseCaseViewTest, InvalidDragsSayWhyAndMakeNothing)
{
    CNod* actor = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -300));
    CNod* other = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -100));
    CNod* useCase = Place(ID_TOOL_USE_CASE, CPoint(400, -300));
    // A point away from the three symbols above, used for drags that begin or end on nothing.
    const CPoint empty(600, -500);
    // The rows cover a line from a use case to itself, one that ends on nothing, one between the
    // wrong kinds of node, one that starts and ends on nothing, and a communication between two
    // actors.
    const struct
    {
        UINT tool;
        CPoint from, to;
        const char* text;
    } rows[] = {
        {ID_TOOL_INCLUDE, useCase->GetCenter(), useCase->GetCenter(), "Invalid include relation."},
        {ID_TOOL_EXTENDS, useCase->GetCenter(), empty, "Invalid extend relation."},
        {ID_TOOL_GENERALIZATION, actor->GetCenter(), useCase->GetCenter(), "Invalid inheritance relation."},
        {ID_TOOL_COMMUNICATES, empty, CPoint(empty.x + 30, empty.y), "Invalid communicate relation."},
        {ID_TOOL_COMMUNICATES, actor->GetCenter(), other->GetCenter(), "Invalid communicate relation."},
    };
    for (const auto& row : rows)
    {
        const std::vector<CObiectGrafic*> before = useCases->GetObjectArray();
        const int undo = manager->GetUndoCount();
        // Boxes pile up over the rows, so each row compares with the number before its own drag
        // and expects exactly one more.
        const std::size_t boxes = MessageBoxes().size();
        Command(row.tool);
        Drag(row.from, row.to);
        ASSERT_EQ(MessageBoxes().size(), boxes + 1) << row.text;
        EXPECT_EQ(MessageBoxes().back(), row.text);
        // Comparing the full array also catches a line or label that was added and left behind by
        // the refused drag.
        EXPECT_EQ(useCases->GetObjectArray(), before) << row.text;
        EXPECT_EQ(manager->GetUndoCount(), undo) << row.text;
        // A refused drag gives up the tool just as a successful one does.
        EXPECT_EQ(useCaseView->GetTool(), 0) << row.text;
    }
}

TEST_F(UseCaseViewTest, ACommunicationPointsTheWayItWasDragged)
{
    CNod* actor = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -300));
    CNod* useCase = Place(ID_TOOL_USE_CASE, CPoint(400, -300));
    const struct
    {
        CNod* from;
        CNod* to;
        // The expected navigation is 1 for a drag that starts at the actor and 2 for one that
        // starts at the use case.
        int navigation;
    } rows[] = {{actor, useCase, 1}, {useCase, actor, 2}};
    for (const auto& row : rows)
    {
        Command(ID_TOOL_COMMUNICATES);
        Drag(row.from->GetCenter(), row.to->GetCenter());
        auto* line = Symbols<COMTCommunicates>().back();
        auto* relation = Entity<QLMUseCaseCommunicates>(line);
        ASSERT_NE(relation, nullptr);
        EXPECT_EQ(relation->GetNavigation(), row.navigation);
        // Both rows expect the same source and target. The drag's direction survives only in the
        // relation's navigation, so code that needs it must not read it from the line's ends.
        EXPECT_EQ(line->GetSource(), actor) << "the line runs from the actor";
        EXPECT_EQ(line->GetTarget(), useCase);
    }
    // Both communications join the same pair and both remain. Their default names count upward in
    // the order they were drawn.
    EXPECT_EQ(Entity<QLMUseCaseCommunicates>(Symbols<COMTCommunicates>()[0])->GetName(), CString("Communicates1"));
    EXPECT_EQ(Entity<QLMUseCaseCommunicates>(Symbols<COMTCommunicates>()[1])->GetName(), CString("Communicates2"));
}

TEST_F(UseCaseViewTest, ActorsPlacedInARowTakeConsecutiveNamesAndShiftKeepsTheTool)
{
    Command(ID_TOOL_USECASE_ACTOR);
    Click(CPoint(100, -100), Qt::ShiftModifier);
    // Not back at 0: with Shift held, the click leaves the actor tool active for the next
    // placement.
    EXPECT_EQ(useCaseView->GetTool(), 25);
    // Without Shift this click places the second actor and then drops the tool.
    Click(CPoint(250, -100));
    EXPECT_EQ(useCaseView->GetTool(), 0);
    const std::vector<COMTActor*> actors = Symbols<COMTActor>();
    ASSERT_EQ(actors.size(), 2u);
    EXPECT_EQ(Entity<QLMActor>(actors[0])->GetName(), CString("Actor1"));
    EXPECT_EQ(Entity<QLMActor>(actors[1])->GetName(), CString("Actor2"));
    // The command's check mark follows the current tool: off once the actor tool is dropped, on
    // for include right after it is chosen.
    EXPECT_EQ(Checked(ID_TOOL_USECASE_ACTOR), 0);
    Command(ID_TOOL_INCLUDE);
    EXPECT_EQ(Checked(ID_TOOL_INCLUDE), 1);
    EXPECT_FALSE(Enabled(ID_USECASE_EXTENSION_POINTS));
    EXPECT_FALSE(Enabled(ID_ACTOR_INTERFACE));
}

TEST_F(UseCaseViewTest, GoToParentActivatesTheModulesDiagramOrSaysItIsMissing)
{
    // The shell knows neither a file nor a view for the shop yet, so only the message box is left.
    Command(ID_USECASE_GO_TO_PARENT);
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back(), "Module diagram not found.");
    // Keyed by the shop's id, which SetUp gave the document as its parent.
    useCaseShell.files[shopId] = "Shop.dcl";
    Command(ID_USECASE_GO_TO_PARENT);
    // Comparing the whole list shows that the path was asked for once and that the earlier attempt
    // asked for nothing.
    EXPECT_EQ(useCaseShell.opened, std::vector<std::string>{"Shop.dcl"});
    ActivatedView open;
    // The file entry is still there, so this checks that a view already open for the shop is
    // activated even when a path is known.
    useCaseShell.views[shopId] = &open;
    Command(ID_USECASE_GO_TO_PARENT);
    EXPECT_EQ(open.activations, 1);
}

TEST_F(UseCaseViewTest, ANewScenarioGetsItsObjectDiagramWhichGoToObjectDiagramShows)
{
    CNod* symbol = Place(ID_TOOL_USE_CASE, CPoint(300, -200));
    auto* useCase = Entity<QLMUseCase>(symbol);
    // The use-case commands act on the symbol at the last point, so it has to be set before they
    // are queried or run.
    useCaseView->SetLastPoint(symbol->GetCenter());
    EXPECT_FALSE(Enabled(ID_USECASE_GO_TO_OBJECT_DIAGRAM));
    // Called directly because the command is disabled at this moment; this reaches the handler's
    // own check for a missing scenario.
    useCaseView->OnGoToObjectDiagram();
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back(), "There is no object diagram associated with this Use Case");

    Command(ID_USECASE_NEW_SCENARIO);
    EXPECT_TRUE(Enabled(ID_USECASE_GO_TO_OBJECT_DIAGRAM));
    QLMObjectScenario* scenario = useCase->GetScenario();
    ASSERT_NE(scenario, nullptr);
    // The scenario belongs to the shop, not to the use-case module, and its diagram below likewise
    // names the shop as parent.
    EXPECT_EQ(scenario->GetOwner(), shop);
    ASSERT_EQ(useCaseShell.made.size(), 1u);
    EXPECT_EQ(useCaseShell.made[0]->GetElementId(), scenario->GetId());
    EXPECT_EQ(useCaseShell.made[0]->GetParentElementId(), shopId);

    // The scenario exists by now, but the shell has neither a file nor a view under its id, so the
    // search ends in a box.
    Command(ID_USECASE_GO_TO_OBJECT_DIAGRAM);
    EXPECT_EQ(MessageBoxes().back(), "Use Case diagram not found.");
    ActivatedView open;
    // Registered under the scenario's id, not the use case's: that is the key by which the diagram
    // is looked up.
    useCaseShell.views[scenario->GetId()] = &open;
    Command(ID_USECASE_GO_TO_OBJECT_DIAGRAM);
    EXPECT_EQ(open.activations, 1);
}

TEST_F(UseCaseViewTest, ANewInterfaceObjectStandsAtTheFixedPointAndGoToSelectsIt)
{
    CNod* actor = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -300));
    CNod* useCaseSymbol = Place(ID_TOOL_USE_CASE, CPoint(400, -300));
    Command(ID_TOOL_COMMUNICATES);
    Drag(actor->GetCenter(), useCaseSymbol->GetCenter());
    COMTCommunicates* line = Symbols<COMTCommunicates>().back();
    auto* relation = Entity<QLMUseCaseCommunicates>(line);
    // The middle of the line makes the communication, not one of its end symbols, the target of
    // the commands that follow.
    useCaseView->SetLastPoint(line->GetMidPoint());
    EXPECT_FALSE(Enabled(ID_COMMUNICATES_NEW_INTERFACE));
    EXPECT_FALSE(Enabled(ID_COMMUNICATES_GO_TO_INTERFACE));
    useCaseView->OnNewInterfaceObject();
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back(), "Object diagram not found.") << "the use case has no scenario";

    // The interface object needs an object diagram to stand in, and that comes from the scenario
    // of the communication's use case. The target therefore moves to the use case for one command
    // and back to the line afterwards.
    useCaseView->SetLastPoint(useCaseSymbol->GetCenter());
    Command(ID_USECASE_NEW_SCENARIO);
    CObjectDiagDoc* objects = useCaseShell.made.back().get();
    QLMObjectScenario* scenario = Entity<QLMUseCase>(useCaseSymbol)->GetScenario();
    ActivatedView open;
    // Gives the view the diagram that the shell made, so the new object's symbols can be added to
    // it through GetDocument.
    open.document = objects;
    useCaseShell.views[scenario->GetId()] = &open;
    // Taken after the scenario was made, so only the interface object's own step is counted.
    const int undo = manager->GetUndoCount();
    useCaseView->SetLastPoint(line->GetMidPoint());
    EXPECT_TRUE(Enabled(ID_COMMUNICATES_NEW_INTERFACE));
    Command(ID_COMMUNICATES_NEW_INTERFACE);
    EXPECT_EQ(manager->GetUndoCount(), undo + 1);
    ASSERT_NE(relation->GetObject(), nullptr);
    const QLMKERNELID object = relation->GetObject()->GetId();
    // The object has two symbols, one for each representation: the box in the object array and the
    // lifeline among the other symbols.
    ASSERT_EQ(objects->GetObjectArray().size(), 1u);
    auto* box = dynamic_cast<COMTObject*>(objects->GetObjectArray()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetEntityId(), object);
    EXPECT_EQ(box->GetCenter(), CPoint(100, -100));
    ASSERT_EQ(objects->GetOtherSymbols().size(), 1u);
    // The first lifeline slot. By the spacing used for actor instances below, no earlier lifeline
    // gives x = 0 * 150 + 50 = 50.
    EXPECT_EQ(objects->GetOtherSymbols()[0]->GetCenter(), CPoint(50, -250));
    EXPECT_EQ(objects->GetLifelineCount(), 1);
    EXPECT_EQ(open.activations, 1);

    // Emptied first, so that the selection found below can only come from the command.
    objects->SetSelection({});
    useCaseView->SetLastPoint(line->GetMidPoint());
    Command(ID_COMMUNICATES_GO_TO_INTERFACE);
    EXPECT_EQ(open.activations, 2);
    EXPECT_EQ(objects->GetSelectionList(), std::vector<CObiectGrafic*>{box});
}

// The kernel's command port as the program builds it, so that elements
// leave the model through their delete commands.
class DeletingCommands
{
public:
    explicit DeletingCommands(CommandManager& manager, QLMKernelInterface& kernel) : m_kernel(kernel)
    {
        // Filled before KernelCommands is built from it, and the port is complete before the
        // kernel receives its address.
        DeleteCommandFactory factory;
        DeletionCommands::FillFactory(factory, manager);
        m_commands = std::make_unique<KernelCommands>(manager, factory);
        kernel.SetCommands(m_commands.get());
    }
    // Before the kernel goes.
    ~DeletingCommands() { m_kernel.SetCommands(nullptr); }

private:
    QLMKernelInterface& m_kernel;
    // Freed only after the destructor's body has taken the pointer away from the kernel, so the
    // kernel is not left with a dangling port.
    std::unique_ptr<KernelCommands> m_commands;
};

// Adds the kernel's command port to the use-case fixture, so that deleting a symbol also removes
// its element through recorded commands.
class UseCaseDeletionTest : public UseCaseViewTest
{
protected:
    void SetUp() override
    {
        UseCaseViewTest::SetUp();
        // Needs the manager and the kernel, both of which exist only after the base SetUp.
        commands = std::make_unique<DeletingCommands>(*manager, *kernel);
    }
    void TearDown() override
    {
        // Dropped before the base TearDown, which destroys the manager that these commands refer
        // to.
        commands.reset();
        UseCaseViewTest::TearDown();
    }
    // The project as it would be saved. Comparing these bytes finds changes to elements that
    // counts and pointers would miss.
    std::vector<BYTE> ProjectBytes()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            kernel->StoreProject(ar);
            // Closing writes what the archive still buffers into the memory file; the length read
            // below would otherwise be too short.
            ar.Close();
        }
        const BYTE* p = file.GetBufferPtr();
        // Copied out because the buffer goes away with the file at the end of the function.
        return std::vector<BYTE>(p, p + file.GetLength());
    }
    CRelatieGrafica* Line(UINT tool, CNod* from, CNod* to)
    {
        Command(tool);
        Drag(from->GetCenter(), to->GetCenter());
        auto* line = dynamic_cast<CRelatieGrafica*>(useCases->GetObjectArray().back());
        if (line == nullptr) // a labelled line comes before its label
            line = dynamic_cast<CRelatieGrafica*>(useCases->GetObjectArray()[useCases->GetObjectArray().size() - 2]);
        // A non-fatal check, since googletest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_NE(line, nullptr);
        return line;
    }
    // A point on the line two fifths of the way, clear of its ends and of
    // the label at its middle.
    static CPoint OnLine(CRelatieGrafica* line)
    {
        const CPoint p = line->GetSource()->GetCenter(), q = line->GetTarget()->GetCenter();
        // Multiplying before dividing matters with integers, as 2 / 5 alone is 0. From (100, -300)
        // to (400, -300), x is 100 + 300 * 2 / 5 = 220 and y stays -300.
        return CPoint(p.x + (q.x - p.x) * 2 / 5, p.y + (q.y - p.y) * 2 / 5);
    }

    std::unique_ptr<DeletingCommands> commands;
};

TEST_F(UseCaseDeletionTest, DeleteTakesEachKindOutOfTheModelAsOneStepAndUndoPutsItAllBack)
{
    CNod* actor = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -300));
    CNod* parent = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -100));
    CNod* first = Place(ID_TOOL_USE_CASE, CPoint(400, -300));
    CNod* second = Place(ID_TOOL_USE_CASE, CPoint(400, -100));
    CNod* third = Place(ID_TOOL_USE_CASE, CPoint(700, -300));
    CRelatieGrafica* inheritance = Line(ID_TOOL_GENERALIZATION, actor, parent);
    CRelatieGrafica* include = Line(ID_TOOL_INCLUDE, first, second);
    CRelatieGrafica* extends = Line(ID_TOOL_EXTENDS, third, first);
    CRelatieGrafica* communicates = Line(ID_TOOL_COMMUNICATES, actor, first);
    // UseCase1's scenario has an instance playing Actor1: the actor's and the
    // communication's deletions clear it, and their undo gives it back.
    auto* scenario = Get<QLMObjectScenario>(kernel->AddObjectScenario(shopId));
    Entity<QLMUseCase>(first)->SetScenario(scenario);
    auto* played = Get<QLMInstantiatedActor>(kernel->AddActorInstance("IA1", scenario->GetId()));
    played->SetActor(Entity<QLMActor>(actor));

    // Deleting a node takes the lines that touch it along: UseCase1 loses its include, extends and
    // communication, the actor its inheritance and communication. The three rows that clear the
    // played actor are those whose list contains the communication.
    const struct
    {
        const char* what;
        CObiectGrafic* symbol;
        CPoint at;
        std::vector<CObiectGrafic*> gone; // with their elements
        bool forgetsActor;
    } rows[] = {
        {"use case", first, first->GetCenter(), {first, include, extends, communicates}, true},
        {"actor", actor, actor->GetCenter(), {actor, inheritance, communicates}, true},
        {"actor inheritance", inheritance, OnLine(inheritance), {inheritance}, false},
        {"include", include, OnLine(include), {include}, false},
        {"extends", extends, OnLine(extends), {extends}, false},
        {"communicates", communicates, OnLine(communicates), {communicates}, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Ids and entity pointers are read before the deletion. The ids then show that the
        // elements are gone, and the pointers that undo brings back the same objects and not
        // copies.
        std::vector<QLMKERNELID> ids;
        std::vector<QLMProjectEntity*> entities;
        for (CObiectGrafic* symbol : row.gone)
        {
            ids.push_back(symbol->GetEntityId());
            entities.push_back(kernel->GetEntity(symbol->GetEntityId()));
            ASSERT_NE(entities.back(), nullptr);
        }
        // Cleared so that the deletion has to set the flag and undo has to clear it again.
        useCases->SetModifiedFlag(FALSE);
        const std::vector<CObiectGrafic*> before = useCases->GetObjectArray();
        const std::vector<BYTE> bytesBefore = ProjectBytes();
        const int sizeBefore = ModelSize();
        const int undo = manager->GetUndoCount();

        // No tool is active, so this click only selects. The selection must be this one symbol, or
        // Delete would take more than the row lists.
        Click(row.at);
        ASSERT_EQ(useCases->GetSelectionList(), std::vector<CObiectGrafic*>{row.symbol});
        Key(Qt::Key_Delete);
        // Shared by the first deletion and each redo, so a redo must reach exactly the same state.
        auto deleted = [&]
        {
            for (std::size_t i = 0; i < row.gone.size(); ++i)
            {
                EXPECT_EQ(useCases->IndexOf(row.gone[i]), -1) << i;
                EXPECT_EQ(kernel->GetEntity(ids[i]), nullptr) << i;
            }
            // For the use-case row the model holds 2 actors, 3 use cases and 4 relations, 9 in
            // all, and 4 of them go, leaving 5.
            EXPECT_EQ(ModelSize(), sizeBefore - int(row.gone.size()));
            // Compares two truth values, so the rows with false also check that the instance keeps
            // its actor.
            EXPECT_EQ(played->GetActor() == nullptr, row.forgetsActor);
        };
        deleted();
        EXPECT_EQ(manager->GetUndoCount(), undo + 1);
        // The two spaces are part of the expected text.
        EXPECT_EQ(manager->GetUndoText(), CString("Undo  delete"));
        EXPECT_TRUE(useCases->IsModified());
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(useCases->GetObjectArray(), before);
            for (std::size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(kernel->GetEntity(ids[i]), entities[i]) << i;
            EXPECT_EQ(played->GetActor(), Entity<QLMActor>(actor));
            EXPECT_FALSE(useCases->IsModified());
            EXPECT_TRUE(ProjectBytes() == bytesBefore);
            ASSERT_TRUE(manager->Redo());
            deleted();
        }
        // The rounds end on a redo. This last undo restores the full diagram, on which the next
        // row's symbols and click points depend.
        ASSERT_TRUE(manager->Undo());
        for (CObiectGrafic* symbol : row.gone)
            if (auto* line = dynamic_cast<CRelatieGrafica*>(symbol))
            {
                // Being back in the document's array is not enough: the node keeps its own list of
                // lines, and undo has to restore that too.
                const std::vector<CRelatieGrafica*>& lines = line->GetSource()->GetLines();
                EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "the line is attached again";
            }
        // Undo also gives back the selection that was current when Delete was pressed.
        EXPECT_EQ(useCases->GetSelectionList(), std::vector<CObiectGrafic*>{row.symbol});
    }
}

// Fixture for an object diagram of a fresh scenario in the shop, with its view open. It tears down
// in the same order as the use-case fixture: frames, then manager, then document.
class ActorInstanceToolTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        scenarioId = kernel->AddObjectScenario(shopId);
        objects = std::make_unique<CObjectDiagDoc>();
        ASSERT_TRUE(objects->OnNewDocument());
        objects->SetElementId(scenarioId);
        objects->SetParentElementId(shopId);
        OpenAs(RUNTIME_CLASS(CObjectDiagView), objects.get());
    }
    void TearDown() override
    {
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        manager.reset();
        objects.reset();
        ViewTest::TearDown();
    }
    QLMKERNELID scenarioId = 0;
    std::unique_ptr<CObjectDiagDoc> objects;
};

TEST_F(ActorInstanceToolTest, TheFigureStandsAtTheClickAndItsLifelineAtTheNextSlotInBothRepresentations)
{
    // Both rounds work on one diagram, so the second starts with the first round's actor instance
    // in place. That is why the expected names run from IA1 to IA2.
    for (BOOL interaction : {FALSE, TRUE})
    {
        if (interaction)
            Command(ID_GO_TO_OTHER_OBJECT_VIEW);
        ASSERT_EQ(objects->IsInteractionDiagram(), interaction);
        EXPECT_TRUE(Enabled(ID_TOOL_ACTOR));
        // Read before the click, since the number of lifelines already there decides the slot of
        // the next one.
        const WORD count = objects->GetLifelineCount();
        const int undo = manager->GetUndoCount();
        // The click moves from x = 150 to x = 350 in the second round, away from the figure made
        // in the first.
        const CPoint at(150 + 200 * int(interaction), -120);
        Command(ID_TOOL_ACTOR);
        Click(at);
        EXPECT_EQ(manager->GetUndoCount(), undo + 1);
        // The object array holds the symbols of the representation on show and the other list
        // those of the hidden one. After the switch the figure and the lifeline are therefore
        // found in each other's place.
        const std::vector<CObiectGrafic*>& figures = interaction ? objects->GetOtherSymbols() : objects->GetObjectArray();
        const std::vector<CObiectGrafic*>& lifelines = interaction ? objects->GetObjectArray() : objects->GetOtherSymbols();
        auto* figure = dynamic_cast<COMTInstantiatedActor*>(figures.back());
        auto* lifeline = dynamic_cast<COMTInteractionInstantiatedActor*>(lifelines.back());
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(lifeline, nullptr);
        EXPECT_EQ(figure->GetCenter(), at);
        // Slots are 150 apart and start at 50: a count of 0 gives x = 50 and a count of 1 gives x
        // = 200, wherever the click was.
        EXPECT_EQ(lifeline->GetCenter(), CPoint(count * 150 + 50, -250));
        // The two symbols point at each other, so either one leads to its partner in the other
        // representation.
        EXPECT_EQ(figure->GetLink(), lifeline);
        EXPECT_EQ(lifeline->GetLink(), figure);
        EXPECT_EQ(objects->GetLifelineCount(), count + 1);
        auto* instance = Get<QLMInstantiatedActor>(figure->GetEntityId());
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->GetName(), interaction ? CString("IA2") : CString("IA1"));
        EXPECT_EQ(figure->GetText(), instance->GetName() + " : Unknown");
    }
}

TEST_F(ActorInstanceToolTest, DeleteTakesTheFigureWithItsLifelineAndUndoBringsBothBack)
{
    // Local to the test, so it leaves the kernel before TearDown destroys the manager.
    DeletingCommands commands(*manager, *kernel);
    Command(ID_TOOL_ACTOR);
    const CPoint at(150, -120);
    Click(at);
    auto* figure = dynamic_cast<COMTInstantiatedActor*>(objects->GetObjectArray().back());
    ASSERT_NE(figure, nullptr);
    // Reached through the figure's link, because the lifeline is not in the array of the
    // representation on show.
    CObiectGrafic* lifeline = figure->GetLink();
    ASSERT_NE(lifeline, nullptr);
    const QLMKERNELID id = figure->GetEntityId();
    QLMProjectEntity* instance = kernel->GetEntity(id);
    ASSERT_NE(instance, nullptr);
    const std::vector<CObiectGrafic*> before = objects->GetObjectArray();
    const std::vector<CObiectGrafic*> otherBefore = objects->GetOtherSymbols();
    const int undo = manager->GetUndoCount();

    // The first click placed the figure and dropped the tool, so a second click at the same point
    // selects it.
    Click(at);
    ASSERT_EQ(objects->GetSelectionList(), std::vector<CObiectGrafic*>{figure});
    Key(Qt::Key_Delete);
    // Two symbols and one element go, yet a single undo has to cover them all.
    EXPECT_EQ(manager->GetUndoCount(), undo + 1);
    EXPECT_EQ(objects->IndexOf(figure), -1);
    EXPECT_TRUE(std::find(objects->GetOtherSymbols().begin(), objects->GetOtherSymbols().end(), lifeline) ==
                objects->GetOtherSymbols().end());
    EXPECT_EQ(kernel->GetEntity(id), nullptr);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(objects->GetObjectArray(), before);
        EXPECT_EQ(objects->GetOtherSymbols(), otherBefore);
        EXPECT_EQ(kernel->GetEntity(id), instance);
        // The link has to hold again after undo, or a later deletion of the figure would not find
        // its lifeline.
        EXPECT_EQ(figure->GetLink(), lifeline);
        ASSERT_TRUE(manager->Redo());
        // The test ends with both symbols deleted, so the teardown also runs with a deletion still
        // on the undo stack.
        EXPECT_EQ(objects->IndexOf(figure), -1);
        EXPECT_EQ(kernel->GetEntity(id), nullptr);
    }
}

} // namespace
