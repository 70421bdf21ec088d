/*
 * Fills in and reads back the rows of a property page. A row starts from a text and a number, and
 * its editor kind decides whether it also gets a choice list or a font holder. Choices are added
 * to the row or borrowed from another one, and ParseValue turns an edited text back into a number.
 * Fonts travel as LOGFONT records at the interface but are kept as OLE font objects, so SetFont
 * and GetLogFont convert sizes in opposite directions.
 */
#include "quilma/kernel/QLMPropertyStruct.h"

#include "framework/com/OleFont.h"
#include "framework/core/Assert.h"

#include <cstdlib>
#include <cstring>

namespace
{

// One point is 10000 currency units; a logical unit at 96 dots per inch is
// 720000 / 96 of them.
constexpr LONGLONG kSizePerHeight = 720000 / 96;

// The record GetLogFont starts from, and its whole answer when the row has no readable font
// object.
LOGFONT DefaultLogFont()
{
    LOGFONT font{};
    font.lfHeight = -8;
    font.lfWeight = 400;
    font.lfOutPrecision = 1;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 26;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

} // namespace

// The table follows the order of the PropertyEditorKind values, so a new kind needs its name at
// the same position; a number outside the table reads as "Edit".
const char* GetEditorKindName(int kind)
{
    static const char* const names[] = {"Edit",         "Button",        "BoolComboBox", "ComboBox", "ColorComboBox",
                                        "DataComboBox", "ShellFolder",   "Return",       "Link",     "Font"};
    return kind >= 0 && kind < int(sizeof names / sizeof names[0]) ? names[kind] : "Edit";
}

const char* GetPropertyStateName(int state)
{
    static const char* const names[] = {"Enable", "Grayed", "Black", "UserEnable"};
    return state >= 0 && state < int(sizeof names / sizeof names[0]) ? names[state] : "Enable";
}

// ---- font value ----------------------------------------------------------------

_QLMPropertyFontStruct::~_QLMPropertyFontStruct()
{
    AttachFont(nullptr);
}

void _QLMPropertyFontStruct::AttachFont(IFontDisp* font)
{
    // The member is replaced before the old font is released, so it never points to a font already
    // given up. Null just empties the holder, which is how the destructor uses it.
    IFontDisp* old = m_font;
    m_font = font;
    if (old != nullptr)
        old->Release();
}

// ---- row ---------------------------------------------------------------------------

_QLMPropertyStruct::_QLMPropertyStruct(const CString& name, const CString& text, INT_PTR number,
                                       PropertyChangeCallback change, int kind, int state,
                                       PropertyActionCallback action)
    : m_name(name), m_state(state), m_kind(kind), m_change(change), m_action(action), m_value(text, number)
{
    switch (kind)
    {
    // The text passed in is overridden here, so that text and number agree from the start: 0 shows
    // "False", any other number "True".
    case PropertyEditorKind::BoolComboBox: m_value.m_text = number != 0 ? "True" : "False"; break;
    case PropertyEditorKind::ComboBox:
        m_ownList = std::make_unique<ChoiceList>();
        break;
    case PropertyEditorKind::Font: m_font = std::make_unique<_QLMPropertyFontStruct>(); break;
    default: break;
    }
}

_QLMPropertyStruct::~_QLMPropertyStruct() = default;

void _QLMPropertyStruct::AddComboItem(const char* text, INT_PTR number)
{
    ASSERT(m_kind == PropertyEditorKind::ComboBox && m_ownList != nullptr);
    if (m_ownList == nullptr || text == nullptr)
        return;
    if (number == m_value.m_number)
        m_value.m_text = text;
    m_ownList->push_back(std::make_unique<_QLMPropertyValueStruct>(text, number));
}

// The list is borrowed, not copied: the row that owns it must outlive this one. If the other row
// borrows too, its Choices() already leads to the owner's list. Among choices with equal numbers
// the first gives the text; with no match the text stays as it was.
void _QLMPropertyStruct::ShareChoices(const _QLMPropertyStruct* other)
{
    ASSERT(other != nullptr && other->m_kind == PropertyEditorKind::ComboBox);
    if (other == nullptr || other->Choices() == nullptr)
        return;
    m_borrowedList = other->Choices();
    for (const auto& choice : *m_borrowedList)
    {
        if (choice->m_number == m_value.m_number)
        {
            m_value.m_text = choice->m_text;
            break;
        }
    }
}

CString _QLMPropertyStruct::GetChoicesText() const
{
    CString text;
    const ChoiceList* choices = Choices();
    if (choices == nullptr)
        return text;
    for (const auto& choice : *choices)
    {
        text += choice->m_text;
        text += "\\";
    }
    // Each choice added a separator, so one is cut from the end: "A" and "B" build "A\B\" and
    // answer "A\B".
    if (!text.IsEmpty())
        text = text.Left(text.GetLength() - 1);
    return text;
}

// This colour belongs to the row itself; the colour of a Font row is kept apart, in its font
// value.
void _QLMPropertyStruct::SetColor(COLORREF color)
{
    ASSERT(m_kind == PropertyEditorKind::ColorComboBox);
    m_color = color;
}

COLORREF _QLMPropertyStruct::GetColor() const
{
    ASSERT(m_kind == PropertyEditorKind::ColorComboBox);
    return m_color;
}

void _QLMPropertyStruct::SetFont(const LOGFONT& font)
{
    ASSERT(m_font != nullptr);
    if (m_font == nullptr)
        return;
    // The face name of a record need not be terminated.
    char face[LF_FACESIZE + 1] = {};
    // The whole field is copied into a zeroed buffer one character longer, so even a name that
    // fills the field ends in a null.
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);
    FONTDESC desc;
    desc.lpstrName = face;
    // The sign of the height is dropped: -8 becomes 8 * 7500 = 60000, which is 6 points.
    desc.cySize.int64 = LONGLONG(std::llabs(LONGLONG(font.lfHeight))) * kSizePerHeight;
    desc.sWeight = SHORT(font.lfWeight);
    desc.sCharset = SHORT(font.lfCharSet);
    desc.fItalic = font.lfItalic;
    desc.fUnderline = font.lfUnderline;
    desc.fStrikethrough = font.lfStrikeOut;
    IFontDisp* created = nullptr;
    if (FAILED(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&created))))
        created = nullptr;
    // After a failed creation this attaches null: the old font goes all the same, and GetLogFont
    // then answers the default record.
    m_font->AttachFont(created);
}

void _QLMPropertyStruct::SetFontColor(COLORREF color)
{
    ASSERT(m_font != nullptr);
    if (m_font != nullptr)
        m_font->m_color = color;
}

COLORREF _QLMPropertyStruct::GetFontColor() const
{
    ASSERT(m_font != nullptr);
    return m_font != nullptr ? m_font->m_color : 0;
}

LOGFONT _QLMPropertyStruct::GetLogFont() const
{
    ASSERT(m_font != nullptr);
    LOGFONT result = DefaultLogFont();
    if (m_font == nullptr || m_font->GetFont() == nullptr)
        return result;
    IFont* font = nullptr;
    // A successful query adds a reference of its own, which the Release at the end gives back; the
    // row's reference is untouched.
    if (FAILED(m_font->GetFont()->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font))) || font == nullptr)
        return result;
    std::string name;
    CY size;
    SHORT weight = 400;
    SHORT charset = 0;
    BOOL italic = FALSE;
    BOOL underline = FALSE;
    BOOL strike = FALSE;
    // The record is changed only if every property could be read, so the answer is never a mix of
    // font and default values from a partial read.
    if (SUCCEEDED(font->get_Name(&name)) && SUCCEEDED(font->get_Size(&size)) &&
        SUCCEEDED(font->get_Weight(&weight)) && SUCCEEDED(font->get_Charset(&charset)) &&
        SUCCEEDED(font->get_Italic(&italic)) && SUCCEEDED(font->get_Underline(&underline)) &&
        SUCCEEDED(font->get_Strikethrough(&strike)))
    {
        std::memset(result.lfFaceName, 0, LF_FACESIZE);
        // A longer name is cut to LF_FACESIZE - 1 characters, which leaves the last zero of the
        // cleared field as its end.
        std::memcpy(result.lfFaceName, name.data(), name.size() < LF_FACESIZE ? name.size() : LF_FACESIZE - 1);
        // The height comes back negative whatever sign SetFont was given, and the division drops
        // fractions: 60000 gives -8, while 10 points, 100000, give -13.
        result.lfHeight = LONG(-(size.int64 / kSizePerHeight));
        result.lfWeight = weight;
        result.lfCharSet = BYTE(charset);
        result.lfItalic = BYTE(italic != 0);
        result.lfUnderline = BYTE(underline != 0);
        result.lfStrikeOut = BYTE(strike != 0);
    }
    font->Release();
    return result;
}

INT_PTR _QLMPropertyStruct::ParseValue(const CString& text) const
{
    switch (m_kind)
    {
    case PropertyEditorKind::BoolComboBox: return text.CompareNoCase("True") == 0 ? 1 : 0;
    case PropertyEditorKind::ComboBox:
        if (const ChoiceList* choices = Choices())
        {
            // Searching from the back finds the last of several equal texts. The match is exact,
            // case included, and an unknown text keeps the row's present number.
            for (auto choice = choices->rbegin(); choice != choices->rend(); ++choice)
                if ((*choice)->m_text == text)
                    return (*choice)->m_number;
        }
        return m_value.m_number;
    default: return m_value.m_number;
    }
}
