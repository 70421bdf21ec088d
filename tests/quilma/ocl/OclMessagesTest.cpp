// The OCL message texts as the string table gives them, formatted.

#include "framework/core/CString.h"
#include "framework/core/StringTable.h"
#include "quilma/ocl/OclMessages.h"

#include <gtest/gtest.h>

namespace {

// Checks the OCL texts in the string table, first as stored and then with arguments filled in. The
// fixture registers the messages before each test, since both the lookup and CString::Format by id
// read that table. One test walks the ids and then the error numbers, which OclErrorId turns into
// ids; the other compares whole formatted lines.
class OclMessages : public ::testing::Test
{
protected:
    void SetUp() override { RegisterOclMessages(); }
};

TEST_F(OclMessages, EveryIdHasItsNumberedText)
{
    // The ids form one run through errors and warnings, so an id without a text inside it fails
    // here.
    for (UINT id = IDS_OCL_FIRST_ERROR; id <= IDS_OCL_WARNING_ACCUMULATOR; ++id) {
        std::string text;
        ASSERT_TRUE(AfxLookupStringResource(id, text)) << id;
        EXPECT_EQ(text.rfind("OCL ", 0), 0u) << id;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << id;
    }
    // Errors run from OCL 1 to OCL 56 without 37; the text of 33028 is 38.
    for (int n = 1; n <= 56; ++n) {
        const UINT id = OclErrorId(n);
        if (n == 37) {
            EXPECT_EQ(id, 0u);
            continue;
        }
        std::string text;
        ASSERT_TRUE(AfxLookupStringResource(id, text)) << n;
        const std::string number = "OCL " + std::to_string(n);
        EXPECT_EQ(text.compare(0, number.size(), number), 0) << text;
        // The prefix alone is not enough: for n = 5, "OCL 5" also begins a text numbered 52, whose
        // next character is '2'.
        EXPECT_TRUE(text[number.size()] == ' ' || text[number.size()] == '-') << text;
    }
    EXPECT_EQ(OclErrorId(38), 33028u);
    // The last error id belongs to number 52 although numbers run to 56, so it does not bound the
    // argument of OclErrorId.
    EXPECT_EQ(OclErrorId(52), IDS_OCL_LAST_ERROR);
}

TEST_F(OclMessages, FormatAsPrintfDoes)
{
    struct Case
    {
        UINT id;
        const char* a;
        const char* b;
        const char* expected;
    };
    // A null second argument is left unread, as those texts take only one. Warnings have numbers
    // of their own, so "OCL 1" begins both an error and a warning here.
    const Case cases[] = {
        {OclErrorId(1), "Integer", nullptr, "OCL 1 - Left operand is not of Boolean type: 'Integer'.\r\n"},
        {OclErrorId(16), "Order", nullptr,
         "OCL 16 - The class name 'Order' must be qualified with exactly one role name.\r\n"},
        {OclErrorId(26), "Integer", "String",
         "OCL 26 - The bounds of the interval must be numbers. Curently they are 'Integer and 'String'.\r\n"},
        {IDS_OCL_WARNING_CONVERSION, "Integer", "Real",
         "OCL 1 - An automatic conversion from 'Integer' to 'Real' will be performed.\r\n"},
    };
    for (const Case& c : cases) {
        CString text;
        text.Format(c.id, c.a, c.b);
        EXPECT_STREQ(text, c.expected);
    }
    CString member;
    // The second argument brings its own trailing blank, because the text goes straight on with
    // "member".
    member.Format(OclErrorId(22), "x", "public ", "Order");
    EXPECT_STREQ(member, "OCL 22 - 'x' is not a public member of 'Order'. No object with this name was found in the "
                         "object scenarios.\r\n");
    CString iterators;
    iterators.Format(OclErrorId(7), 3);
    EXPECT_STREQ(iterators, "OCL 7 - '3' iterators declarators used for  <Iterate> method. The <Iterate> method must "
                            "have exactly 2 declarators ( Quilma specific rule).\r\n");
}

} // namespace
