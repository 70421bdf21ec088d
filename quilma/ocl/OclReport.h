#pragma once
// Where the reports of an analysis stand in the text they speak of: the row
// and column of a mark as the constraint editor marks it, and the report
// with that place written after each entry, so that what the user reads and
// the red mark agree.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/ocl/OclMark.h"

class OclReport
{
public:
    // The mark's row and column in the expression, both from 0: rows end at
    // "\r\n", "\r" or "\n"; a mark just past a name moves back onto it (the
    // scanner reads one character ahead of a name). FALSE for a mark outside
    // the expression's lines (a node without a source position has line -1).
    static BOOL PlaceOf(const CString& expression, const OclMark& mark, int& row, int& column);

    // The report (entries of one line, each ended by "\r\n") with
    // " (line L, column C)" before the line end of every entry that has a
    // mark, counted from 1; each mark serves one entry, in order. Lines
    // without a mark stay as they are.
    static CString WithPlaces(const CString& expression, const CString& report, const OclMarkList& marks);
};
