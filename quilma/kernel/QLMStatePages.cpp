// The pages of states and transitions: a state's owner class; a concrete
// state's variables, allowed messages and invariant; a transition's guard,
// action and the method it stands for. Variables, allowed messages and the
// method change the model at once (no undo); what a page removes stays with
// the reclaimer until the project closes, since an open page may still hold it.

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMConstraintPageActions.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"

#include <vector>

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// A missing constraint shows as an empty row.
CString ConstraintText(QLMSemanticInfo* record)
{
    return record != nullptr ? record->GetExpression() : CString();
}

// ---- variables

int NewVariable(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* state = dynamic_cast<QLMConcreteState*>(object);
    // A wrong object type and a state without a project both end up as a null project, so one test
    // covers them.
    QLMProject* project = state != nullptr ? state->GetProject() : nullptr;
    if (project == nullptr)
        return 0;
    // The variable is complete, with name, owner and type, before the state and the project learn
    // of it; documents and page are refreshed last, so they show the finished model.
    auto* variable = new QLMStateVariable(state->MakeDefaultVariableName(), "", state);
    variable->SetType(state->GetUndefinedType());
    state->AddVariable(variable);
    project->RegisterEntity(variable);
    ProjectChanged();
    UpdateEntityDocuments(state->GetId());
    Refresh(state);
    return 0;
}

// Undoes NewVariable for the row's entity: out of the state's list, then out of the project's
// register. Returns null when nothing was removed, otherwise the controller.
CPropertiesObject* DeleteVariable(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* state = dynamic_cast<QLMConcreteState*>(object);
    auto* variable = dynamic_cast<QLMStateVariable*>(EntityOf(number));
    QLMProject* project = state != nullptr ? state->GetProject() : nullptr;
    if (project == nullptr || variable == nullptr)
        return nullptr;
    state->RemoveVariable(variable);
    // The reclaimer keeps it until the project closes.
    project->UnregisterEntity(variable->GetId());
    // Takes the size after the removal, so it must stay below RemoveVariable.
    MoveCursorAfterRemoval(int(state->GetVariables().GetSize()));
    ProjectChanged();
    UpdateEntityDocuments(state->GetId());
    return Controller();
}

// ---- allowed messages

int Allow(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* state = dynamic_cast<QLMConcreteState*>(object);
    QLMProject* project = state != nullptr ? state->GetProject() : nullptr;
    // The number is the id that FillProperties stored with the combo item, so the method is looked
    // up in the project again; an id that no longer names a method changes nothing.
    auto* method = project != nullptr ? dynamic_cast<QLMMethod*>(project->GetEntity(QLMKERNELID(number))) : nullptr;
    if (method == nullptr)
        return 1;
    // Names are compared, not methods: once one overload of Open is allowed, choosing another
    // overload adds no second message.
    if (state->FindAllowedMessageByName(method->GetName()) != nullptr)
        return 1;
    auto* message = new QLMMessage(method->GetName(), "", state);
    // Ties the message to the chosen method; DisallowMessage undoes this with Detach.
    message->SetOperation(method);
    state->AddAllowedMessage(message);
    project->RegisterEntity(message);
    ProjectChanged();
    UpdateEntityDocuments(state->GetId());
    Refresh(state);
    return 1;
}

// Takes the message out of the state's list and the project's register before cutting its link to
// the method, so neither holds a detached message.
CPropertiesObject* DisallowMessage(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* state = dynamic_cast<QLMConcreteState*>(object);
    auto* message = dynamic_cast<QLMMessage*>(EntityOf(number));
    QLMProject* project = state != nullptr ? state->GetProject() : nullptr;
    if (project == nullptr || message == nullptr)
        return nullptr;
    state->RemoveAllowedMessage(message);
    project->UnregisterEntity(message->GetId());
    // Detached from its method; the reclaimer keeps it until the project closes.
    message->Detach();
    MoveCursorAfterRemoval(int(state->GetAllowedMessages().GetSize()));
    ProjectChanged();
    UpdateEntityDocuments(state->GetId());
    return Controller();
}

// ---- the transition's method

// The method's name (its declaration when it has none), after its owner's
// name and "::" when the method is not the class's own.
CString MethodText(QLMMethod* method, QLMClass* cls)
{
    // The same word as the combo box's first item, so an unset method reads alike in both rows.
    if (method == nullptr)
        return "Undefined";
    CString text = method->GetName().IsEmpty() ? method->GetDeclarationText() : method->GetName();
    QLMProjectEntity* owner = method->GetOwner();
    // The cast gives both sides the same pointer type. For a method Run owned by class Base, seen
    // from a derived class, the text becomes "Base::Run"; seen from Base it stays "Run".
    if (owner != nullptr && owner != static_cast<QLMProjectEntity*>(cls))
        text = owner->GetName() + "::" + text;
    return text;
}

std::vector<QLMProjectEntity*> MethodCandidates(QLMTransition* transition, QLMClass* cls)
{
    std::vector<QLMProjectEntity*> candidates;
    QLMState* source = transition->GetSourceState();
    // Leaving the initial state means creating the object, so only the class's constructors are
    // offered and the inherited members are not rebuilt.
    if (source != nullptr && source->IsPseudoState(QLMPseudoState::kindInitial))
    {
        QLMMethodArray& constructors = cls->GetConstructors();
        for (int i = 0; i < int(constructors.GetSize()); ++i)
            candidates.push_back(constructors[i]);
        return candidates;
    }
    // Must come before GetInheritedMembers, so that the list below reflects the base classes as
    // they are now.
    cls->RebuildInheritedMembers();
    QLMMethodArray& own = cls->GetMethods();
    for (int i = 0; i < int(own.GetSize()); ++i)
        candidates.push_back(own[i]);
    QLMMemberArray& inherited = cls->GetInheritedMembers();
    // This list holds members of any sort, and the arrays may have null entries; FillProperties
    // filters both out when it builds the combo box.
    for (int i = 0; i < int(inherited.GetSize()); ++i)
        candidates.push_back(inherited[i]);
    return candidates;
}

// Sets the method and, with it, the transition's name, so the two agree. A number that leads to no
// method clears the operation and names the transition "Undefined".
int ChangeTransitionMethod(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* transition = dynamic_cast<QLMTransition*>(object);
    if (transition == nullptr)
        return 0;
    auto* method = dynamic_cast<QLMMethod*>(EntityOf(number));
    transition->SetOperation(method);
    transition->SetName(method != nullptr ? method->GetName() : CString("Undefined"));
    ProjectChanged();
    Refresh(transition);
    UpdateEntityDocuments(transition->GetId());
    return 1;
}

// The guard and action rows stay grayed until the transition stands for a
// method; the grid has no tooltips, so the status line says what to choose.
// The hint is taken back once a method is chosen, and only then.
void ShowTransitionMethodHint(bool needed)
{
    // Shared by all transitions, it remembers whether the hint is on the status line. A call with
    // needed false clears the line only after an earlier call had put the hint there; otherwise it
    // returns early and leaves other status text alone.
    static bool shown = false;
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (application == nullptr || (!needed && !shown))
        return;
    application->SetStatusText(needed ? CString("Choose the transition's method in \"Change method\" first: "
                                                "its precondition and postcondition are written in its context")
                                      : CString());
    shown = needed;
}

} // namespace

_QLMPropertiesPage* QLMState::FillProperties(_QLMProperties* properties)
{
    // The base class builds the page and its rows first; a null page means there is nothing to add
    // to, and the null is passed on.
    _QLMPropertiesPage* page = QLMDiagramEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // Uses the walk without the report, so showing a state that lies outside any chart gives an
    // empty row and no assertion.
    QLMClass* cls = FindOwnerClass();
    page->AddProperty("Owner class", cls != nullptr ? cls->GetName() : CString(), NumberOf(cls), LinkCallback,
                      Kind::Link, State::Enable);
    return page;
}

_QLMPropertiesPage* QLMConcreteState::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMState::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // Variables and messages get pages of their own, while the invariant is added to the page the
    // base class returned.
    _QLMPropertiesPage* variables = properties->AddPage("Variables");
    variables->AddProperty("<New variable>", MakeDefaultVariableName(), 0, NewVariable, Kind::Link, State::Enable);
    for (int i = 0; i < int(m_variables.GetSize()); ++i)
    {
        QLMStateVariable* variable = m_variables[i];
        if (variable != nullptr)
            variables->AddProperty(variable->GetName(), TypeName(variable), NumberOf(variable), LinkCallback,
                                   Kind::Link, State::Enable, DeleteVariable);
    }
    _QLMPropertiesPage* allowed = properties->AddPage("Allowed messages");
    _QLMPropertyStruct* allow = allowed->AddProperty("Allow", "", 0, Allow, Kind::ComboBox, State::Enable);
    if (QLMClass* cls = FindOwnerClass())
    {
        // Each item carries the method's id as its number, which Allow later turns back into the
        // method.
        QLMMethodArray& methods = cls->GetMethods();
        for (int i = 0; i < int(methods.GetSize()); ++i)
            if (methods[i] != nullptr)
                allow->AddComboItem(methods[i]->GetName(), INT_PTR(methods[i]->GetId()));
    }
    for (int i = 0; i < int(m_allowed.GetSize()); ++i)
    {
        QLMMessage* message = m_allowed[i];
        // DisallowMessage is the row's delete handler and gets the message through the same number
        // that the link uses.
        if (message != nullptr)
            allowed->AddProperty(message->GetName(), "", NumberOf(message), LinkCallback, Kind::Link, State::Enable,
                                 DisallowMessage);
    }
    page->AddProperty("Invariant", ConstraintText(GetInvariant()), 0, EditStateInvariant, Kind::Button,
                      State::Enable);
    return page;
}

_QLMPropertiesPage* QLMTransition::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMRelation::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    QLMClass* cls = GetOwnerClass();
    QLMState* target = GetTargetState();
    const bool intoFinal = target != nullptr && target->IsPseudoState(QLMPseudoState::kindFinal);
    // A transition into a final state stands for the destructor.
    if (intoFinal && cls != nullptr)
    {
        // Filling the page changes the model here: the operation and name are set again on each
        // call, so they follow a renamed class. For a class Door the name becomes "~Door()".
        m_operation = cls->GetDestructor();
        SetName("~" + cls->GetName() + "()");
    }
    // Computed after the destructor has been assigned, so a transition into a final state has its
    // condition rows enabled as the destructor allows, not grayed for want of a method.
    const int conditions = m_operation == nullptr ? int(State::Grayed) : LibState(this);
    page->AddProperty("Precondition", ConstraintText(GetPrecondition()), 0, EditTransitionPrecondition,
                      Kind::Button, conditions);
    page->AddProperty("Postcondition", ConstraintText(GetPostcondition()), 0, EditTransitionPostcondition,
                      Kind::Button, conditions);
    // With a final target the method is fixed, and without a class there are no candidates, so the
    // rows for viewing and changing the method are left out.
    if (intoFinal || cls == nullptr)
        return page;
    // Called with false as well, since that is what takes the hint back after a method has been
    // chosen.
    ShowTransitionMethodHint(m_operation == nullptr);
    const CString text = MethodText(m_operation, cls);
    page->AddProperty("View method", text, NumberOf(m_operation), LinkCallback, Kind::Link, State::Enable);
    _QLMPropertyStruct* change =
        page->AddProperty("Change method", text, NumberOf(m_operation), ChangeTransitionMethod, Kind::ComboBox,
                          LibState(this));
    // Stands first so that a chosen method can be taken back; its number 0 stands for no entity.
    change->AddComboItem("Undefined", 0);
    // The exact class name is what makes the static_cast valid; it drops inherited members that
    // are not methods. Inherited methods appear with their owner's name in front, which tells them
    // apart from the class's own.
    for (QLMProjectEntity* candidate : MethodCandidates(this, cls))
        if (candidate != nullptr && candidate->GetClassName() == "QLMMethod")
            change->AddComboItem(MethodText(static_cast<QLMMethod*>(candidate), cls), NumberOf(candidate));
    return page;
}
