// The pages of associations, type relations and inheritances.

#include "framework/core/Assert.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// Edits from the page go through the shared ChangeValue helper rather than straight to SetDerived.
int ChangeAssociationDerived(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, 28, number);
    return 1;
}

// Counterpart of the derived change for text: the edited path is passed on as typed, with no check
// of it here.
int ChangePath(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    ChangeText(object, 29, text);
    return 1;
}

// Runs as the callback of a link row, so text and number are ignored. Without a command manager,
// or for another kind of object, the click does nothing.
int OnTranslateToAttribute(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* association = dynamic_cast<QLMAssociation*>(object);
    if (IKernelCommands* commands = Commands(); commands != nullptr && association != nullptr)
        commands->TranslateToAttribute(association);
    return 1;
}

// Binds the child's chosen argument to the parent's argument the row names.
int Bind(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties* properties)
{
    // Each step yields null if the one before failed, so a missing row, a target that is no
    // template class and an unknown argument name all end in the single test below.
    auto* inheritance = dynamic_cast<QLMInheritance*>(object);
    auto* parent = inheritance != nullptr ? dynamic_cast<QLMTemplateClass*>(inheritance->GetTarget()) : nullptr;
    _QLMPropertyStruct* row = properties != nullptr ? properties->GetCurrentProperty() : nullptr;
    QLMDummyType* argument = parent != nullptr && row != nullptr ? parent->FindFormalArgumentByName(row->GetName())
                                                                 : nullptr;
    ASSERT(argument != nullptr);
    if (argument == nullptr)
        return 0;
    // The number is the entity number that the combo item carried. The cast is unchecked, so the
    // rows may offer only formal arguments as choices.
    inheritance->SetBinding(argument, static_cast<QLMDummyType*>(EntityOf(number)));
    // Bindings are set directly here, so the project has to be told of the change separately.
    ProjectChanged();
    return 1;
}

} // namespace

// Starts from QLMProjectEntity's page, not from QLMTypeRelation's, because the latter would add
// the view settings ahead of the association's rows and they would then be added twice.
_QLMPropertiesPage* QLMAssociation::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    QLMSimpleClass* linked = GetAssociationClass();
    if (linked != nullptr)
        page->AddProperty("Associated class", linked->GetName(), NumberOf(linked), LinkCallback, Kind::Link,
                          State::Enable);
    page->AddProperty("Derived", "", IsDerived(), ChangeAssociationDerived, Kind::BoolComboBox, lib);
    QLMSemanticInfo* path = GetSemanticInfo();
    // The path can be edited only for a derived association, and then only as far as the library
    // state allows; otherwise the row is shown grayed.
    page->AddProperty("Altenative path", path != nullptr ? path->GetExpression() : CString(), 0, ChangePath,
                      Kind::Edit, IsDerived() ? lib : int(State::Grayed));
    page->AddProperty("Server role", GetServerRole()->GetName(), NumberOf(GetServerRole()), LinkCallback, Kind::Link,
                      State::Enable);
    page->AddProperty("Client role", GetClientRole()->GetName(), NumberOf(GetClientRole()), LinkCallback, Kind::Link,
                      State::Enable);
    AddBlankRow(page);
    // The translation is offered only while no association class is linked.
    if (linked == nullptr)
        page->AddProperty("Translate as attribute", "", 0, OnTranslateToAttribute, Kind::Link, State::Enable);
    AddViewSettings(this, properties);
    return page;
}

_QLMPropertiesPage* QLMTypeRelation::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    AddViewSettings(this, properties);
    return page;
}

// Adds one row for each formal argument of the parent template, in which an argument of the child
// can be chosen. Bind later finds the parent's argument by the row's name, so the row must carry
// exactly the argument's name.
_QLMPropertiesPage* QLMInheritance::FillProperties(_QLMProperties* properties)
{
    auto BoundTo = [this](QLMDummyType* argument) -> QLMDummyType*
    {
        QLMDummyType* bound = nullptr;
        // Lookup reports whether the argument has an entry; an unbound argument gives null.
        return GetBindings().Lookup(argument, bound) ? bound : nullptr;
    };
    _QLMPropertiesPage* page = QLMTypeRelation::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    auto* parent = dynamic_cast<QLMTemplateClass*>(GetTarget());
    auto* child = dynamic_cast<QLMTemplateClass*>(GetSource());
    // Bindings make sense only between two template classes; in other cases the plain relation
    // page is returned.
    if (parent == nullptr || child == nullptr)
        return page;
    const int lib = LibState(this);
    QLMDummyTypeArray& parentArguments = parent->GetFormalArguments();
    QLMDummyTypeArray& childArguments = child->GetFormalArguments();
    _QLMPropertyStruct* first = nullptr;
    for (int i = 0; i < int(parentArguments.GetSize()); ++i)
    {
        QLMDummyType* argument = parentArguments[i];
        _QLMPropertyStruct* row = page->AddProperty(argument->GetName(), "", NumberOf(BoundTo(argument)),
                                                    Bind, Kind::ComboBox, lib);
        // Every row offers the same child arguments, so only the first builds the list and the
        // others share it. With 3 parent and 4 child arguments, 4 items are added instead of 12.
        if (first == nullptr)
        {
            first = row;
            for (int c = 0; c < int(childArguments.GetSize()); ++c)
                row->AddComboItem(childArguments[c]->GetName(), NumberOf(childArguments[c]));
        }
        else
            row->ShareChoices(first);
    }
    return page;
}
