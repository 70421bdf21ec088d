/*
 * Swaps the placeholder item of a menu for the numbered recent files, or puts its text back and
 * grays it when the list has none. The placeholder's text is saved in the list on the first run
 * that has a menu, since the later deletions take the item away. A run with files deletes the old
 * entries by command id, then inserts the current ones by position, moving the update's index and
 * id on with each.
 */
#include "framework/ui/RecentFileMenu.h"

#include "framework/system/RecentFileList.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CMenu.h"

#include <string>

namespace
{

// "&" in a path would underline the next letter: doubled, it shows as itself.
CString WithoutMnemonics(const CString& name)
{
    std::string out;
    for (char c : name.str())
    {
        if (c == '&')
            out += '&';
        out += c;
    }
    return CString(out);
}

// Numbers 1 to 9 underline their digit, 10 its 0, and from 11 on nothing: 10 with "a&b" gives "1&0
// a&&b".
CString Numbered(int number, const CString& name)
{
    std::string prefix;
    if (number < 10)
        prefix = "&" + std::to_string(number) + " ";
    else if (number == 10)
        prefix = "1&0 ";
    else
        prefix = std::to_string(number) + " ";
    return CString(prefix) + WithoutMnemonics(name);
}

} // namespace

void AfxUpdateRecentFileMenu(CRecentFileList* pList, CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr)
        return;
    if (pList == nullptr)
    {
        pCmdUI->Enable(FALSE);
        return;
    }
    // An update for a pop-up has no menu to edit here: an empty list still disables it, a filled
    // one changes nothing.
    CMenu* menu = pCmdUI->m_pSubMenu == nullptr ? pCmdUI->m_pMenu : nullptr;
    if (menu != nullptr && pList->m_strOriginal.IsEmpty())
        menu->GetMenuString(pCmdUI->m_nID, pList->m_strOriginal, MF_BYCOMMAND);
    const UINT first = pCmdUI->m_nID;
    const int size = pList->GetSize();

    if ((*pList)[0].IsEmpty())
    {
        // Entries shown before go; the placeholder stays, grayed, with its text.
        if (menu != nullptr)
        {
            // Starts at 1 because the item with the first id stays as the placeholder.
            for (int i = 1; i < size; ++i)
                menu->DeleteMenu(first + UINT(i), MF_BYCOMMAND);
            pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
            if (!pList->m_strOriginal.IsEmpty())
                pCmdUI->SetText(pList->m_strOriginal);
        }
        pCmdUI->Enable(FALSE);
        return;
    }
    if (menu == nullptr)
        return;

    for (int i = 0; i < size; ++i)
        menu->DeleteMenu(first + UINT(i), MF_BYCOMMAND);
    // A start of 0 counts from 1; a start of 5 labels the entries 5, 6 and so on.
    const int firstNumber = pList->m_nStart > 0 ? int(pList->m_nStart) : 1;
    CString name;
    for (int i = 0; i < size; ++i)
    {
        if (!pList->GetDisplayName(name, i, nullptr, 0))
            break;
        menu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, Numbered(firstNumber + i, name));
    }
    // The loop that runs the updates goes on after the last entry.
    pCmdUI->m_nIndex--;
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE; // the entries are enabled as inserted
}
