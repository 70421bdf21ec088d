#pragma once
// The texts of a Petal file as the model keeps them: UTF-8. The tool that
// writes these files stores them in the Windows code page of its machine
// (Windows-1252 in western Europe); a text that is not valid UTF-8 is read
// as Windows-1252.

#include "framework/core/CString.h"

namespace PetalText
{
bool IsValidUtf8(const CString& text);
// The text as UTF-8: unchanged when it is UTF-8 already, else each byte
// decoded as Windows-1252 (its five unassigned bytes as the control
// characters of the same number, as Windows does).
CString ToUtf8(const CString& text);
} // namespace PetalText
