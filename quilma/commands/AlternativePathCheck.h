#pragma once
// The check of an association's alternative path: by default the model's
// `QLMAssociation::CheckAlternativePath` (OCL analysis), storing the accepted
// text as the association's path; a test may install its own check.

#include "framework/core/CString.h"

#include <functional>

class QLMAssociation;

namespace AlternativePathCheck
{
// 1 when the path is accepted (and stored by the check), 0 with the message.
using Check = std::function<int(QLMAssociation* association, const CString& path, CString& message)>;
// An empty check restores the default (the model's check, storing the text).
void Install(Check check);
int Run(QLMAssociation* association, const CString& path, CString& message);
} // namespace AlternativePathCheck
