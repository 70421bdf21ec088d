// A seeded random walk of the model's commands that saves after every step
// and reads the file back: creations, changes and deletions of classes,
// methods, parameters, modules, object scenarios, objects, actors and their
// instances, links, messages, states and the messages a state allows,
// through the commands, the properties pages (some of which change the
// model at once), a class diagram's selection and an object diagram's
// (either representation) and messages drawn there, with undo and redo at
// random. After each step the project is
// written to a file as a save writes it (the save's own check must let it
// through), read back beside the open project as a library is read (nothing
// may be refused or left out) and written again: the two must be the same
// bytes, so the model read is the model in memory.
//
// The walk runs for a bounded time, seed after seed (QLM_WALK_SECONDS, 15 by
// default); the seeds that once found a fault are replayed first. Each seed
// prints its number and how many steps it ran; QLM_WALK_SEED (with
// QLM_WALK_STEPS and QLM_WALK_KINDS) replays one seed alone, and
// QLM_WALK_VERBOSE prints each step.

#include "PageTestSupport.h"
#include "ReadBackSupport.h"

#include "quilma/commands/CmdChgInstanceLink.h"
#include "quilma/commands/CmdChgMessage.h"
#include "quilma/commands/CmdChgObject.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdChgInstantiatedActor.h"
#include "quilma/commands/CmdDelActor.h"
#include "quilma/commands/CmdDelInstance.h"
#include "quilma/commands/CmdDelInstanceLink.h"
#include "quilma/commands/CmdDelMessage.h"
#include "quilma/commands/CmdDelObjectScenario.h"
#include "quilma/commands/CmdDelState.h"
#include "quilma/commands/CmdNewActor.h"
#include "quilma/commands/CmdNewActorInstance.h"
#include "quilma/commands/CmdNewInstanceLink.h"
#include "quilma/commands/CmdNewMessage.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CmdNewObject.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewState.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CmdObjectDiagGesture.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInteractionInstance.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/kernel/ScenarioWholeness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

namespace
{

// The seeds that found a fault, replayed in every run before the timed
// walk, with the steps they need, the kinds of step the walk drew from then
// (new kinds come last, so that an older seed draws the same steps from the
// first ones) and what they found.
struct FoundSeed
{
    // Given to Walk, which seeds the engine with it; the same number with the same steps and kinds
    // draws the same sequence again.
    unsigned seed;
    // Loop rounds, counted with those that found nothing to do. A finding at step 76 needs 77
    // here, because the numbering starts at 0.
    int steps;
    // The divisor of the draw that chooses a step's kind, so it is part of the recipe. A draw of
    // 100 gives kind 16 with 28 kinds, kind 30 with 35 and kind 26 with 37.
    unsigned kinds;
    // Shown by SCOPED_TRACE next to a failure of this seed, so that a fault that comes back is
    // recognised.
    const char* found;
};
// Replayed in this order, with a fresh project after each. The numbers hold as long as the draws
// do: a new case inserted among the old ones, an extra call to Random or another starting model
// makes these seeds walk elsewhere, and they no longer guard against what they found.
const std::vector<FoundSeed> kFoundSeeds = {
    {3, 77, 28, "a constructor renamed to its class's name was listed twice among the constructors: the read "
                "refused the file (the destructor, so renamed, was both a constructor and the destructor)"},
    {17, 80, 28, "a state's allowed message went on calling a method whose creation was undone, and which was "
                 "freed: the save wrote freed memory"},
    {15, 73, 35, "an actor instance of a module written before the one of its actor: the read refused the file"},
};

// Unset and empty both give the fallback. A text without a leading number does not: strtoul makes
// it 0, so QLM_WALK_SEED=abc counts as 0, which the test takes as no replay.
unsigned long EnvironmentNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : fallback;
}

// The fixture keeps ids rather than entity pointers between steps, because a step may delete an
// entity and an undo bring it back. The lists of what can be touched are therefore collected anew
// from the model whenever they are needed.
class ReadBackWalkTest : public PageTest
{
protected:
    // Builds the starting model that every seed walks from. Its contents and their order matter to
    // the found seeds, since picks are made by position in lists read off this model.
    void SetUp() override
    {
        PageTest::SetUp();
        // A static option that outlives the fixture; TearDown puts the options back with
        // GraphicsOptions::Reset.
        GraphicsOptions::SetRedimensionClasses(FALSE);
        SetDiagramShell(&lines);
        lines.manager = manager.get();
        diagram = std::make_unique<CClassDiagDoc>();
        diagram->CreateGraphicalInfo();
        diagram->SetElementId(shopId);
        diagram->GetDiagramEntity();
        // The application gets a bare pointer while the fixture keeps ownership, so TearDown has
        // to empty this list before the diagram is destroyed.
        ports.application.templates.resize(2);
        ports.application.templates[1].push_back(diagram.get());
        for (QLMKERNELID id : {orderId, itemId})
        {
            auto* box = new COMTClass;
            box->SetEntityId(id);
            diagram->AddObject(box);
            // The box was added first, so the count includes it: in a diagram that starts empty
            // the two boxes stand at x 400 and 700.
            box->Place(100 + 300 * int(diagram->GetObjectArray().size()), -100);
        }
        // Shop's use-case model, where actors are made.
        useCasesId = kernel->AddUseCaseModule(shopId);
        // A scenario of Order and Item objects, linked, one message calling pay.
        // Shop's is drawn in an object diagram, its message in the
        // interaction representation.
        objectDiagram = std::make_unique<CObjectDiagDoc>();
        // The first round fills Shop, the second Store. With a scenario in both modules, deleting
        // Store takes objects, links and messages along, and pay has callers in two modules.
        for (int s = 0; s < 2; ++s)
        {
            const QLMKERNELID scenario = kernel->AddObjectScenario(s == 0 ? shopId : storeId);
            auto* first = Get<QLMObject>(kernel->AddObject(scenario));
            auto* second = Get<QLMObject>(kernel->AddObject(scenario));
            first->SetClass(Order());
            // The cast gives both branches of the conditional one type; the two calls would
            // otherwise answer pointers to different classes.
            second->SetClass(s == 0 ? static_cast<QLMInheritableType*>(Item()) : Get<QLMInheritableType>(depotId));
            auto* link = Get<QLMInstanceLink>(kernel->AddInstanceLink(first->GetId(), second->GetId()));
            auto* message = Get<QLMMessage>(kernel->AddMessage(link->GetId()));
            message->SetOperation(Pay());
            if (s != 0)
                continue;
            // A fatal assertion leaves SetUp at once, so nothing below it is done when the
            // document can't be made.
            ASSERT_TRUE(objectDiagram->OnNewDocument());
            objectDiagram->SetElementId(scenario);
            COMTObject* box = objectDiagram->AddObjectSymbols(first->GetId(), CPoint(100, -100));
            COMTObject* other = objectDiagram->AddObjectSymbols(second->GetId(), CPoint(300, -100));
            objectDiagram->AddLinkSymbol(link->GetId(), box, other);
            objectDiagram->AddInteractionMessage(message->GetId(), Lifeline(box), Lifeline(other), 50, -300, 200,
                                                 -300);
        }
        // The process id keeps test processes that run side by side apart, and the counter keeps
        // the restarts within one process apart: the second SetUp of process 4711 uses
        // qlm_walk_4711_2.
        folder = std::filesystem::temp_directory_path() /
                 ("qlm_walk_" + std::to_string(::getpid()) + "_" + std::to_string(++s_folders));
        std::filesystem::create_directories(folder);
    }
    // Takes things down from user to used: the commands first, then the application's list, the
    // diagrams, and the base fixture with the model last.
    void TearDown() override
    {
        // Commands in the history were built with pointers to the diagram and to entities, so they
        // have to go while both still exist.
        manager->Clear();
        ports.application.templates.clear();
        diagram->DeleteContents();
        diagram.reset();
        objectDiagram->DeleteContents();
        objectDiagram.reset();
        PageTest::TearDown();
        GraphicsOptions::Reset();
        // With an error code remove_all reports a failure instead of throwing, and the code is not
        // looked at: a folder left behind does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The symbol in the interaction representation that belongs to an object's box, reached
    // through the box's link. Null when the link is missing or is of another class.
    static COMTInteractionInstance* Lifeline(CObiectGrafic* box)
    {
        return dynamic_cast<COMTInteractionInstance*>(box->GetLink());
    }
    // A fresh project for the next seed, as the first one was made.
    void Restart()
    {
        // Runs on the same fixture object, so members that SetUp does not assign, such as the
        // engine and the view, carry over. Walk seeds the engine itself, which makes a seed's
        // draws independent of the seeds walked before it.
        TearDown();
        SetUp();
    }

    // ---- what the walk may touch, read off the model each time
    // Shop, and Store while it is in the model.
    std::vector<QLMModule*> Modules()
    {
        // Shop is taken without a test: no kind of step deletes it, and the walk depends on that.
        std::vector<QLMModule*> modules{Get<QLMModule>(shopId)};
        if (StoreInModel())
            modules.push_back(Get<QLMModule>(storeId));
        return modules;
    }
    // An entity found under storeId is not enough. The root module must also find that very module
    // under the name Store, which tells a module in the tree from one that is merely still known
    // by its id. A step that renamed Store would make the walk treat it as gone.
    bool StoreInModel()
    {
        auto* store = Get<QLMModule>(storeId);
        auto* root = store != nullptr ? dynamic_cast<QLMComposedModule*>(store->GetOwner()) : nullptr;
        return root != nullptr && root->FindSubModuleByName("Store") == store;
    }
    std::vector<QLMClass*> Classes()
    {
        std::vector<QLMClass*> classes;
        for (QLMModule* module : Modules())
        {
            // A module that is not a basic one has no class list here; the null test in the loop
            // condition makes it contribute nothing.
            auto* basic = dynamic_cast<QLMBasicModule*>(module);
            for (int i = 0; basic != nullptr && i < basic->GetClasses().GetSize(); ++i)
                classes.push_back(basic->GetClasses()[i]);
        }
        return classes;
    }
    // Without an argument it gathers from all classes of the modules in the model. With a class it
    // gathers from that one, and answers an empty list if the class is no longer among them, so a
    // method of a removed class is not handed out.
    std::vector<QLMMethod*> Methods(QLMInheritableType* only = nullptr)
    {
        std::vector<QLMMethod*> methods;
        for (QLMClass* cls : Classes())
        {
            if (only != nullptr && cls != only)
                continue;
            // A class keeps its methods in three places: the plain list, the constructors and the
            // single destructor. Leaving one out would keep those methods from being renamed,
            // deleted or called by the walk.
            for (int i = 0; i < cls->GetMethods().GetSize(); ++i)
                methods.push_back(cls->GetMethods()[i]);
            for (int i = 0; i < cls->GetConstructors().GetSize(); ++i)
                methods.push_back(cls->GetConstructors()[i]);
            if (cls->GetDestructor() != nullptr)
                methods.push_back(cls->GetDestructor());
        }
        return methods;
    }
    std::vector<QLMParameter*> Parameters()
    {
        std::vector<QLMParameter*> parameters;
        for (QLMMethod* method : Methods())
            for (int i = 0; i < method->GetParameters().GetSize(); ++i)
                parameters.push_back(method->GetParameters()[i]);
        return parameters;
    }
    std::vector<QLMObjectScenario*> Scenarios()
    {
        std::vector<QLMObjectScenario*> scenarios;
        for (QLMModule* module : Modules())
            for (int i = 0; i < module->GetObjectScenarios().GetSize(); ++i)
                scenarios.push_back(module->GetObjectScenarios()[i]);
        return scenarios;
    }
    // Instances that are objects. Actor instances sit in the same lists and are skipped, since the
    // steps that use this list set a class or an object's name.
    std::vector<QLMObject*> Objects()
    {
        std::vector<QLMObject*> objects;
        for (QLMObjectScenario* scenario : Scenarios())
            for (int i = 0; i < scenario->GetInstances().GetSize(); ++i)
                if (auto* object = dynamic_cast<QLMObject*>(scenario->GetInstances()[i]))
                    objects.push_back(object);
        return objects;
    }
    // Objects and actor instances alike, for the steps that treat both the same way: deleting and
    // linking.
    std::vector<QLMInstance*> Instances()
    {
        std::vector<QLMInstance*> instances;
        for (QLMObjectScenario* scenario : Scenarios())
            for (int i = 0; i < scenario->GetInstances().GetSize(); ++i)
                instances.push_back(scenario->GetInstances()[i]);
        return instances;
    }
    std::vector<QLMInstantiatedActor*> ActorInstances()
    {
        std::vector<QLMInstantiatedActor*> played;
        for (QLMInstance* instance : Instances())
            if (auto* actor = dynamic_cast<QLMInstantiatedActor*>(instance))
                played.push_back(actor);
        return played;
    }
    // Actors come from the use-case model made in SetUp and from no other. If that module can't be
    // found the list is empty, and the steps that need an actor pass or choose none.
    std::vector<QLMActor*> Actors()
    {
        std::vector<QLMActor*> actors;
        auto* model = Get<QLMUseCaseModule>(useCasesId);
        for (int i = 0; model != nullptr && i < model->GetActors().GetSize(); ++i)
            actors.push_back(model->GetActors()[i]);
        return actors;
    }
    std::vector<QLMInstanceLink*> Links()
    {
        std::vector<QLMInstanceLink*> links;
        for (QLMObjectScenario* scenario : Scenarios())
            for (int i = 0; i < scenario->GetLinks().GetSize(); ++i)
                links.push_back(scenario->GetLinks()[i]);
        return links;
    }
    std::vector<QLMMessage*> Messages()
    {
        std::vector<QLMMessage*> messages;
        for (QLMInstanceLink* link : Links())
            for (int i = 0; i < link->GetMessages().GetSize(); ++i)
                messages.push_back(link->GetMessages()[i]);
        return messages;
    }
    // Walks the state tree of each class from its top state, nested states included. A class
    // without a top state adds nothing, and states that are not concrete are passed over because
    // the allowed messages are read from concrete ones.
    std::vector<QLMConcreteState*> States()
    {
        std::vector<QLMConcreteState*> states;
        for (QLMClass* cls : Classes())
        {
            if (QLMConcreteState* top = cls->GetTopState())
                top->ForEachInside(
                    [&states](QLMState* state)
                    {
                        if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
                            states.push_back(concrete);
                        return true;
                    });
        }
        return states;
    }
    // The messages that states own. They are a separate set from Messages(), which gathers those
    // that belong to links.
    std::vector<QLMMessage*> StateMessages()
    {
        std::vector<QLMMessage*> messages;
        for (QLMConcreteState* state : States())
            for (int i = 0; i < state->GetAllowedMessages().GetSize(); ++i)
                messages.push_back(state->GetAllowedMessages()[i]);
        return messages;
    }

    // "pay#13" for the history.
    static std::string Tag(QLMProjectEntity* entity)
    {
        // A message may call no method and a link end may be missing, so null has a text of its
        // own. The id is needed besides the name, because Name draws from four numbers and
        // entities often share a name.
        if (entity == nullptr)
            return "none";
        return std::string(entity->GetName().GetString()) + "#" + std::to_string(entity->GetId());
    }
    // The engine is used directly with a remainder: the standard fixes mt19937's numbers for a
    // seed, whereas the results of the standard distributions are left to each library. The slight
    // unevenness of the remainder doesn't matter here.
    unsigned Random() { return unsigned(engine()); }
    // The list must not be empty, as the remainder would divide by zero; callers test that first.
    // It uses up one draw, whatever the size of the list.
    template <class T> T Pick(const std::vector<T>& from) { return from[Random() % from.size()]; }
    // With four endings, op0 to op3 for the stem op, equal names turn up often, which is wanted:
    // two methods or objects of one name must survive the save and the read too.
    CString Name(const char* stem) { return CString(stem) + CString(std::to_string(Random() % 4).c_str()); }
    // A method for a message: one of the receiver's class mostly, else any or none.
    QLMMethod* SomeMethod(QLMInheritableType* cls)
    {
        // Of eight rolls, 0 gives no method, 1 to 5 one of the class's own and 6 or 7 one of any
        // class. A receiver without a class passes null, which Methods takes as no restriction, so
        // it gets any method. A class without methods gives none.
        const unsigned roll = Random() % 8;
        if (roll == 0)
            return nullptr;
        std::vector<QLMMethod*> methods = Methods(roll < 6 ? cls : nullptr);
        return methods.empty() ? nullptr : Pick(methods);
    }

    // ---- the steps: a command to run, or an edit made through a page
    // (what: its name; null command when the step was an edit or had
    // nothing to work on, done says which).
    CmdCommand* MakeCommand(unsigned kind, std::string& what, bool& edited)
    {
        // Collected before the switch without any draw, so gathering a list that a kind doesn't
        // use leaves the random sequence alone. The pointers serve this step alone: running it may
        // delete what they point to.
        const std::vector<QLMClass*> classes = Classes();
        const std::vector<QLMMethod*> methods = Methods();
        const std::vector<QLMObjectScenario*> scenarios = Scenarios();
        const std::vector<QLMObject*> objects = Objects();
        const std::vector<QLMInstanceLink*> links = Links();
        const std::vector<QLMMessage*> messages = Messages();
        switch (kind)
        {
        case 0:
            what = "new class";
            return new CmdNewSimpleClass(diagram.get(), 100 + int(Random() % 800), -300 - int(Random() % 400), 1);
        case 1:
            if (classes.empty())
                return nullptr;
            what = "new method";
            return new CmdNewMethod(Pick(classes), 1);
        case 2:
        {
            if (methods.empty())
                return nullptr;
            // Now and then the name of its class: the method becomes a constructor.
            QLMMethod* method = Pick(methods);
            // The draw comes first in the condition, so it is used up even when the method has no
            // owner. One roll in five takes the owner's name, the other four one of op0 to op3.
            what = "rename method";
            const CString name =
                Random() % 5 == 0 && method->GetOwner() != nullptr ? method->GetOwner()->GetName() : Name("op");
            return new CmdChgProjectEntity(method, 0, name);
        }
        case 3:
            if (methods.empty())
                return nullptr;
            what = "delete method";
            return DeletionCommands::MakeDeleteMethod(Pick(methods));
        case 4:
        {
            const std::vector<QLMParameter*> parameters = Parameters();
            if (parameters.empty())
                return nullptr;
            what = "delete parameter";
            return DeletionCommands::MakeDeleteParameter(Pick(parameters));
        }
        case 5:
            if (scenarios.empty())
                return nullptr;
            what = "new object";
            return new CmdNewObject(Pick(scenarios));
        case 6:
            if (objects.empty())
                return nullptr;
            what = "rename object";
            return new CmdChgProjectEntity(Pick(objects), 0, Name("Object"));
        case 7:
        {
            if (objects.empty())
                return nullptr;
            what = "object's class";
            // One time in four, or when no class is left, the object loses its class. That puts
            // objects without a class into the file, and makes messages to them choose among the
            // methods of all classes.
            QLMInheritableType* cls = Random() % 4 == 0 || classes.empty() ? nullptr : Pick(classes);
            return new CmdChgObject(Pick(objects), 31, Value(cls));
        }
        case 8:
        {
            const std::vector<QLMInstance*> instances = Instances();
            if (instances.empty())
                return nullptr;
            what = "delete object";
            return new CmdDelInstance(Pick(instances));
        }
        case 9:
        {
            // Taken from all instances, so despite the name given to the step an actor instance
            // may be deleted here as well.
            const std::vector<QLMInstance*> instances = Instances();
            if (instances.empty())
                return nullptr;
            // One end is picked first, then the other among the instances of the same scenario
            // that share no relation with it. If none is left the round is passed over.
            QLMInstance* source = Pick(instances);
            std::vector<QLMInstance*> partners;
            for (QLMInstance* instance : instances)
            {
                bool linked = false;
                for (int i = 0; i < source->GetRelations().GetSize() && !linked; ++i)
                {
                    QLMRelation* link = source->GetRelations()[i];
                    // Both ends are compared because the source may be at either end of its own
                    // relations. For the same reason an instance that already has a relation never
                    // finds itself as a partner, while one without any can.
                    linked = link->GetSource() == instance || link->GetTarget() == instance;
                }
                if (instance->GetOwner() == source->GetOwner() && !linked)
                    partners.push_back(instance);
            }
            if (partners.empty())
                return nullptr;
            what = "new link";
            return new CmdNewInstanceLink(source, Pick(partners));
        }
        case 10:
            if (links.empty())
                return nullptr;
            what = "rename link";
            return new CmdChgProjectEntity(Pick(links), 0, Name("Link"));
        case 11:
        {
            if (links.empty())
                return nullptr;
            what = "link's path";
            static const char* const kPaths[] = {"", "items", "owner", "Undefined"};
            // The property, 32 or 33, and the text are drawn separately, so both properties of a
            // link come to hold different texts in the course of a walk.
            return new CmdChgInstanceLink(Pick(links), 32 + int(Random() % 2), CString(kPaths[Random() % 4]));
        }
        case 12:
            if (links.empty())
                return nullptr;
            what = "delete link";
            return new CmdDelInstanceLink(Pick(links));
        case 13:
        {
            if (links.empty())
                return nullptr;
            QLMInstanceLink* link = Pick(links);
            // Either end may receive, so messages run both ways along a link. An end that is an
            // actor instance is no QLMObject: the cast gives null and the step is dropped.
            auto* receiver = dynamic_cast<QLMObject*>(Random() % 2 == 0 ? link->GetSource() : link->GetTarget());
            if (receiver == nullptr)
                return nullptr;
            what = "new message";
            return new CmdNewMessage(link, receiver, SomeMethod(receiver->GetClass()));
        }
        case 14:
            if (messages.empty())
                return nullptr;
            what = "rename message";
            return new CmdChgProjectEntity(Pick(messages), 0, Name("call"));
        case 15:
        {
            if (messages.empty())
                return nullptr;
            QLMMessage* message = Pick(messages);
            what = "message's method";
            // Passed as the base type on purpose: the constructor is chosen by the argument types,
            // and the change of an argument in the next kind passes a QLMMessage pointer with a
            // text instead.
            QLMProjectEntity* entity = message;
            return new CmdChgMessage(entity, 35, Value(SomeMethod(message->GetReceiverClass())));
        }
        case 16:
        {
            if (messages.empty())
                return nullptr;
            QLMMessage* message = Pick(messages);
            // Arguments exist only for a method with parameters. A message without a method, or
            // whose method takes none, gets its synchronisation changed instead, to a value from 0
            // to 3.
            if (message->GetOperation() == nullptr || message->GetOperation()->GetParameters().GetSize() == 0)
            {
                what = "message's synchronisation";
                QLMProjectEntity* entity = message;
                return new CmdChgMessage(entity, 34, INT_PTR(Random() % 4));
            }
            what = "message's argument";
            // Stays within the parameter list: with three parameters a draw of 7 gives position 1.
            // The test above makes sure the size is not zero.
            const int position = int(Random() % unsigned(message->GetOperation()->GetParameters().GetSize()));
            const CString text(std::to_string(Random() % 100).c_str());
            return new CmdChgMessage(message, position, text);
        }
        case 17:
            if (messages.empty())
                return nullptr;
            what = "delete message";
            return new CmdDelMessage(Pick(messages));
        case 18:
            if (scenarios.empty())
                return nullptr;
            what = "delete scenario";
            return new CmdDelObjectScenario(Pick(scenarios));
        case 19:
        {
            // The class under depotId is held back from this kind. The others may go, Order and
            // Item included, along with whatever the deletion takes from the scenarios.
            std::vector<QLMClass*> deletable;
            for (QLMClass* cls : classes)
                if (cls != Get<QLMClass>(depotId))
                    deletable.push_back(cls);
            if (deletable.empty())
                return nullptr;
            what = "delete class";
            return DeletionCommands::MakeDeleteType(Pick(deletable));
        }
        case 20:
            if (classes.empty())
                return nullptr;
            what = "new state";
            return new CmdNewState(Pick(classes), 0);
        case 21:
        {
            const std::vector<QLMConcreteState*> states = States();
            if (states.empty())
                return nullptr;
            QLMConcreteState* state = Pick(states);
            // Recognised by its owner: a top state belongs directly to the class, a nested one to
            // something else. The pick has used its draw by then, so the round ends without a
            // step.
            if (state->GetOwner() != nullptr && dynamic_cast<QLMClass*>(state->GetOwner()) != nullptr)
                return nullptr; // a top state goes with its chart
            what = "delete state";
            return new CmdDelState(state);
        }
        case 22:
            // This kind and the four after it go through the properties pages, where the change is
            // made on the spot. There is no command to hand back, and edited is what tells Walk
            // that a step took place.
            edited = AllowOnStatePage(what);
            return nullptr;
        case 23:
            edited = DisallowOnStatePage(what);
            return nullptr;
        case 24:
            edited = NewMessageOnLinkPage(what);
            return nullptr;
        case 25:
            edited = DeleteMessageOnLinkPage(what);
            return nullptr;
        case 26:
            edited = ChangeMethodOnMessagePage(what);
            return nullptr;
        case 28:
        {
            auto* model = Get<QLMUseCaseModule>(useCasesId);
            if (model == nullptr)
                return nullptr;
            what = "new actor";
            return new CmdNewActor(model);
        }
        case 29:
            if (scenarios.empty())
                return nullptr;
            what = "new actor instance";
            return new CmdNewActorInstance(Pick(scenarios));
        case 30:
        {
            const std::vector<QLMInstantiatedActor*> played = ActorInstances();
            const std::vector<QLMActor*> actors = Actors();
            if (played.empty())
                return nullptr;
            what = "actor instance's actor";
            // Without actors the draw is skipped altogether. Otherwise one time in four the
            // instance is left without an actor, so that both forms reach the file.
            QLMActor* actor = actors.empty() || Random() % 4 == 0 ? nullptr : Pick(actors);
            return new CmdChgInstantiatedActor(Pick(played), CmdChgInstantiatedActor::kActor, Value(actor));
        }
        case 31:
        {
            const std::vector<QLMActor*> actors = Actors();
            if (actors.empty())
                return nullptr;
            what = "delete actor";
            return new CmdDelActor(Pick(actors));
        }
        case 32:
        {
            // Asked again on every round, because a deletion can be undone: Store then returns and
            // may be deleted once more.
            if (!StoreInModel())
                return nullptr;
            what = "delete module";
            return DeletionCommands::MakeDeleteModule(Get<QLMModule>(storeId));
        }
        case 33:
            if (classes.empty())
                return nullptr;
            what = "rename class";
            return new CmdChgProjectEntity(Pick(classes), 0, Name("Kind"));
        case 35:
        {
            // A symbol of the object diagram, of either representation.
            std::vector<CObiectGrafic*> symbols = objectDiagram->GetObjectArray();
            // The diagram keeps the symbols of the representation not shown in a second list. Both
            // are joined so that a deletion can start from either, leaving out symbols with entity
            // id 0, which show no entity.
            const std::vector<CObiectGrafic*>& other = objectDiagram->GetOtherSymbols();
            symbols.insert(symbols.end(), other.begin(), other.end());
            std::vector<CObiectGrafic*> chosen;
            for (CObiectGrafic* symbol : symbols)
                if (symbol->GetEntityId() != 0)
                    chosen.push_back(symbol);
            if (chosen.empty())
                return nullptr;
            CObiectGrafic* symbol = Pick(chosen);
            // The symbol must be among those shown before it is selected, so a symbol from the
            // second list first has the representations swapped. The swap stays, and later rounds
            // go on from the representation now shown.
            if ((std::find(objectDiagram->GetObjectArray().begin(), objectDiagram->GetObjectArray().end(), symbol) ==
                 objectDiagram->GetObjectArray().end()))
                objectDiagram->ExchangeRepresentations();
            // The name is read before the deletion, while the entity can still be asked for it.
            what = "delete in the object diagram " + Tag(kernel->GetEntity(symbol->GetEntityId()));
            objectDiagram->SetSelection({symbol});
            objectDiagram->DeleteSelection(nullptr, nullptr);
            // The round counts as a step whatever the deletion did, so the model is saved and
            // compared afterwards in any case.
            edited = true;
            return nullptr;
        }
        case 36:
        {
            // A message drawn between two lifelines of the diagram.
            std::vector<QLMInstanceLink*> drawn;
            // The diagram shows one scenario, so links of others are left out by comparing their
            // owner's id. Once that scenario is deleted the list is empty and this kind does
            // nothing.
            for (QLMInstanceLink* link : links)
                if (link->GetOwner() != nullptr && link->GetOwner()->GetId() == objectDiagram->GetElementId())
                    drawn.push_back(link);
            if (drawn.empty())
                return nullptr;
            QLMInstanceLink* link = Pick(drawn);
            auto* receiver = dynamic_cast<QLMObject*>(Random() % 2 == 0 ? link->GetSource() : link->GetTarget());
            if (receiver == nullptr)
                return nullptr;
            what = "draw a message";
            return CmdObjectDiagGesture::MakeLinkMessage(objectDiagram.get(), link, receiver,
                                                         SomeMethod(receiver->GetClass()));
        }
        // Two numbers for one step: a walk of 28 kinds draws it once in 28, one of 37 kinds twice
        // in 37. Removing the second number would shift nothing but would change what the later
        // seeds do.
        case 27:
        case 34:
        {
            std::vector<COMTClass*> boxes;
            for (CObiectGrafic* object : diagram->GetObjectArray())
                if (auto* box = dynamic_cast<COMTClass*>(object))
                    boxes.push_back(box);
            if (boxes.empty())
                return nullptr;
            what = "delete selection";
            // Clears what an earlier round left selected, so that the deletion covers this one
            // box.
            diagram->DeselectAll(nullptr, nullptr);
            diagram->SelectObject(nullptr, nullptr, Pick(boxes), FALSE);
            return DeletionCommands::MakeDeleteSelection(diagram.get(), &view, 1, *manager);
        }
        // Reached when QLM_WALK_KINDS is larger than the number of kinds known here; such a round
        // does nothing but still counts.
        default:
            return nullptr;
        }
    }
    // One more than the highest case above, since the kind is drawn as a remainder. It must grow
    // with each case added at the end, or the new kind is never drawn.
    static constexpr unsigned kKinds = 37;

    // The page of that name of the entity shown; -1 when it has none.
    int PageNamed(const std::string& name)
    {
        // The properties are those of the entity last given to Show, so the answer is good until
        // another entity is shown. The first page of that name wins.
        for (int i = 0; i < properties().GetPageCount(); ++i)
            if (name == properties().GetPage(i)->GetName().GetString())
                return i;
        return -1;
    }
    // A row's choices: the text of one picked at random ("" without any).
    std::string SomeChoice(_QLMPropertyStruct* row)
    {
        // A null row is accepted, so a page or row that isn't there ends as an empty choice, which
        // callers take as nothing to do.
        if (row == nullptr || row->GetChoicesText().IsEmpty())
            return {};
        std::vector<std::string> choices;
        std::istringstream text(row->GetChoicesText().GetString());
        // The choices are one text parted by backslashes: pay\ship gives two entries. A text that
        // isn't empty yields at least one entry, which is what Pick needs.
        for (std::string choice; std::getline(text, choice, '\\');)
            choices.push_back(choice);
        return Pick(choices);
    }
    // The "Allow" row of a state's "Allowed messages" page (changed at once).
    bool AllowOnStatePage(std::string& what)
    {
        const std::vector<QLMConcreteState*> states = States();
        if (states.empty())
            return false;
        // Show comes first, as the pages and rows looked up below are those of the entity shown.
        Show(Pick(states));
        const int page = PageNamed("Allowed messages");
        const std::string choice = SomeChoice(Row(page, "Allow"));
        if (choice.empty())
            return false;
        what = "allow " + choice;
        Edit(page, "Allow", choice);
        return true;
    }
    bool DisallowOnStatePage(std::string& what)
    {
        const std::vector<QLMMessage*> allowed = StateMessages();
        if (allowed.empty())
            return false;
        QLMMessage* message = Pick(allowed);
        // The owner of an allowed message is its state, and it is the state's page that lists it.
        // The row is found by the message's name.
        Show(message->GetOwner());
        // Written before the row is acted on, because that removes the message whose name it uses.
        what = std::string("disallow ") + message->GetName().GetString();
        Act(PageNamed("Allowed messages"), message->GetName().GetString());
        return true;
    }
    // A link page's "<New message>", on the first or the second message page.
    bool NewMessageOnLinkPage(std::string& what)
    {
        const std::vector<QLMInstanceLink*> links = Links();
        if (links.empty())
            return false;
        Show(Pick(links));
        std::vector<int> pages;
        // Starts at 1 to leave out the first page. A page qualifies if it has the row and the row
        // isn't grayed; ItemOf is asked first so that the row is looked at only where it exists.
        for (int i = 1; i < properties().GetPageCount(); ++i)
            if (ItemOf(i, "<New message>") >= 0 && Row(i, "<New message>")->GetState() != PropertyState::Grayed)
                pages.push_back(i);
        if (pages.empty())
            return false;
        const int page = Pick(pages);
        const std::string choice = SomeChoice(Row(page, "<New message>"));
        if (choice.empty())
            return false;
        what = "new message on page " + std::to_string(page) + " calling " + choice;
        // Puts the grid on the row about to be edited, page and item, as it would stand when a
        // user changes that row.
        window.grid.currentPage = SHORT(page);
        window.grid.currentItem = SHORT(ItemOf(page, "<New message>"));
        Edit(page, "<New message>", choice);
        return true;
    }
    bool DeleteMessageOnLinkPage(std::string& what)
    {
        const std::vector<QLMMessage*> messages = Messages();
        if (messages.empty())
            return false;
        QLMMessage* message = Pick(messages);
        Show(message->GetOwner());
        // Messages are listed as number and name, for example 1.pay, and the row is searched for
        // by that text.
        std::ostringstream label;
        label << message->GetNumber() << "." << message->GetName().GetString();
        // It isn't known beforehand which page lists the message, so they are tried in turn. If
        // none has the row, no step is reported and the round is passed over.
        for (int page = 1; page < properties().GetPageCount(); ++page)
        {
            if (ItemOf(page, label.str()) < 0)
                continue;
            what = "delete " + label.str() + " on its link's page";
            Act(page, label.str());
            return true;
        }
        return false;
    }
    bool ChangeMethodOnMessagePage(std::string& what)
    {
        const std::vector<QLMMessage*> messages = Messages();
        if (messages.empty())
            return false;
        Show(Pick(messages));
        _QLMPropertyStruct* row = Row(0, "Change method");
        // A grayed row can't be edited by a user, so the walk leaves it alone too.
        if (row == nullptr || row->GetState() == PropertyState::Grayed)
            return false;
        const std::string choice = SomeChoice(row);
        if (choice.empty())
            return false;
        what = "change method to " + choice + " on the message's page";
        Edit(0, "Change method", choice);
        return true;
    }

    // The scenarios, the methods' callers and the states' messages, for a finding.
    std::string Dump()
    {
        // Gives both sides of each relation, so that a one-sided one stands out: the method a
        // message calls here, and below the messages each method lists as its callers.
        std::ostringstream text;
        for (QLMObjectScenario* scenario : Scenarios())
        {
            text << "scenario " << Tag(scenario) << ":";
            for (int i = 0; i < scenario->GetInstances().GetSize(); ++i)
                text << " " << Tag(scenario->GetInstances()[i]);
            text << "\n";
            for (int i = 0; i < scenario->GetLinks().GetSize(); ++i)
            {
                QLMInstanceLink* link = scenario->GetLinks()[i];
                text << "  link " << Tag(link) << " " << Tag(link->GetSource()) << "->" << Tag(link->GetTarget())
                     << ":";
                for (int k = 0; k < link->GetMessages().GetSize(); ++k)
                    text << " " << Tag(link->GetMessages()[k]) << " calls "
                         << Tag(link->GetMessages()[k]->GetOperation());
                text << "\n";
            }
        }
        for (QLMMethod* method : Methods())
        {
            text << "method " << Tag(method) << " of " << Tag(method->GetOwner()) << " lists";
            // The owner is printed as well, since a caller may belong to a link or to a state.
            for (int i = 0; i < method->GetMessages().GetSize(); ++i)
                text << " " << Tag(method->GetMessages()[i]) << " of " << Tag(method->GetMessages()[i]->GetOwner());
            text << "\n";
        }
        for (QLMConcreteState* state : States())
        {
            text << "state " << Tag(state) << " allows";
            for (int i = 0; i < state->GetAllowedMessages().GetSize(); ++i)
                text << " " << Tag(state->GetAllowedMessages()[i]) << " calling "
                     << Tag(state->GetAllowedMessages()[i]->GetOperation());
            text << "\n";
        }
        return text.str();
    }

    // ---- the save and the read back
    // The project written as a save writes it (the model, then an empty
    // list of diagram files), read back as a library is read, written again.
    // Empty when both writings agree and the save's check, the read and its
    // mending had nothing to say.
    std::string SaveAndReadBack()
    {
        // Asked before anything is written, as the save does. Every step is meant to leave a model
        // that can be saved, so a refusal here is a finding and not a reason to skip the
        // comparison.
        ScenarioFault fault;
        if (Project()->FindScenarioFault(fault))
            return "the save refuses: " + std::string(fault.text.GetString());
        const std::vector<BYTE> model = Store();
        // Walk.prj is left in the folder by this call; StoreAgain reads that same file when the
        // difference has to be shown.
        std::string said = ReadBack(*kernel, model, folder / "Walk.prj");
        // Compared with the exact wording that ReadBack answers. Were it changed there alone, the
        // finding would still fail the test but would lose the detail of where the bytes differ.
        if (said == "the model read differs")
            said += ": " + Difference(StoreAgain(), model);
        return said;
    }
    // The bytes of the file read back, written again (for a difference).
    std::vector<BYTE> StoreAgain()
    {
        ::Project read((folder / "Walk.prj").string().c_str());
        // A file that can't be read gives no bytes, so the comparison is made against an empty
        // list.
        if (!read.ReadFile())
            return {};
        // Store writes the kernel's current project, so the one read is made current for the
        // writing. The open project must be put back before returning: the walk goes on with it,
        // and the one read ends with this function.
        QLMProject* open = Project();
        kernel->SetCurrentProject(read.GetProjectEntity());
        const std::vector<BYTE> rewritten = Store();
        kernel->SetCurrentProject(open);
        return rewritten;
    }

    // Runs one seed for the steps (or until the deadline); the first finding
    // fails the test. Answers the steps run.
    int Walk(unsigned seed, int steps, std::chrono::steady_clock::time_point deadline, unsigned kinds = kKinds)
    {
        // Seeding here, and not once per run, makes a seed's walk the same alone or after others.
        engine.seed(seed);
        std::string history;
        int step = 0;
        // The step number counts every round, even one passed over, so that it can be given back
        // as QLM_WALK_STEPS. The clock is looked at between rounds; a step once begun is saved and
        // compared to the end.
        for (; step < steps && std::chrono::steady_clock::now() < deadline; ++step)
        {
            // Rolls 0 to 7 make a step, 8 undoes and 9 redoes: on average eight rounds in ten go
            // forward.
            const unsigned roll = Random() % 10;
            std::string what;
            if (roll >= 8)
            {
                const bool undo = roll == 8;
                // With nothing to undo or redo the model hasn't changed, so the save and the
                // comparison are spared.
                if ((undo ? manager->GetUndoCount() : manager->GetRedoCount()) == 0)
                    continue;
                what = undo ? "undo" : "redo";
                // A failed undo or redo is noted without stopping the seed: the walk goes on to
                // save and compare, and the test stops when the seed returns.
                EXPECT_EQ(undo ? manager->Undo() : manager->Redo(), 1) << history << "step " << step << " " << what;
            }
            else
            {
                bool edited = false;
                CmdCommand* command = MakeCommand(Random() % kinds, what, edited);
                if (command != nullptr)
                {
                    // Read before Execute, since a refused command can't be relied on to exist
                    // afterwards. A creation may have no entity yet, which shows as none.
                    what += " " + Tag(command->GetEntity());
                    // A refusal isn't a failure in itself, but the model is still saved and
                    // compared below: a refused command must not leave it half changed.
                    if (!manager->Execute(command))
                        what = "refused " + what;
                    else if (manager->GetUndoCount() > 0)
                        what += " -> " + Tag(manager->GetUndoList().GetTail()->GetEntity());
                }
                else if (!edited)
                    continue;
            }
            // Added before the check, so the history printed with a finding ends with the step
            // that caused it.
            history += std::to_string(step) + " " + what + "\n";
            if (m_verbose)
                std::printf("%d %s\n", step, what.c_str());
            const std::string finding = SaveAndReadBack();
            if (!finding.empty())
            {
                // Prints all that a replay needs. A finding at step 12 asks for 13 steps, and the
                // number of kinds is included because the draws depend on it.
                ADD_FAILURE() << "seed " << seed << " (QLM_WALK_SEED=" << seed << " QLM_WALK_STEPS=" << step + 1
                              << " QLM_WALK_KINDS=" << kinds << " replays it), step " << step << " " << what << ": "
                              << finding << "\n"
                              << history << "the model:\n" << Dump();
                return step + 1;
            }
        }
        return step;
    }

    // Owned here, while the application's list and commands in the history hold bare pointers to
    // it; hence the order in TearDown.
    std::unique_ptr<CClassDiagDoc> diagram;
    std::unique_ptr<CObjectDiagDoc> objectDiagram;
    // Kept as an id and looked up at each use, like the other entities of the starting model.
    QLMKERNELID useCasesId = 0;
    RecordingView view;
    // Handed to the diagrams by address in SetUp and given the manager there, so that changes made
    // from a diagram end up in the history that the walk undoes.
    DeletionShell lines;
    std::mt19937 engine;
    // QLM_WALK_VERBOSE: every step is printed as it is made.
    bool m_verbose = std::getenv("QLM_WALK_VERBOSE") != nullptr;
    std::filesystem::path folder;
    // Static, so that it goes on counting through every SetUp in the process, restarts included.
    static inline int s_folders = 0;
};

// Either replays one seed and ends, or runs the found seeds and then new ones until the time is
// up. It stops at the first seed with a failure, so the report isn't buried under later walks.
TEST_F(ReadBackWalkTest, EveryStepSavedOpensAgainAsTheModelInMemory)
{
    const auto start = std::chrono::steady_clock::now();
    // Far enough off not to cut a replay short: a replayed seed has to reach the step that failed,
    // however slow the machine is.
    const auto never = start + std::chrono::hours(24);
    // 0 stands for no replay, so seed 0 can't be asked for alone.
    const unsigned long replay = EnvironmentNumber("QLM_WALK_SEED", 0);
    const int stepsPerSeed = int(EnvironmentNumber("QLM_WALK_STEPS", 80));
    if (replay != 0)
    {
        const int ran = Walk(unsigned(replay), stepsPerSeed, never, unsigned(EnvironmentNumber("QLM_WALK_KINDS", kKinds)));
        std::printf("command walk: seed %lu, %d steps\n", replay, ran);
        return;
    }
    long total = 0;
    int seeds = 0;
    for (const FoundSeed& found : kFoundSeeds)
    {
        SCOPED_TRACE(found.found);
        total += Walk(found.seed, found.steps, never, found.kinds);
        ++seeds;
        // Looks at the test as a whole, so it also catches a failed undo, after which Walk returns
        // as usual. The fixture is then torn down by the test framework.
        if (HasFailure())
            return;
        // Also done after the last found seed, so that the first new one starts from an untouched
        // project.
        Restart();
    }
    // Counted from the start of the test, so the replays use up part of it: if they take 6 of 15
    // seconds, 9 are left, and if they take longer than that no new seed is walked.
    const auto deadline = start + std::chrono::seconds(EnvironmentNumber("QLM_WALK_SECONDS", 15));
    // The seeds of this run follow the clock, so that runs explore new walks.
    const unsigned first = unsigned(EnvironmentNumber(
        "QLM_WALK_FIRST_SEED", unsigned(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007)));
    for (unsigned seed = first; std::chrono::steady_clock::now() < deadline; ++seed)
    {
        // The deadline is passed on, so the last seed is usually cut off before its full number of
        // steps; the count printed is what it really ran.
        const int ran = Walk(seed, stepsPerSeed, deadline);
        std::printf("command walk: seed %u, %d steps\n", seed, ran);
        total += ran;
        ++seeds;
        if (HasFailure())
            return;
        Restart();
    }
    // The total counts loop rounds, including those that had nothing to do and so saved nothing.
    std::printf("command walk: %d seeds, %ld steps saved and read back without a finding\n", seeds, total);
}

} // namespace
