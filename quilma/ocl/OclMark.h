#pragma once
// One mark of a constraint analysis: where an error or a warning lies in the
// source text, with its message. The analyses hand a list of them to the
// editor, which underlines each mark.

#include "framework/core/CString.h"

#include <vector>

struct OclMark
{
    int nKind = 1;
    int nLine = -1;
    int nOffset = -1;
    int nLength = -1;
    CString strMessage;
};

using OclMarkList = std::vector<OclMark>;
