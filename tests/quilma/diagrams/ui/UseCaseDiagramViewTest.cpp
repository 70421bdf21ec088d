// The use-case view driven by mouse events and commands: each gesture one
// undoable step, the invalid drags and their boxes, the navigation a
// communication takes from the drag's direction, default names, the way to
// the parent diagram, a use case's new scenario and its object diagram, a
// communication's interface object, and the object view's actor-instance
// tool in both representations.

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

#include <functional>
#include <memory>

namespace
{

// A view that records the activation of its frame and stands for a diagram.
class ActivatedView : public RecordingView
{
public:
    void ActivateFrame() override { ++activations; }
    IGraficDoc* GetDocument() override { return document; }
    int activations = 0;
    IGraficDoc* document = nullptr;
};

class UseCaseShell : public ViewShell
{
public:
    IGraficDoc* NewObjectDiagram() override
    {
        made.push_back(std::make_unique<CObjectDiagDoc>());
        made.back()->OnNewDocument();
        made.back()->m_bAutoDelete = FALSE;
        return made.back().get();
    }
    IGraficDoc* OpenModuleDiagram(const CString& path) override
    {
        opened.push_back(std::string(path));
        return nullptr;
    }
    IGraficDoc* OpenObjectDiagram(const CString& path) override
    {
        opened.push_back(std::string(path));
        return nullptr;
    }
    std::vector<std::unique_ptr<CObjectDiagDoc>> made;
    std::vector<std::string> opened;
};

class UseCaseViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        useCaseShell.manager = manager.get();
        SetDiagramShell(&useCaseShell);
        model = new QLMUseCaseModule("UseCaseModule", "", shop);
        shop->SetUseCaseModule(model);
        Project()->RegisterEntity(model);
        useCases = std::make_unique<CUseCaseDiagDoc>();
        ASSERT_TRUE(useCases->OnNewDocument());
        useCases->SetElementId(model->GetId());
        useCases->SetParentElementId(shopId);
        useCaseView = static_cast<CUseCaseDiagView*>(OpenAs(RUNTIME_CLASS(CUseCaseDiagView), useCases.get()));
    }
    void TearDown() override
    {
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        manager.reset();
        useCases.reset();
        useCaseShell.made.clear();
        SetDiagramShell(&shell);
        ViewTest::TearDown();
    }
    template <class T> std::vector<T*> Symbols()
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : useCases->GetObjectArray())
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    CNod* Place(UINT tool, CPoint at)
    {
        Command(tool);
        Click(at);
        return static_cast<CNod*>(useCases->GetObjectArray().back());
    }
    template <class T> T* Entity(CObiectGrafic* symbol) { return Get<T>(symbol->GetEntityId()); }
    int ModelSize()
    {
        return int(model->GetActors().GetSize() + model->GetUseCases().GetSize() +
                   model->GetModuleRelations().GetSize());
    }
    // Runs the gesture as one step; undo and redo, twice, give back the
    // diagram and the model as they were.
    void ExpectOneStep(const std::function<void()>& gesture, const char* what)
    {
        const std::vector<CObiectGrafic*> before = useCases->GetObjectArray();
        const int sizeBefore = ModelSize();
        const int undo = manager->GetUndoCount();
        gesture();
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << what;
        const std::vector<CObiectGrafic*> after = useCases->GetObjectArray();
        const int sizeAfter = ModelSize();
        EXPECT_EQ(sizeAfter, sizeBefore + 1) << what;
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
    QLMUseCaseModule* model = nullptr;
    std::unique_ptr<CUseCaseDiagDoc> useCases;
    CUseCaseDiagView* useCaseView = nullptr;
};

TEST_F(UseCaseViewTest, EachGestureIsOneUndoableStep)
{
    CNod* actor = nullptr;
    CNod* parent = nullptr;
    CNod* first = nullptr;
    CNod* second = nullptr;
    ExpectOneStep([&] { actor = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -300)); }, "actor");
    ExpectOneStep([&] { parent = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -100)); }, "second actor");
    ExpectOneStep([&] { first = Place(ID_TOOL_USE_CASE, CPoint(400, -300)); }, "use case");
    ExpectOneStep([&] { second = Place(ID_TOOL_USE_CASE, CPoint(400, -100)); }, "second use case");
    EXPECT_EQ(useCaseView->GetTool(), 0);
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
        for (CObiectGrafic* object : useCases->GetObjectArray())
            if (object->IsKindOf(row.line))
                made = object;
        ASSERT_NE(made, nullptr) << row.line->m_lpszClassName;
        auto* line = static_cast<CRelatieGrafica*>(made);
        EXPECT_EQ(line->GetSource(), *row.from);
        EXPECT_EQ(line->GetTarget(), *row.to);
        EXPECT_NE(Get<QLMRelation>(line->GetEntityId()), nullptr);
    }
    EXPECT_EQ(Symbols<COMTUseCaseInclude>()[0]->GetLabel()->GetText(), CString("<<Include>>"));
    EXPECT_EQ(Symbols<COMTUseCaseExtends>()[0]->GetLabel()->GetText(), CString("<<Extends>>"));
}

TEST_F(UseCaseViewTest, InvalidDragsSayWhyAndMakeNothing)
{
    CNod* actor = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -300));
    CNod* other = Place(ID_TOOL_USECASE_ACTOR, CPoint(100, -100));
    CNod* useCase = Place(ID_TOOL_USE_CASE, CPoint(400, -300));
    const CPoint empty(600, -500);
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
        const std::size_t boxes = MessageBoxes().size();
        Command(row.tool);
        Drag(row.from, row.to);
        ASSERT_EQ(MessageBoxes().size(), boxes + 1) << row.text;
        EXPECT_EQ(MessageBoxes().back(), row.text);
        EXPECT_EQ(useCases->GetObjectArray(), before) << row.text;
        EXPECT_EQ(manager->GetUndoCount(), undo) << row.text;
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
        EXPECT_EQ(line->GetSource(), actor) << "the line runs from the actor";
        EXPECT_EQ(line->GetTarget(), useCase);
    }
    EXPECT_EQ(Entity<QLMUseCaseCommunicates>(Symbols<COMTCommunicates>()[0])->GetName(), CString("Communicates1"));
    EXPECT_EQ(Entity<QLMUseCaseCommunicates>(Symbols<COMTCommunicates>()[1])->GetName(), CString("Communicates2"));
}

TEST_F(UseCaseViewTest, ActorsPlacedInARowTakeConsecutiveNamesAndShiftKeepsTheTool)
{
    Command(ID_TOOL_USECASE_ACTOR);
    Click(CPoint(100, -100), Qt::ShiftModifier);
    EXPECT_EQ(useCaseView->GetTool(), 25);
    Click(CPoint(250, -100));
    EXPECT_EQ(useCaseView->GetTool(), 0);
    const std::vector<COMTActor*> actors = Symbols<COMTActor>();
    ASSERT_EQ(actors.size(), 2u);
    EXPECT_EQ(Entity<QLMActor>(actors[0])->GetName(), CString("Actor1"));
    EXPECT_EQ(Entity<QLMActor>(actors[1])->GetName(), CString("Actor2"));
    EXPECT_EQ(Checked(ID_TOOL_USECASE_ACTOR), 0);
    Command(ID_TOOL_INCLUDE);
    EXPECT_EQ(Checked(ID_TOOL_INCLUDE), 1);
    EXPECT_FALSE(Enabled(ID_USECASE_EXTENSION_POINTS));
    EXPECT_FALSE(Enabled(ID_ACTOR_INTERFACE));
}

TEST_F(UseCaseViewTest, GoToParentActivatesTheModulesDiagramOrSaysItIsMissing)
{
    Command(ID_USECASE_GO_TO_PARENT);
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back(), "Module diagram not found.");
    useCaseShell.files[shopId] = "Shop.dcl";
    Command(ID_USECASE_GO_TO_PARENT);
    EXPECT_EQ(useCaseShell.opened, std::vector<std::string>{"Shop.dcl"});
    ActivatedView open;
    useCaseShell.views[shopId] = &open;
    Command(ID_USECASE_GO_TO_PARENT);
    EXPECT_EQ(open.activations, 1);
}

TEST_F(UseCaseViewTest, ANewScenarioGetsItsObjectDiagramWhichGoToObjectDiagramShows)
{
    CNod* symbol = Place(ID_TOOL_USE_CASE, CPoint(300, -200));
    auto* useCase = Entity<QLMUseCase>(symbol);
    useCaseView->SetLastPoint(symbol->GetCenter());
    EXPECT_FALSE(Enabled(ID_USECASE_GO_TO_OBJECT_DIAGRAM));
    useCaseView->OnGoToObjectDiagram();
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back(), "There is no object diagram associated with this Use Case");

    Command(ID_USECASE_NEW_SCENARIO);
    EXPECT_TRUE(Enabled(ID_USECASE_GO_TO_OBJECT_DIAGRAM));
    QLMObjectScenario* scenario = useCase->GetScenario();
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->GetOwner(), shop);
    ASSERT_EQ(useCaseShell.made.size(), 1u);
    EXPECT_EQ(useCaseShell.made[0]->GetElementId(), scenario->GetId());
    EXPECT_EQ(useCaseShell.made[0]->GetParentElementId(), shopId);

    Command(ID_USECASE_GO_TO_OBJECT_DIAGRAM);
    EXPECT_EQ(MessageBoxes().back(), "Use Case diagram not found.");
    ActivatedView open;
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
    useCaseView->SetLastPoint(line->GetMidPoint());
    EXPECT_FALSE(Enabled(ID_COMMUNICATES_NEW_INTERFACE));
    EXPECT_FALSE(Enabled(ID_COMMUNICATES_GO_TO_INTERFACE));
    useCaseView->OnNewInterfaceObject();
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back(), "Object diagram not found.") << "the use case has no scenario";

    useCaseView->SetLastPoint(useCaseSymbol->GetCenter());
    Command(ID_USECASE_NEW_SCENARIO);
    CObjectDiagDoc* objects = useCaseShell.made.back().get();
    QLMObjectScenario* scenario = Entity<QLMUseCase>(useCaseSymbol)->GetScenario();
    ActivatedView open;
    open.document = objects;
    useCaseShell.views[scenario->GetId()] = &open;
    const int undo = manager->GetUndoCount();
    useCaseView->SetLastPoint(line->GetMidPoint());
    EXPECT_TRUE(Enabled(ID_COMMUNICATES_NEW_INTERFACE));
    Command(ID_COMMUNICATES_NEW_INTERFACE);
    EXPECT_EQ(manager->GetUndoCount(), undo + 1);
    ASSERT_NE(relation->GetObject(), nullptr);
    const QLMKERNELID object = relation->GetObject()->GetId();
    ASSERT_EQ(objects->GetObjectArray().size(), 1u);
    auto* box = dynamic_cast<COMTObject*>(objects->GetObjectArray()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetEntityId(), object);
    EXPECT_EQ(box->GetCenter(), CPoint(100, -100));
    ASSERT_EQ(objects->GetOtherSymbols().size(), 1u);
    EXPECT_EQ(objects->GetOtherSymbols()[0]->GetCenter(), CPoint(50, -250));
    EXPECT_EQ(objects->GetLifelineCount(), 1);
    EXPECT_EQ(open.activations, 1);

    objects->SetSelection({});
    useCaseView->SetLastPoint(line->GetMidPoint());
    Command(ID_COMMUNICATES_GO_TO_INTERFACE);
    EXPECT_EQ(open.activations, 2);
    EXPECT_EQ(objects->GetSelectionList(), std::vector<CObiectGrafic*>{box});
}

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
    for (BOOL interaction : {FALSE, TRUE})
    {
        if (interaction)
            Command(ID_GO_TO_OTHER_OBJECT_VIEW);
        ASSERT_EQ(objects->IsInteractionDiagram(), interaction);
        EXPECT_TRUE(Enabled(ID_TOOL_ACTOR));
        const WORD count = objects->GetLifelineCount();
        const int undo = manager->GetUndoCount();
        const CPoint at(150 + 200 * int(interaction), -120);
        Command(ID_TOOL_ACTOR);
        Click(at);
        EXPECT_EQ(manager->GetUndoCount(), undo + 1);
        const std::vector<CObiectGrafic*>& figures = interaction ? objects->GetOtherSymbols() : objects->GetObjectArray();
        const std::vector<CObiectGrafic*>& lifelines = interaction ? objects->GetObjectArray() : objects->GetOtherSymbols();
        auto* figure = dynamic_cast<COMTInstantiatedActor*>(figures.back());
        auto* lifeline = dynamic_cast<COMTInteractionInstantiatedActor*>(lifelines.back());
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(lifeline, nullptr);
        EXPECT_EQ(figure->GetCenter(), at);
        EXPECT_EQ(lifeline->GetCenter(), CPoint(count * 150 + 50, -250));
        EXPECT_EQ(figure->GetLink(), lifeline);
        EXPECT_EQ(lifeline->GetLink(), figure);
        EXPECT_EQ(objects->GetLifelineCount(), count + 1);
        auto* instance = Get<QLMInstantiatedActor>(figure->GetEntityId());
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->GetName(), interaction ? CString("IA2") : CString("IA1"));
        EXPECT_EQ(figure->GetText(), instance->GetName() + " : Unknown");
    }
}

} // namespace
