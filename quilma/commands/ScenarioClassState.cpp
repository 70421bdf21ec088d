/*
 * Records which scenario objects and messages depend on a class or method, so that undo can
 * connect them again. Note first detaches the callers of the class's methods, then walks the
 * module tree for objects of the class and the messages sent to them; both passes add to one list
 * of messages. Restore plays that list backwards, so a message noted twice ends with its first
 * note, the one holding its real operation and arguments. Restore also empties the notes, so the
 * next undo needs new ones.
 */
#include "quilma/commands/ScenarioClassState.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <unordered_set>

void ScenarioClassState::Note(QLMProject* project, QLMProjectEntity* entity)
{
    // Note starts afresh, while DetachCallers called on its own adds to whatever is already noted.
    // An entity of another kind leaves m_class null and the notes empty.
    m_class = dynamic_cast<QLMInheritableType*>(entity);
    m_objects.clear();
    m_messages.clear();
    if (project == nullptr || m_class == nullptr || project->GetRootModule() == nullptr)
        return;
    // First every caller of the class's methods, wherever it is sent: the
    // notes below then find them without operation, and the restore, going
    // backwards, gives them their operation last.
    if (auto* cls = dynamic_cast<QLMClass*>(m_class))
    {
        // The class keeps methods, constructors and destructor apart, so all are gathered into one
        // list; null entries are skipped below.
        std::vector<QLMMethod*> methods;
        for (int i = 0; i < int(cls->GetMethods().GetSize()); ++i)
            methods.push_back(cls->GetMethods()[i]);
        for (int i = 0; i < int(cls->GetConstructors().GetSize()); ++i)
            methods.push_back(cls->GetConstructors()[i]);
        methods.push_back(cls->GetDestructor());
        for (QLMMethod* method : methods)
        {
            if (method != nullptr)
                DetachCallers(method);
        }
    }
    // The walk ForgetReferences makes too: every module's scenarios.
    std::vector<QLMModule*> pending{project->GetRootModule()};
    while (!pending.empty())
    {
        QLMModule* module = pending.back();
        pending.pop_back();
        if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
        {
            QLMModuleArray& subModules = composed->GetSubModules();
            for (int i = 0; i < int(subModules.GetSize()); ++i)
            {
                if (subModules[i] != nullptr)
                    pending.push_back(subModules[i]);
            }
        }
        QLMObjectScenarioArray& scenarios = module->GetObjectScenarios();
        for (int s = 0; s < int(scenarios.GetSize()); ++s)
        {
            QLMObjectScenario* scenario = scenarios[s];
            if (scenario == nullptr)
                continue;
            // Kept per scenario, as the links are matched only against objects of the same
            // scenario; one without such objects skips its links altogether.
            std::unordered_set<QLMInstance*> ofClass;
            QLMInstanceArray& instances = scenario->GetInstances();
            for (int i = 0; i < int(instances.GetSize()); ++i)
            {
                auto* object = dynamic_cast<QLMObject*>(instances[i]);
                if (object != nullptr && object->GetClass() == m_class)
                {
                    m_objects.push_back(object);
                    ofClass.insert(object);
                }
            }
            if (ofClass.empty())
                continue;
            QLMInstanceLinkArray& links = scenario->GetLinks();
            for (int l = 0; l < int(links.GetSize()); ++l)
            {
                QLMInstanceLink* link = links[l];
                // Only the receiving end counts. A link from an object of the class to one of
                // another class is passed over, though its messages may already be noted above as
                // callers.
                if (link == nullptr || ofClass.count(static_cast<QLMInstance*>(link->GetTarget())) == 0)
                    continue;
                QLMMessageArray& messages = link->GetMessages();
                for (int k = 0; k < int(messages.GetSize()); ++k)
                {
                    QLMMessage* message = messages[k];
                    if (message == nullptr)
                        continue;
                    // The -1 asks NoteMessage to look the place up. A caller detached above has no
                    // operation by now, so it gets a second note with a null operation and no
                    // arguments.
                    NoteMessage(message, -1);
                }
            }
        }
    }
}

void ScenarioClassState::NoteMessage(QLMMessage* message, int operationIndex)
{
    Message noted{message, message->GetOperation(), operationIndex, {}};
    // Only looked up: unlike DetachCallers, this leaves the message in the operation's list.
    if (noted.operation != nullptr && operationIndex < 0)
        noted.operationIndex = DeletionSupport::IndexIn(noted.operation->GetMessages(), message);
    QLMSemanticInfoArray& arguments = message->GetArguments();
    for (int a = 0; a < int(arguments.GetSize()); ++a)
        noted.arguments.push_back(arguments[a]);
    arguments.RemoveAll();
    m_messages.push_back(std::move(noted));
}

void ScenarioClassState::DetachCallers(QLMMethod* method)
{
    // From the last, so each noted place is the one to put it back at
    // when the restore walks the notes backwards.
    QLMMessageArray& callers = method->GetMessages();
    // With callers A, B and C at 0, 1 and 2, the notes are C at 2, B at 1, A at 0; read backwards
    // they put A, B and C back in that order.
    for (int i = int(callers.GetSize()) - 1; i >= 0; --i)
    {
        QLMMessage* message = callers[i];
        // An entry whose message names another operation, or none, stays in the list untouched.
        if (message == nullptr || message->GetOperation() != method)
            continue;
        // Must come before the message is detached, because NoteMessage reads the operation that
        // is cleared just after.
        NoteMessage(message, i);
        callers.RemoveAt(i);
        message->AssignOperation(nullptr);
    }
}

void ScenarioClassState::Restore()
{
    for (QLMObject* object : m_objects)
        object->SetClass(m_class);
    for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it)
    {
        QLMMessage* message = it->message;
        // A message a page took away meanwhile (a state's allowed message,
        // removed at once) stays out: no method may list it.
        if (!message->IsHeld())
            continue;
        // Assigned even when null: the later, empty note of a message noted twice passes here
        // first, and its earlier note then sets the real operation.
        message->AssignOperation(it->operation);
        if (it->operation != nullptr)
            DeletionSupport::PutBack(it->operation->GetMessages(), it->operationIndex, message);
        QLMSemanticInfoArray& arguments = message->GetArguments();
        // Whatever the message holds by now is replaced, so the noted arguments are not added
        // behind others.
        arguments.RemoveAll();
        for (QLMSemanticInfo* argument : it->arguments)
            arguments.Add(argument);
    }
    m_objects.clear();
    m_messages.clear();
}
