#pragma once
// One finding of the model check or the state-chart check.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

struct SCheckResult
{
    enum
    {
        kindText = 1,
        kindInformation = 2,
        kindWarning = 3,
        kindError = 4
    };

    SCheckResult() = default;
    SCheckResult(int kind0, const CString& text0, int code0, QLMKERNELID entity0)
        : kind(kind0), code(code0), entity(entity0), text(text0)
    {
    }

    int kind = 0;
    int code = 0;
    QLMKERNELID entity = 0;
    CString text;
};
