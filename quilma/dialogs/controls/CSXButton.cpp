/*
 * Prepares two bitmaps from one resource and paints an owner-drawn button from them. SetBitmap
 * makes the normal and the disabled image in advance, so DrawItem only copies the one that fits
 * the state. A full paint draws face, edge, image and text and then the focus rectangle; a
 * focus-only action goes straight to DrawFocus. The state remembered there decides whether the
 * next focus action draws at all.
 */
#include "quilma/dialogs/controls/CSXButton.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CImageList.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSXButton, CButton)

BOOL CSXButton::MakeImage(CBitmap& image, UINT nIDResource, int width, int height, COLORREF transparent,
                          COLORREF replacement)
{
    CBitmap loaded;
    if (!AfxLoadBitmapResource(loaded, nIDResource))
        return FALSE;
    BITMAP info{};
    loaded.GetBitmap(&info);
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CDC source;
    source.CreateCompatibleDC(&screen);
    CBitmap* oldSource = source.SelectObject(&loaded);
    // Colours are replaced at the resource's own size, before scaling can alter pixels, because
    // the comparison is exact.
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            if (source.GetPixel(x, y) == transparent)
                source.SetPixel(x, y, replacement);
    // Frees the image of an earlier call. A resource that fails to load returns above, so the old
    // image then survives.
    image.DeleteObject();
    BOOL made = image.CreateCompatibleBitmap(&screen, width, height);
    if (made)
    {
        CDC target;
        target.CreateCompatibleDC(&screen);
        CBitmap* oldTarget = target.SelectObject(&image);
        target.StretchBlt(0, 0, width, height, &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        target.SelectObject(oldTarget);
    }
    // The loaded bitmap is taken out of the device context before both are destroyed.
    source.SelectObject(oldSource);
    return made;
}

BOOL CSXButton::SetBitmap(UINT nIDResource, int width, int height, COLORREF transparent)
{
    const BOOL normal = MakeImage(m_normal, nIDResource, width, height, transparent, GetSysColor(COLOR_BTNFACE));
    const BOOL disabled = MakeImage(m_disabled, nIDResource, width, height, transparent, RGB(255, 255, 255));
    // The size is stored only when both images exist; while it is 0 by 0, DrawItem draws no image.
    if (!normal || !disabled)
        return FALSE;
    m_imageSize = CSize(width, height);
    // Before the window is created there is nothing to repaint.
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return TRUE;
}

void CSXButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = lpDrawItemStruct->pDC;
    CRect r(lpDrawItemStruct->rcItem);
    const UINT state = lpDrawItemStruct->itemState;
    const UINT action = lpDrawItemStruct->itemAction;
    // The face is not repainted for a mere focus change, so image and text stay as they are.
    if (action == ODA_FOCUS)
    {
        DrawFocus(dc, r, state, action);
        return;
    }
    const bool pressed = (state & ODS_SELECTED) != 0;
    const bool disabled = (state & ODS_DISABLED) != 0;
    const int offset = pressed ? 1 : 0;

    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    CRect frame = r;
    dc->DrawEdge(&frame, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    const bool hasImage = m_imageSize.cx > 0 && m_imageSize.cy > 0;
    if (hasImage)
    {
        int x = client.left + m_imageMargin;
        // Without a text the margin is dropped and the image is centred.
        if (text.IsEmpty())
            x = client.left + (client.Width() - m_imageSize.cx) / 2;
        const int y = client.top + (client.Height() - m_imageSize.cy) / 2;
        CDC screen;
        screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* old = memory.SelectObject(disabled ? &m_disabled : &m_normal);
        dc->BitBlt(x + offset, y + offset, m_imageSize.cx, m_imageSize.cy, &memory, 0, 0, SRCCOPY);
        // The image has to leave this device context, since a bitmap can be selected into only one
        // at a time.
        memory.SelectObject(old);
    }
    if (!text.IsEmpty())
    {
        CFont* oldFont = GetFont() != nullptr ? dc->SelectObject(GetFont()) : nullptr;
        CString shown = text;
        // DrawText takes '&' as the mnemonic mark and does not show it, so the width is measured
        // without it. The drawing below still gets the full text and underlines the letter.
        shown.Remove('&');
        const CSize extent = dc->GetTextExtent(shown);
        CRect area = client;
        if (hasImage)
        {
            // With a client width of 100, an image of 16, margins of 8 and 4 and a text of 40, the
            // space is 32 and the text starts at 16 + 8 + 4 + 16 = 44. A text too wide for the
            // button gives 0 instead of a negative space, so it starts at 28 and never slides
            // under the image.
            const int space = std::max(0, int(client.Width()) - m_imageSize.cx - m_textMargin - m_imageMargin -
                                              extent.cx);
            area.left = m_imageSize.cx + m_textMargin + m_imageMargin + space / 2;
        }
        else
        {
            area.left = client.left + (client.Width() - extent.cx) / 2;
        }
        area.right = area.left + extent.cx + 1;
        area.top = client.top + (client.Height() - extent.cy) / 2 - 1;
        area.bottom = area.top + extent.cy;
        // A pressed button moves its text by the same pixel as its image.
        area.OffsetRect(offset, offset);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColor =
            dc->SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        dc->DrawText(text, &area, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }
    DrawFocus(dc, r, state, action);
}

void CSXButton::DrawFocus(CDC* dc, const CRect& r, UINT state, UINT action)
{
    const bool disabled = (state & ODS_DISABLED) != 0;
    const bool focusChanged = ((state ^ m_lastState) & ODS_FOCUS) != 0;
    const bool hasFocus = (state & ODS_FOCUS) != 0;
    // DrawFocusRect inverts pixels, so a second call on the same place would erase the rectangle.
    // A repeated focus action without a change therefore draws nothing, while a full paint has
    // wiped the old rectangle and needs a new one.
    if (!disabled && (focusChanged || (action != ODA_FOCUS && hasFocus)) && hasFocus)
    {
        // The inset shrinks on small buttons: a height of 24 gives 3, a height of 8 gives 2.
        const int inset = std::min(3, std::min(r.Width(), r.Height()) / 4);
        CRect focus = r;
        focus.DeflateRect(inset, inset);
        dc->DrawFocusRect(&focus);
    }
    m_lastAction = action;
    // Stored even when nothing was drawn, so the next call compares with the latest state.
    m_lastState = state;
}
