#pragma once
// The numbered OCL errors and warnings: string resources formatted with
// printf-style arguments. Each text begins with "OCL", its number and " - "
// and ends with "\r\n".

#include "framework/core/WinTypes.h"

// The first error (OCL 1) and the last (OCL 52); the errors are numbered
// without OCL 37, so an error's id is not its number plus a constant past
// OCL 36.
constexpr UINT IDS_OCL_FIRST_ERROR = 32992;
constexpr UINT IDS_OCL_LAST_ERROR = 33042;
// The two warnings: an automatic conversion, an accumulator without an
// initial value.
constexpr UINT IDS_OCL_WARNING_CONVERSION = 33043;
constexpr UINT IDS_OCL_WARNING_ACCUMULATOR = 33044;

// The string id of error OCL n (1 to 52, without 37); 0 for any other n.
UINT OclErrorId(int nNumber);

// Adds the OCL messages to the process's string table (once at start-up,
// and again after a test emptied the table).
void RegisterOclMessages();
