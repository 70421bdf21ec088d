/*
 * Ties tabs to page windows by index: AddPage appends the tab and its page together, then selects
 * the new tab. A selection change arrives in OnSelChange, which hides the old page and shows the
 * new one. Resizing the sheet moves its pages to the new display rectangle.
 */
#include "quilma/properties/ui/CXPropertySheet.h"

#include "framework/core/Assert.h"
#include "framework/ui/Resources.h"
#include "quilma/properties/ui/CXPropertyPage.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXPropertySheet, CXTabCtrl)

CXTabCtrl::CTabItem* CXPropertySheet::AddPage(CWnd* page, HICON icon, int data)
{
    ASSERT(page != nullptr);
    if (page == nullptr)
        return nullptr;
    CString caption;
    if (auto* dialogPage = dynamic_cast<CXPropertyPage*>(page))
    {
        // The window must not exist yet, because CreatePage makes it as a child of this sheet.
        ASSERT(dialogPage->GetSafeHwnd() == nullptr);
        caption = dialogPage->GetCaption();
    }
    else
    {
        ASSERT(page->GetSafeHwnd() != nullptr);
        AfxLoadResourceString(UINT(page->GetDlgCtrlID()), caption);
    }
    // The base version is named explicitly, since this class's own InsertItem refuses.
    const int index = CXTabCtrl::InsertItem(caption, data, icon);
    ASSERT(index >= 0);
    if (index < 0)
        return nullptr;
    CreatePage(page);
    m_pages.push_back(page);
    // The page must be created and stored by now: OnSelChange looks it up in m_pages to show it.
    SetCurSel(index);
    if (GetSafeHwnd() != nullptr)
    {
        CRect client;
        GetClientRect(&client);
        // As WM_SIZE would; the window layer drops a size message that repeats the last size.
        OnSize(SIZE_RESTORED, client.Width(), client.Height());
    }
    return GetItem(index);
}

int CXPropertySheet::InsertItem(const char*, int, HICON)
{
    ASSERT(FALSE);
    return -1;
}

CWnd* CXPropertySheet::GetPage(int index)
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

void CXPropertySheet::CreatePage(CWnd* page)
{
    if (auto* dialogPage = dynamic_cast<CXPropertyPage*>(page))
        dialogPage->Create(this);
}

void CXPropertySheet::OnSelChange(int oldSel, int newSel)
{
    // For the first tab oldSel is -1, and GetPage answers null for it.
    if (CWnd* old = GetPage(oldSel); old != nullptr && old->GetSafeHwnd() != nullptr)
        old->ShowWindow(SW_HIDE);
    if (CWnd* shown = GetPage(newSel); shown != nullptr && shown->GetSafeHwnd() != nullptr)
        shown->ShowWindow(SW_SHOW);
}

BOOL CXPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    const int count = GetItemCount();
    // When the tab control itself receives the key, the test on hwnd fails and the base class
    // handles it through its accelerators.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && count > 0 &&
        pMsg->hwnd != GetSafeHwnd())
    {
        const int current = std::max(GetCurSel(), 0);
        // Adding count before the modulo keeps the result from going negative: with 3 tabs, back
        // from tab 0 gives (0 + 3 - 1) % 3 = 2, and forward from tab 2 gives 0.
        SetCurSel(GetKeyState(VK_SHIFT) < 0 ? (current + count - 1) % count : (current + 1) % count);
        if (CWnd* page = GetPage(GetCurSel()); page != nullptr && page->GetSafeHwnd() != nullptr)
            page->SetFocus();
        return TRUE;
    }
    return CXTabCtrl::PreTranslateMessage(pMsg);
}

void CXPropertySheet::OnSize(UINT nType, int cx, int cy)
{
    CXTabCtrl::OnSize(nType, cx, cy);
    CRect display;
    GetDisplayRect(&display);
    for (CWnd* page : m_pages)
    {
        // Hidden pages are moved as well, so they are already in place when their tab is selected.
        if (page->GetSafeHwnd() == nullptr)
            continue;
        page->MoveWindow(&display);
        page->Invalidate();
    }
}
