/*
 * Two constant tables translate a control's kind into the class of its variable, the owner name of
 * its notifications and its value types. Three of the public functions look a row up through Find
 * and turn its null for an unlisted kind into their own default: "CWnd", an empty text or the
 * standard value types. CLWIsNotificationKind works the other way round and searches the
 * notifications column. The tables never change, and the value lists handed out are static arrays
 * that callers must not free.
 */
#include "quilma/codegen/CLWControlClass.h"

namespace
{
struct ControlKind
{
    const char* kind;          // as the resource script spells it
    const char* notifications; // the database's owner of its notifications
    const char* className;     // the framework library's class
    // The list has no stored length: a null pointer ends it, so an array added here must end with
    // one too.
    const char* const* values; // the value types a variable of it may have
};

constexpr const char* kStandardValues[] = {"String", "Integer", "Real", "Boolean", nullptr};
constexpr const char* kPosition[] = {"Integer", nullptr};
// Holds the end mark alone, so a loop over it stops at once and callers need no null test.
constexpr const char* kNoValue[] = {nullptr};

// Statement keywords, exactly as written.
constexpr ControlKind kKeywords[] = {
    {"PUSHBUTTON", "PUSHBUTTON", "CButton", kStandardValues},
    {"DEFPUSHBUTTON", "PUSHBUTTON", "CButton", kStandardValues},
    {"RADIO", "RADIO", "CButton", kStandardValues},
    {"CHECK", "CHECK", "CButton", kStandardValues},
    {"EDITTEXT", "EDITTEXT", "CEdit", kStandardValues},
    {"COMBOBOX", "COMBOBOX", "CComboBox", kStandardValues},
    {"LISTBOX", "LISTBOX", "CListBox", kStandardValues},
    {"SCROLLBAR", "", "CScrollBar", kStandardValues},
    {"VSCROLLBAR", "", "CScrollBar", kStandardValues},
    {"LTEXT", "", "CStatic", kStandardValues},
    {"RTEXT", "", "CStatic", kStandardValues},
};

// Window classes of CONTROL statements, which Windows compares without case.
constexpr ControlKind kWindowClasses[] = {
    {"Button", "PUSHBUTTON", "CButton", kStandardValues},
    {"Edit", "EDITTEXT", "CEdit", kStandardValues},
    {"ComboBox", "COMBOBOX", "CComboBox", kStandardValues},
    {"ListBox", "LISTBOX", "CListBox", kStandardValues},
    {"ScrollBar", "", "CScrollBar", kStandardValues},
    {"Static", "", "CStatic", kStandardValues},
    {"SysListView32", "SysListView32", "CListCtrl", kNoValue},
    {"SysTreeView32", "SysTreeView32", "CTreeCtrl", kNoValue},
    {"msctls_trackbar32", "msctls_trackbar32", "CSliderCtrl", kPosition},
    {"msctls_updown32", "msctls_updown32", "CSpinButtonCtrl", kNoValue},
    {"msctls_progress32", "msctls_progress32", "CProgressCtrl", kNoValue},
    {"SysTabControl32", "SysTabControl32", "CTabCtrl", kNoValue},
    {"SysDateTimePick32", "SysDateTimePick32", "CDateTimeCtrl", kNoValue},
    {"SysMonthCal32", "SysMonthCal32", "CMonthCalCtrl", kNoValue},
    {"SysIPAddress32", "SysIPAddress32", "CIPAddressCtrl", kNoValue},
    {"msctls_hotkey32", "msctls_hotkey32", "CHotKeyCtrl", kNoValue},
    {"SysAnimate32", "SysAnimate32", "CAnimateCtrl", kNoValue},
    // Rich edit 1.0, as Visual C++ 6 writes it, and 2.0.
    {"RICHEDIT", "RICHEDIT", "CRichEditCtrl", kNoValue},
    {"RichEdit20A", "RICHEDIT", "CRichEditCtrl", kNoValue},
    {"RichEdit20W", "RICHEDIT", "CRichEditCtrl", kNoValue},
};

// Keywords are tried first and exactly, window classes next and without case. "EDITTEXT" is found
// among the keywords and "edit" as the window class "Edit", but "edittext" is in neither table and
// gives null.
const ControlKind* Find(const CString& kind)
{
    for (const ControlKind& entry : kKeywords)
        if (kind == entry.kind)
            return &entry;
    for (const ControlKind& entry : kWindowClasses)
        if (kind.CompareNoCase(entry.kind) == 0)
            return &entry;
    return nullptr;
}
} // namespace

CString CLWControlClassOf(const CString& kind)
{
    const ControlKind* entry = Find(kind);
    return entry != nullptr ? entry->className : "CWnd";
}

CString CLWNotificationKindOf(const CString& kind)
{
    const ControlKind* entry = Find(kind);
    return entry != nullptr ? entry->notifications : "";
}

BOOL CLWIsNotificationKind(const CString& owner)
{
    // Rows such as SCROLLBAR have "" in the notifications column, so without this test an empty
    // owner would match them and count as a notification kind.
    if (owner.IsEmpty())
        return FALSE;
    for (const ControlKind& entry : kKeywords)
        if (owner == entry.notifications)
            return TRUE;
    for (const ControlKind& entry : kWindowClasses)
        if (owner == entry.notifications)
            return TRUE;
    return FALSE;
}

const char* const* CLWValueTypesOf(const CString& kind)
{
    const ControlKind* entry = Find(kind);
    // An unknown window class may be a user's own control with a text.
    return entry != nullptr ? entry->values : kStandardValues;
}
