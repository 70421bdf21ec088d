#pragma once
// What a type word of a declaration stands for before the import may make a
// class of it. C++ spells many types that no class of the model stands for:
// built-in types and the standard library's typedefs of them, deduced and
// computed types ("auto", "decltype(...)"), words that are keywords, and
// array or pointer spellings of another type.

#include "framework/core/CString.h"

struct TypeWord
{
    enum Kind
    {
        Class,     // a name a class may carry: found in the model or referred
        Standard,  // one of the model's standard types
        Untypable, // nothing of the model fits
    };
    Kind kind = Untypable;
    CString name; // the class name or the standard type's name
};

// The word as the type resolution takes it: cut at its first blank, without
// qualifiers. An array or pointer spelling names the type behind it.
TypeWord ClassifyTypeWord(const CString& word);

// Replaces a word that stands for one of the model's standard types (a
// built-in type or a standard typedef of one) by that type's name; true
// when it did.
bool MapStandardTypeWord(CString& word);
