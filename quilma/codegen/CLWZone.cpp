/*
 * Keeps a zone's lines in order; an insertion index past the end appends, and one below -1 inserts
 * first.
 */
#include "quilma/codegen/CLWZone.h"

#include <algorithm>

void CLWZone::AddLine(const CString& line, int index)
{
    if (index == -1)
        m_lines.Add(line);
    else
        m_lines.InsertAt(std::clamp(index, 0, int(m_lines.GetSize())), line);
}

CString CLWZone::GetLine(int index) const
{
    if (index < 0 || index >= m_lines.GetSize())
        return CString();
    return m_lines.GetAt(index);
}
