// Use-case models: default names, the actor's next method name, deletions and
// what they clear in the scenarios, the scenario and actor choices of the
// property pages, and rebinding future types within the module's subtree.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseExtends.h"
#include "quilma/kernel/QLMUseCaseInclude.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/kernel/TreeMakerVisitor.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Gives each test the shop with an empty use-case model and drives it through the facade and the
// entities' own methods. The New helpers add to the model named by modelId or to the shop, and
// return the entity looked up by its id, so tests can link actors, use cases, scenarios and
// instances directly. Most of the checks concern links held at two places: deleting or rechoosing
// at one end must be seen in relation lists and scenarios at the other. SetUp must have built the
// model before a helper is called.
class UseCaseModelTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
        modelId = kernel->AddUseCaseModule(shopId);
        model = Get<QLMUseCaseModule>(modelId);
        ASSERT_NE(model, nullptr);
    }

    QLMActor* NewActor(const char* name) { return Get<QLMActor>(kernel->AddActor(name, modelId)); }
    QLMUseCase* NewUseCase(const char* name) { return Get<QLMUseCase>(kernel->AddUseCase(name, modelId)); }
    QLMObjectScenario* NewScenario() { return Get<QLMObjectScenario>(kernel->AddObjectScenario(shopId)); }
    QLMInstantiatedActor* NewInstance(QLMObjectScenario* scenario, QLMActor* actor)
    {
        // The scenario proposes the name, so the first instance of a fresh scenario is IA1, which
        // the check test expects in its warning. The actor may be null for an instance that plays
        // nobody yet.
        auto* instance = Get<QLMInstantiatedActor>(
            kernel->AddActorInstance(scenario->MakeDefaultInstantiatedActorName(), scenario->GetId()));
        instance->SetActor(actor);
        return instance;
    }

    QLMKERNELID modelId = 0;
    QLMUseCaseModule* model = nullptr;
};

TEST_F(UseCaseModelTest, TheModuleMakesItsModelOnceUnderTheNameUseCaseModule)
{
    EXPECT_EQ(model->GetName(), CString("UseCaseModule"));
    EXPECT_EQ(model->GetOwner(), Get<QLMModule>(shopId));
    EXPECT_EQ(Get<QLMModule>(shopId)->GetUseCaseModule(), model);
    // A second request for the same module answers the id of the model it already has, and adds
    // none.
    EXPECT_EQ(kernel->AddUseCaseModule(shopId), modelId);
}

TEST_F(UseCaseModelTest, DefaultNamesTakeTheLowestFreeNumberOfTheirList)
{
    struct Row
    {
        std::vector<const char*> useCases;
        std::vector<const char*> actors;
        std::vector<const char*> communications;
        const char* useCase;
        const char* actor;
        const char* communicates;
        const char* extends;
    };
    // In the second row UseCase1 and UseCase3 are taken, so 2 is the lowest gap, while
    // Communicates1 and 2 leave 3. In the third row UseCase01 does not occupy UseCase1, and Actor
    // without a number occupies nothing, so the results are UseCase1 and Actor3.
    const Row rows[] = {
        {{}, {}, {}, "UseCase1", "Actor1", "Communicates1", "Extends1"},
        {{"UseCase1", "UseCase3"},
         {},
         {"Communicates1", "Communicates2"},
         "UseCase2",
         "Actor1",
         "Communicates3",
         "Extends1"},
        {{"UseCase01", "UseCase2"},
         {"Actor1", "Actor2", "Actor"},
         {"Communicates2"},
         "UseCase1",
         "Actor3",
         "Communicates1",
         "Extends1"},
    };
    for (const Row& row : rows)
    {
        // Each row in a module of its own.
        modelId = kernel->AddUseCaseModule(kernel->AddTopModule(0));
        // The helpers read modelId, so both fields have to move to the new model before names are
        // added.
        model = Get<QLMUseCaseModule>(modelId);
        for (const char* name : row.useCases)
            NewUseCase(name);
        for (const char* name : row.actors)
            NewActor(name);
        // The two ends needed for the communications get names without the default prefixes, so
        // they take no number away from the row under test.
        QLMActor* actor = NewActor("Someone");
        QLMUseCase* target = NewUseCase("Target");
        for (const char* name : row.communications)
            kernel->AddCommunicates(name, actor->GetId(), target->GetId());
        EXPECT_EQ(model->MakeDefaultUseCaseName(), CString(row.useCase));
        EXPECT_EQ(model->MakeDefaultActorName(), CString(row.actor));
        EXPECT_EQ(model->MakeDefaultCommunicatesName(), CString(row.communicates));
        // Relations are numbered by the names of their own kind: Communicates1 and Communicates2
        // in the same model still leave Extends1, Include1 and Inheritance1 free.
        EXPECT_EQ(model->MakeDefaultExtendsName(), CString(row.extends));
        EXPECT_EQ(model->MakeDefaultIncludeName(), CString("Include1"));
        EXPECT_EQ(model->MakeDefaultInheritanceName(), CString("Inheritance1"));
    }
}

TEST_F(UseCaseModelTest, DefaultNamesFollowRenamesAndRemovals)
{
    QLMUseCase* first = NewUseCase(model->MakeDefaultUseCaseName());
    NewUseCase(model->MakeDefaultUseCaseName());
    EXPECT_EQ(model->MakeDefaultUseCaseName(), CString("UseCase3"));
    // UseCase1 and UseCase2 were taken, so 3 came next; renaming the first frees 1 again, and the
    // search by name has to follow the rename too.
    first->Rename("Paying");
    EXPECT_EQ(model->MakeDefaultUseCaseName(), CString("UseCase1"));
    EXPECT_EQ(model->FindUseCase("Paying"), first);
    EXPECT_EQ(model->FindUseCase("UseCase1"), nullptr);
    // Taking the old name back occupies number 1 once more, so the next check shows the effect of
    // the removal and not of the earlier rename.
    first->Rename("UseCase1");
    model->RemoveUseCase(Get<QLMUseCase>(first->GetId()));
    EXPECT_EQ(model->MakeDefaultUseCaseName(), CString("UseCase1"));
    // Puts the use case back into the model's list, so the test ends with the model complete.
    model->AddUseCase(first);
}

TEST_F(UseCaseModelTest, TheNextMethodNameStepsOverTheInterfacesNames)
{
    QLMActor* actor = NewActor("Actor1");
    // Asking for the name does not use it up: the method added next still becomes m1.
    EXPECT_EQ(actor->GetNewMethodName(), CString("m1"));
    QLMMethod* m1 = actor->AddNewInterfaceMethod();
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->GetName(), CString("m1"));
    EXPECT_EQ(m1->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(m1->GetOwner(), actor);
    actor->AddNewInterfaceMethod();
    EXPECT_EQ(actor->GetNewMethodName(), CString("m3"));

    // The counter is not stored: a loaded actor starts again from 0.
    const QLMKERNELID actorId = actor->GetId();
    // Load replaces the project, so actor must not be used after this line; only the id taken
    // before it leads to the new object.
    ASSERT_TRUE(Load(Store()));
    QLMActor* loaded = Get<QLMActor>(actorId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMethodCounter(), 0);
    // With the counter at 0 the name is found by stepping over m1 and m2, which the loaded
    // interface already has.
    EXPECT_EQ(loaded->GetNewMethodName(), CString("m3"));
    EXPECT_EQ(loaded->AddNewInterfaceMethod()->GetName(), CString("m3"));
    ASSERT_NE(loaded->FindInterfaceMethod("m2"), nullptr);
    loaded->FindInterfaceMethod("m2")->SetName("other");
    // The methods are now called m1, other and m3. The name m2 is free, but the counter has
    // already passed it, so the answer is m4; unlike the default names, gaps are not filled.
    EXPECT_EQ(loaded->GetNewMethodName(), CString("m4"));
}

TEST_F(UseCaseModelTest, DeletingAnActorDeletesItsRelationsAndIsForgottenByTheScenarios)
{
    QLMActor* actor = NewActor("Actor1");
    QLMActor* other = NewActor("Actor2");
    QLMUseCase* first = NewUseCase("UseCase1");
    QLMUseCase* second = NewUseCase("UseCase2");
    // The actor is the source of two relations and the target of the third, so its deletion has to
    // clean up in both roles.
    const QLMKERNELID relations[] = {
        kernel->AddCommunicates("Communicates1", actor->GetId(), first->GetId()),
        kernel->AddCommunicates("Communicates2", actor->GetId(), second->GetId()),
        kernel->AddActorInheritance("Inheritance1", other->GetId(), actor->GetId()),
    };
    QLMObjectScenario* scenario = NewScenario();
    first->SetScenario(scenario);
    QLMInstantiatedActor* playing = NewInstance(scenario, actor);
    QLMInstantiatedActor* playingOther = NewInstance(scenario, other);
    // The id is saved first because the actor must not be asked for it after Delete.
    const QLMKERNELID actorId = actor->GetId();

    EXPECT_TRUE(actor->Delete());
    EXPECT_EQ(kernel->GetEntity(actorId), nullptr);
    for (QLMKERNELID id : relations)
        EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
    EXPECT_EQ(model->GetModuleRelations().GetSize(), 0);
    EXPECT_EQ(model->GetActors().GetSize(), 1);
    // The surviving ends must drop the deleted relations from their own lists too, or those lists
    // would keep pointers to relations that are gone.
    EXPECT_EQ(other->GetRelations().GetSize(), 0);
    EXPECT_EQ(first->GetRelations().GetSize(), 0);
    EXPECT_EQ(second->GetRelations().GetSize(), 0);
    EXPECT_EQ(playing->GetActor(), nullptr);
    // Clearing is by actor, not by scenario: the instance beside it in the same scenario keeps the
    // actor it plays.
    EXPECT_EQ(playingOther->GetActor(), other);
}

TEST_F(UseCaseModelTest, DeletingACommunicationClearsItsActorInTheScenariosOfAllUseCases)
{
    QLMActor* actor = NewActor("Actor1");
    QLMUseCase* first = NewUseCase("UseCase1");
    QLMUseCase* second = NewUseCase("UseCase2");
    QLMObjectScenario* s1 = NewScenario();
    QLMObjectScenario* s2 = NewScenario();
    first->SetScenario(s1);
    second->SetScenario(s2);
    QLMInstantiatedActor* in1 = NewInstance(s1, actor);
    QLMInstantiatedActor* in2 = NewInstance(s2, actor);
    // The communication joins the actor to UseCase1 only, yet in2 stands in the scenario of
    // UseCase2 and must lose its actor as well. The deletion therefore has to look beyond the
    // relation's own use case.
    auto* communication =
        Get<QLMUseCaseCommunicates>(kernel->AddCommunicates("Communicates1", actor->GetId(), first->GetId()));
    EXPECT_EQ(communication->GetActor(), actor);
    EXPECT_EQ(communication->GetUseCase(), first);
    EXPECT_TRUE(communication->Delete());
    EXPECT_EQ(in1->GetActor(), nullptr);
    EXPECT_EQ(in2->GetActor(), nullptr);
    EXPECT_EQ(actor->GetRelations().GetSize(), 0);
}

TEST_F(UseCaseModelTest, AStrayRelationAnEndDoesNotLoseEndsTheDeletion)
{
    // A relation of a file that its own deletion leaves in the end's list.
    QLMActor* actor = NewActor("Actor1");
    // Made with new and put only into the actor's list, not added to the model. Deleting the actor
    // meets a relation that does not go away, so a loop that waits for the list to become empty
    // would not end.
    auto* stray = new QLMRelation("Stray", "", model);
    stray->SetSource(actor);
    actor->AddRelation(stray);
    QLMUseCase* useCase = NewUseCase("UseCase1");
    // An include from a use case to itself has the same entity at both ends, so removing it
    // changes the very list that is being worked through.
    kernel->AddUseCaseInclude("Include1", useCase->GetId(), useCase->GetId());
    auto* strayToo = new QLMRelation("Stray", "", model);
    // This one has neither source nor target, so the use case finds a relation in its list that
    // does not name it as an end.
    useCase->AddRelation(strayToo);
    EXPECT_TRUE(actor->Delete());
    EXPECT_TRUE(useCase->Delete());
    EXPECT_EQ(model->GetActors().GetSize(), 0);
    EXPECT_EQ(model->GetUseCases().GetSize(), 0);
    // The test made both strays itself and frees them last, when the deletions no longer read the
    // lists that held them.
    delete stray;
    delete strayToo;
}

TEST_F(UseCaseModelTest, ChoosingAnotherScenarioForgetsTheRelatedActorsInTheOldOneOnly)
{
    QLMActor* actor = NewActor("Actor1");
    QLMActor* unrelated = NewActor("Actor2");
    QLMUseCase* useCase = NewUseCase("UseCase1");
    auto* communication = Get<QLMUseCaseCommunicates>(
        kernel->AddCommunicates("Communicates1", actor->GetId(), useCase->GetId()));
    QLMObjectScenario* s1 = NewScenario();
    QLMObjectScenario* s2 = NewScenario();
    QLMInstantiatedActor* old = NewInstance(s1, actor);
    QLMInstantiatedActor* oldUnrelated = NewInstance(s1, unrelated);
    QLMInstantiatedActor* fresh = NewInstance(s2, actor);
    // SetScenario only prepares the link here; ChooseScenario below is the call that also clears
    // what belonged to the scenario before.
    useCase->SetScenario(s1);
    communication->SetObject(Get<QLMObject>(kernel->AddObject(s1->GetId())));

    EXPECT_TRUE(useCase->ChooseScenario(s1)); // the current one: nothing
    EXPECT_EQ(old->GetActor(), actor);
    EXPECT_NE(communication->GetObject(), nullptr);

    // The related actor is cleared in s1, while the unrelated actor in s1 and the related one in
    // s2 stay. The communication loses its object because that object belongs to the scenario left
    // behind.
    EXPECT_TRUE(useCase->ChooseScenario(s2));
    EXPECT_EQ(useCase->GetScenario(), s2);
    EXPECT_EQ(old->GetActor(), nullptr);
    EXPECT_EQ(oldUnrelated->GetActor(), unrelated);
    EXPECT_EQ(fresh->GetActor(), actor);
    EXPECT_EQ(communication->GetObject(), nullptr);
}

TEST_F(UseCaseModelTest, TheScenarioChoicesComeFromTheOwningModule)
{
    QLMUseCase* useCase = NewUseCase("UseCase1");
    QLMObjectScenario* s1 = NewScenario();
    QLMObjectScenario* s2 = NewScenario();
    // The caller owns the returned array and frees it through the pointer; the scenarios listed in
    // it still belong to the module.
    std::unique_ptr<QLMObjectScenarioArray> choices(useCase->GetScenarioChoices());
    ASSERT_EQ(choices->GetSize(), 2);
    EXPECT_EQ((*choices)[0], s1);
    EXPECT_EQ((*choices)[1], s2);
}

TEST_F(UseCaseModelTest, AnActorRelatedToTwoRealisedUseCasesIsChosenOnce)
{
    QLMActor* first = NewActor("Actor1");
    QLMActor* second = NewActor("Actor2");
    NewActor("Actor3"); // related to no realised use case
    QLMUseCase* paying = NewUseCase("UseCase1");
    QLMUseCase* ordering = NewUseCase("UseCase2");
    QLMUseCase* elsewhere = NewUseCase("UseCase3");
    QLMObjectScenario* scenario = NewScenario();
    paying->SetScenario(scenario);
    ordering->SetScenario(scenario);
    kernel->AddCommunicates("Communicates1", second->GetId(), paying->GetId());
    kernel->AddCommunicates("Communicates2", first->GetId(), paying->GetId());
    kernel->AddCommunicates("Communicates3", first->GetId(), ordering->GetId());
    // Actor4 does have a communication, but its use case has no scenario, so a relation alone does
    // not make an actor a choice.
    kernel->AddCommunicates("Communicates4", Get<QLMActor>(kernel->AddActor("Actor4", modelId))->GetId(),
                            elsewhere->GetId());
    QLMInstantiatedActor* instance = NewInstance(scenario, nullptr);
    std::unique_ptr<CArray<QLMActor*, QLMActor*>> choices(instance->GetActorChoices());
    ASSERT_EQ(choices->GetSize(), 2);
    // The choices follow the order of the communications, not that of the actors: Communicates1
    // brings Actor2, Communicates2 brings Actor1, and Communicates3 names Actor1 again and adds
    // nothing.
    EXPECT_EQ((*choices)[0], second);
    EXPECT_EQ((*choices)[1], first);
    std::unique_ptr<QLMUseCaseArray> realised(scenario->GetRealisedUseCases());
    EXPECT_EQ(realised->GetSize(), 2);
}

TEST_F(UseCaseModelTest, FutureTypesRebindWithinTheModulesSubtreeOnly)
{
    const QLMKERNELID otherId = kernel->AddTopModule(0);
    Get<QLMModule>(otherId)->Rename("Other");
    // Customer exists in the project, but in a module beside the shop, so a search over the whole
    // project would wrongly find it.
    kernel->AddClass(otherId, 0, "Customer");
    QLMActor* actor = NewActor("Actor1");
    QLMMethod* method = actor->AddNewInterfaceMethod();
    struct Row
    {
        const char* future;
        const char* expected;
    };
    const Row rows[] = {{"Order", "Order"}, {"Customer", "Undefined"}, {"", "Undefined"}};
    std::vector<QLMParameter*> parameters;
    for (const Row& row : rows)
    {
        auto* parameter = Get<QLMParameter>(kernel->AddParameter("p", undefinedId, method->GetId()));
        ASSERT_NE(parameter, nullptr);
        parameter->SetFutureType(row.future);
        parameters.push_back(parameter);
    }
    // The method's own type waits in the same way as its parameters' types and has to be bound by
    // the same call.
    method->SetFutureType("Order");
    Project()->RebindUndefinedTypes();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        // Order is found below the shop and bound; Customer lies outside it and the empty name
        // asks for nothing, so both of these stay Undefined.
        EXPECT_EQ(parameters[i]->GetType()->GetName(), CString(rows[i].expected)) << rows[i].future;
        // Binding does not erase the waiting name, not even for Order, which has found its type.
        EXPECT_EQ(parameters[i]->GetFutureType(), CString(rows[i].future));
    }
    EXPECT_EQ(method->GetType()->GetName(), CString("Order"));
}

TEST_F(UseCaseModelTest, TheCheckWarnsOfUseCasesWithoutScenarioAndInstancesWithoutActor)
{
    NewUseCase("UseCase1");
    QLMObjectScenario* scenario = NewScenario();
    NewInstance(scenario, nullptr);
    SCheckResultArray results;
    Get<QLMModule>(shopId)->Check(results);
    std::vector<std::string> warnings;
    // Only warnings are gathered, and the two texts are searched for rather than compared as a
    // list, so other results from the shop do not disturb the test.
    for (int i = 0; i < int(results.GetSize()); ++i)
        if (results[i].kind == SCheckResult::kindWarning)
            warnings.push_back(results[i].text.GetString());
    EXPECT_NE(
        std::find(warnings.begin(), warnings.end(), "Actor IA1 is not an instance of an actor category"),
        warnings.end());
    EXPECT_NE(
        std::find(warnings.begin(), warnings.end(),
                  "Use Case UseCase1 from use case diagram UseCaseModule associated with module Shop has "
                  "no object scenario correspondent"),
        warnings.end());
}

TEST_F(UseCaseModelTest, TheProjectTreeShowsTheModelBeforeTheScenariosInListOrder)
{
    // Zed is added before Alpha, so a tree sorted by name would not give the expected paths.
    QLMActor* actor = NewActor("Zed");
    QLMUseCase* useCase = NewUseCase("Alpha");
    kernel->AddCommunicates("Communicates1", actor->GetId(), useCase->GetId());
    NewScenario();
    TreeMakerVisitor maker(&tree, nullptr);
    EXPECT_TRUE(Get<QLMModule>(shopId)->Accept(&maker));
    std::vector<std::string> paths = tree.Paths();
    const std::vector<std::string> expected = {"Shop/UseCaseModule", "Shop/UseCaseModule/Zed",
                                               "Shop/UseCaseModule/Alpha", "Shop/UseCaseModule/Communicates1",
                                               "Shop/ObjectScenario1"};
    // The five paths must follow one another without a gap, but anything may stand before or after
    // them in the tree.
    auto at = std::search(paths.begin(), paths.end(), expected.begin(), expected.end());
    EXPECT_NE(at, paths.end());
}

TEST_F(UseCaseModelTest, TheFacadeAnswersRelationTextsAndRefusesMissingEnds)
{
    QLMActor* actor = NewActor("Actor1");
    QLMUseCase* first = NewUseCase("UseCase1");
    QLMUseCase* second = NewUseCase("UseCase2");
    EXPECT_EQ(kernel->GetDisplayText(kernel->AddUseCaseInclude("Include1", first->GetId(), second->GetId())),
              CString("<<Include>>"));
    EXPECT_EQ(kernel->GetDisplayText(kernel->AddUseCaseExtends("Extends1", first->GetId(), second->GetId())),
              CString("<<Extends>>"));
    // A communication has no caption of its own, so its display text is empty, not a stereotype
    // like the two above.
    EXPECT_EQ(
        kernel->GetDisplayText(kernel->AddCommunicates("Communicates1", actor->GetId(), first->GetId())),
        CString());
    // Each with an end missing or of another kind: 0, nothing attached.
    struct Row
    {
        const char* what;
        std::function<QLMKERNELID()> add;
    };
    const QLMKERNELID nowhere = 999999;
    // The calls are wrapped in functions so that they run only in the loop below, after the
    // relations have been counted.
    const std::vector<Row> rows = {
        {"include to nothing", [&] { return kernel->AddUseCaseInclude("I", first->GetId(), nowhere); }},
        {"extends from an actor",
         [&] { return kernel->AddUseCaseExtends("E", actor->GetId(), first->GetId()); }},
        {"communicates from a use case",
         [&] { return kernel->AddCommunicates("C", first->GetId(), second->GetId()); }},
        {"inheritance from nothing",
         [&] { return kernel->AddActorInheritance("H", nowhere, actor->GetId()); }},
        {"inheritance outside a model",
         [&] { return kernel->AddActorInheritance("H", shopId, actor->GetId()); }},
        {"use case in no model", [&] { return kernel->AddUseCase("U", shopId); }},
        {"actor instance in no scenario", [&] { return kernel->AddActorInstance("IA1", shopId); }},
    };
    // The three valid relations made above are the starting count; a refused call that had already
    // attached something would raise it.
    const int relations = int(model->GetModuleRelations().GetSize());
    for (const Row& row : rows)
        EXPECT_EQ(row.add(), 0u) << row.what;
    EXPECT_EQ(int(model->GetModuleRelations().GetSize()), relations);
    // Several refused calls name this actor as one end. Only Communicates1 may be in its list, so
    // a refusal must leave the valid end untouched too.
    EXPECT_EQ(actor->GetRelations().GetSize(), 1);
}

} // namespace
