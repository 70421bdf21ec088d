// The pages of generic classes: a template's formal arguments, a formal
// argument's own page, and an instantiation's actual arguments. These
// changes are applied directly and are not undoable.

#include "framework/core/Assert.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMNonTypeActualParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <memory>

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// Refreshes the entity's item in the browser tree by its id; without a kernel nothing happens.
void UpdateTreeItem(QLMProjectEntity* entity)
{
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->GetTreeLink().Update(entity->GetId());
}

// Compares pointers, not names, and gives -1 for an argument that is not in the list.
int IndexOf(QLMDummyTypeArray& list, QLMDummyType* argument)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
    {
        if (list[i] == argument)
            return i;
    }
    return -1;
}

// Creates a formal argument named by the row's text, which starts as the free letter proposed by
// MakeDefaultFormalName.
int NewFormal(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    auto* generic = dynamic_cast<QLMTemplateClass*>(object);
    if (generic == nullptr || !generic->OnFormalArgumentsChanged(text))
        return 0;
    // A taken name makes nothing; the diagrams and the browser are refreshed all the same.
    QLMDummyType* argument = generic->CreateNamedFormalArgument(text, 0, "", "");
    if (argument != nullptr)
    {
        // An argument the project already knows is not registered a second time.
        if (QLMProject* project = generic->GetProject(); project != nullptr && project->FindRegistered(argument) == 0)
            project->RegisterEntity(argument);
        ProjectChanged();
    }
    UpdateEntityDocuments(generic->GetId());
    // The instantiations need a matching actual argument for the new formal one, so they are
    // updated before the tree item is redrawn.
    generic->PropagateFormalArguments();
    if (argument != nullptr)
        Refresh(argument);
    UpdateTreeItem(generic);
    return 1;
}

// The argument leaves the template but is not freed: it stays with the reclaimer.
CPropertiesObject* RemoveFormal(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* generic = dynamic_cast<QLMTemplateClass*>(object);
    // The row's number stands for the argument; FillProperties put it there with NumberOf.
    auto* argument = dynamic_cast<QLMDummyType*>(EntityOf(number));
    if (generic == nullptr || argument == nullptr)
        return nullptr;
    const int index = IndexOf(generic->GetFormalArguments(), argument);
    // The index is tested first, so the message about the last argument can appear only for an
    // argument that belongs to this template.
    if (index >= 0 && generic->CanRemoveFormalArgument(index))
    {
        // The order matters: members drop their references while the argument is still at this
        // index, the removal then records the index, and the propagation below passes it on.
        // Removing U from T,U hands 1 to the instantiations.
        generic->ForgetFormalArgument(index);
        generic->RemoveFormalArgumentAt(index);
        ProjectChanged();
        UpdateEntityDocuments(generic->GetId());
        generic->PropagateFormalArguments();
        UpdateTreeItem(generic);
    }
    // The controller is returned even when the removal was refused.
    return Controller();
}

// After a change of the argument: redraw its template, show it again.
void AfterFormalChange(QLMDummyType* argument, QLMTemplateClass* generic)
{
    ProjectChanged();
    UpdateEntityDocuments(generic->GetId());
    Refresh(argument);
}

int ChangeCppType(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* argument = dynamic_cast<QLMDummyType*>(object);
    QLMTemplateClass* generic = argument != nullptr ? argument->GetOwnerTemplate() : nullptr;
    ASSERT(generic != nullptr);
    if (generic == nullptr)
        return 0;
    // Two values only: any change inverts the flag.
    argument->SetIsPredefinedType(argument->GetIsPredefinedType() ? 0 : 1);
    AfterFormalChange(argument, generic);
    const int index = IndexOf(generic->GetFormalArguments(), argument);
    ASSERT(index >= 0);
    // The flag decides whether the actual argument is a value or a type, so the instantiations
    // must be told which position changed. PropagateFormalArguments reads this index and resets
    // it, so it has to be set just before.
    generic->SetPendingArgumentIndex(index);
    generic->PropagateFormalArguments();
    return 1;
}

int ChangeTypeName(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    auto* argument = dynamic_cast<QLMDummyType*>(object);
    QLMTemplateClass* generic = argument != nullptr ? argument->GetOwnerTemplate() : nullptr;
    // An argument without an owner template is left unchanged, since there is no class to redraw.
    if (generic == nullptr)
        return 0;
    argument->SetTypeName(text);
    AfterFormalChange(argument, generic);
    return 1;
}

int ChangeDefaultValue(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    auto* argument = dynamic_cast<QLMDummyType*>(object);
    QLMTemplateClass* generic = argument != nullptr ? argument->GetOwnerTemplate() : nullptr;
    if (generic == nullptr)
        return 0;
    argument->SetDefaultValue(text);
    // Unlike a change of the C++ type flag, a new default does not propagate to the
    // instantiations; the template is redrawn and the argument shown again.
    AfterFormalChange(argument, generic);
    return 1;
}

int ChangeActualArgument(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties)
{
    auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(object);
    QLMTemplateClass* generic = instantiation != nullptr ? instantiation->GetTemplateClass() : nullptr;
    _QLMPropertyStruct* row = properties != nullptr ? properties->GetCurrentProperty() : nullptr;
    if (generic == nullptr || row == nullptr)
        return 0;
    QLMDummyTypeArray& formals = generic->GetFormalArguments();
    QLMTypeArray& actuals = instantiation->GetActualArguments();
    // The row is matched to a formal argument by name, and the position found is used in both
    // lists. With formals T and N, the row named N gives 1, so the second actual argument is
    // changed.
    int index = -1;
    for (int i = 0; i < int(formals.GetSize()) && index < 0; ++i)
    {
        if (formals[i]->GetName() == row->GetName())
            index = i;
    }
    // The actual list can be shorter than the formal one; a position without an entry is refused.
    if (index < 0 || index >= int(actuals.GetSize()))
        return 0;
    // A value argument takes the typed text, while a type argument takes the entity that the
    // chosen item's number stands for.
    if (formals[index]->GetIsPredefinedType())
    {
        auto* value = dynamic_cast<QLMNonTypeActualParameter*>(actuals[index]);
        ASSERT(value != nullptr);
        if (value == nullptr)
            return 0;
        value->SetValue(CString(), text);
    }
    else
        instantiation->SetActualArgument(index, static_cast<QLMType*>(EntityOf(number)));
    ProjectChanged();
    UpdateEntityDocuments(instantiation->GetId());
    UpdateTreeItem(instantiation);
    return 1;
}

} // namespace

_QLMPropertiesPage* QLMTemplateClass::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMClass::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    _QLMPropertiesPage* formals = properties->AddPage("Formal arguments");
    // The row offers the first free capital letter as the name; NewFormal receives the row's text
    // when it is used.
    formals->AddProperty("New formal", MakeDefaultFormalName(), 0, NewFormal, Kind::Link, lib);
    QLMDummyTypeArray& formalArguments = GetFormalArguments();
    // Each argument is a link row whose number identifies it for both LinkCallback and
    // RemoveFormal. Rows of a library entity get no remove callback, so its arguments cannot be
    // taken out from this page.
    for (int i = 0; i < int(formalArguments.GetSize()); ++i)
        formals->AddProperty("", formalArguments[i]->GetName(), NumberOf(formalArguments[i]), LinkCallback,
                             Kind::Link, lib, IsLibraryEntity() ? nullptr : RemoveFormal);
    // The page from the base class is returned, not the one with the formal arguments, which is
    // already added to the properties.
    return page;
}

_QLMPropertiesPage* QLMDummyType::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    QLMTemplateClass* generic = GetOwnerTemplate();
    page->AddProperty("Owner", generic != nullptr ? generic->GetName() : CString(), NumberOf(generic), LinkCallback,
                      Kind::Link, lib);
    // The row shows the current flag, and ChangeCppType inverts it without reading the text.
    page->AddProperty("C++ type", "", GetIsPredefinedType(), ChangeCppType, Kind::BoolComboBox, lib);
    // Type name and default value belong to a value argument, so both rows are grayed while the
    // flag is off.
    const int cppState = GetIsPredefinedType() ? State::Enable : State::Grayed;
    const CString typeName = GetTypeName();
    // The number is the first character of the type name and selects the combo item with the same
    // number: "Integer" gives 'I', an empty name gives 0 for "Not selected". A new item therefore
    // needs an initial of its own.
    _QLMPropertyStruct* type = page->AddProperty("Type name", typeName, typeName.IsEmpty() ? 0 : typeName[0],
                                                 ChangeTypeName, Kind::ComboBox, cppState);
    type->AddComboItem("Not selected", 0);
    type->AddComboItem("Integer", 'I');
    type->AddComboItem("Real", 'R');
    type->AddComboItem("Char", 'C');
    type->AddComboItem("Boolean", 'B');
    page->AddProperty("Default value", GetDefaultValue(), 0, ChangeDefaultValue, Kind::Edit, cppState);
    return page;
}

_QLMPropertiesPage* QLMInstantiatedClass::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    QLMTemplateClass* generic = GetTemplateClass();
    page->AddProperty("Template class", generic != nullptr ? generic->GetName() : CString(), NumberOf(generic),
                      LinkCallback, Kind::Link, lib);
    // Without a template there are no formal arguments to list, so the page ends with the link
    // row.
    if (generic == nullptr)
        return page;
    auto* module = dynamic_cast<QLMBasicModule*>(GetOwner());
    // The candidate list is built once for all rows and freed on return. It stays null when the
    // owner is not a module, and the type rows then have no items to choose from.
    std::unique_ptr<QLMTypeArray> candidates(module != nullptr ? ModuleVisibility::GetTemplateArgumentTypes(module, generic)
                                                               : nullptr);
    QLMDummyTypeArray& formals = generic->GetFormalArguments();
    for (int i = 0; i < int(formals.GetSize()); ++i)
    {
        // A formal argument without a matching actual one still gets its row, with a null actual.
        QLMType* actual = i < int(GetActualArguments().GetSize()) ? GetActualArguments()[i] : nullptr;
        if (formals[i]->GetIsPredefinedType())
        {
            auto* value = dynamic_cast<QLMNonTypeActualParameter*>(actual);
            ASSERT(value != nullptr);
            // The row must carry the formal argument's name, because ChangeActualArgument finds
            // the position by it.
            page->AddProperty(formals[i]->GetName(), value != nullptr ? value->GetValue() : CString(),
                              NumberOf(actual), ChangeActualArgument, Kind::Edit, lib);
            continue;
        }
        _QLMPropertyStruct* row =
            page->AddProperty(formals[i]->GetName(), "", NumberOf(actual), ChangeActualArgument, Kind::ComboBox, lib);
        for (int c = 0; candidates != nullptr && c < int(candidates->GetSize()); ++c)
        {
            QLMType* type = (*candidates)[c];
            // The template itself is left out, so this list does not offer it as an argument of
            // its own instantiation.
            if (type != nullptr && type != generic)
                row->AddComboItem(type->GetLabel(), NumberOf(type));
        }
    }
    return page;
}
