// The general page every entity starts with, the project's page, and the
// rows of the typed features (QLMProperty) and the class members (QLMMember).

#include "framework/core/Assert.h"
#include "framework/core/CList.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <memory>

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// A constructor (empty name) or a destructor ("~").
bool IsStructor(QLMProjectEntity* entity)
{
    // The kind is tested first because other entities may also have an empty name without being
    // constructors.
    if (!entity->IsKindOf(RUNTIME_CLASS(QLMMethod)))
        return false;
    const CString name = entity->GetName();
    return name.IsEmpty() || name == "~";
}

// The field codes passed to ChangeText and ChangeValue tie each row to one attribute: 0 is the
// name here, 1 the description, 2 the stereotype. A row wired to the wrong code would write
// another attribute.
int ChangeName(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    // A refused name puts the name in force back in the grid.
    return ChangeText(object, 0, text);
}

int ChangeDescription(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    // The result of ChangeText is dropped and 1 is answered, unlike ChangeName, which passes a
    // refusal on to the grid.
    ChangeText(object, 1, text);
    return 1;
}

int ChangeStereotype(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, 2, number);
    return 1;
}

int ChangeType(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    // A refused type puts the old one back in the grid.
    return ChangeValue(object, 6, number);
}

int ChangeFutureType(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    ChangeText(object, 7, text);
    return 1;
}

// The callback signature has no room for a field code, so the code is a template argument and each
// row gets its own instantiation: ChangeNumber<8> writes the pointer flag, ChangeNumber<11> the
// access.
template <int Code> int ChangeNumber(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, Code, number);
    return 1;
}

// True only when the type is the very placeholder object that GetUndefinedType answers. A property
// with no type at all is not undefined in this sense, even if the placeholder is null too.
bool IsUndefined(QLMProperty* property)
{
    QLMType* type = property->GetType();
    QLMType* undefined = property->GetUndefinedType();
    return type != nullptr && type == undefined;
}

} // namespace

_QLMPropertiesPage* QLMProjectEntity::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = CObjectWithProperties::FillProperties(properties);
    // A null page is passed up through each override, so a kind without a page adds no rows and
    // the derived versions must test for it before adding theirs.
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);

    CString name = GetName();
    int nameState = lib;
    if (IsStructor(this))
    {
        // Constructors and destructors store only "" or "~", so the text shown is built from the
        // owner: in a class Order they read "Order" and "~Order". The row is grayed, since writing
        // that text back as the name would make the method stop being a structor.
        QLMProjectEntity* owner = GetOwner();
        name = (name == "~" ? CString("~") : CString()) + (owner != nullptr ? owner->GetName() : CString());
        nameState = State::Grayed;
    }
    else if (IsA("QLMAssociation") && static_cast<QLMAssociation*>(this)->GetAssociationClass() != nullptr)
        nameState = State::Grayed;
    page->AddProperty("Name", name, 0, ChangeName, Kind::Edit, nameState);
    page->AddProperty("Description", GetDescription(), 0, ChangeDescription, Kind::Edit, lib);
    // An entity without an owner gets no such row. The number passed is the link target that
    // LinkCallback receives.
    if (QLMProjectEntity* owner = GetOwner())
        page->AddProperty("Owner", owner->GetName(), NumberOf(owner), LinkCallback, Kind::Link, State::Enable);

    _QLMPropertyStruct* stereotype = page->AddProperty("Stereotype", "", NumberOf(GetStereotype()),
                                                       ChangeStereotype, Kind::ComboBox, lib);
    stereotype->AddComboItem("<none>", 0);
    // The list belongs to this function and is deleted with the pointer, while the stereotypes in
    // it are only borrowed.
    std::unique_ptr<CObList> fitting(StereotypeManager::GetInstance()->GetStereotypesFor(this, 13));
    ASSERT(fitting != nullptr);
    if (fitting != nullptr)
    {
        for (POSITION pos = fitting->GetHeadPosition(); pos != nullptr;)
        {
            auto* candidate = static_cast<Stereotype*>(fitting->GetNext(pos));
            ASSERT(candidate != nullptr);
            if (candidate != nullptr)
                stereotype->AddComboItem(candidate->GetName(), NumberOf(candidate));
        }
        // Emptying the list drops its pointers and leaves the stereotypes themselves alone.
        fitting->RemoveAll();
    }
    return page;
}

_QLMPropertiesPage* QLMProject::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int libBlack = LibState(this, State::Black);
    // The attached Visual C++ project's ClassWizard place, empty while none is.
    CString path, fileName;
    IClassWizardEngine* engine = GetClassWizardEngine();
    if (engine != nullptr && engine->IsProjectAttached())
        engine->GetClwLocation(path, fileName);
    // The two rows have no change callback, so they only display the location. Both are added even
    // when the texts are empty, which keeps the page's layout the same with and without an
    // attached project.
    page->AddProperty("CLW path", path.GetString(), 0, nullptr, Kind::Edit, libBlack);
    page->AddProperty("CLW file name", fileName.GetString(), 0, nullptr, Kind::Edit, libBlack);
    return page;
}

_QLMPropertiesPage* QLMProperty::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // A constructor or destructor has no type, so the type and its modifiers are left out. The
    // page is still returned, and QLMMember goes on to add its own rows to it.
    if (IsStructor(this))
        return page;
    const int lib = LibState(this);
    _QLMPropertyStruct* type =
        page->AddProperty("Type", "", NumberOf(static_cast<QLMProjectEntity*>(GetType())), ChangeType,
                          Kind::ComboBox, lib);
    // Fills the combo box with the types that can be chosen; the row already carries the number of
    // the current type as its value.
    AddTypeChoices(type, this);
    // The future type is offered only while the property still has the undefined placeholder as
    // its type. Once a real type is set, the row is gone the next time the page is filled.
    if (IsUndefined(this))
        page->AddProperty("Future type", GetFutureType(), 0, ChangeFutureType, Kind::Edit, lib);
    page->AddProperty("Constant", "", IsConst(), ChangeNumber<10>, Kind::BoolComboBox, lib);
    page->AddProperty("Pointer", "", IsPointer(), ChangeNumber<8>, Kind::BoolComboBox, lib);
    page->AddProperty("Reference", "", IsReference(), ChangeNumber<9>, Kind::BoolComboBox, lib);
    return page;
}

_QLMPropertiesPage* QLMMember::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProperty::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    _QLMPropertyStruct* access = page->AddProperty("Access", "", GetAccess(), ChangeNumber<11>, Kind::ComboBox, lib);
    // The item numbers are the stored access values: ChangeNumber<11> receives them and GetAccess
    // is expected to answer them, so they must not be renumbered. The same holds for the two
    // visibility items below.
    access->AddComboItem("Public", 0);
    access->AddComboItem("Protected", 1);
    access->AddComboItem("Private", 2);
    _QLMPropertyStruct* scope =
        page->AddProperty("Visibility", "", GetVisibility(), ChangeNumber<14>, Kind::ComboBox, lib);
    scope->AddComboItem("Instance", 0);
    scope->AddComboItem("Class", 1);
    // The base call has already left out the type rows for a structor; the static flag is left out
    // here for the same kind of method, while access and visibility stay.
    if (!IsStructor(this))
        page->AddProperty("Static", "", IsStatic(), ChangeNumber<13>, Kind::BoolComboBox, lib);
    page->AddProperty("Graphical visibility", "", IsShownInDiagram(), ChangeNumber<12>, Kind::BoolComboBox, lib);
    return page;
}
