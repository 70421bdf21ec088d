/*
 * Moves the rows of a property set into a property grid and brings the grid's edits back. Showing
 * sends the joined page texts as the layout, then each value under its page and item index. A
 * reported edit is read into its row and passed to the row's callback, whose result decides
 * whether it stays or the old text returns. Row lookups go through GetProperty and its range
 * checks, so an index outside the set ends the call without effect. Clear raises a count that
 * tells the edit handling when a callback has destroyed the rows.
 */
#include "quilma/kernel/QLMProperties.h"

#include "framework/com/OleFont.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/PropertiesPorts.h"

_QLMPropertiesPage* _QLMProperties::GetPage(int index)
{
    if (index < 0 || index >= int(m_pages.size()))
        return nullptr;
    return m_pages[std::size_t(index)].get();
}

// Pages are held by pointer, so the returned address stays good while more pages are added, until
// Clear destroys them.
_QLMPropertiesPage* _QLMProperties::AddPage(const CString& name)
{
    m_pages.push_back(std::make_unique<_QLMPropertiesPage>(name));
    return m_pages.back().get();
}

void _QLMProperties::SetViewPosition(int page, int item)
{
    m_viewPage = page;
    m_viewItem = item;
}

_QLMPropertyStruct* _QLMProperties::GetProperty(int page, int item)
{
    _QLMPropertiesPage* p = GetPage(page);
    return p != nullptr ? p->GetProperty(item) : nullptr;
}

CString _QLMProperties::GetText()
{
    // Pages need no separator between them because each page's text closes itself with }#.
    CString text;
    for (const auto& page : m_pages)
        text += page->GetText();
    return text;
}

// Destroys the pages with their rows, so pointers obtained from GetPage or GetProperty must not be
// used afterwards. The reporting window is kept.
void _QLMProperties::Clear()
{
    m_currentPage = -1;
    m_currentItem = -1;
    m_viewPage = 0;
    m_viewItem = 0;
    m_pages.clear();
    ++m_fillCount;
}

void _QLMProperties::ShowInGrid(IPropertyGrid* grid)
{
    ASSERT(grid != nullptr && grid->IsWindow());
    if (grid == nullptr || !grid->IsWindow())
        return;
    grid->HideWithoutRedraw();
    grid->SetText(GetText());
    for (int page = 0; page < int(m_pages.size()); ++page)
    {
        for (int item = 0; item < m_pages[std::size_t(page)]->GetPropertyCount(); ++item)
            PutInGrid(grid, page, item);
    }
    grid->SelectItem(SHORT(m_viewPage), SHORT(m_viewItem));
    grid->ShowWithoutRedraw();
    grid->RepaintFromImage();
}

void _QLMProperties::PutInGrid(IPropertyGrid* grid, int page, int item)
{
    _QLMPropertyStruct* property = GetProperty(page, item);
    if (property == nullptr)
        return;
    switch (property->GetEditorKind())
    {
    case PropertyEditorKind::ColorComboBox:
        grid->SetItemVariant(SHORT(page), SHORT(item), VARIANT(LONG(property->GetColor()), VT_I4), 0);
        break;
    // A font row uses two slots of its grid item: 0 for the font object, 1 for its colour.
    // ReadFromGrid relies on the same numbering.
    case PropertyEditorKind::Font:
        grid->SetItemVariant(SHORT(page), SHORT(item),
                             VARIANT(static_cast<IDispatch*>(property->GetFontValue()->GetFont())), 0);
        grid->SetItemVariant(SHORT(page), SHORT(item), VARIANT(LONG(property->GetFontColor()), VT_UI4), 1);
        break;
    default: grid->SetItemValue(SHORT(page), SHORT(item), property->GetText()); break;
    }
}

namespace
{

// A colour as the grid hands it back: any 16- or 32-bit integer.
bool ReadColor(const VARIANT& value, COLORREF& color)
{
    switch (value.vt)
    {
    case VT_I2: color = COLORREF(value.iVal); return true;
    // Going through USHORT stops sign extension: the bits FFFF become 0x0000FFFF here, but
    // 0xFFFFFFFF in the signed case above.
    case VT_UI2: color = COLORREF(USHORT(value.iVal)); return true;
    case VT_I4:
    case VT_UI4: color = COLORREF(value.lVal); return true;
    default: return false;
    }
}

} // namespace

void _QLMProperties::ReadFromGrid(IPropertyGrid* grid, int page, int item)
{
    _QLMPropertyStruct* property = GetProperty(page, item);
    if (property == nullptr)
        return;
    switch (property->GetEditorKind())
    {
    case PropertyEditorKind::ColorComboBox:
    {
        const VARIANT value = grid->GetItemVariant(SHORT(page), SHORT(item), 0);
        ASSERT(value.vt == VT_UI4);
        if (value.vt == VT_UI4)
            property->SetColor(COLORREF(value.lVal));
        break;
    }
    case PropertyEditorKind::Font:
    {
        // Colour and font are taken independently: a value of an unexpected type leaves that part
        // of the row as it was, and the other part is still applied.
        COLORREF color = 0;
        const VARIANT colorValue = grid->GetItemVariant(SHORT(page), SHORT(item), 1);
        if (ReadColor(colorValue, color))
            property->SetFontColor(color);
        else
            ASSERT(FALSE);
        const VARIANT fontValue = grid->GetItemVariant(SHORT(page), SHORT(item), 0);
        ASSERT(fontValue.vt == VT_DISPATCH);
        IFontDisp* font = nullptr;
        if (fontValue.vt == VT_DISPATCH && fontValue.pdispVal != nullptr &&
            SUCCEEDED(fontValue.pdispVal->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&font))))
            property->GetFontValue()->AttachFont(font);
        break;
    }
    default: property->GetValue().m_text = grid->GetItemValue(SHORT(page), SHORT(item)); break;
    }
}

void _QLMProperties::OnItemChanged(IPropertiesWindow* window, int page, int item)
{
    _QLMPropertyStruct* property = GetProperty(page, item);
    if (property == nullptr || window == nullptr)
        return;
    // Set before the callback runs, so that it can reach its row through GetCurrentProperty and
    // the window through GetReportingWindow.
    m_currentPage = page;
    m_currentItem = item;
    m_window = window;
    IPropertyGrid* grid = window->GetGrid();
    // Copied before ReadFromGrid can overwrite the row, as this is the text a refused edit gets
    // back.
    const CString oldText = property->GetText();
    if (property->GetChangeCallback() != nullptr && grid != nullptr)
    {
        const CString text = grid->GetItemValue(SHORT(page), SHORT(item));
        const INT_PTR number = property->ParseValue(text);
        ReadFromGrid(grid, page, item);
        const unsigned long fill = m_fillCount;
        // Nonzero accepts the edit, zero refuses it. If the count was 4 and the callback clears
        // the set, it is now 5 and the method leaves before using the row again.
        const int result = property->GetChangeCallback()(window->GetObject(), text.GetString(), number, this);
        // A callback that refilled the set has freed the row: touch nothing.
        if (fill != m_fillCount || result != 0)
            return;
        property->GetValue().m_text = oldText;
    }
    if (grid != nullptr)
        grid->SetItemValue(SHORT(page), SHORT(item), oldText);
}

void _QLMProperties::OnItemAction(IPropertiesWindow* window, int page, int item)
{
    _QLMPropertyStruct* property = GetProperty(page, item);
    if (property == nullptr || window == nullptr)
        return;
    m_currentPage = page;
    m_currentItem = item;
    if (property->GetActionCallback() == nullptr)
        return;
    IPropertyGrid* grid = window->GetGrid();
    const CString text = grid != nullptr ? grid->GetItemValue(SHORT(page), SHORT(item)) : property->GetText();
    const INT_PTR number = property->ParseValue(text);
    // The row is not used after this call, so the callback may refill the set. A null answer means
    // there is no controller to update.
    CPropertiesObject* controller = property->GetActionCallback()(window->GetObject(), text.GetString(), number, this);
    if (controller != nullptr)
    {
        controller->SetCurrentObject(controller->GetShownObject());
        controller->UpdateNow();
    }
}
