#pragma once
// The texts every generated file shares: banner and include guard, closing
// text, free texts made ready for a file, line-length counting, access words,
// and the offset of the method definition being built.
//
// Generated files hold "\n" line ends only, so a text's length in the file is
// its byte length and offsets are byte offsets.

#include "framework/core/CString.h"
#include "framework/core/CTime.h"

// "\n//Code generated for NAME file\n", the creation date and time, and for a
// header the include guard over the name without its last two characters.
CString MakeFileHeader(const CString& fileName);
// "\n", and "#endif\n" for a header.
CString MakeFileFooter(const CString& fileName);
// 1 for a name ending in ".h", 2 for ".cpp", 0 otherwise (an internal error).
int GetCodeFileKind(const CString& fileName);
// Carriage returns dropped, every line after the first led by the tabs,
// trailing bytes 0 to 32 removed, one "\n" appended; empty stays empty.
CString IndentText(const CString& text, int tabs);
// The bytes the text takes in a generated file: one per character.
int GetCrLfLength(const CString& text);
// "public", "protected", "private" for 0, 1, 2 (anything else reads "public").
LPCSTR GetAccessText(int access);
// Empty for kind 0, else "Set", "Bag" or "Sequence" + "<" + element + ">".
CString MakeCollectionTypeText(int orderingKind, LPCSTR element);
// A text placed inside a "/* ... */" comment: every "*/" becomes "* /".
CString CommentSafe(const CString& text);

// The offset at which the method definition now being built starts in its file.
int GetGeneratedFileOffset();
void SetGeneratedFileOffset(int offset);

// The banner's clock: the current local time unless a test pinned one.
CTime GetCodeGenTime();
void PinCodeGenTime(const CTime& time);
void UnpinCodeGenTime();
