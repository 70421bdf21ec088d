// The texts of Petal files as the model keeps them: UTF-8 stays, anything
// else is read as Windows-1252.

#include "quilma/import/PetalText.h"

#include <gtest/gtest.h>

namespace
{

TEST(PetalText, Utf8StaysAndEverythingElseIsReadAsWindows1252)
{
    struct Row
    {
        const char* what;
        std::string bytes;
        std::string utf8;
    };
    // Literals are split, as in "\xBC" "cher", because a hexadecimal escape would also swallow the
    // "c" that follows.
    const Row rows[] = {
        {"plain ASCII", "Shelf", "Shelf"},
        {"UTF-8 already", "B\xC3\xBC" "cher", "B\xC3\xBC" "cher"},
        {"Latin-1 letters", "gr\xF6\xDF" "e", "gr\xC3\xB6\xC3\x9F" "e"},
        {"the euro and quotes of 0x80 to 0x9F", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"an unassigned byte stays its control character", "a\x81", "a\xC2\x81"},
        {"a lead byte cut short", "\xC3", "\xC3\x83"},
        {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    };
    for (const Row& row : rows)
    {
        // Text that fails as UTF-8 is converted byte by byte: ED A0 80 becomes three characters,
        // the last one the euro sign.
        EXPECT_EQ(PetalText::ToUtf8(CString(row.bytes)), CString(row.utf8)) << row.what;
        // The result must itself be valid, so that converting it again would leave it alone.
        EXPECT_TRUE(PetalText::IsValidUtf8(PetalText::ToUtf8(CString(row.bytes)))) << row.what;
    }
}

} // namespace
