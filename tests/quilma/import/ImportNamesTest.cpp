// The names imported identifiers take in the model, one row per spelling.
#include "quilma/import/ImportNames.h"

#include <gtest/gtest.h>

namespace
{
TEST(ImportNames, IdentifiersBeyondAsciiTakeOneAsciiSpelling)
{
    const struct
    {
        const char* identifier;
        const char* name;
    } rows[] = {
        {"anzahl", "anzahl"},
        {"gr\xc3\xb6sse", "groesse"},
        {"gr\\u00f6sse", "groesse"}, // a universal character name, as a text may hold it
        {"gr\\U000000f6sse", "groesse"},
        {"Stra\xc3\x9f"
         "e",
         "Strasse"},
        {"\xc3\x84rger", "Aerger"},
        {"caf\xc3\xa9", "cafe"},
        {"\xce\xbb", "_u03bb"},
        {"x\xf0\x9f\x98\x80", "x_U0001f600"},
        {"\xe2\x82\xac"
         "1",
         "_u20ac1"},
        {"operator []", "operator []"}, // nothing beyond ASCII: an operator keeps its own rule
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(ModelNameOf(row.identifier).GetString()), row.name) << row.identifier;
    EXPECT_EQ(std::string(AsciiSpelling("std::vector<Z\xc3\xa4hler*>").GetString()), "std::vector<Zaehler*>");
    EXPECT_EQ(std::string(NumberedName("gross", 1).GetString()), "gross");
    EXPECT_EQ(std::string(NumberedName("gross", 3).GetString()), "gross_3");
}
} // namespace
