#pragma once
// A named page of a property set: its rows in item order.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMPropertyStruct.h"

#include <memory>
#include <vector>

class _QLMPropertiesPage
{
public:
    explicit _QLMPropertiesPage(const CString& name) : m_name(name) {}
    _QLMPropertiesPage(const _QLMPropertiesPage&) = delete;
    _QLMPropertiesPage& operator=(const _QLMPropertiesPage&) = delete;
    virtual ~_QLMPropertiesPage() = default;

    // The page's layout for the grid: name#{#row\Kind\State#...}#
    virtual CString GetText();

    const CString& GetName() const { return m_name; }
    int GetPropertyCount() const { return int(m_properties.size()); }
    // Null for an item outside the rows.
    _QLMPropertyStruct* GetProperty(int item) const;

    // Appends a row (owned by the page). A BoolComboBox row shows "True" or
    // "False" by its number; a ComboBox row starts without choices; a Font
    // row with an empty font value.
    _QLMPropertyStruct* AddProperty(const char* name, const char* text, INT_PTR number,
                                    PropertyChangeCallback change = nullptr,
                                    int kind = PropertyEditorKind::Edit, int state = PropertyState::Enable,
                                    PropertyActionCallback action = nullptr);

private:
    CString m_name;
    std::vector<std::unique_ptr<_QLMPropertyStruct>> m_properties;
};
