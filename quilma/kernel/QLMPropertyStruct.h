#pragma once
// One row of a property page: name, editor kind, display state, value, the
// callbacks that apply an edit, and by kind the row's choices, colour or font.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CObjectWithProperties;
class CPropertiesObject;
class _QLMProperties;
struct IFontDisp;

// The editor the grid offers for a row; sent to the grid by name.
namespace PropertyEditorKind
{
enum : int
{
    Edit = 0,
    Button = 1,
    BoolComboBox = 2,
    ComboBox = 3,
    ColorComboBox = 4,
    DataComboBox = 5,
    ShellFolder = 6,
    Return = 7,
    Link = 8,
    Font = 9
};
} // namespace PropertyEditorKind

// How the grid shows a row; sent by name.
namespace PropertyState
{
enum : int
{
    Enable = 0,
    Grayed = 1,
    Black = 2,
    UserEnable = 3
};
} // namespace PropertyState

// Applies an edit to the shown object: non-zero accepts, 0 refuses. Colour
// and font callbacks read the new value from the set's current property.
using PropertyChangeCallback = int (*)(CObjectWithProperties* object, const char* text, INT_PTR number,
                                       _QLMProperties* properties);
// A row's second action; answers the properties controller to show the
// object again, or null.
using PropertyActionCallback = CPropertiesObject* (*)(CObjectWithProperties* object, const char* text,
                                                       INT_PTR number, _QLMProperties* properties);

const char* GetEditorKindName(int kind);
const char* GetPropertyStateName(int state);

// A row's value, and one choice of a ComboBox row.
class _QLMPropertyValueStruct : public CObject
{
public:
    _QLMPropertyValueStruct() = default;
    _QLMPropertyValueStruct(const CString& text, INT_PTR number) : m_text(text), m_number(number) {}

    CString m_text;
    INT_PTR m_number = 0;
};

// A Font row's value: the font colour and one owned reference to a font object.
class _QLMPropertyFontStruct
{
public:
    _QLMPropertyFontStruct() = default;
    _QLMPropertyFontStruct(const _QLMPropertyFontStruct&) = delete;
    _QLMPropertyFontStruct& operator=(const _QLMPropertyFontStruct&) = delete;
    virtual ~_QLMPropertyFontStruct();

    IFontDisp* GetFont() const { return m_font; }
    // Takes over the caller's reference; the old font is released.
    void AttachFont(IFontDisp* font);

    COLORREF m_color = 0;

private:
    IFontDisp* m_font = nullptr;
};

class _QLMPropertyStruct : public CObject
{
public:
    _QLMPropertyStruct(const CString& name, const CString& text, INT_PTR number, PropertyChangeCallback change,
                       int kind, int state, PropertyActionCallback action);
    ~_QLMPropertyStruct() override;

    const CString& GetName() const { return m_name; }
    int GetEditorKind() const { return m_kind; }
    int GetState() const { return m_state; }
    PropertyChangeCallback GetChangeCallback() const { return m_change; }
    PropertyActionCallback GetActionCallback() const { return m_action; }
    _QLMPropertyValueStruct& GetValue() { return m_value; }
    const CString& GetText() const { return m_value.m_text; }
    INT_PTR GetNumber() const { return m_value.m_number; }

    // ComboBox rows: appends a choice; a choice whose number is the row's
    // becomes the row's text (the last one added wins).
    void AddComboItem(const char* text, INT_PTR number);
    // ComboBox rows: uses the other ComboBox row's choices, and takes the
    // text of its choice whose number is this row's.
    void ShareChoices(const _QLMPropertyStruct* other);
    // The choice texts, each ended by "\" but the last; empty for no choices.
    CString GetChoicesText() const;

    // ColorComboBox rows.
    void SetColor(COLORREF color);
    COLORREF GetColor() const;
    // Font rows.
    void SetFont(const LOGFONT& font);
    void SetFontColor(COLORREF color);
    COLORREF GetFontColor() const;
    LOGFONT GetLogFont() const;
    _QLMPropertyFontStruct* GetFontValue() const { return m_font.get(); }

    // The number a text typed or chosen in the grid stands for (a ComboBox
    // row: its last choice of that text; once per edit, so the choices are
    // looked through rather than indexed at every fill).
    INT_PTR ParseValue(const CString& text) const;

private:
    using ChoiceList = std::vector<std::unique_ptr<_QLMPropertyValueStruct>>;

    const ChoiceList* Choices() const { return m_borrowedList != nullptr ? m_borrowedList : m_ownList.get(); }

    CString m_name;
    int m_state;
    int m_kind;
    PropertyChangeCallback m_change;
    PropertyActionCallback m_action;
    _QLMPropertyValueStruct m_value;
    const ChoiceList* m_borrowedList = nullptr;
    std::unique_ptr<ChoiceList> m_ownList;
    COLORREF m_color = 0;
    std::unique_ptr<_QLMPropertyFontStruct> m_font;
};
