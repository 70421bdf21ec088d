#pragma once
// Scanners over the declaration texts of the analyser's front end (a blank
// before "*" and "&", defaults as "= {unparsed}", bases as written): the first
// word of a declaration, template argument lists, the parameters of a method
// and the bases of a class, and the name of a parameter. Every scanner ends at
// the text's end, also inside an unclosed "<".

#include "framework/core/CString.h"

// The text after the leading qualifier words, up to its first blank outside
// template lists; empty when there is no such blank.
CString StripTypePrefix(const CString& text);

// The text between the first "<" and the last ">" (from the start without
// "<"; empty without ">").
CString GetTemplateArguments(const CString& text);

// The next parameter of a method's declaration text: the cursor starts at the
// text's start, later at the previous parameter; true with its start and length.
bool NextParameterText(const char*& cursor, int& length);

// The next base of a class's declaration text ("::" separates nothing): the
// cursor starts at the text's start, later at the previous base.
bool NextBaseClassText(const char*& cursor, int& length);

// Brings a type of several words down to one word and blanks the words
// "const", "class", "struct", "enum" and "union" (whole words only).
void NormalizeTypeName(CString& text);

// The name after the type word (qualified, and with its template list);
// empty when none comes before "=" or "[".
CString ExtractParameterName(const CString& text);

// The type text without blanks, "*" and "&" at both ends.
CString TrimTypeText(const CString& text);

// The last component of a qualified name outside template lists:
// "NS::CBase" gives "CBase", "::A::B<C::D>" gives "B<C::D>".
CString LastNameComponent(const CString& text);

// A letter or "_": what may start a C++ identifier.
bool IsIdentifierStart(char c);

// The file name of a path: what follows its last "/".
CString FileNameOf(const CString& path);
