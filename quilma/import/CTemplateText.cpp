/*
 * Searches a text through a copy whose template arguments are blanked out.
 */
#include "quilma/import/CTemplateText.h"

#include <string>

CTemplateText& CTemplateText::operator=(const CString& text)
{
    m_text = text;
    return *this;
}

CTemplateText& CTemplateText::operator=(const char* text)
{
    // A null text is taken as empty.
    m_text = text != nullptr ? text : "";
    return *this;
}

CString CTemplateText::BlankTemplateLists(const CString& text)
{
    std::string work(text.GetString(), size_t(text.GetLength()));
    int depth = 0;
    // Characters are replaced one for one, so the length holds. In "A<B<C>>::D" the four
    // characters "B<C>" turn into spaces, and a search for ':' gives 7.
    for (char& c : work)
    {
        if (c == '<')
        {
            ++depth;
            if (depth != 1)
                c = ' ';
        }
        else if (c == '>')
        {
            --depth;
            if (depth != 0)
                c = ' ';
        }
        else if (depth != 0)
            c = ' ';
    }
    return CString(work);
}

int CTemplateText::Find(const char* sub, int start)
{
    m_work = BlankTemplateLists(m_text);
    return m_work.Find(sub, start);
}

int CTemplateText::Find(char ch, int start)
{
    m_work = BlankTemplateLists(m_text);
    return m_work.Find(ch, start);
}
