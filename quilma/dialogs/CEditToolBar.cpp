/*
 * Builds the standard toolbar and switches its zoom entry between a wide separator with the combo
 * box laid over it and an ordinary button. m_bVertical tells which of the two is in force.
 * CalcDynamicLayout decides on the switch: for good when a layout is committed, or just for the
 * time of a measurement.
 */
#include "quilma/dialogs/CEditToolBar.h"

#include "framework/gdi/CFont.h"
#include "framework/gdi/CGdiObject.h"
#include "quilma/resources/QuilmaCommands.h"

IMPLEMENT_DYNAMIC(CEditToolBar, CFlatToolBar)

namespace
{
// The zoom box id must stay at index kZoomEntry (11, counted from 0 with the separators), since
// the layout methods address the entry by index.
const UINT kButtons[] = {57600, 57601, 32831, 57607, 57609, ID_SEPARATOR, 57634, ID_SEPARATOR, 57643,
                         57644, ID_SEPARATOR, CEditToolBar::kZoomBoxId, ID_SEPARATOR, 57664, 57669, ID_SEPARATOR,
                         31116};
constexpr UINT kUndo = 57643;
constexpr UINT kRedo = 57644;
constexpr int kZoomWidth = 150;
constexpr int kZoomImage = 4;
} // namespace

BOOL CEditToolBar::Create(CWnd* pParentWnd)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY |
                        CBRS_SIZE_DYNAMIC;
    if (!CToolBar::Create(pParentWnd, style, 2)) return FALSE;
    if (!LoadToolBar(2)) return FALSE;
    if (!SetButtons(kButtons, int(std::size(kButtons)))) return FALSE;

    CToolBarCtrl& ctrl = GetToolBarCtrl();
    // This extended style makes the toolbar draw a separate arrow beside the drop-down buttons,
    // here undo and redo.
    ctrl.SetExtendedStyle(ctrl.GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
    for (UINT id : {kUndo, kRedo}) {
        const int index = CommandToIndex(id);
        SetButtonStyle(index, GetButtonStyle(index) | TBBS_DROPDOWN);
    }

    // The box is made without WS_VISIBLE and at negative coordinates, so it stays unseen until
    // PlaceZoomBox puts it over its entry.
    if (!m_wndZoom.Create(CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_CHILD, CRect(-150, -150, 0, 0), this,
                          kZoomBoxId))
        return FALSE;
    for (int i = 0; i < CZoomBox::kEntries; ++i) m_wndZoom.AddString(CZoomBox::GetEntryText(i));
    m_wndZoom.SetCurSel(2);
    HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
    // Stock fonts belong to the system, so the font is never deleted here.
    if (!font) font = ::GetStockObject(ANSI_VAR_FONT);
    if (CFont* f = CFont::FromHandle(static_cast<HFONT>(font))) m_wndZoom.SetFont(f);

    m_bVertical = TRUE; // so that the horizontal layout is set for real
    SetHorizontalLayout();
    return TRUE;
}

// The combo box is a separate child window that does not follow the buttons, so it has to be
// placed again after a layout that may have moved the entry.
void CEditToolBar::PlaceZoomBox()
{
    if (!m_wndZoom.GetSafeHwnd()) return;
    CRect item;
    GetItemRect(kZoomEntry, &item);
    // Closed, the box is as high as the buttons beside it (the height it was
    // made with is its list's), so that its text shows inside the bar.
    m_wndZoom.SetWindowPos(nullptr, item.left, item.top, item.Width(), item.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndZoom.ShowWindow(SW_SHOW);
}

void CEditToolBar::SetHorizontalLayout()
{
    m_bVertical = FALSE;
    SetBarStyle(GetBarStyle() | CBRS_ALIGN_TOP);
    // For a separator the last argument is its width in pixels; for a button, as in
    // SetVerticalLayout, it is the image index.
    SetButtonInfo(kZoomEntry, kZoomBoxId, TBBS_SEPARATOR, kZoomWidth);
    // This must come before PlaceZoomBox, which reads the entry's rectangle from the finished row.
    CToolBar::CalcFixedLayout(FALSE, TRUE); // lays the buttons out in a row
    PlaceZoomBox();
}

void CEditToolBar::SetVerticalLayout()
{
    m_bVertical = TRUE;
    SetButtonInfo(kZoomEntry, kZoomBoxId, TBBS_BUTTON, kZoomImage);
    if (m_wndZoom.GetSafeHwnd()) m_wndZoom.ShowWindow(SW_HIDE);
}

CSize CEditToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // Without LM_COMMIT the caller is just asking for a size, and the bar must end in the layout
    // it had.
    if (dwMode & LM_COMMIT) {
        if (dwMode & LM_VERTDOCK) {
            if (!m_bVertical) SetVerticalLayout();
        } else if (m_bVertical) {
            SetHorizontalLayout();
        }
        CSize size = CFlatToolBar::CalcDynamicLayout(nLength, dwMode);
        if (!m_bVertical) PlaceZoomBox();
        return size;
    }
    const BOOL wantsHorz = (dwMode & (LM_HORZ | LM_HORZDOCK)) != 0;
    // wantsHorz is exactly 0 or 1, so it can be compared with the negated flag. When they agree,
    // the present layout can be measured as it is.
    if (wantsHorz == !m_bVertical) return CFlatToolBar::CalcDynamicLayout(nLength, dwMode);
    // Measured in the other layout, then the present one is set again.
    if (m_bVertical) {
        SetHorizontalLayout();
        CSize size = CFlatToolBar::CalcDynamicLayout(nLength, dwMode);
        SetVerticalLayout();
        return size;
    }
    SetVerticalLayout();
    CSize size = CFlatToolBar::CalcDynamicLayout(nLength, dwMode);
    SetHorizontalLayout();
    return size;
}
