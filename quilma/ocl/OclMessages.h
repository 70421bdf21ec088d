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

// Two errors after the warnings: OCL 53, an interval outside a literal
// collection (it has no C++ value of its own), and OCL 54, an operation whose
// code needs the OCL members that only test builds generate.
constexpr UINT IDS_OCL_INTERVAL_OUTSIDE_LITERAL = 33045;
constexpr UINT IDS_OCL_NEEDS_TEST_BUILD = 33046;
// OCL 55: a role looked up by several qualifiers, which generated code does not do.
constexpr UINT IDS_OCL_SEVERAL_QUALIFIERS = 33047;
// OCL 56: oclInState in a check of generated code, whose classes keep no state.
constexpr UINT IDS_OCL_STATE_IN_CODE = 33048;
// OCL 57: several iterators on an operation that takes one.
constexpr UINT IDS_OCL_ONE_ITERATOR = 33049;
// OCL 58: "@pre" on a name that does not exist when the method is entered.
constexpr UINT IDS_OCL_PRE_OUTSIDE_ENTRY = 33050;
// OCL 59: a form whose C++ text the generator cannot write.
constexpr UINT IDS_OCL_NO_TRANSLATION = 33051;
// OCL 60: a label that the enumeration does not have.
constexpr UINT IDS_OCL_NOT_A_LABEL = 33052;

// The string id of error OCL n (1 to 60, without 37); 0 for any other n.
UINT OclErrorId(int nNumber);

// Adds the OCL messages to the process's string table (once at start-up,
// and again after a test emptied the table).
void RegisterOclMessages();
