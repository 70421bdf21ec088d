/*
 * Keeps two forms of each item: the list shows a single line, while the item's data points to the
 * whole text in a heap CString owned by m_texts. Insertion and removal go through the methods here
 * so that the list and m_texts change together. Reading and exact search go through TextOf, and so
 * see the stored text and not the shown line.
 */
#include "quilma/dialogs/CSpComboBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSpComboBox, CComboBox)

CSpComboBox::CSpComboBox() = default;

CSpComboBox::~CSpComboBox() = default;

CString CSpComboBox::OneLine(const CString& text)
{
    CString line = text;
    line.Replace('\n', ' ');
    line.Replace('\r', ' ');
    return line;
}

int CSpComboBox::AddString(LPCTSTR lpszItem)
{
    return InsertString(-1, lpszItem);
}

int CSpComboBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    auto text = std::make_unique<CString>(lpszItem != nullptr ? lpszItem : "");
    // On failure the local unique_ptr frees the copy on return, so m_texts holds texts of inserted
    // items only.
    const int at = CComboBox::InsertString(nIndex, OneLine(*text));
    if (at < 0)
        return at;
    // The address stays valid when m_texts grows or shrinks: the vector moves its unique_ptrs, not
    // the CStrings they own.
    SetItemData(at, reinterpret_cast<DWORD_PTR>(text.get()));
    m_texts.push_back(std::move(text));
    return at;
}

int CSpComboBox::DeleteString(UINT nIndex)
{
    // Fetched before the removal, because afterwards this index names the next item or none.
    const CString* text = TextOf(int(nIndex));
    const int left = CComboBox::DeleteString(nIndex);
    if (left == CB_ERR)
        return left;
    const auto kept = std::find_if(m_texts.begin(), m_texts.end(),
                                   [text](const std::unique_ptr<CString>& own) { return own.get() == text; });
    if (kept != m_texts.end())
        m_texts.erase(kept);
    return left;
}

void CSpComboBox::ResetContent()
{
    CComboBox::ResetContent();
    m_texts.clear();
}

const CString* CSpComboBox::TextOf(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return reinterpret_cast<const CString*>(GetItemData(nIndex));
}

void CSpComboBox::GetLBText(int nIndex, CString& rString) const
{
    const CString* text = TextOf(nIndex);
    rString = text != nullptr ? *text : CString();
}

int CSpComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const CString wanted(lpszFind != nullptr ? lpszFind : "");
    // Starting from 2 looks at item 3 onward; the search does not wrap round to the top.
    for (int i = std::max(nIndexStart + 1, 0); i < GetCount(); ++i)
        if (const CString* text = TextOf(i); text != nullptr && *text == wanted)
            return i;
    return CB_ERR;
}
