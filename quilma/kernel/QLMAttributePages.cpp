// The attribute's pages: its member rows, default value, derivation and
// body, the translation into an association, and its parameters.

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// A missing record shows as an empty text, so the page can pass its records without testing them.
CString ExpressionOf(QLMSemanticInfo* record)
{
    return record != nullptr ? record->GetExpression() : CString();
}

int ChangeDefaultValue(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    ChangeText(object, 15, text);
    return 1;
}

int ChangeAttributeDerived(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, 16, number);
    return 1;
}

// The body goes straight into its record: not undoable.
int EditBody(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* attribute = dynamic_cast<QLMAttribute*>(object);
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelDialogs* dialogs = kernel != nullptr ? kernel->GetDialogs() : nullptr;
    QLMSemanticInfo* body = attribute != nullptr ? attribute->GetBody() : nullptr;
    if (dialogs == nullptr || body == nullptr)
        return 0;
    // The dialog edits a local copy. If it answers false the record keeps its old text, the
    // project is not marked as changed and the result is 0.
    CString text = body->GetExpression();
    if (!dialogs->EditText(attribute->IsLibraryEntity(), attribute->GetName() + " body", text))
        return 0;
    body->SetExpression(text);
    ProjectChanged();
    return 1;
}

int OnTranslateToAssociation(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* attribute = dynamic_cast<QLMAttribute*>(object);
    if (IKernelCommands* commands = Commands(); commands != nullptr && attribute != nullptr)
        commands->TranslateToAssociation(attribute);
    return 1;
}

int NewParameter(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* attribute = dynamic_cast<QLMAttribute*>(object);
    QLMParameter* parameter = attribute != nullptr ? MakePageParameter(attribute) : nullptr;
    // Without a new parameter nothing is announced. Otherwise the project is marked first, then
    // the attribute's documents are updated, and the page is refreshed for the new parameter.
    if (parameter == nullptr)
        return 0;
    ProjectChanged();
    UpdateEntityDocuments(attribute->GetId());
    Refresh(parameter);
    return 1;
}

} // namespace

// Appends the attribute's rows to the page QLMMember builds, then adds a second page for the
// parameters. A null page from the base ends the work before either is touched.
_QLMPropertiesPage* QLMAttribute::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMMember::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    // The flag decides which rows can be used. For a derived attribute the default value is grayed
    // while the body and the parameters follow the library state; for a plain one the default
    // value follows the library state and the body and parameters are grayed.
    const bool derived = IsDerived() != 0;
    page->AddProperty("Default value", ExpressionOf(GetInitialValue()), 0, ChangeDefaultValue, Kind::Edit,
                      derived ? int(State::Grayed) : lib);
    page->AddProperty("Derived", "", IsDerived(), ChangeAttributeDerived, Kind::BoolComboBox, lib);
    page->AddProperty("Body", ExpressionOf(GetBody()), 0, EditBody, Kind::Button, derived ? lib : int(State::Grayed));
    AddBlankRow(page);
    page->AddProperty("Translate to association", "", 0, OnTranslateToAssociation, Kind::Link, State::Enable);

    _QLMPropertiesPage* parameters = properties->AddPage("Parameters");
    // A library attribute gets no row for new parameters, and its existing parameters are listed
    // below without a remove callback.
    if (!IsLibraryEntity())
        parameters->AddProperty("<New parameter>", MakeDefaultParameterName(), 0, NewParameter, Kind::Link,
                                derived ? State::Enable : State::Grayed);
    QLMParameterArray& list = GetParameters();
    // Parameters stay listed when the attribute is not derived. Their rows are only grayed, so
    // switching the flag off does not hide what is stored.
    for (int i = 0; i < int(list.GetSize()); ++i)
        parameters->AddProperty(list[i]->GetName(), TypeName(list[i]), NumberOf(list[i]), LinkCallback, Kind::Link,
                                derived ? lib : int(State::Grayed), IsLibraryEntity() ? nullptr : RemoveParameterRow);
    return page;
}
