// The association end's pages: its UML features and its qualifiers.

#include "framework/core/Assert.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// The position matters: PredefinedIndex and ChoosePredefined both take a text's index plus one as
// its choice number, and the combo items in QLMRole::FillProperties repeat the same 1 to 4. A text
// added or moved here needs those items, and the two bounds of 4, to change with it.
const char* const kPredefined[] = {"1", "0..1", "0..n", "1..n"};

// 1 to 4 for a predefined multiplicity text (any case), else 0.
int PredefinedIndex(const CString& text)
{
    for (int i = 0; i < 4; ++i)
    {
        if (text.CompareNoCase(kPredefined[i]) == 0)
            return i + 1;
    }
    return 0;
}

// One callback for the rows whose combo number is itself the new value; Code tells ChangeValue
// which feature to change. It returns 1 whatever comes of the change.
template <int Code> int ChangeFeature(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, Code, number);
    return 1;
}

int ChangeNavigability(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* role = dynamic_cast<QLMRole*>(object);
    QLMProjectEntity* association = role != nullptr ? role->GetOwner() : nullptr;
    IKernelCommands* commands = Commands();
    // Without an association there is no id to compare the refusal with below, so the choice is
    // taken back at once.
    if (association == nullptr || commands == nullptr)
        return 0;
    // Goes to the command port itself, because the outcome decides what is returned.
    if (commands->ChangeValue(role, 26, number))
        return 1;
    // Only a refusal about the association takes the choice back; a renamed
    // end keeps it.
    return commands->GetLastChangeError() == association->GetId() ? 0 : 1;
}

int ChoosePredefined(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    // Choice 0, "<user defined>", changes nothing but still returns 1; the text itself is typed in
    // the next row. Choice 3 sends kPredefined[2], "0..n".
    if (number >= 1 && number <= 4)
        ChangeText(object, 27, kPredefined[number - 1]);
    return 1;
}

// Sends the same change 27 as ChoosePredefined, with the text as typed. Once "1..N" is stored, the
// next fill shows it as predefined choice 4 and leaves the user defined row empty, since
// PredefinedIndex ignores case.
int ChangeMultiplicity(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    ChangeText(object, 27, text);
    return 1;
}

// Marks the names of the present qualifiers as used before asking for the next one. The page shows
// this name beside "<New qualifier>", and AddQualifier works it out again when the qualifier is
// made.
CString DefaultQualifierName(QLMRole* role)
{
    NumberedNames names("p");
    QLMParameterArray& qualifiers = role->GetParameters();
    for (int i = 0; i < int(qualifiers.GetSize()); ++i)
        names.Use(qualifiers[i]->GetName());
    return names.Next();
}

int AddQualifier(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* role = dynamic_cast<QLMRole*>(object);
    QLMProjectEntity* association = role != nullptr ? role->GetOwner() : nullptr;
    QLMProject* project = role != nullptr ? role->GetProject() : nullptr;
    // Tested before anything is allocated, so a refusal leaves nothing behind.
    if (association == nullptr || project == nullptr || role->IsLibraryEntity())
        return 0;
    auto* qualifier = new QLMParameter(DefaultQualifierName(role), "", role);
    // The type is set before AttachTypeUses is called further down, so the new qualifier already
    // has one by then.
    qualifier->SetType(role->GetUndefinedType());
    role->AddParameter(qualifier);
    // The flag follows the list: set with each addition, cleared by RemoveQualifier when the last
    // qualifier goes.
    role->SetQualified(1);
    // Registered and counted as the qualifiers read from a file are.
    project->RegisterEntity(qualifier);
    qualifier->AttachTypeUses(association);
    ProjectChanged();
    UpdateEntityDocuments(association->GetId());
    Refresh(role);
    return 1;
}

// Takes the qualifier out without freeing it: a rename or type change of it
// may still be on the undo list.
CPropertiesObject* RemoveQualifier(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* role = dynamic_cast<QLMRole*>(object);
    auto* qualifier = dynamic_cast<QLMParameter*>(EntityOf(number));
    QLMProjectEntity* association = role != nullptr ? role->GetOwner() : nullptr;
    if (association == nullptr || qualifier == nullptr || role->IsLibraryEntity())
        return nullptr;
    QLMParameterArray& qualifiers = role->GetParameters();
    int at = -1;
    // Searches by pointer, not by name, so another qualifier with the same name is not mistaken
    // for this one.
    for (int i = 0; i < int(qualifiers.GetSize()) && at < 0; ++i)
    {
        if (qualifiers[i] == qualifier)
            at = i;
    }
    // A qualifier of some other end is refused here, before the list, the registry or the type
    // uses are touched.
    if (at < 0)
        return nullptr;
    qualifiers.RemoveAt(at);
    // Undoes the AttachTypeUses of AddQualifier, with the same association.
    qualifier->DetachTypeUses(association);
    if (QLMProject* project = role->GetProject(); project != nullptr && qualifier->GetId() != 0)
        project->UnregisterEntity(qualifier->GetId());
    if (qualifiers.GetSize() == 0)
        role->SetQualified(0);
    ProjectChanged();
    UpdateEntityDocuments(association->GetId());
    return Controller();
}

void AddChoices(_QLMPropertyStruct* row, std::initializer_list<std::pair<const char*, int>> choices)
{
    for (const auto& [text, number] : choices)
        row->AddComboItem(text, number);
}

} // namespace

// Extends the base page with the end's features and adds a second page for the qualifiers. Each
// row shows the present value and names the callback that changes it; combo numbers are the values
// themselves, so they must agree with what the getters return.
_QLMPropertiesPage* QLMRole::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    auto* association = dynamic_cast<QLMAssociation*>(GetOwner());
    QLMDiagramEntity* towards = association != nullptr ? association->GetTarget() : nullptr;
    page->AddProperty("Towards", towards != nullptr ? towards->GetName() : CString(), NumberOf(towards), LinkCallback,
                      Kind::Link, State::Enable);

    QLMInheritableType* cls = GetRoleClass();
    ASSERT(cls != nullptr);
    // A null class counts as not instantiated, so the row can still be built after the assertion.
    const bool instantiated = cls != nullptr && cls->IsA("QLMInstantiatedClass");
    _QLMPropertyStruct* row = page->AddProperty("Navigability", "", IsNavigable(), ChangeNavigability, Kind::ComboBox,
                                                IsLibraryEntity() || instantiated ? State::Grayed : State::Enable);
    AddChoices(row, {{"Navigable", 1}, {"Absent", 0}});

    QLMSemanticInfo* multiplicity = GetMultiplicityInfo();
    const CString text = multiplicity != nullptr ? multiplicity->GetExpression() : CString();
    // Exactly one of the next two rows carries a given text. "0..1" selects choice 2 and leaves
    // the edit row empty; "2..5" gives 0, so "<user defined>" is selected and the edit row shows
    // "2..5".
    const int predefined = PredefinedIndex(text);
    row = page->AddProperty("Predefined multiplicity", "", predefined, ChoosePredefined, Kind::ComboBox, lib);
    AddChoices(row, {{"<user defined>", 0}, {"1", 1}, {"0..1", 2}, {"0..n", 3}, {"1..n", 4}});
    page->AddProperty("User defined multiplicity", predefined == 0 ? text : CString(), 0, ChangeMultiplicity,
                      Kind::Edit, lib);
    row = page->AddProperty("Ordering type", "", GetOrdering(), ChangeFeature<25>, Kind::ComboBox, lib);
    AddChoices(row, {{"None", 0}, {"Set", 1}, {"Bag", 2}, {"Sequence", 3}});
    row = page->AddProperty("Aggregation", "", GetAggregation(), ChangeFeature<24>, Kind::ComboBox, lib);
    AddChoices(row, {{"None", 0}, {"Aggregation", 1}, {"Composition", 2}});
    row = page->AddProperty("Immutable", "", IsConst(), ChangeFeature<22>, Kind::ComboBox, lib);
    AddChoices(row, {{"Yes", 1}, {"No", 0}});
    row = page->AddProperty("Scope", "", GetVisibility(), ChangeFeature<23>, Kind::ComboBox, lib);
    AddChoices(row, {{"Instance", 0}, {"Class", 1}});
    row = page->AddProperty("Get-methods", "", GetGetAccess(), ChangeFeature<21>, Kind::ComboBox, lib);
    AddChoices(row, {{"Public", 0}, {"Protected", 1}, {"Private", 2}});
    row = page->AddProperty("Set-methods", "", GetSetAccess(), ChangeFeature<20>, Kind::ComboBox, lib);
    AddChoices(row, {{"Public", 0}, {"Protected", 1}, {"Private", 2}});

    // A library end is read-only: its qualifiers are listed, never made or removed.
    _QLMPropertiesPage* qualifiers = properties->AddPage("Qualifiers");
    const bool library = IsLibraryEntity();
    if (!library)
        qualifiers->AddProperty("<New qualifier>", DefaultQualifierName(this), 0, AddQualifier, Kind::Link,
                                State::Enable);
    QLMParameterArray& list = GetParameters();
    // The number of each row is what RemoveQualifier later resolves back to the qualifier.
    for (int i = 0; i < int(list.GetSize()); ++i)
        qualifiers->AddProperty(list[i]->GetName(), TypeName(list[i]), NumberOf(list[i]), LinkCallback, Kind::Link,
                                State::Enable, library ? nullptr : RemoveQualifier);
    return page;
}
