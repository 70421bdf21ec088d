#pragma once
// The names imported identifiers take in the model. C++ allows letters
// beyond ASCII in identifiers (in UTF-8 or as universal character names,
// "gr\u00f6sse"); the model's names hold only ASCII letters, digits and "_",
// so that the code generated from them compiles everywhere. Such an
// identifier is spelt in ASCII, the same way each time, and the import says
// so in the output window.

#include "framework/core/CString.h"

// The text with every character beyond ASCII, and every universal character
// name, spelt in ASCII as ModelNameOf spells it; ASCII stays as it is.
CString AsciiSpelling(const CString& text);

// The identifier with every character the name rule refuses spelt in ASCII:
// the German umlauts and "ß" as "ae", "oe", "ue", "ss", other Latin letters
// without their marks, any other character as "_u" and its code in four
// (or eight) hexadecimal digits; a universal character name is read as the
// character it stands for. A result that would start with a digit starts
// with "_". The identifier itself when it holds nothing beyond ASCII (an
// operator's name keeps its own rule).
CString ModelNameOf(const CString& identifier);

// The k-th name tried for an identifier whose first choice the owner refuses
// (a name it holds already): the name itself for 1, else the name, "_" and k.
CString NumberedName(const CString& name, int k);
