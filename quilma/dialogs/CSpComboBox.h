#pragma once
// A drop-down list of texts that may hold line breaks (OCL expressions of
// several lines): each item shows its text on one line, a blank in place of
// every line feed and carriage return, while its data points to the whole
// text, which is what the list answers and compares.

#include "framework/ui/CComboBox.h"

#include <memory>
#include <vector>

class CSpComboBox : public CComboBox
{
    DECLARE_DYNAMIC(CSpComboBox)
public:
    CSpComboBox();
    ~CSpComboBox() override;

    // The box keeps a copy of the text; the item's data points to it.
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    // The whole text of the item, line breaks kept.
    void GetLBText(int nIndex, CString& rString) const;
    // The first item after nIndexStart (-1: from the top) whose whole text is
    // exactly the text; CB_ERR when none.
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;

    // The text as an item shows it: one line.
    static CString OneLine(const CString& text);

private:
    const CString* TextOf(int nIndex) const;

    // The items' texts, in no order; an item's data points into this.
    std::vector<std::unique_ptr<CString>> m_texts;
};
