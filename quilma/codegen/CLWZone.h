#pragma once
// The lines of one section of a ClassWizard file, its bracketed header line
// first.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"

class CLWZone
{
public:
    virtual ~CLWZone() = default;

    // index -1 appends; any other index inserts before that index.
    void AddLine(const CString& line, int index = -1);
    // "" for an index outside the lines.
    CString GetLine(int index) const;
    int GetLineCount() const { return int(m_lines.GetSize()); }

private:
    CStringArray m_lines;
};
