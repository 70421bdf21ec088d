// The upper-case operations of Integer, Real and String that translated
// constraints call with the receiver first; arguments outside their range
// are errors, not crashes.

#include <ocl>

#include <gtest/gtest.h>

#include <functional>

TEST(Functions, NumbersAsOclComputesThem)
{
    EXPECT_EQ(ocl::ABS(-3), 3);
    EXPECT_DOUBLE_EQ(ocl::ABS(-2.5), 2.5);
    // The fraction is dropped, and MOD below gives what is left: 7 = 3 * 2 + 1.
    EXPECT_EQ(ocl::DIV(7, 2), 3);
    EXPECT_EQ(ocl::MOD(7, 2), 1);
    EXPECT_EQ(ocl::MAX(2, 3), 3);
    EXPECT_EQ(ocl::MIN(2, 3), 2);
    // An Integer with a Real gives a Real.
    EXPECT_DOUBLE_EQ(ocl::MAX(2, 2.5), 2.5);
    // The smaller value is the Integer 2, and it comes back as the Real 2.0.
    EXPECT_DOUBLE_EQ(ocl::MIN(2.5, 2), 2.0);
    struct Row
    {
        double value;
        // Floor goes towards minus infinity, so -2.5 gives -3. Halves round upwards on both sides
        // of zero: 2.5 gives 3 and -2.5 gives -2, while -2.6 is nearer to -3.
        int floor, round;
    } const rows[] = {{2.5, 2, 3}, {2.4, 2, 2}, {-2.5, -3, -2}, {-2.6, -3, -3}, {3.0, 3, 3}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(ocl::FLOOR(row.value), row.floor) << row.value;
        EXPECT_EQ(ocl::ROUND(row.value), row.round) << row.value;
    }
}

TEST(Functions, Texts)
{
    const ocl::String text = "Hello";
    EXPECT_EQ(ocl::SIZE(text), 5);
    EXPECT_EQ(ocl::CONCAT(text, " world"), "Hello world");
    EXPECT_EQ(ocl::TOUPPER(text), "HELLO");
    EXPECT_EQ(ocl::TOLOWER(text), "hello");
    // Positions count from 1 and both ends are included, so 2..4 of "Hello" is "ell".
    EXPECT_EQ(ocl::SUBSTRING(text, 2, 4), "ell");
    EXPECT_EQ(ocl::SUBSTRING(text, 1, 5), "Hello");
    // An upper bound one below the lower one gives an empty text, not an error.
    EXPECT_EQ(ocl::SUBSTRING(text, 3, 2), "");
}

TEST(Functions, ArgumentsOutsideTheirRangeAreErrors)
{
    struct Row
    {
        const char* what;
        // Stored here and run inside the try block, so that the exception reaches the handler.
        std::function<void()> call;
        const char* message;
    } const rows[] = {
        {"div by 0", [] { ocl::DIV(1, 0); }, "div: division by zero"},
        {"mod by 0", [] { ocl::MOD(1, 0); }, "mod: division by zero"},
        {"substring before the start", [] { ocl::SUBSTRING("abc", 0, 2); }, "substring: 0..2 is outside 1..3"},
        {"substring past the end", [] { ocl::SUBSTRING("abc", 2, 4); }, "substring: 2..4 is outside 1..3"},
    };
    for (const Row& row : rows)
    {
        try
        {
            row.call();
            // Reached only if the call returned without throwing; the other rows are still tried.
            ADD_FAILURE() << row.what << ": no exception";
        }
        catch (const ocl::Exception& e)
        {
            EXPECT_STREQ(e.what(), row.message) << row.what;
        }
    }
}
