// The commands of use-case models on a real project: each creation undone
// and redone gives back the identifiers; each deletion undone gives back the
// project's bytes from before and redone those after; what a deletion clears
// in the scenarios (an actor instance's actor, a use case's scenario, a
// communication's object) comes back with its undo.

#include "DeletionTestSupport.h"

#include "quilma/commands/CmdDelActor.h"
#include "quilma/commands/CmdDelInstance.h"
#include "quilma/commands/CmdDelObjectScenario.h"
#include "quilma/commands/CmdDelUseCase.h"
#include "quilma/commands/CmdDelUseCaseModule.h"
#include "quilma/commands/CmdDelUseCaseRelation.h"
#include "quilma/commands/CmdNewActor.h"
#include "quilma/commands/CmdNewActorInstance.h"
#include "quilma/commands/CmdNewUseCase.h"
#include "quilma/commands/CmdNewUseCaseRelation.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseModule.h"

#include <functional>

namespace
{

// Runs the creating and deleting commands of a use-case model against one small project and
// compares the model before, after, undone and redone. SetUp builds the model, one scenario and
// the links between them straight through the kernel; the tests then change it through Run or an
// entity's own Delete and step back and forth with the command manager. Two kinds of snapshot are
// compared: IdSet for the registered identifiers and ExpectUndoRedoBytes for the stored project.
// The fixture's pointers stay in use across a deletion, so the tests depend on undo bringing back
// the same objects and not copies.
class UseCaseCommandTest : public DeletionTest
{
protected:
    // Actor1 (interface method m1) communicates with UseCase1 and UseCase2
    // and inherits from Actor2; UseCase1 includes UseCase2 and is realised by
    // a scenario holding IA1 of Actor1 and Object1, the communication's object.
    void SetUp() override
    {
        DeletionTest::SetUp();
        modelId = kernel->AddUseCaseModule(shopId);
        actor1 = Get<QLMActor>(kernel->AddActor("Actor1", modelId));
        actor2 = Get<QLMActor>(kernel->AddActor("Actor2", modelId));
        actor1->AddNewInterfaceMethod();
        useCase1 = Get<QLMUseCase>(kernel->AddUseCase("UseCase1", modelId));
        useCase2 = Get<QLMUseCase>(kernel->AddUseCase("UseCase2", modelId));
        // Relations are added by the identifiers of their two ends, so both ends have to exist
        // already. Four relations are made here and below, three of them touching Actor1; the
        // counts of 4, 3 and 1 in the tests rest on that.
        communicates = Get<QLMUseCaseCommunicates>(
            kernel->AddCommunicates("Communicates1", actor1->GetId(), useCase1->GetId()));
        kernel->AddCommunicates("Communicates2", actor1->GetId(), useCase2->GetId());
        kernel->AddActorInheritance("Inheritance1", actor1->GetId(), actor2->GetId());
        kernel->AddUseCaseInclude("Include1", useCase1->GetId(), useCase2->GetId());
        scenario = Get<QLMObjectScenario>(kernel->AddObjectScenario(shopId));
        useCase1->SetScenario(scenario);
        instance = Get<QLMInstantiatedActor>(kernel->AddActorInstance("IA1", scenario->GetId()));
        instance->SetActor(actor1);
        object = Get<QLMObject>(kernel->AddObject(scenario->GetId()));
        communicates->SetNavigation(1);
        communicates->SetObject(object);
    }
    QLMUseCaseModule* Model() { return Get<QLMUseCaseModule>(modelId); }
    // A set drops the order of the project's list, so two snapshots are equal when they hold the
    // same identifiers, wherever an undo puts an entity back in that list.
    std::set<QLMKERNELID> IdSet()
    {
        return std::set<QLMKERNELID>(Project()->GetIdList().begin(), Project()->GetIdList().end());
    }

    QLMKERNELID modelId = 0;
    // Borrowed pointers: the fixture frees none of them. After a deletion they still point to live
    // objects while the step on the undo list holds these, which is why a test may ask a deleted
    // entity for its identifier.
    QLMActor* actor1 = nullptr;
    QLMActor* actor2 = nullptr;
    QLMUseCase* useCase1 = nullptr;
    QLMUseCase* useCase2 = nullptr;
    QLMUseCaseCommunicates* communicates = nullptr;
    QLMObjectScenario* scenario = nullptr;
    QLMInstantiatedActor* instance = nullptr;
    QLMObject* object = nullptr;
};

TEST_F(UseCaseCommandTest, EachCreationGoesAndComesBackWithTheSameIdentifiers)
{
    using Kind = CmdNewUseCaseRelation::Kind;
    struct Row
    {
        const char* what;
        // Called inside the loop and not when the table is built, so that a command is made
        // against the model as the earlier rows left it.
        std::function<CmdNew*()> make;
        const char* name;
    };
    const std::vector<Row> rows = {
        {"use case", [&] { return new CmdNewUseCase(Model()); }, "UseCase3"},
        {"actor", [&] { return new CmdNewActor(Model()); }, "Actor3"},
        {"actor instance", [&] { return new CmdNewActorInstance(scenario); }, "IA2"},
        {"communication", [&] { return new CmdNewUseCaseRelation(Kind::kindCommunicates, useCase2, actor2); },
         "Communicates3"},
        {"extension", [&] { return new CmdNewUseCaseRelation(Kind::kindExtends, useCase2, useCase1); },
         "Extends1"},
        {"inclusion", [&] { return new CmdNewUseCaseRelation(Kind::kindInclude, useCase2, useCase1); },
         "Include2"},
        {"inheritance", [&] { return new CmdNewUseCaseRelation(Kind::kindInheritance, actor2, actor1); },
         "Inheritance2"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::set<QLMKERNELID> before = IdSet();
        CmdNew* command = row.make();
        ASSERT_TRUE(Run(command));
        QLMProjectEntity* made = command->GetEntity();
        EXPECT_EQ(made->GetName(), CString(row.name));
        const QLMKERNELID id = made->GetId();
        const std::set<QLMKERNELID> after = IdSet();
        // One creation registers one identifier and nothing beside it; the set comparisons below
        // then show that a redo reuses this identifier instead of drawing a new one.
        EXPECT_EQ(after.size(), before.size() + 1);
        // Two rounds, because a redo that restored too little could pass once and fail when it is
        // undone again. The loop ends on a redo, so the entity stays in the model for the next
        // row.
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(IdSet(), before);
            ASSERT_TRUE(manager->Redo());
            EXPECT_EQ(IdSet(), after);
            EXPECT_EQ(kernel->GetEntity(id), made);
        }
    }
    // Totals with the rows' creations still in place: 2 use cases and 1 new, 2 actors and 1 new, 4
    // relations and the 4 made here.
    EXPECT_EQ(Model()->GetUseCases().GetSize(), 3);
    EXPECT_EQ(Model()->GetActors().GetSize(), 3);
    EXPECT_EQ(Model()->GetModuleRelations().GetSize(), 8);
}

// The second drag starts at the use case, yet GetActor has to give the actor: the ends are sorted
// by kind, and the direction shows in the navigation value, 1 from the actor and 2 from the use
// case.
TEST_F(UseCaseCommandTest, ACommunicationsNavigationFollowsTheDragDirection)
{
    using Kind = CmdNewUseCaseRelation::Kind;
    auto* fromActor = new CmdNewUseCaseRelation(Kind::kindCommunicates, actor2, useCase1);
    auto* fromUseCase = new CmdNewUseCaseRelation(Kind::kindCommunicates, useCase2, actor2);
    ASSERT_TRUE(Run(fromActor));
    ASSERT_TRUE(Run(fromUseCase));
    EXPECT_EQ(static_cast<QLMUseCaseCommunicates*>(fromActor->GetRelation())->GetNavigation(), 1);
    EXPECT_EQ(static_cast<QLMUseCaseCommunicates*>(fromUseCase->GetRelation())->GetNavigation(), 2);
    EXPECT_EQ(static_cast<QLMUseCaseCommunicates*>(fromUseCase->GetRelation())->GetActor(), actor2);
}

TEST_F(UseCaseCommandTest, EachDeletionComesBackByteForByte)
{
    struct Row
    {
        const char* what;
        // A failed ASSERT in a void lambda leaves the lambda and not the test, so the checks after
        // the step still run.
        std::function<void()> step;
    };
    const std::vector<Row> rows = {
        {"actor with three relations and an instance", [&] { EXPECT_TRUE(actor1->Delete()); }},
        {"use case realised by a scenario", [&] { EXPECT_TRUE(useCase1->Delete()); }},
        {"communication", [&] { EXPECT_TRUE(communicates->Delete()); }},
        {"actor instance", [&] { ASSERT_TRUE(Run(new CmdDelInstance(instance))); }},
        {"the communication's object", [&] { ASSERT_TRUE(Run(new CmdDelInstance(object))); }},
        {"scenario", [&] { EXPECT_TRUE(scenario->Delete()); }},
        {"the whole use-case model", [&] { ASSERT_TRUE(Run(new CmdDelUseCaseModule(Model()))); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::set<QLMKERNELID> before = IdSet();
        ExpectUndoRedoBytes(row.step, row.what);
        // ExpectUndoRedoBytes ends with the deletion in force, so one more undo is needed to give
        // the next row the whole project and live entities behind the captured pointers.
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(IdSet(), before);
    }
}

TEST_F(UseCaseCommandTest, DeletingAnActorTakesItsRelationsAndInstancesActorUntilUndo)
{
    const QLMKERNELID m1 = actor1->GetInterfaceMethods()[0]->GetId();
    const QLMKERNELID actorId = actor1->GetId();
    EXPECT_TRUE(actor1->Delete());
    EXPECT_FALSE(IsRegistered(actorId));
    EXPECT_FALSE(IsRegistered(m1));
    EXPECT_FALSE(IsRegistered(communicates->GetId()));
    EXPECT_EQ(Model()->GetModuleRelations().GetSize(), 1); // the inclusion
    // UseCase1 had Communicates1 and Include1 and keeps the inclusion; Actor2 had just the
    // inheritance and is left with none.
    EXPECT_EQ(useCase1->GetRelations().GetSize(), 1);
    EXPECT_EQ(actor2->GetRelations().GetSize(), 0);
    EXPECT_EQ(instance->GetActor(), nullptr);
    EXPECT_EQ(Model()->FindActor("Actor1"), nullptr);
    EXPECT_EQ(Model()->MakeDefaultActorName(), CString("Actor1"));

    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(kernel->GetEntity(actorId), actor1);
    EXPECT_TRUE(IsRegistered(m1));
    EXPECT_EQ(instance->GetActor(), actor1);
    EXPECT_EQ(Model()->GetModuleRelations().GetSize(), 4);
    // Index 0 and not merely present: the undo puts the actor back at its old place, in front of
    // Actor2.
    EXPECT_EQ(Model()->GetActors()[0], actor1);
    EXPECT_EQ(Model()->FindActor("Actor1"), actor1);
    EXPECT_EQ(actor1->GetRelations().GetSize(), 3);
}

TEST_F(UseCaseCommandTest, ADeletedModelTakesAllItHoldsAndItsInstancesActorUntilUndo)
{
    // Taken before the deletion, because Model() goes through an identifier that is no longer
    // registered afterwards.
    QLMUseCaseModule* model = Model();
    auto* shop = Get<QLMModule>(shopId);
    const std::set<QLMKERNELID> before = IdSet();
    ASSERT_TRUE(Run(new CmdDelUseCaseModule(model)));
    EXPECT_EQ(shop->GetUseCaseModule(), nullptr);
    for (QLMProjectEntity* gone : std::initializer_list<QLMProjectEntity*>{model, actor1, actor2, useCase1,
                                                                           useCase2, communicates})
        EXPECT_FALSE(IsRegistered(gone->GetId())) << gone->GetName();
    // The instance sits in the scenario, outside the model, so it survives and has to lose its
    // reference to the deleted actor.
    EXPECT_EQ(instance->GetActor(), nullptr);
    EXPECT_TRUE(IsRegistered(scenario->GetId())) << "the scenario is the module's";
    // Not freed: the step on the undo list holds it.
    EXPECT_NE(GarbageCollector::GetInstance()->GetKind(model), -1);

    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(shop->GetUseCaseModule(), model);
    EXPECT_EQ(IdSet(), before);
    EXPECT_EQ(instance->GetActor(), actor1);
    EXPECT_EQ(model->GetActors()[0], actor1);
    EXPECT_EQ(model->GetModuleRelations().GetSize(), 4);
    EXPECT_EQ(actor1->GetRelations().GetSize(), 3);
    EXPECT_EQ(model->FindUseCase("UseCase2"), useCase2);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(shop->GetUseCaseModule(), nullptr);
    EXPECT_EQ(instance->GetActor(), nullptr);
}

TEST_F(UseCaseCommandTest, ADeletedScenarioComesBackAsTheUseCasesScenario)
{
    EXPECT_TRUE(scenario->Delete());
    EXPECT_EQ(useCase1->GetScenario(), nullptr);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(useCase1->GetScenario(), scenario);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(useCase1->GetScenario(), nullptr);
}

TEST_F(UseCaseCommandTest, ADeletedObjectLeavesTheCommunicationUntilUndo)
{
    ASSERT_TRUE(Run(new CmdDelInstance(object)));
    // The object belongs to the scenario and the communication to the model, so the deletion has
    // to reach across to clear this reference.
    EXPECT_EQ(communicates->GetObject(), nullptr);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(communicates->GetObject(), object);
}

} // namespace
