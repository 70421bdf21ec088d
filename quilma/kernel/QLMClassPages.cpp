// The pages of classes: the general page with the class's own settings, the
// "Attributes" and "Methods" pages that list, create and remove members, and
// the drawn class's "View settings".

#include "framework/core/Assert.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConstraintPageActions.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <memory>

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// Builds a class's property pages and handles the edits made on them. QLMClass::FillProperties
// extends the general page begun by its base classes, adds the "Attributes" and "Methods" pages
// and gives rows a callback. The callbacks receive the object and a number, which is the new value
// or identifies an entity, and check their casts before acting on a class or member. The switch
// below is shared by every class: the general page edits it, and the member loop reads it each
// time pages are filled.
int s_inheritedVisibility = 0;

int ChangeAbstract(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, 3, number);
    return 1;
}

int ChangeInterface(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, 4, number);
    return 1;
}

// The object serves only to refresh the pages; the switch itself is global, so a change made on
// one class also shows on the others when their pages are next filled.
int ChangeInheritedVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    QLMClass::SetInheritedVisibility(int(number));
    Refresh(object);
    return 0;
}

int OpenCode(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    // The number is 1 from the declaration file's row and 0 from the definition file's, and goes
    // on as the header flag.
    if (QLMKernelInterface* kernel = GetKernelInterface(); kernel != nullptr && cls != nullptr)
        kernel->OpenClassCode(cls->GetId(), BOOL(number));
    return 1;
}

// Creation is left to the kernel commands; without a class or without commands nothing is made and
// the result is 0.
int NewAttribute(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    IKernelCommands* commands = Commands();
    return cls != nullptr && commands != nullptr ? commands->NewAttribute(cls) : 0;
}

int NewMethod(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    IKernelCommands* commands = Commands();
    return cls != nullptr && commands != nullptr ? commands->NewMethod(cls) : 0;
}

// Call this after the member's Delete, with the count read afterwards, since the cursor is placed
// by the number of members left.
CPropertiesObject* AfterMemberRemoval(QLMClass* cls, int left)
{
    MoveCursorAfterRemoval(left);
    Refresh(cls);
    UpdateEntityDocuments(cls->GetId());
    return Controller();
}

CPropertiesObject* RemoveAttributeRow(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    auto* attribute = dynamic_cast<QLMAttribute*>(EntityOf(number));
    if (cls == nullptr || attribute == nullptr)
        return nullptr;
    attribute->Delete();
    return AfterMemberRemoval(cls, int(cls->GetAttributes().GetSize()));
}

// Serves constructor rows as well as method rows, since both are QLMMethod objects.
CPropertiesObject* RemoveMethodRow(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    auto* method = dynamic_cast<QLMMethod*>(EntityOf(number));
    if (cls == nullptr || method == nullptr)
        return nullptr;
    method->Delete();
    return AfterMemberRemoval(cls, int(cls->GetMethods().GetSize()));
}

bool IsDelegate(QLMClass* cls)
{
    return cls->IsA("QLMSimpleClassDelegate") || cls->IsA("QLMTemplateClassDelegate") ||
           cls->IsA("QLMInstantiatedClassDelegate");
}

// A missing record and an invalid one give the same placeholder, so the caller needs no null
// check.
CString ConditionText(QLMSemanticInfo* record)
{
    return record != nullptr && record->IsValid() ? record->GetExpression() : CString("<Eroneus expression>");
}

} // namespace

int QLMClass::GetInheritedVisibility()
{
    return s_inheritedVisibility;
}

void QLMClass::SetInheritedVisibility(int shown)
{
    s_inheritedVisibility = shown;
}

// A null page from the base means there is nothing to extend; it is handed up so that
// QLMClass::FillProperties stops too.
_QLMPropertiesPage* QLMInheritableType::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    page->AddProperty("Abstract", "", GetAbstract(), ChangeAbstract, Kind::BoolComboBox, LibState(this));
    return page;
}

_QLMPropertiesPage* QLMClass::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMInheritableType::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    const bool library = IsLibraryEntity();

    if (auto* simple = dynamic_cast<QLMSimpleClass*>(this))
    {
        if (QLMAssociation* owned = simple->GetOwnedAssociation())
            page->AddProperty("Owned association", owned->GetName(), NumberOf(owned), LinkCallback, Kind::Link,
                              State::Enable);
    }
    // The item numbers are the values SetInterface stores, so a new class, whose value is 1, shows
    // "Interface".
    _QLMPropertyStruct* visibility =
        page->AddProperty("Visibility", "", GetInterface(), ChangeInterface, Kind::ComboBox, lib);
    visibility->AddComboItem("Interface", 1);
    visibility->AddComboItem("Implementation", 0);
    page->AddProperty("Invariants", ConditionText(GetInvariant()), 0, EditClassInvariant, Kind::Button, State::Enable);
    page->AddProperty("Inherited visibilty", "", s_inheritedVisibility, ChangeInheritedVisibility,
                      Kind::BoolComboBox, State::Enable);
    AddBlankRow(page);
    QLMKernelInterface* kernel = GetKernelInterface();
    // A file's button is enabled only when the kernel returns a non-empty path for it; without a
    // kernel both are grayed.
    auto codeState = [&](BOOL header)
    {
        return kernel != nullptr && !kernel->GetCodeFilePath(GetId(), header).IsEmpty() ? State::Enable
                                                                                       : State::Grayed;
    };
    page->AddProperty("Declaration file (H)", "", 1, OpenCode, Kind::Button, codeState(TRUE));
    page->AddProperty("Definition file (CPP)", "", 0, OpenCode, Kind::Button, codeState(FALSE));

    _QLMPropertiesPage* attributes = properties->AddPage("Attributes");
    attributes->AddProperty("<New attribute>", MakeDefaultAttributeName(), 0, ::NewAttribute, Kind::Link, lib);
    _QLMPropertiesPage* methods = properties->AddPage("Methods");
    methods->AddProperty("<New method>", MakeDefaultMethodName(), 0, ::NewMethod, Kind::Link, lib);

    const CString name = GetName();
    QLMMethodArray& constructors = GetConstructors();
    for (int i = 0; i < int(constructors.GetSize()); ++i)
    {
        QLMMethod* constructor = constructors[i];
        // The first constructor stays enabled and cannot be removed here. With three constructors
        // in an ordinary class, the rows at index 1 and 2 get a removal callback and index 0 does
        // not.
        const bool first = i == 0;
        methods->AddProperty(name + SignatureLabel(constructor), "", NumberOf(constructor), LinkCallback,
                             Kind::Link, first ? int(State::Enable) : lib,
                             first || library ? nullptr : RemoveMethodRow);
    }
    if (QLMMethod* destructor = GetDestructor())
        methods->AddProperty("~" + name + "()", "", NumberOf(destructor), LinkCallback, Kind::Link, State::Enable);

    const bool delegate = IsDelegate(this);
    // GetAllMembers hands over a new array, so it is freed here; the members it points to are not.
    std::unique_ptr<QLMMemberArray> members(GetAllMembers());
    for (int i = 0; members != nullptr && i < int(members->GetSize()); ++i)
    {
        QLMMember* member = (*members)[i];
        if (member == nullptr)
            continue;
        QLMProjectEntity* owner = member->GetOwner();
        const bool inherited = owner != this;
        // A bound delegate lists the library class's own objects, whose owner is not the delegate.
        // They count as inherited here, so without the delegate test its pages would be empty
        // while the switch is off.
        if (inherited && s_inheritedVisibility == 0 && !delegate)
            continue;
        // Whatever is not a QLMMethod is listed under "Attributes". If such a member is no
        // QLMAttribute either, RemoveAttributeRow returns null and deletes nothing.
        const bool method = member->IsKindOf(RUNTIME_CLASS(QLMMethod));
        // An inherited member carries its owner's name: "size" owned by "Base" is shown as
        // "Base::size".
        CString label = inherited && owner != nullptr ? owner->GetName() + "::" : CString();
        label += method ? SignatureLabel(member) : member->GetName();
        PropertyActionCallback removal = nullptr;
        // Only the class's own members can be removed, so that a page never deletes a member
        // belonging to an ancestor or a library class.
        if (!library && !inherited)
            removal = method ? RemoveMethodRow : RemoveAttributeRow;
        (method ? methods : attributes)
            ->AddProperty(label, TypeName(member), NumberOf(member), LinkCallback, Kind::Link,
                          inherited && !delegate ? State::UserEnable : State::Enable, removal);
    }
    AddViewSettings(this, properties);
    return page;
}
