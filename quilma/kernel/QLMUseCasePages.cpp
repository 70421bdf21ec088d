// The pages of the use-case model's elements: a use case's scenario, an
// actor's interface, an actor instance's actor, a communication's
// navigation and the two ends of an actor inheritance. The choices are
// undoable commands where a command port is installed.

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMPropertiesPage.h"
#include "quilma/kernel/QLMPropertyStruct.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

#include <memory>

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// The change codes of the commands behind these pages.
constexpr int kScenarioCode = 37;
constexpr int kActorCode = 38;
constexpr int kNavigationCode = 39;

// Indexed by navigation value minus one, so the order must follow the enumeration: value 1 is the
// first text and value 3 the last. navigationNone has no text.
const char* const kNavigationTexts[] = {"Actor to Use Case", "Use Case to Actor", "Bidirectional"};

// Takes over the array and compares pointers only, so a choice that came in as a number is checked
// without being dereferenced. No choice at all counts as offered.
template <class Item> bool Offers(CArray<Item*, Item*>* choices, Item* chosen)
{
    // Owning the array from the start frees it on each return, including the early one for a null
    // choice.
    std::unique_ptr<CArray<Item*, Item*>> owned(choices);
    if (chosen == nullptr)
        return true;
    for (int i = 0; i < int(owned->GetSize()); ++i)
        if ((*owned)[i] == chosen)
            return true;
    return false;
}

// Through the change command where a command port is installed, else at once.
template <class Direct> void SetValue(QLMProjectEntity* entity, int code, INT_PTR value, const Direct& direct)
{
    // Exactly one of the two ways runs. The direct action must therefore have the same effect as
    // the command behind the code, or the result would depend on whether a port is installed.
    if (Commands() != nullptr)
        ChangeValue(entity, code, value);
    else
        direct();
}

// The page handlers return 1 when the choice was accepted and 0 when it was refused. The number is
// the one that FillProperties attached to the chosen combo item.
int PickScenario(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* useCase = dynamic_cast<QLMUseCase*>(object);
    if (useCase == nullptr)
        return 0;
    auto* scenario = static_cast<QLMObjectScenario*>(EntityOf(number));
    // Picking the current scenario again counts as success, but it creates no undo step and
    // updates no document.
    if (scenario == useCase->GetScenario())
        return 1;
    // Only a scenario the page offered: the number is a pointer.
    if (!Offers(useCase->GetScenarioChoices(), scenario))
        return 0;
    // Goes through ChooseScenario rather than SetScenario, because a change must also clear the
    // related actors in the old scenario and the objects of the communications.
    SetValue(useCase, kScenarioCode, NumberOf(scenario), [&] { useCase->ChooseScenario(scenario); });
    UpdateEntityDocuments(useCase->GetId());
    return 1;
}

int NewInterfaceMethod(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* actor = dynamic_cast<QLMActor*>(object);
    if (actor == nullptr)
        return 0;
    IKernelCommands* commands = Commands();
    QLMMethod* method = commands != nullptr ? commands->NewInterfaceMethod(actor) : nullptr;
    // Direct creation is limited to the case without a port. When an installed port returns null,
    // the handler gives up instead of adding a method that undo would know nothing about.
    if (method == nullptr && commands == nullptr)
        method = actor->AddNewInterfaceMethod();
    if (method == nullptr)
        return 0;
    UpdateEntityDocuments(method->GetId());
    Refresh(method);
    return 1;
}

int ShowInterfaceMethod(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* actor = dynamic_cast<QLMActor*>(object);
    auto* method = static_cast<QLMMethod*>(EntityOf(number));
    // The method must belong to the actor whose page is shown; one owned by another entity is
    // refused.
    if (actor == nullptr || method == nullptr || method->GetOwner() != actor)
        return 0;
    UpdateEntityDocuments(method->GetId());
    Refresh(method);
    return 1;
}

int PickActor(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* instance = dynamic_cast<QLMInstantiatedActor*>(object);
    if (instance == nullptr)
        return 0;
    auto* actor = static_cast<QLMActor*>(EntityOf(number));
    if (!Offers(instance->GetActorChoices(), actor))
        return 0;
    // Only the change itself is skipped when the actor stays the same, which avoids an empty undo
    // step; the documents and the window are brought up to date either way.
    if (actor != instance->GetActor())
        SetValue(instance, kActorCode, NumberOf(actor), [&] { instance->SetActor(actor); });
    UpdateEntityDocuments(instance->GetId());
    Refresh(instance);
    return 1;
}

int PickNavigation(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* communication = dynamic_cast<QLMUseCaseCommunicates*>(object);
    // Accepts just the three numbers the combo box offers. Once a direction is chosen, this
    // handler cannot return it to navigationNone, whose value 0 is refused.
    if (communication == nullptr || number < 1 || number > 3)
        return 0;
    if (number != communication->GetNavigation())
        SetValue(communication, kNavigationCode, number, [&] { communication->SetNavigation(int(number)); });
    UpdateEntityDocuments(communication->GetId());
    return 1;
}

// An inheritance's end: the window shows it; no document changes.
int ShowEnd(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* inheritance = dynamic_cast<QLMActorInheritance*>(object);
    QLMProjectEntity* end = EntityOf(number);
    // The number is compared with both ends before the entity is used, so only a current end of
    // this inheritance can be shown.
    if (inheritance == nullptr || end == nullptr ||
        (end != inheritance->GetSource() && end != inheritance->GetTarget()))
        return 0;
    Refresh(end);
    return 1;
}

} // namespace

_QLMPropertiesPage* QLMUseCase::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMDiagramEntity::FillProperties(properties);
    // No page from the base class means there is nowhere to add rows, so the method ends with
    // null; the other FillProperties methods follow the same rule.
    if (page == nullptr)
        return nullptr;
    // The row carries the scenario pointer as its number. The same conversion is used for the
    // combo items below, so the current value matches one of them and PickScenario can turn the
    // number back.
    _QLMPropertyStruct* row =
        page->AddProperty("Scenario", m_scenario != nullptr ? m_scenario->GetName() : CString("<none>"),
                          NumberOf(m_scenario), PickScenario, Kind::ComboBox, LibState(this));
    row->AddComboItem("<none>", 0);
    // The array belongs to the caller and is freed on leaving; the scenarios in it are only named,
    // not owned.
    std::unique_ptr<QLMObjectScenarioArray> choices(GetScenarioChoices());
    for (int i = 0; i < int(choices->GetSize()); ++i)
        row->AddComboItem((*choices)[i]->GetName(), NumberOf((*choices)[i]));
    return page;
}

_QLMPropertiesPage* QLMActor::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMDiagramEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // The methods get a page of their own, while the base page is what the method returns.
    _QLMPropertiesPage* methods = properties->AddPage("Interface");
    // The number is 0 because NewInterfaceMethod ignores it and works on the actor alone.
    methods->AddProperty("<New Method>", GetNewMethodName(), 0, NewInterfaceMethod, Kind::Link, LibState(this));
    for (int i = 0; i < int(m_interfaceMethods.GetSize()); ++i)
    {
        QLMMethod* method = m_interfaceMethods[i];
        if (method == nullptr)
            continue;
        QLMType* type = method->GetType();
        // This row only shows a method and is therefore enabled unconditionally, whereas the state
        // of the row that adds one is decided by LibState. A method without a type shows an empty
        // value.
        methods->AddProperty(method->GetName(), type != nullptr ? type->GetName() : CString(), NumberOf(method),
                             ShowInterfaceMethod, Kind::Link, State::Enable);
    }
    return page;
}

_QLMPropertiesPage* QLMInstantiatedActor::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMInstance::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    _QLMPropertyStruct* row =
        page->AddProperty("Actor", m_actor != nullptr ? m_actor->GetName() : CString("Undefined"),
                          NumberOf(m_actor), PickActor, Kind::ComboBox, LibState(this));
    // The item with number 0 stands for no actor and lets the user clear the choice, as Offers
    // accepts null.
    row->AddComboItem("Undefined", 0);
    std::unique_ptr<CArray<QLMActor*, QLMActor*>> choices(GetActorChoices());
    for (int i = 0; i < int(choices->GetSize()); ++i)
        row->AddComboItem((*choices)[i]->GetName(), NumberOf((*choices)[i]));
    return page;
}

_QLMPropertiesPage* QLMActorInheritance::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMRelation::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // The source gets its row before the target, and a missing end gets none. The end's name
    // serves as the row title, with an empty value beside it.
    QLMDiagramEntity* ends[] = {GetSource(), GetTarget()};
    for (QLMDiagramEntity* end : ends)
    {
        if (end != nullptr)
            page->AddProperty(end->GetName(), "", NumberOf(end), ShowEnd, Kind::Link, State::Enable);
    }
    return page;
}

_QLMPropertiesPage* QLMUseCaseCommunicates::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMRelation::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // Keeps the array index between 0 and 2: a navigation of 2 shows the text at index 1, "Use
    // Case to Actor", while 0 or any value outside the range shows an empty text.
    const bool chosen = m_navigation >= 1 && m_navigation <= 3;
    _QLMPropertyStruct* row =
        page->AddProperty("Navigation", chosen ? kNavigationTexts[m_navigation - 1] : "", m_navigation,
                          PickNavigation, Kind::ComboBox, LibState(this));
    // Items are numbered from 1 to match the enumeration, so PickNavigation can store the number
    // it receives without converting it.
    for (int i = 0; i < 3; ++i)
        row->AddComboItem(kNavigationTexts[i], i + 1);
    return page;
}
