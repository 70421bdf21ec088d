#pragma once
// Scanners over the declaration texts of the analyser's front end (a blank
// before "*" and "&", defaults as "= {unparsed}", bases as written): the first
// word of a declaration, template argument lists, the parameters of a method
// and the bases of a class, and the name of a parameter. Every scanner ends at
// the text's end, also inside an unclosed "<".

#include "framework/core/CString.h"

#include <vector>

// The text after the leading qualifier words, up to its first blank outside
// template lists; empty when there is no such blank.
CString StripTypePrefix(const CString& text);

// The first template list outside parentheses, between its "<" and its own
// ">": "A<B<C>, D>(A<E>)" gives "B<C>, D". Unclosed, the text between the
// first "<" and the last ">" (from the start without "<"; empty without ">").
CString GetTemplateArguments(const CString& text);

// A list of types (template arguments, parameters) split at its commas
// outside template lists, parentheses, brackets and braces:
// "std::map<int, std::vector<A, B>>, void (*)(int, char)" gives two parts.
// The parts keep their blanks.
std::vector<CString> SplitTypeList(const CString& list);

// The parameters of a method's declaration text: its list after the first "("
// outside template lists, up to that list's ")", split as SplitTypeList
// splits; each without blanks at its ends, those without a type word ("...")
// left out.
std::vector<CString> ParameterTexts(const CString& declaration);
// Where that list lies: the offsets of its "(" and of its own ")" (the
// text's length when it never closes); false without a list.
bool ParameterListBounds(const CString& declaration, int& open, int& close);

// A "(" outside template lists: a function type ("void(int, char)",
// "void (*)(int)", "R (C::*)(A, B)"), which no class of the model stands for.
bool IsFunctionTypeText(const CString& text);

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

// The declaration text with each computed type ("decltype(...)",
// "typeof(...)", "__typeof__(...)") reduced to its keyword, so that a type
// stays one word and the first "(" opens the parameter list.
CString CollapseComputedTypes(const CString& text);

// A letter or "_": what may start a C++ identifier.
bool IsIdentifierStart(char c);

// The file name of a path: what follows its last "/".
CString FileNameOf(const CString& path);
