/*
 * Keeps a text box sized to its text, draws it and lets the user edit it in place. Place measures
 * the text on a display context and centres the bounds on a point, and the drawing methods use
 * those bounds. StartEdit opens an editor window over the box, and a non-null m_editor marks the
 * edit as open. EndEdit takes the text back and calls Place again, so the box follows what was
 * typed; deselecting, moving and destruction all go through it.
 */
#include "quilma/graphics/CBoxaText.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/TextLines.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CBoxaText, CSimbol, VERSIONABLE_SCHEMA | 37)

namespace
{
// A font record whose face is a terminated copy (faces come from files).
LOGFONT Terminated(LOGFONT font)
{
    // A face name that fills the whole array loses its last character. The change is made on a
    // copy, so the stored record keeps its bytes.
    font.lfFaceName[sizeof(font.lfFaceName) - 1] = '\0';
    return font;
}
} // namespace

CBoxaText::CBoxaText()
{
    m_font.lfHeight = -18;
    m_font.lfOutPrecision = 4;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 0x22;
    // Only the letters are copied; the terminator comes from the zero initialisation of m_font.
    std::memcpy(m_font.lfFaceName, "Arial", 5);
}

CBoxaText::~CBoxaText()
{
    // A virtual call in a destructor stops at this class, so a derived class with its own EndEdit
    // has to call it from its own destructor.
    EndEdit();
}

void CBoxaText::Serialize(CArchive& ar)
{
    CSimbol::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.Write(&m_font, sizeof(LOGFONT));
        ar << DWORD(m_textColor);
        ar << m_text;
        return;
    }
    // Read into a local first, so a short read throws before m_font is changed.
    LOGFONT font{};
    if (ar.Read(&font, sizeof(LOGFONT)) != sizeof(LOGFONT))
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    m_font = font;
    DWORD color = 0;
    ar >> color;
    m_textColor = color;
    ar >> m_text;
}

BOOL CBoxaText::MeasureText(const CString& text, const LOGFONT& logFont, int x, int y, CRect& bounds)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const int oldMode = dc.SetMapMode(MM_ANISOTROPIC);
    CFont font;
    const LOGFONT copy = Terminated(logFont);
    if (!font.CreateFontIndirect(&copy))
    {
        dc.SetMapMode(oldMode);
        return FALSE;
    }
    CFont* oldFont = dc.SelectObject(&font);
    int w0 = 0;
    int h0 = 0;
    const std::vector<CString> lines = SplitTextLines(text);
    for (const CString& line : lines)
    {
        const CSize extent = dc.GetTextExtent(line);
        // The height is taken from the widest line. The second condition lets a first line of zero
        // width record its height too.
        if (extent.cx > w0 || (w0 == 0 && h0 == 0))
        {
            w0 = extent.cx;
            h0 = extent.cy;
        }
    }
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int n = int(lines.size());
    const int leading = metrics.tmExternalLeading;
    const int w = w0 + 2;
    // Leading goes between lines but not after the last: three lines of height 18 with leading 2
    // give 20 * 3 - 2 = 58.
    const int h = (h0 + leading) * n - leading;
    bounds = CRect(x - w / 2 - 1, y - h / 2, x + w / 2 + 1, y + h / 2);
    bounds.NormalizeRect();
    bounds.InflateRect(1, 1);
    // The font must leave the context before its destructor runs, since GDI does not delete a
    // selected object properly.
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
    dc.SetMapMode(oldMode);
    return TRUE;
}

void CBoxaText::Place(int x, int y)
{
    // The document's settings overwrite the box's own on each placing; without a document the
    // stored font and colour stay.
    if (m_document != nullptr)
    {
        m_font = m_document->GetTextBoxFont();
        m_textColor = m_document->GetTextBoxColor();
    }
    CRect bounds;
    if (MeasureText(m_text, m_font, x, y, bounds))
        m_bounds = bounds;
}

void CBoxaText::DrawTextIn(CDC* dc, const LOGFONT& logFont, COLORREF color, CRect rect)
{
    CFont font;
    const LOGFONT copy = Terminated(logFont);
    if (!font.CreateFontIndirect(&copy))
        return;
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    // The bounds are normalised with top as the smaller y, and DrawText gets the larger y as its
    // top.
    std::swap(rect.top, rect.bottom);
    dc->DrawText(m_text, &rect, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(0);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
}

void CBoxaText::DrawDragOutline(CDC* dc)
{
    // Inverting the pixels means that a second drawing at the same place removes the outline. The
    // null brush keeps the interior untouched.
    dc->SetROP2(R2_NOT);
    dc->SelectStockObject(NULL_BRUSH);
    DrawOutlineAt(dc, m_dragRect);
    dc->SetROP2(R2_COPYPEN);
    dc->SelectStockObject(WHITE_BRUSH);
}

void CBoxaText::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    if (!normal)
    {
        DrawDragOutline(dc);
        return;
    }
    const LOGFONT font = m_document != nullptr ? m_document->GetTextBoxFont() : m_font;
    DrawTextIn(dc, font, m_textColor, m_bounds);
}

void CBoxaText::DrawAlternate(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    if (!normal)
    {
        DrawDragOutline(dc);
        return;
    }
    DrawTextIn(dc, m_font, RGB(255, 255, 255), m_bounds);
    CRect raised = m_bounds;
    raised.InflateRect(1, 1);
    DrawTextIn(dc, m_font, m_textColor, raised);
}

void CBoxaText::DrawOutline(CDC* dc)
{
    if (m_editor == nullptr)
        CSimbol::DrawOutline(dc);
}

BOOL CBoxaText::StartEdit(IGraficView* view, CDC* dc, LOGFONT font, BOOL ownFont)
{
    SetEditing(TRUE);
    const CRect rect = ToDevice(dc, m_bounds);
    if (m_editor != nullptr || view == nullptr)
        return FALSE;
    m_editor = view->CreateEditor(rect, 0x500011C5, 101);
    if (m_editor == nullptr)
        return FALSE;
    m_editorFont = new CFont;
    // The height in m_font may be replaced by device units below; EndEdit restores it from here.
    m_savedFontHeight = m_font.lfHeight;
    CPoint height(0, font.lfHeight);
    dc->LPtoDP(&height);
    font.lfHeight = height.y;
    if (ownFont)
        m_font.lfHeight = height.y;
    font = Terminated(font);
    if (!m_editorFont->CreateFontIndirect(&font))
        return FALSE;
    m_editor->SetWindowText(m_text);
    // The window uses this font without owning it, so it stays in a member until the window is
    // gone.
    m_editor->SetFont(m_editorFont);
    m_editor->SetFocus();
    m_editor->EnableWindow(TRUE);
    return TRUE;
}

void CBoxaText::OnDoubleClick(IGraficView* view, CDC* dc, UINT, int, int)
{
    StartEdit(view, dc, m_font, TRUE);
}

void CBoxaText::EndEdit()
{
    if (m_editor == nullptr)
        return;
    // The order matters: the text is read before the window is destroyed, the font height is
    // restored before Place measures with it, and the font is deleted last.
    m_text = m_editor->GetWindowText();
    m_editor->DestroyWindow();
    m_editor = nullptr;
    m_font.lfHeight = m_savedFontHeight;
    const CPoint centre = GetCenter();
    // Place is virtual, so a derived box is laid out again by its own rules.
    Place(centre.x, centre.y);
    delete m_editorFont;
    m_editorFont = nullptr;
    SetEditing(FALSE);
}

void CBoxaText::Deselect()
{
    CSimbol::Deselect();
    EndEdit();
}

void CBoxaText::MoveBy(int dx, int dy)
{
    CSimbol::MoveBy(dx, dy);
    // Runs after the move, so the box is placed again around its new centre.
    EndEdit();
}

void CBoxaText::ClearEditSelection()
{
    if (m_editor == nullptr)
        return;
    int start = 0;
    int end = 0;
    m_editor->GetSel(start, end);
    // With only a caret, say at 4, the range 4 to 5 is selected, so Clear removes the following
    // character.
    if (start == end)
        m_editor->SetSel(start, start + 1);
    m_editor->Clear();
}

void CBoxaText::ChooseFont()
{
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const int dpi = screen.GetDeviceCaps(LOGPIXELSY);
    LOGFONT font = m_font;
    // The stored height is in points and the dialog works in pixels. At 96 dpi a height of -18
    // becomes -24, and the reverse conversion below gives -18 again.
    font.lfHeight = -MulDiv(-font.lfHeight, dpi, 72);
    COLORREF color = m_textColor;
    IDiagramShell* shell = GetDiagramShell();
    if (shell != nullptr && shell->ChooseFont(font, color))
    {
        font.lfHeight = -MulDiv(-font.lfHeight, 72, dpi);
        m_font = font;
        m_textColor = color;
    }
    if (m_document != nullptr)
    {
        m_document->SetModifiedFlag(TRUE);
        m_document->UpdateAllViews(0);
    }
}

void CBoxaText::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr)
        return;
    CPoint point(x, y);
    // The point goes from logical to client to screen coordinates, as the popup menu is placed on
    // the screen.
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(17, point, {}, {});
}
