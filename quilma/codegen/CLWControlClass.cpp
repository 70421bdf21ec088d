#include "quilma/codegen/CLWControlClass.h"

namespace
{
struct ControlClass
{
    const char* kind;
    const char* className;
};

// Statement keywords, exactly as written.
constexpr ControlClass kKeywordClasses[] = {
    {"PUSHBUTTON", "CButton"}, {"DEFPUSHBUTTON", "CButton"}, {"RADIO", "CButton"},       {"CHECK", "CButton"},
    {"EDITTEXT", "CEdit"},     {"COMBOBOX", "CComboBox"},    {"LISTBOX", "CListBox"},    {"SCROLLBAR", "CScrollBar"},
    {"VSCROLLBAR", "CScrollBar"}, {"LTEXT", "CStatic"},      {"RTEXT", "CStatic"},
};

// Window class names, which Windows compares without case.
constexpr ControlClass kWindowClasses[] = {
    {"Button", "CButton"},       {"Edit", "CEdit"},           {"ComboBox", "CComboBox"},
    {"ListBox", "CListBox"},     {"ScrollBar", "CScrollBar"}, {"Static", "CStatic"},
    {"SysListView32", "CListCtrl"}, {"SysTreeView32", "CTreeCtrl"},
};
} // namespace

CString CLWControlClassOf(const CString& kind)
{
    for (const ControlClass& entry : kKeywordClasses)
        if (kind == entry.kind)
            return entry.className;
    for (const ControlClass& entry : kWindowClasses)
        if (kind.CompareNoCase(entry.kind) == 0)
            return entry.className;
    return "CWnd";
}
