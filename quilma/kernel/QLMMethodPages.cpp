// The method's pages: its member rows, the virtual and pure flags, body and
// conditions, and its parameters.

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMConstraintPageActions.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMMethodBodyActions.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSemanticInfo.h"

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// The property code is a template argument because the callback's signature has no place for it;
// each row gets its own instantiation. The number is the chosen combo item's value, 1 for Yes and
// 0 for No.
template <int Code> int ChangeFlag(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, Code, number);
    return 1;
}

// A missing record and an invalid one show the same placeholder, so the row has a text in either
// case.
CString ConditionText(QLMSemanticInfo* record)
{
    return record != nullptr && record->IsValid() ? record->GetExpression() : CString("<Eroneus expression>");
}

// Returns 0 on success as well as on failure, so the result does not tell whether a parameter was
// made.
int NewParameter(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* method = dynamic_cast<QLMMethod*>(object);
    QLMParameter* parameter = method != nullptr ? MakePageParameter(method) : nullptr;
    if (parameter == nullptr)
        return 0;
    // Every call of the method gets an argument for the new parameter.
    QLMMessageArray& messages = method->GetMessages();
    // One empty argument is added at the end of each message's list; null entries in the array are
    // passed over.
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        if (messages[i] != nullptr)
            messages[i]->GetArguments().Add(new QLMSemanticInfo);
    }
    ProjectChanged();
    UpdateEntityDocuments(method->GetId());
    CPropertiesObject::SelectEntityInActiveDiagram(method);
    Refresh(parameter);
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->GetTreeLink().Update(method->GetId());
    // The row keeps its default name until the window is rebuilt.
    return 0;
}

void AddFlagRow(_QLMPropertiesPage* page, const char* label, int value, PropertyChangeCallback change, int state)
{
    _QLMPropertyStruct* row = page->AddProperty(label, "", value, change, Kind::ComboBox, state);
    row->AddComboItem("Yes", 1);
    row->AddComboItem("No", 0);
}

} // namespace

_QLMPropertiesPage* QLMMethod::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMMember::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    // The kind is read from the name: empty means a constructor and "~" a destructor. A
    // constructor therefore gets neither flag row, and a destructor gets Virtual but not Pure.
    const bool constructor = GetName().IsEmpty();
    const bool destructor = GetName() == "~";
    if (!constructor)
        AddFlagRow(page, "Virtual", IsVirtual(), ChangeFlag<18>, lib);
    if (!constructor && !destructor)
        AddFlagRow(page, "Pure", IsPure(), ChangeFlag<17>, lib);
    // Body and the two conditions stay enabled whatever LibState returned, unlike the flag rows
    // above, so they can be opened for a library's method too.
    page->AddProperty("Body", "", 0, EditMethodBody, Kind::Button, State::Enable);
    page->AddProperty("Precondition", ConditionText(GetPrecondition()), 0, EditMethodPrecondition, Kind::Button,
                      State::Enable);
    page->AddProperty("Postcondition", ConditionText(GetPostcondition()), 0, EditMethodPostcondition, Kind::Button,
                      State::Enable);

    _QLMPropertiesPage* parameters = properties->AddPage("Parameters");
    // Grayed for a destructor, since C++ allows it no parameters; otherwise the row follows the
    // library state.
    parameters->AddProperty("<New parameter>", MakeDefaultParameterName(), 0, NewParameter, Kind::Link,
                            destructor ? int(State::Grayed) : lib);
    QLMParameterArray& list = GetParameters();
    // Each parameter's row links to the parameter by its number. A library method's rows get no
    // removal callback, so its parameters cannot be removed from here.
    for (int i = 0; i < int(list.GetSize()); ++i)
        parameters->AddProperty(list[i]->GetName(), TypeName(list[i]), NumberOf(list[i]), LinkCallback, Kind::Link,
                                State::Enable, IsLibraryEntity() ? nullptr : RemoveParameterRow);
    return page;
}
