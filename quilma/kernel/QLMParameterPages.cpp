// The parameter's page: the typed-feature rows and its default value.

#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSemanticInfo.h"

using namespace PropertyPages;

namespace
{
int ChangeDefaultValue(CObjectWithProperties* object, const char* text, INT_PTR, _QLMProperties*)
{
    // The answer is 1 whatever ChangeText does with the text.
    ChangeText(object, 19, text);
    return 1;
}
} // namespace

_QLMPropertiesPage* QLMParameter::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProperty::FillProperties(properties);
    // The base class makes the page; without one there is nowhere to add a row.
    if (page == nullptr)
        return nullptr;
    QLMSemanticInfo* value = GetDefaultValue();
    // A parameter without a default value still gets the row, empty, so that one can be typed in.
    page->AddProperty("Default value", value != nullptr ? value->GetExpression() : CString(), 0, ChangeDefaultValue,
                      PropertyEditorKind::Edit, LibState(this));
    return page;
}
