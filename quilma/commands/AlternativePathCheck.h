#pragma once
// The check of an association's alternative path, which the OCL engine
// answers. Until the engine installs its check, every path is accepted.

#include "framework/core/CString.h"

#include <functional>

class QLMAssociation;

namespace AlternativePathCheck
{
// 1 when the path is accepted (and stored by the check), 0 with the message.
using Check = std::function<int(QLMAssociation* association, const CString& path, CString& message)>;
// An empty check restores the default (accept and store the text).
void Install(Check check);
int Run(QLMAssociation* association, const CString& path, CString& message);
} // namespace AlternativePathCheck
