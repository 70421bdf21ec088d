/*
 * Builds a page's rows and describes them as layout text for the grid. The text carries names,
 * editor kinds and states but no values, which the property set sends separately.
 */
#include "quilma/kernel/QLMPropertiesPage.h"

CString _QLMPropertiesPage::GetText()
{
    // A page A with one row B gives A#{#B\kind\state#}#, and a page without rows gives A#{#}#.
    CString text = m_name;
    text += "#{#";
    for (const auto& property : m_properties)
    {
        text += property->GetName();
        text += "\\";
        text += GetEditorKindName(property->GetEditorKind());
        text += "\\";
        text += GetPropertyStateName(property->GetState());
        text += "#";
    }
    text += "}#";
    return text;
}

_QLMPropertyStruct* _QLMPropertiesPage::GetProperty(int item) const
{
    if (item < 0 || item >= int(m_properties.size()))
        return nullptr;
    return m_properties[std::size_t(item)].get();
}

_QLMPropertyStruct* _QLMPropertiesPage::AddProperty(const char* name, const char* text, INT_PTR number,
                                                    PropertyChangeCallback change, int kind, int state,
                                                    PropertyActionCallback action)
{
    // Null name or text becomes an empty string. The row is held by pointer, so its address
    // survives later additions.
    m_properties.push_back(std::make_unique<_QLMPropertyStruct>(name != nullptr ? name : "",
                                                                text != nullptr ? text : "", number, change, kind,
                                                                state, action));
    return m_properties.back().get();
}
