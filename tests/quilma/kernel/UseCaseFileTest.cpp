// Use-case models in the project file: the shop's model (two actors, one
// with an interface method whose parameter waits for a future type, two use
// cases, the first realised by a scenario with an actor instance, one
// relation of each kind) loads registered and stores again byte for byte,
// also when the model is first met through an actor of a module written
// before its own; files whose model does not hold together are refused whole.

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

#include <functional>

namespace
{

// Makes one use-case model through the kernel facade, turns the project into bytes with Store and
// reads it back with Load, then compares ids, links and bytes. The fixture's fields keep ids
// rather than pointers, so an entity is looked up again after a load has replaced the project.
// BuildUseCases sets these ids anew on each call, and StoreBroken calls it for a fresh project per
// damaged file. The refusal test first collects its files and only then loads them, because both
// steps work on the kernel's one open project.
class UseCaseFileTest : public ModelTest
{
protected:
    // The shop's use-case model, made through the facade.
    void BuildUseCases()
    {
        BuildShop();
        modelId = kernel->AddUseCaseModule(shopId);
        actor1Id = kernel->AddActor("Actor1", modelId);
        actor2Id = kernel->AddActor("Actor2", modelId);
        QLMMethod* m1 = Get<QLMActor>(actor1Id)->AddNewInterfaceMethod();
        auto* parameter = Get<QLMParameter>(kernel->AddParameter("p1", undefinedId, m1->GetId()));
        // The parameter is typed with the undefined type and only carries the name of the type it
        // waits for, so the file has to keep both facts.
        parameter->SetFutureType("Future");
        useCase1Id = kernel->AddUseCase("UseCase1", modelId);
        useCase2Id = kernel->AddUseCase("UseCase2", modelId);
        scenarioId = kernel->AddObjectScenario(shopId);
        instanceId = kernel->AddActorInstance("IA1", scenarioId);
        // The instance is made without an actor and linked afterwards; this link leads from the
        // scenario into the use-case model.
        Get<QLMInstantiatedActor>(instanceId)->SetActor(Get<QLMActor>(actor1Id));
        objectId = kernel->AddObject(scenarioId);
        Get<QLMUseCase>(useCase1Id)->SetScenario(Get<QLMObjectScenario>(scenarioId));
        communicatesId = kernel->AddCommunicates("Communicates1", actor1Id, useCase1Id);
        auto* communicates = Get<QLMUseCaseCommunicates>(communicatesId);
        // Navigation and object are set explicitly so that the load has values to bring back, not
        // just the two ends.
        communicates->SetNavigation(1);
        communicates->SetObject(Get<QLMObject>(objectId));
        extendsId = kernel->AddUseCaseExtends("Extends1", useCase2Id, useCase1Id);
        // The source comes first, then the target. Extends runs from UseCase2 to UseCase1 and
        // include the other way, so each use case is a source once and a target once.
        includeId = kernel->AddUseCaseInclude("Include1", useCase1Id, useCase2Id);
        inheritanceId = kernel->AddActorInheritance("Inheritance1", actor2Id, actor1Id);
    }

    // Stores the shop after a change that breaks the model, undoes the change.
    std::vector<BYTE> StoreBroken(const std::function<void()>& breakIt, const std::function<void()>& mendIt)
    {
        BuildUseCases();
        breakIt();
        // The bytes are taken while the model is still broken; Store is expected to write the
        // fault and not to stop at it.
        std::vector<BYTE> bytes = Store();
        // Mending comes before CloseProject, so that closing and FreeAll meet lists and ends that
        // agree again.
        mendIt();
        kernel->CloseProject();
        // Emptying the collector brings its owned count back to where it was, which the refusal
        // test compares against.
        GarbageCollector::GetInstance()->FreeAll();
        return bytes;
    }

    QLMKERNELID modelId = 0, actor1Id = 0, actor2Id = 0, useCase1Id = 0, useCase2Id = 0, scenarioId = 0,
                instanceId = 0, objectId = 0, communicatesId = 0, extendsId = 0, includeId = 0,
                inheritanceId = 0;
};

TEST_F(UseCaseFileTest, TheModelLoadsRegisteredAndStoresAgainByteForByte)
{
    BuildUseCases();
    const std::vector<BYTE> bytes = Store();
    // Taken before the project closes. An entity that the load reads but does not register would
    // make the later count smaller.
    const int registered = int(Project()->GetIdList().GetSize());
    kernel->CloseProject();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(int(Project()->GetIdList().GetSize()), registered);

    auto* model = Get<QLMUseCaseModule>(modelId);
    auto* actor1 = Get<QLMActor>(actor1Id);
    auto* useCase1 = Get<QLMUseCase>(useCase1Id);
    auto* communicates = Get<QLMUseCaseCommunicates>(communicatesId);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(actor1, nullptr);
    ASSERT_NE(useCase1, nullptr);
    ASSERT_NE(communicates, nullptr);
    EXPECT_EQ(Get<QLMModule>(shopId)->GetUseCaseModule(), model);
    EXPECT_EQ(model->GetActors().GetSize(), 2);
    EXPECT_EQ(model->GetUseCases().GetSize(), 2);
    // One communicates, one extends, one include and one inheritance: the model lists relations of
    // different kinds together.
    EXPECT_EQ(model->GetModuleRelations().GetSize(), 4);
    ASSERT_EQ(actor1->GetInterfaceMethods().GetSize(), 1);
    QLMParameter* parameter = actor1->GetInterfaceMethods()[0]->GetParameters()[0];
    EXPECT_EQ(parameter->GetFutureType(), CString("Future"));
    // The future name alone must not give the parameter a type; it comes back still pointing at
    // this project's undefined type.
    EXPECT_EQ(parameter->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(useCase1->GetScenario(), Get<QLMObjectScenario>(scenarioId));
    EXPECT_EQ(Get<QLMInstantiatedActor>(instanceId)->GetActor(), actor1);
    EXPECT_EQ(communicates->GetNavigation(), 1);
    EXPECT_EQ(communicates->GetObject(), Get<QLMObject>(objectId));
    EXPECT_EQ(communicates->GetActor(), actor1);
    EXPECT_EQ(communicates->GetUseCase(), useCase1);
    for (QLMKERNELID id : {extendsId, includeId, inheritanceId})
        EXPECT_NE(kernel->GetEntity(id), nullptr) << id;
    EXPECT_TRUE(model->IsConsistent());

    // Storing the loaded model again also covers what the checks above do not ask for, such as the
    // order of the lists: a difference there changes the bytes.
    const std::vector<BYTE> again = Store();
    EXPECT_EQ(again, bytes);
    CheckSeed("usecases.prj", bytes);
}

// Three files come from models broken in memory, the fourth is a good file cut short. Each must
// make Load throw, leave no project and no extra owned objects, and not disturb a good load right
// after it.
TEST_F(UseCaseFileTest, ModelsThatDoNotHoldTogetherAreRefusedWholeAndTheNextLoadWorks)
{
    BuildUseCases();
    const std::vector<BYTE> good = Store();
    kernel->CloseProject();
    GarbageCollector::GetInstance()->FreeAll();
    // The baseline is counted with no project open and the collector emptied, the same state that
    // the end of each loop pass restores.
    const std::size_t ownedBefore = GarbageCollector::GetInstance()->GetOwnedCount();

    std::vector<std::pair<const char*, std::vector<BYTE>>> files;
    files.emplace_back(
        "an end that does not list its relation",
        StoreBroken([&] { Get<QLMActor>(actor1Id)->RemoveRelation(Get<QLMRelation>(communicatesId)); },
                    [&] { Get<QLMActor>(actor1Id)->AddRelation(Get<QLMRelation>(communicatesId)); }));
    // Declared outside the lambdas because the breaking step sets the id and the mending step
    // needs it.
    QLMKERNELID otherUseCase = 0;
    files.emplace_back("a relation to a use case of another module",
                       StoreBroken(
                           [&]
                           {
                               const QLMKERNELID other = kernel->AddUseCaseModule(kernel->AddTopModule(0));
                               otherUseCase = kernel->AddUseCase("Elsewhere", other);
                               auto* include = Get<QLMRelation>(includeId);
                               // The relation moves with its target and both use cases' lists kept
                               // in step, so the only thing wrong in this file is that the include
                               // crosses from one module's model into another's.
                               Get<QLMUseCase>(useCase2Id)->RemoveRelation(include);
                               include->SetTarget(Get<QLMUseCase>(otherUseCase));
                               Get<QLMUseCase>(otherUseCase)->AddRelation(include);
                           },
                           [&]
                           {
                               auto* include = Get<QLMRelation>(includeId);
                               Get<QLMUseCase>(otherUseCase)->RemoveRelation(include);
                               include->SetTarget(Get<QLMUseCase>(useCase2Id));
                               Get<QLMUseCase>(useCase2Id)->AddRelation(include);
                           }));
    QLMUseCaseModule* second = nullptr;
    files.emplace_back("a use case in two modules",
                       StoreBroken(
                           [&]
                           {
                               second =
                                   Get<QLMUseCaseModule>(kernel->AddUseCaseModule(kernel->AddTopModule(0)));
                               // UseCase2 is not taken out of its first model, so two models list
                               // the same use case when the file is written.
                               second->AddUseCase(Get<QLMUseCase>(useCase2Id));
                           },
                           [&] { second->RemoveUseCase(Get<QLMUseCase>(useCase2Id)); }));
    // Cut inside the model: after UseCase2's name.
    const std::string useCase2 = "\x08UseCase2";
    // The text searched for is a length byte of 8 and the eight letters of the name, nine bytes in
    // all, so at + 9 ends the file just behind the last letter.
    auto at = std::search(good.begin(), good.end(), useCase2.begin(), useCase2.end());
    ASSERT_NE(at, good.end());
    files.emplace_back("a cut model", std::vector<BYTE>(good.begin(), at + 9));

    for (const auto& [what, bytes] : files)
    {
        SCOPED_TRACE(what);
        // Load starts with a project open, so the null project checked below shows that the
        // refusal leaves neither this one nor a half-read one.
        NewProject();
        bool refused = false;
        try
        {
            Load(bytes);
        }
        catch (CArchiveException&)
        {
            // Only the archive exception counts as a refusal; a Load that merely returned false
            // would fail the test.
            refused = true;
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(kernel->GetProject(), nullptr);
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), ownedBefore);

        ASSERT_TRUE(Load(good));
        // The good bytes come from the first build, but modelId was last set by the build inside
        // StoreBroken. The check relies on equal builds handing out equal ids.
        EXPECT_NE(Get<QLMUseCaseModule>(modelId), nullptr);
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
    }
}

// A scenario of a module written before the shop holds an actor instance
// playing the shop's actor: the shop's model is first met while it is being
// read itself, through that actor. The project opens again as it was.
TEST_F(UseCaseFileTest, AnActorInstanceOfAModuleWrittenEarlierPlaysAnActorOfAModelReadLater)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID storeId = kernel->AddTopModule(0);
    Get<QLMModule>(storeId)->Rename("Store");
    shopId = kernel->AddTopModule(0);
    Get<QLMModule>(shopId)->Rename("Shop");
    modelId = kernel->AddUseCaseModule(shopId);
    actor1Id = kernel->AddActor("Actor1", modelId);
    const QLMKERNELID scenario = kernel->AddObjectScenario(storeId);
    const QLMKERNELID playing = kernel->AddActorInstance("IA1", scenario);
    Get<QLMInstantiatedActor>(playing)->SetActor(Get<QLMActor>(actor1Id));
    const std::vector<BYTE> bytes = Store();
    // The earlier project is still open here, and Load replaces it. The ids stay valid, while
    // pointers taken before would not be usable.
    ASSERT_TRUE(Load(bytes));
    ASSERT_NE(Get<QLMInstantiatedActor>(playing), nullptr);
    EXPECT_EQ(Get<QLMInstantiatedActor>(playing)->GetActor(), Get<QLMActor>(actor1Id));
    // The model is reached through the actor before its own module is read, so its owner has to be
    // right in spite of that order.
    EXPECT_EQ(Get<QLMUseCaseModule>(modelId)->GetOwner(), Get<QLMModule>(shopId));
    EXPECT_EQ(Store(), bytes);
}

TEST_F(UseCaseFileTest, ReleasingAnEmptyModulesContentsTakesItsModelOutOfTheRegistryAndLeavesItToTheReclaimer)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID module = kernel->AddTopModule(0);
    const QLMKERNELID model = kernel->AddUseCaseModule(module);
    const QLMKERNELID actor = kernel->AddActor("Actor1", model);
    const QLMKERNELID useCase = kernel->AddUseCase("UseCase1", model);
    const QLMKERNELID relation = kernel->AddCommunicates("Communicates1", actor, useCase);
    // The address is kept now because the id no longer leads to the object after the release; the
    // last check asks the collector by address.
    QLMProjectEntity* modelObject = kernel->GetEntity(model);
    ASSERT_NE(modelObject, nullptr);
    EXPECT_EQ(Get<QLMModule>(module)->ReleaseContents(), 1);
    EXPECT_EQ(Get<QLMModule>(module)->GetUseCaseModule(), nullptr);
    for (QLMKERNELID id : {model, actor, useCase, relation})
        EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
    // Not freed at once: a step on the undo list may still name it.
    EXPECT_NE(GarbageCollector::GetInstance()->GetKind(modelObject), -1);
}

} // namespace
