/*
 * Supplies the shared steps with which entity property pages are filled and acted on. Row builders
 * add labels, states and type choices; a row carries its target as a number, which the callbacks
 * turn back into an entity to show or remove. Edits go out through the kernel's command port,
 * refreshes and redraws through the application's properties controller. Both are looked up afresh
 * on each call and tested for null, so the helpers also run where neither is installed. A removal
 * changes the model first, then moves the grid cursor, then updates the diagrams.
 */
#include "quilma/kernel/PropertyPages.h"

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMStateVariable.h"

#include <memory>
#include <set>

namespace PropertyPages
{

// A null entity counts as not belonging to a library and gets the state passed in.
int LibState(QLMProjectEntity* entity, int otherwise)
{
    return entity != nullptr && entity->IsLibraryEntity() ? PropertyState::Grayed : otherwise;
}

IKernelCommands* Commands()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetCommands() : nullptr;
}

CPropertiesObject* Controller()
{
    IPropertiesApplication* application = CPropertiesObject::GetApplication();
    return application != nullptr ? application->GetPropertiesObject() : nullptr;
}

void Refresh(CObjectWithProperties* object)
{
    if (CPropertiesObject* controller = Controller())
        controller->Refresh(object);
}

void RefreshShown()
{
    CPropertiesObject* controller = Controller();
    if (controller == nullptr)
        return;
    if (CObjectWithProperties* shown = controller->GetShownObject())
        controller->Refresh(shown);
}

void ProjectChanged()
{
    if (IPropertiesApplication* application = CPropertiesObject::GetApplication())
        application->SetProjectModified();
}

void UpdateEntityDocuments(QLMKERNELID id)
{
    if (CPropertiesObject* controller = Controller())
    {
        controller->UpdateEntityDocuments(id);
        return;
    }
    // Without a controller the documents are still marked (its lock aside).
    CPropertiesObject().UpdateEntityDocuments(id);
}

void AddBlankRow(_QLMPropertiesPage* page)
{
    // Empty name and value, number 0 and no callback: the row has nothing to act on.
    page->AddProperty("", "", 0, nullptr, PropertyEditorKind::Edit, PropertyState::Grayed);
}

void AddViewSettings(QLMProjectEntity* entity, _QLMProperties* properties)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (application == nullptr || entity == nullptr)
        return;
    // The symbol found for the entity's identifier decides: without one the property set stays as
    // it was.
    if (CObiectGrafic* symbol = application->FindSymbol(entity->GetId()))
        application->AddViewSettingsPage(symbol, entity, properties);
}

CString SignatureLabel(QLMMember* member)
{
    // For a member f with parameters a and b the text grows as f( then f(a then f(a,b and ends as
    // f(a,b). Without parameters it is f().
    CString label = member->GetName() + "(";
    QLMParameterArray& parameters = member->GetParameters();
    for (int i = 0; i < int(parameters.GetSize()); ++i)
    {
        if (i > 0)
            label += ",";
        label += parameters[i]->GetName();
    }
    return label + ")";
}

CString TypeName(QLMProperty* property)
{
    QLMType* type = property != nullptr ? property->GetType() : nullptr;
    return type != nullptr ? type->GetName() : CString();
}

namespace
{
QLMBasicModule* ModuleOf(QLMClass* cls)
{
    // The cast gives null when the class has no owner or its owner is not a module; the two choice
    // functions then return null instead of a list.
    return cls != nullptr ? dynamic_cast<QLMBasicModule*>(cls->GetOwner()) : nullptr;
}
} // namespace

CArray<QLMType*, QLMType*>* MemberTypeChoices(QLMClass* cls)
{
    QLMBasicModule* module = ModuleOf(cls);
    return module != nullptr ? ModuleVisibility::GetTypesForClassInTemplate(module, cls) : nullptr;
}

CArray<QLMType*, QLMType*>* QualifierTypeChoices(QLMClass* cls)
{
    QLMBasicModule* module = ModuleOf(cls);
    return module != nullptr ? ModuleVisibility::GetTypesForClass(module, cls) : nullptr;
}

// The owner tests below are not exclusive: each one that yields a list replaces the list chosen
// before it, so their order sets the precedence.
void AddTypeChoices(_QLMPropertyStruct* row, QLMProperty* property)
{
    QLMProjectEntity* owner = property->GetOwner();
    QLMProjectEntity* ownersOwner = owner != nullptr ? owner->GetOwner() : nullptr;
    const bool parameter = property->IsKindOf(RUNTIME_CLASS(QLMParameter));
    std::unique_ptr<CArray<QLMType*, QLMType*>> types;
    // Takes ownership of the list and deletes the one held before. A null list leaves the earlier
    // choice in place.
    auto choose = [&types](CArray<QLMType*, QLMType*>* list)
    {
        if (list != nullptr)
            types.reset(list);
    };
    // An actor's interface method and its parameters take the types its
    // use-case model sees.
    if (auto* actor = dynamic_cast<QLMActor*>(owner))
        choose(actor->GetVisibleTypes());
    // A parameter's direct owner is its method, so the actor or class that decides the types is
    // one level further up.
    if (parameter)
    {
        if (auto* actor = dynamic_cast<QLMActor*>(ownersOwner))
            choose(actor->GetVisibleTypes());
        else if (ownersOwner != nullptr && ownersOwner->IsKindOf(RUNTIME_CLASS(QLMClass)))
            choose(MemberTypeChoices(static_cast<QLMClass*>(ownersOwner)));
    }
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMClass)))
        choose(MemberTypeChoices(static_cast<QLMClass*>(owner)));
    if (auto* role = dynamic_cast<QLMRole*>(owner))
    {
        // A property owned by a role takes the types visible to the class at that role, from the
        // qualifier list and not the member list.
        auto* cls = dynamic_cast<QLMClass*>(role->GetRoleClass());
        if (cls != nullptr)
            choose(QualifierTypeChoices(cls));
    }
    if (property->IsKindOf(RUNTIME_CLASS(QLMStateVariable)))
    {
        // The class whose state machine holds the variable's state.
        QLMProjectEntity* up = owner;
        for (int depth = 0; up != nullptr && !up->IsKindOf(RUNTIME_CLASS(QLMClass)) && depth < 1000; ++depth)
            up = up->GetOwner();
        if (up != nullptr)
            choose(MemberTypeChoices(static_cast<QLMClass*>(up)));
    }
    if (types == nullptr)
        return;
    for (int i = 0; i < int(types->GetSize()); ++i)
    {
        // The cast to QLMProjectEntity must come before the pointer becomes a number, since
        // EntityOf turns the number back into exactly that pointer type. Null entries are skipped.
        QLMType* type = (*types)[i];
        if (type != nullptr)
            row->AddComboItem(type->GetLabel(), NumberOf(static_cast<QLMProjectEntity*>(type)));
    }
}

namespace
{
void Show(QLMProjectEntity* entity)
{
    CPropertiesObject::SelectEntityInActiveDiagram(entity);
    Refresh(entity);
}
} // namespace

int LinkCallback(CObjectWithProperties* /*object*/, const char* /*text*/, INT_PTR number,
                 _QLMProperties* /*properties*/)
{
    // The number is a pointer here, so it must be 0 or the address of a live entity; 0 shows
    // nothing.
    if (QLMProjectEntity* linked = EntityOf(number))
        Show(linked);
    return 0;
}

int IdLinkCallback(CObjectWithProperties* object, const char* /*text*/, INT_PTR number,
                   _QLMProperties* /*properties*/)
{
    // The identifier is looked up in the project of the object shown, so a number that finds no
    // entity there leaves the display alone.
    auto* shown = dynamic_cast<QLMProjectEntity*>(object);
    QLMProject* project = shown != nullptr ? shown->GetProject() : nullptr;
    if (project == nullptr || number == 0)
        return 0;
    if (QLMProjectEntity* entity = project->GetEntity(QLMKERNELID(number)))
        Show(entity);
    return 0;
}

// With 5 items and the cursor on item 4, the last, it moves to item 3; on item 2 it stays, as the
// next row has moved up into its place. When none of the kind is left it goes to item 0.
void MoveCursorAfterRemoval(int left)
{
    IPropertyGrid* grid = CPropertiesObject::GetGrid();
    if (grid == nullptr)
        return;
    SHORT page = grid->GetCurrentPage();
    if (left == 0)
    {
        grid->SelectItem(page, 0);
        return;
    }
    const SHORT item = grid->GetCurrentItem(&page);
    if (item == grid->GetItemCount() - 1 && item > 0)
        grid->SelectItem(page, SHORT(item - 1));
}

int ChangeValue(CObjectWithProperties* object, int code, INT_PTR value)
{
    auto* entity = dynamic_cast<QLMProjectEntity*>(object);
    IKernelCommands* commands = Commands();
    // An object that is not a project entity gives 0 as well, just like a missing port.
    return entity != nullptr && commands != nullptr ? commands->ChangeValue(entity, code, value) : 0;
}

int ChangeText(CObjectWithProperties* object, int code, const char* text)
{
    auto* entity = dynamic_cast<QLMProjectEntity*>(object);
    IKernelCommands* commands = Commands();
    return entity != nullptr && commands != nullptr ? commands->ChangeText(entity, code, CString(text)) : 0;
}

QLMParameter* MakePageParameter(QLMMember* member)
{
    // Tested before anything is created, so a null result leaves the member unchanged.
    QLMProject* project = member->GetProject();
    if (project == nullptr)
        return nullptr;
    auto* parameter = new QLMParameter(member->MakeDefaultParameterName(), "", member);
    // The type is set before the type uses are attached to the owning class below, since those
    // uses depend on it.
    parameter->SetType(member->GetUndefinedType());
    project->RegisterEntity(parameter);
    member->AddParameter(parameter);
    if (QLMProjectEntity* cls = member->GetOwner())
        parameter->AttachTypeUses(cls);
    return parameter;
}

CPropertiesObject* RemoveParameterRow(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* member = dynamic_cast<QLMMember*>(object);
    // The cast inspects the object behind the number, so the row must not outlive its parameter. A
    // number of 0 gives null and ends the call.
    auto* parameter = dynamic_cast<QLMParameter*>(EntityOf(number));
    if (member == nullptr || parameter == nullptr)
        return nullptr;
    parameter->Delete();
    // The size is read after the deletion because the cursor rule wants the number of parameters
    // left, not the number before.
    MoveCursorAfterRemoval(int(member->GetParameters().GetSize()));
    UpdateEntityDocuments(member->GetId());
    // Null can also mean that no controller runs, not only that nothing was removed.
    return Controller();
}

} // namespace PropertyPages
