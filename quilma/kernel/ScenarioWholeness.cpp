/*
 * Checks that the scenarios of a model agree with what refers to them, in both directions, and can
 * mend the disagreements. Walk::Run first settles each scenario's instances, links, messages,
 * dialogs and relation lists, gathering the messages that whole links hold, and then compares
 * these with the message lists of the classes' methods. FindFault runs it to the first fault and
 * changes nothing. Mend runs it to the end and edits the lists in place, mostly by leaving the bad
 * entry out.
 */
#include "quilma/kernel/ScenarioWholeness.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMSendClause.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <unordered_map>

namespace
{

// The first class that matches decides the word, so a class derived from another one tested here
// has to be tested before it.
CString KindWord(QLMProjectEntity* entity)
{
    if (entity->IsKindOf(RUNTIME_CLASS(QLMMessage)))
        return "message";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMInstanceLink)))
        return "link";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMControlObject)))
        return "control";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMDialogObject)))
        return "dialog";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMObject)))
        return "object";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMInstantiatedActor)))
        return "actor instance";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
        return "object scenario";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMMethod)))
        return "method";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMClass)))
        return "class";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMState)))
        return "state";
    if (entity->IsKindOf(RUNTIME_CLASS(QLMModule)))
        return "module";
    return "element";
}

// "link Link1", "constructor of class Order" and the like.
CString Named(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return "a missing element";
    // An empty method name stands for a constructor and "~" for the destructor, so these two get a
    // fixed wording in place of kind and name.
    if (entity->IsKindOf(RUNTIME_CLASS(QLMMethod)) && (entity->GetName().IsEmpty() || entity->GetName() == "~"))
        return entity->GetName().IsEmpty() ? "a constructor" : "the destructor";
    return KindWord(entity) + " " + entity->GetName();
}

// The entity named with its owner: "link Link1 of object scenario S".
CString Described(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return Named(entity);
    QLMProjectEntity* owner = entity->GetOwner();
    return owner != nullptr ? Named(entity) + " of " + Named(owner) : Named(entity);
}

// A fault with no entity to show carries the id 0.
QLMKERNELID IdOf(QLMProjectEntity* entity)
{
    return entity != nullptr ? entity->GetId() : 0;
}

// Compares addresses only and does not look into the elements. The mending calls it after a
// removal, to learn whether the same element still stands at another place of the list.
template <class T> bool Holds(CArray<T*, T*>& list, const T* element)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
    {
        if (list[i] == element)
            return true;
    }
    return false;
}

// Holds the state of one pass over a model, so an object is made for each run. The sets filled by
// the scenario checks are read by the method checks, which is why their order in Run matters.
class Walk
{
public:
    Walk(bool mend, bool firstOnly) : m_mend(mend), m_firstOnly(firstOnly) {}

    void Run(QLMComposedModule* root);
    // Whether a link that holds together holds the message.
    bool IsHeld(QLMMessage* message) const { return m_held.count(message) != 0; }

    std::vector<ScenarioFault> m_faults;
    std::vector<QLMMessage*> m_taken; // messages taken out of a list by the mending

private:
    // The checks ask this before each further step, so with firstOnly the pass ends at its first
    // fault. Without firstOnly it is false throughout.
    bool Done() const { return m_firstOnly && !m_faults.empty(); }
    // Notes the fault; true when it is to be mended now.
    bool Fault(QLMProjectEntity* entity, QLMProjectEntity* shown, const CString& text, const CString& mended)
    {
        // The entity may be null, as for a missing list entry. The id recorded is that of shown,
        // which is usually the holder of the list and so still leads somewhere.
        m_faults.push_back(ScenarioFault{entity, IdOf(shown), text, mended});
        return m_mend;
    }

    void Scenario(QLMObjectScenario* scenario);
    void Links(QLMObjectScenario* scenario, std::unordered_set<QLMProjectEntity*>& own,
               std::unordered_set<QLMRelation*>& whole);
    void Messages(QLMObjectScenario* scenario, QLMInstanceLink* link, std::unordered_set<QLMProjectEntity*>& own);
    void Resources(QLMObjectScenario* scenario, std::unordered_set<QLMProjectEntity*>& own);
    void Relations(QLMObjectScenario* scenario, std::unordered_set<QLMRelation*>& whole);
    void Listed(QLMMethod* method);
    void Calls();
    bool HeldByState(QLMMessage* message);
    void Members(QLMClass* cls);
    // The concrete states of a chart, each once (a damaged file's chart may
    // hold a state twice or inside itself).
    void AddStates(QLMConcreteState* top);
    // The methods and the states of the classes, gathered when first needed.
    void CollectMethods();
    void CollectStates();
    // Takes the link out of its ends' lists (those of the scenario).
    void Unlist(QLMInstanceLink* link, std::unordered_set<QLMProjectEntity*>& own);

    bool m_mend;
    bool m_firstOnly;
    std::unordered_set<QLMMessage*> m_held;   // on the links that hold together
    // Calls goes through this vector rather than m_held, so that its faults come in the order of
    // the links and not in that of a hash set.
    std::vector<QLMMessage*> m_linkMessages;  // the same, in the order met
    std::unordered_set<QLMMethod*> m_methods; // of the model's classes
    std::unordered_set<QLMMessage*> m_listed; // listed by their own operation
    // Keyed by the state or send clause that owns messages, and filled by HeldByState the first
    // time that owner is asked about.
    std::unordered_map<QLMProjectEntity*, std::unordered_set<QLMMessage*>> m_stateMessages;
    std::unordered_set<QLMProjectEntity*> m_states; // the concrete states of the classes' charts
    std::vector<QLMClass*> m_classes;
    bool m_methodsCollected = false;
    bool m_statesCollected = false;
};

// Works in three stages that cannot change places. All scenarios come first, because a method may
// list messages from any module and Listed needs m_held complete. Then Listed goes through the
// methods and fills m_listed, and last Calls looks for link messages that are absent from it.
void Walk::Run(QLMComposedModule* root)
{
    if (root == nullptr)
        return;
    std::vector<QLMClass*> classes;
    // A stack replaces recursion. Of the sub-modules pushed together the last is visited first,
    // which also sets the order of the faults.
    std::vector<QLMModule*> pending{root};
    while (!pending.empty() && !Done())
    {
        QLMModule* module = pending.back();
        pending.pop_back();
        if (module == nullptr)
            continue;
        QLMObjectScenarioArray& scenarios = module->GetObjectScenarios();
        for (int i = 0; i < int(scenarios.GetSize()) && !Done(); ++i)
        {
            if (scenarios[i] != nullptr)
                Scenario(scenarios[i]);
        }
        if (module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
        {
            QLMModuleArray& subModules = static_cast<QLMComposedModule*>(module)->GetSubModules();
            for (int i = 0; i < int(subModules.GetSize()); ++i)
                pending.push_back(subModules[i]);
            continue;
        }
        // A module that is not composed has to be a QLMBasicModule, as the cast relies on it.
        auto* basic = static_cast<QLMBasicModule*>(module);
        CArray<QLMClass*, QLMClass*>& own = basic->GetClasses();
        for (int k = 0; k < int(own.GetSize()); ++k)
            classes.push_back(own[k]);
        CArray<QLMSimpleClass*, QLMSimpleClass*>& framework = basic->GetAppFrameworkClasses();
        for (int k = 0; k < int(framework.GetSize()); ++k)
            classes.push_back(framework[k]);
    }
    // The messages left out with their link leave their methods' lists
    // with them: named once, as part of the link.
    for (QLMMessage* message : m_taken)
    {
        QLMMethod* operation = message->GetOperation();
        // A dropped link may have listed a message that belongs to another link, and that link may
        // be whole. Such a message is in m_held and keeps its place in its method's list. The rest
        // must go before Listed runs, or each would be noted as a fault of its own.
        if (m_held.count(message) == 0 && operation != nullptr)
            OwnedList::RemoveEvery(operation->GetMessages(), message);
    }
    // Only the methods that list messages are looked at closely, and the
    // charts only when a state holds such a message: a project without
    // scenarios costs a walk over its classes' lists.
    m_classes = std::move(classes);
    std::vector<QLMMethod*> methods;
    std::unordered_set<QLMMethod*> seen;
    for (QLMClass* cls : m_classes)
    {
        if (cls == nullptr)
            continue;
        // A member its class lists twice (say, as a constructor and as the
        // destructor) is refused by the read before anything is mended.
        if (!m_mend)
            Members(cls);
        // A method met twice, in one class or in two, is checked once, and a method with no
        // messages has nothing to check here. Calls still finds such a method if a link message
        // calls it.
        auto add = [&](QLMMethod* method)
        {
            if (method != nullptr && method->GetMessages().GetSize() != 0 && seen.insert(method).second)
                methods.push_back(method);
        };
        for (int m = 0; m < int(cls->GetMethods().GetSize()); ++m)
            add(cls->GetMethods()[m]);
        for (int m = 0; m < int(cls->GetConstructors().GetSize()); ++m)
            add(cls->GetConstructors()[m]);
        add(cls->GetDestructor());
    }
    for (std::size_t i = 0; i < methods.size() && !Done(); ++i)
        Listed(methods[i]);
    // CollectMethods costs another pass over the classes, which is spared when no link message was
    // found.
    if (!Done() && !m_linkMessages.empty())
        Calls();
}

// The set may come to hold null, for instance from a class without a destructor. That does no
// harm, as Calls passes over a null operation before it looks here.
void Walk::CollectMethods()
{
    if (m_methodsCollected)
        return;
    m_methodsCollected = true;
    for (QLMClass* cls : m_classes)
    {
        if (cls == nullptr)
            continue;
        for (int m = 0; m < int(cls->GetMethods().GetSize()); ++m)
            m_methods.insert(cls->GetMethods()[m]);
        for (int m = 0; m < int(cls->GetConstructors().GetSize()); ++m)
            m_methods.insert(cls->GetConstructors()[m]);
        m_methods.insert(cls->GetDestructor());
    }
}

// Gathered from m_classes, so this can be asked only after Run has filled that list.
void Walk::CollectStates()
{
    if (m_statesCollected)
        return;
    m_statesCollected = true;
    for (QLMClass* cls : m_classes)
    {
        if (cls != nullptr)
            AddStates(cls->GetTopState());
    }
}

// The instances are settled first, because own decides which link ends, receivers and controls
// belong to the scenario. Links then fills whole, which Relations needs. When mending, each step
// sees the lists as the step before left them.
void Walk::Scenario(QLMObjectScenario* scenario)
{
    QLMInstanceArray& instances = scenario->GetInstances();
    std::unordered_set<QLMProjectEntity*> own;
    for (int i = 0; i < int(instances.GetSize()) && !Done();)
    {
        QLMInstance* instance = instances[i];
        // An empty text means the entry is in order. The null test must stay first, since the
        // later ones ask the instance for its owner. For a list A, A the first A enters own and
        // only the second is a fault.
        CString wrong;
        if (instance == nullptr)
            wrong = Named(scenario) + " lists a missing object";
        else if (instance->GetOwner() != scenario)
            wrong = Named(instance) + " is listed by " + Named(scenario) + " but belongs to " +
                    Named(instance->GetOwner());
        else if (own.count(instance) != 0)
            wrong = Named(instance) + " is listed twice by " + Named(scenario);
        if (wrong.IsEmpty())
        {
            own.insert(instance);
            ++i;
            continue;
        }
        if (Fault(instance, scenario, wrong, "it was left out of the scenario"))
        {
            // The next instance moves into place i, so the index stays as it is after a removal.
            instances.RemoveAt(i);
            scenario->ForgetDialogIndex();
            continue;
        }
        ++i;
    }
    std::unordered_set<QLMRelation*> whole;
    if (!Done())
        Links(scenario, own, whole);
    if (!Done())
        Resources(scenario, own);
    if (!Done())
        Relations(scenario, whole);
}

// Removes a link that was dropped from the scenario from its ends, so that Relations does not name
// the same link again as a fault of each end.
void Walk::Unlist(QLMInstanceLink* link, std::unordered_set<QLMProjectEntity*>& own)
{
    for (QLMDiagramEntity* end : {link->GetSource(), link->GetTarget()})
    {
        // An end that is not among the scenario's instances is compared by address only, and its
        // list is left alone.
        if (end != nullptr && own.count(end) != 0)
            OwnedList::RemoveEvery(end->GetRelations(), static_cast<QLMRelation*>(link));
    }
}

// Sorts the links into whole ones, whose messages are then checked, and broken ones. A whole link
// belongs to the scenario, is listed once, and has both ends in the scenario, each listing it in
// return.
void Walk::Links(QLMObjectScenario* scenario, std::unordered_set<QLMProjectEntity*>& own,
                 std::unordered_set<QLMRelation*>& whole)
{
    // Which instances of the scenario list each relation.
    std::unordered_map<QLMRelation*, std::vector<QLMProjectEntity*>> listedBy;
    // Turned round once for all links, so that testing a link does not search the ends' relation
    // lists. The map remains usable while links are mended, since Unlist takes out only the link
    // being dropped.
    for (QLMProjectEntity* entity : own)
    {
        auto* instance = static_cast<QLMInstance*>(entity);
        QLMRelationArray& relations = instance->GetRelations();
        for (int k = 0; k < int(relations.GetSize()); ++k)
            listedBy[relations[k]].push_back(instance);
    }
    auto lists = [&listedBy](QLMDiagramEntity* end, QLMRelation* link)
    {
        auto found = listedBy.find(link);
        if (found == listedBy.end())
            return false;
        for (QLMProjectEntity* instance : found->second)
        {
            if (instance == end)
                return true;
        }
        return false;
    };
    QLMInstanceLinkArray& links = scenario->GetLinks();
    std::unordered_set<QLMInstanceLink*> seen;
    for (int i = 0; i < int(links.GetSize()) && !Done();)
    {
        QLMInstanceLink* link = links[i];
        // The order of the tests matters: seen.insert has an effect and is reached only by a link
        // that belongs here. A null source or target counts as outside the scenario, because own
        // holds no null.
        CString wrong;
        if (link == nullptr)
            wrong = Named(scenario) + " lists a missing link";
        else if (link->GetOwner() != scenario)
            wrong = Named(link) + " is listed by " + Named(scenario) + " but belongs to " + Named(link->GetOwner());
        else if (!seen.insert(link).second)
            wrong = Named(link) + " is listed twice by " + Named(scenario);
        else if (own.count(link->GetSource()) == 0 || own.count(link->GetTarget()) == 0)
            wrong = Described(link) + " ends at an object that is not in the scenario";
        else if (!lists(link->GetSource(), link) || !lists(link->GetTarget(), link))
            wrong = Described(link) + " ends at an object that does not list it";
        if (wrong.IsEmpty())
        {
            // Messages runs for whole links alone, so what a broken link carries does not enter
            // m_held through it.
            whole.insert(link);
            Messages(scenario, link, own);
            ++i;
            continue;
        }
        if (Fault(link, scenario, wrong, "it was left out with its messages"))
        {
            links.RemoveAt(i);
            // A link listed twice stays at its first place.
            if (link != nullptr && link->GetOwner() == scenario && !Holds(links, link))
            {
                // Suppose a broken link stands at two places. Removing the first leaves the
                // second, so nothing more happens yet; the second then fails as a repeat, and now
                // that it is gone the link leaves its ends and gives up its messages. If the first
                // place was whole, Holds stays true and the link is untouched. A link of another
                // scenario only leaves this list.
                Unlist(link, own);
                QLMMessageArray& messages = link->GetMessages();
                for (int k = 0; k < int(messages.GetSize()); ++k)
                {
                    // Taken whoever owns it, so m_taken may hold messages that a whole link also
                    // holds. Its readers therefore test m_held as well.
                    if (messages[k] != nullptr)
                        m_taken.push_back(messages[k]);
                }
            }
            continue;
        }
        ++i;
    }
}

void Walk::Messages(QLMObjectScenario* scenario, QLMInstanceLink* link, std::unordered_set<QLMProjectEntity*>& own)
{
    QLMMessageArray& messages = link->GetMessages();
    for (int i = 0; i < int(messages.GetSize()) && !Done();)
    {
        QLMMessage* message = messages[i];
        // The owner is tested before m_held, so a message found there was met on this same link. A
        // message without a receiver is accepted; one that names a receiver must name an instance
        // of this scenario.
        CString wrong;
        if (message == nullptr)
            wrong = Described(link) + " holds a missing message";
        else if (message->GetOwner() != link)
            wrong = Named(message) + " is held by " + Described(link) + " but belongs to " +
                    Named(message->GetOwner());
        else if (m_held.count(message) != 0)
            wrong = Named(message) + " is held twice by " + Described(link);
        else if (message->GetReceiver() != nullptr && own.count(message->GetReceiver()) == 0)
            wrong = Named(message) + " on " + Described(link) + " goes to " + Named(message->GetReceiver()) +
                    ", which is not in " + Named(scenario);
        if (wrong.IsEmpty())
        {
            m_held.insert(message);
            m_linkMessages.push_back(message);
            ++i;
            continue;
        }
        if (Fault(message, link, wrong, "it was left out"))
        {
            messages.RemoveAt(i);
            // A message of another link is not taken, as its own link decides about it. Neither is
            // one that still stands elsewhere in this list, since that place is judged in its
            // turn.
            if (message != nullptr && message->GetOwner() == link && !Holds(messages, message))
                m_taken.push_back(message);
            continue;
        }
        ++i;
    }
}

// Works in two passes, because whether a control is listed by its dialog is known only when the
// lists of all dialogs have been read.
void Walk::Resources(QLMObjectScenario* scenario, std::unordered_set<QLMProjectEntity*>& ownInstances)
{
    // A dialog lists controls of the scenario that name it, each once; a
    // control names no dialog or one that lists it.
    std::unordered_map<QLMProjectEntity*, QLMDialogObject*> listedIn;
    QLMInstanceArray& instances = scenario->GetInstances();
    for (int i = 0; i < int(instances.GetSize()) && !Done(); ++i)
    {
        // The cast gives null for a missing entry as well as for an instance of another class, so
        // both are passed over.
        auto* dialog = dynamic_cast<QLMDialogObject*>(instances[i]);
        if (dialog == nullptr || ownInstances.count(dialog) == 0)
            continue;
        QLMControlObjectArray& controls = dialog->GetControls();
        for (int k = 0; k < int(controls.GetSize()) && !Done();)
        {
            QLMControlObject* control = controls[k];
            const bool its = control != nullptr && ownInstances.count(control) != 0 && control->GetDialog() == dialog;
            // A control names one dialog, so when its is true and emplace still fails, the control
            // was already met in this dialog's list. The first entry stays.
            if (its && listedIn.emplace(control, dialog).second)
            {
                ++k;
                continue;
            }
            const CString wrong = its ? Described(dialog) + " lists " + Named(control) + " twice"
                                      : Described(dialog) + " lists " + Named(control) +
                                            ", which is not one of its controls in the scenario";
            if (Fault(control, dialog, wrong, "it was left out of the dialog's controls"))
            {
                controls.RemoveAt(k);
                continue;
            }
            ++k;
        }
    }
    for (int i = 0; i < int(instances.GetSize()) && !Done(); ++i)
    {
        auto* control = dynamic_cast<QLMControlObject*>(instances[i]);
        if (control == nullptr || ownInstances.count(control) == 0 || control->GetDialog() == nullptr ||
            listedIn.count(control) != 0)
            continue;
        const CString wrong = Described(control) + " names " + Named(control->GetDialog()) + ", which does not list it";
        // The disagreement is settled on the control's side and the dialog's list is not extended.
        // Take a control that names dialog E but is listed by D: the first pass takes it out of
        // D's list, and if E does not list it either, it ends here with no dialog.
        if (Fault(control, control, wrong, "it was left without a dialog"))
            control->SetDialog(nullptr);
    }
}

// Covers the opposite direction to Links, which started from the scenario's list: here a relation
// is found that an instance lists although the scenario has no such whole link, or that ends at
// other instances.
void Walk::Relations(QLMObjectScenario* scenario, std::unordered_set<QLMRelation*>& whole)
{
    // Each instance lists only links of the scenario that end at it.
    QLMInstanceArray& instances = scenario->GetInstances();
    std::unordered_set<QLMInstance*> seen;
    for (int i = 0; i < int(instances.GetSize()) && !Done(); ++i)
    {
        QLMInstance* instance = instances[i];
        // When nothing is mended, the list may still hold the entries that Scenario objected to,
        // so the same three conditions are applied again.
        if (instance == nullptr || instance->GetOwner() != scenario || !seen.insert(instance).second)
            continue;
        QLMRelationArray& relations = instance->GetRelations();
        for (int k = 0; k < int(relations.GetSize()) && !Done();)
        {
            QLMRelation* relation = relations[k];
            if (relation != nullptr && whole.count(relation) != 0 &&
                (relation->GetSource() == instance || relation->GetTarget() == instance))
            {
                ++k;
                continue;
            }
            const CString wrong = Described(instance) + " lists " + Named(relation) +
                                  ", which is not a link of the scenario ending at it";
            if (Fault(relation, instance, wrong, "it was left out of the object's links"))
            {
                relations.RemoveAt(k);
                continue;
            }
            ++k;
        }
    }
}

// One set serves attributes, methods, constructors and the destructor, so a member in two
// different lists is found as well as one repeated in a single list. Missing members are passed
// over.
void Walk::Members(QLMClass* cls)
{
    std::unordered_set<QLMProjectEntity*> members;
    auto one = [&](QLMProjectEntity* member)
    {
        // The text about mending is empty and the result of Fault goes unused, because this check
        // runs only when nothing is mended.
        if (member != nullptr && !members.insert(member).second && !Done())
            Fault(member, cls, Described(member) + " is listed twice by " + Named(cls), "");
    };
    for (int i = 0; i < int(cls->GetAttributes().GetSize()); ++i)
        one(cls->GetAttributes()[i]);
    for (int i = 0; i < int(cls->GetMethods().GetSize()); ++i)
        one(cls->GetMethods()[i]);
    for (int i = 0; i < int(cls->GetConstructors().GetSize()); ++i)
        one(cls->GetConstructors()[i]);
    one(cls->GetDestructor());
}

void Walk::AddStates(QLMConcreteState* top)
{
    std::vector<QLMConcreteState*> pending;
    // A state is pushed only when its insertion into m_states succeeds. A state that contains
    // itself is therefore expanded once and the loop ends.
    if (top != nullptr && m_states.insert(top).second)
        pending.push_back(top);
    while (!pending.empty())
    {
        QLMConcreteState* state = pending.back();
        pending.pop_back();
        QLMOrtogonalStateMachineArray& regions = state->GetRegions();
        for (int r = 0; r < int(regions.GetSize()); ++r)
        {
            QLMStateArray* states = regions[r] != nullptr ? &regions[r]->GetStates() : nullptr;
            for (int i = 0; states != nullptr && i < int(states->GetSize()); ++i)
            {
                // States of other classes are skipped, as m_states is asked only about concrete
                // ones.
                auto* inner = dynamic_cast<QLMConcreteState*>((*states)[i]);
                if (inner != nullptr && m_states.insert(inner).second)
                    pending.push_back(inner);
            }
        }
    }
}

// Starts from the owner the message names and then looks whether that owner lists the message in
// return. A message with no owner, or one owned by something other than a concrete state or a send
// clause, is not held.
bool Walk::HeldByState(QLMMessage* message)
{
    QLMProjectEntity* owner = message->GetOwner();
    auto* state = dynamic_cast<QLMConcreteState*>(owner);
    auto* clause = dynamic_cast<QLMSendClause*>(owner);
    if (state != nullptr)
        CollectStates();
    // A state counts only if it was reached from the chart of one of the classes. A send clause is
    // accepted without such a test.
    if ((state == nullptr || m_states.count(state) == 0) && clause == nullptr)
        return false;
    // The lists of an owner are read once into a set, so a state with many messages is not
    // searched again for each of them.
    auto found = m_stateMessages.find(owner);
    if (found == m_stateMessages.end())
    {
        std::unordered_set<QLMMessage*>& held = m_stateMessages[owner];
        auto add = [&held](QLMMessageArray& list)
        {
            for (int i = 0; i < int(list.GetSize()); ++i)
                held.insert(list[i]);
        };
        if (state != nullptr)
        {
            add(state->GetAllowedMessages());
            add(state->GetEntryMessages());
            add(state->GetExitMessages());
        }
        else
            add(clause->GetMessages());
        found = m_stateMessages.find(owner);
    }
    return found->second.count(message) != 0;
}

// Judges the list from the method's side and notes in m_listed the messages that pass. As such a
// message names this method as its operation, being in m_listed means being listed by the right
// method.
void Walk::Listed(QLMMethod* method)
{
    // A method lists only messages that call it and that a link of a
    // scenario or a state holds, each once.
    QLMMessageArray& messages = method->GetMessages();
    std::unordered_set<QLMMessage*> seen;
    for (int i = 0; i < int(messages.GetSize()) && !Done();)
    {
        QLMMessage* message = messages[i];
        // m_held is asked before HeldByState, so the charts are gathered only for a message that
        // no whole link holds. The null test comes first because the next one asks the message for
        // its operation.
        CString wrong;
        if (message == nullptr)
            wrong = Described(method) + " lists a missing message";
        else if (message->GetOperation() != method)
            wrong = Described(method) + " lists " + Named(message) + ", which does not call it";
        else if (!seen.insert(message).second)
            wrong = Described(method) + " lists " + Named(message) + " twice";
        else if (m_held.count(message) == 0 && !HeldByState(message))
            wrong = Described(method) + " lists " + Named(message) + ", which no link or state holds";
        if (wrong.IsEmpty())
        {
            m_listed.insert(message);
            ++i;
            continue;
        }
        if (Fault(message, method, wrong, "it was left out of the method's messages"))
        {
            messages.RemoveAt(i);
            continue;
        }
        ++i;
    }
}

// Needs Listed to have gone through all the methods; before that, a message absent from m_listed
// might simply not have been met yet.
void Walk::Calls()
{
    // A message on a link that calls a method of the model is listed by it.
    CollectMethods();
    for (std::size_t i = 0; i < m_linkMessages.size() && !Done(); ++i)
    {
        QLMMessage* message = m_linkMessages[i];
        QLMMethod* operation = message->GetOperation();
        // A message that calls no method has no list to be in.
        if (operation == nullptr || m_listed.count(message) != 0)
            continue;
        // A method outside the model (a library's, one of a deleted
        // module) lists what it lists; the read takes it as it is.
        if (m_methods.count(operation) == 0)
            continue;
        const CString text = Named(message) + " on " + Described(message->GetOwner()) + " calls " +
                             Described(operation) + ", which does not list it";
        if (Fault(message, message->GetOwner(), text, "it was listed again"))
        {
            // Here the mending adds instead of removing: the link holds the message and the
            // message names the method, so the method's list is the side that is brought into
            // line.
            operation->AddMessage(message);
            m_listed.insert(message);
        }
    }
}

} // namespace

// When the result is false, fault keeps the value it had. A null root has no faults.
bool ScenarioWholeness::FindFault(QLMComposedModule* root, ScenarioFault& fault)
{
    Walk walk(false, true);
    walk.Run(root);
    if (walk.m_faults.empty())
        return false;
    fault = walk.m_faults.front();
    return true;
}

// Returns the faults in the order they were met. leftOut is added to and not cleared, so entries
// from before the call remain.
std::vector<ScenarioFault> ScenarioWholeness::Mend(QLMComposedModule* root,
                                                   std::unordered_set<QLMProjectEntity*>& leftOut)
{
    Walk walk(true, false);
    walk.Run(root);
    for (QLMMessage* message : walk.m_taken)
    {
        // For example, a message dropped along with link L1 but owned and held by the whole link
        // L2 is still in use, so it is not reported as left out.
        if (!walk.IsHeld(message))
            leftOut.insert(message);
    }
    return walk.m_faults;
}
