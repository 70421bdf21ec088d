// What a type word of a declaration stands for: a class name, one of the
// model's standard types, or nothing the model has.

#include "quilma/import/TypeWord.h"

#include <gtest/gtest.h>

namespace
{
const char* KindName(TypeWord::Kind kind)
{
    return kind == TypeWord::Class ? "class" : kind == TypeWord::Standard ? "standard" : "untypable";
}

TEST(TypeWord, EachSpellingStandsForWhatCppSaysItIs)
{
    struct Row
    {
        const char* word;
        const char* kind;
        const char* name;
    };
    const Row rows[] = {
        // Names a class may carry, qualified or not, templates whole.
        {"CItem", "class", "CItem"},
        {"NS::CItem", "class", "CItem"},
        {"QAtomicInteger<int>", "class", "QAtomicInteger<int>"},
        {"_Impl", "class", "_Impl"},
        // Built-in types and the standard typedefs of them.
        {"int", "standard", "Integer"},
        {"CString", "standard", "String"},
        {"size_t", "standard", "Integer"},
        {"std::size_t", "standard", "Integer"},
        {"ptrdiff_t", "standard", "Integer"},
        {"uint64_t", "standard", "Integer"},
        {"int_least16_t", "standard", "Integer"},
        {"uint_fast8_t", "standard", "Integer"},
        {"char16_t", "standard", "Char"},
        {"__int64", "standard", "Integer"},
        // Array and pointer spellings stand for the type behind them.
        {"char*", "standard", "Char"},
        {"QStringBuilder[]", "class", "QStringBuilder"},
        {"CItem[4]", "class", "CItem"},
        {"CItem*[2][3]", "class", "CItem"},
        {"const", "untypable", ""},
        // Deduced and computed types, the null pointer's type, keywords, punctuation.
        {"auto", "untypable", ""},
        {"decltype(sizeof(int))", "untypable", ""},
        {"decltype(auto)", "untypable", ""},
        {"__typeof__(x)", "untypable", ""},
        {"nullptr_t", "untypable", ""},
        {"std::nullptr_t", "untypable", ""},
        {"typename", "untypable", ""},
        {"operator", "untypable", ""},
        {"void(*)(int)", "untypable", ""},
        {"[]", "untypable", ""},
        {"*", "untypable", ""},
        {"", "untypable", ""},
        {"Vector<int", "untypable", ""},
        // Near misses stay names.
        {"int8", "class", "int8"},
        {"uint128_t", "class", "uint128_t"},
        {"automobile", "class", "automobile"},
        {"Long", "class", "Long"},
    };
    for (const Row& row : rows)
    {
        const TypeWord type = ClassifyTypeWord(row.word);
        EXPECT_STREQ(KindName(type.kind), row.kind) << row.word;
        EXPECT_STREQ(type.name.GetString(), row.name) << row.word;
    }
}

TEST(TypeWord, OnlyStandardWordsAreMapped)
{
    CString word = "size_t";
    EXPECT_TRUE(MapStandardTypeWord(word));
    EXPECT_STREQ(word.GetString(), "Integer");
    for (const char* kept : {"CItem", "auto", "QStringBuilder[]"})
    {
        word = kept;
        EXPECT_FALSE(MapStandardTypeWord(word)) << kept;
        EXPECT_STREQ(word.GetString(), kept);
    }
}
} // namespace
