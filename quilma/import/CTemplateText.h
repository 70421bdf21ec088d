#pragma once
// A text searched only outside its outermost template argument lists: before
// every search a work copy is made in which everything between the outermost
// "<" and ">" is blanked, so positions in the copy are positions in the text.

#include "framework/core/CString.h"

class CTemplateText
{
public:
    CTemplateText() = default;
    CTemplateText(const CString& text) : m_text(text) {}
    CTemplateText& operator=(const CString& text);
    CTemplateText& operator=(const char* text);

    // The first match at or after start outside template lists, or -1.
    int Find(const char* sub, int start = 0);
    int Find(char ch, int start = 0);

    const CString& GetText() const { return m_text; }
    // The work copy the last search used (rebuilt by every search).
    const CString& GetWorkCopy() const { return m_work; }
    // The work copy for a text.
    static CString BlankTemplateLists(const CString& text);

private:
    CString m_text;
    CString m_work;
};
