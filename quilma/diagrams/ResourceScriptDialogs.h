#pragma once
// The dialog mock-ups of a resource script: one per DIALOG or DIALOGEX block
// with its caption, identifier and size, holding one control mock-up per
// control statement it recognises. The lines come from the user's file, which
// is read as it is: nothing in it is trusted.

#include "framework/core/CString.h"

#include <vector>

class CDialogObject;

// Words of a resource-script line: blanks, commas, double quotes and bars
// separate them, a double-quoted part is one word with its blanks and commas
// (also when empty), "&" is dropped. At most 20 words are kept.
std::vector<CString> SplitResourceLine(const CString& line);
// The fields of a CONTROL statement: "," separates them, a double-quoted part
// keeps its commas, "&" is dropped; at most 20 fields.
std::vector<CString> SplitControlFields(const CString& line);

// The mock-ups of every dialog block of the lines, in script order, each
// placed with its top-left corner at x = 0 under the one before it (15 units
// apart). The caller owns them. A block that the end of the lines cuts short
// ends the reading; the dialogs read whole before it are kept.
std::vector<CDialogObject*> ReadResourceDialogs(const std::vector<CString>& lines);

// Places the mock-ups one below the other from the origin: left edge 0, top
// at -offset, the offset growing by each one's height + 15.
void StackDialogMockups(const std::vector<CDialogObject*>& dialogs);
