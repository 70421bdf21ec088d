/*
 * Exercises the assertion and trace macros through a capture object that collects reports while it
 * is in scope, so a failing check can be counted and execution goes on. Captures nest, and a
 * handler installed before them takes over again once they are destroyed.
 */
#include "framework/core/Assert.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

int g_checkLine = 0;

int CheckedDivide(int a, int b)
{
    // The check must stay directly below this assignment, because the test compares the reported
    // line with this number.
    g_checkLine = __LINE__ + 1;
    ASSERT(b != 0);
    // ASSERT returns after reporting, so a zero divisor still needs its own guard here.
    return b == 0 ? 0 : a / b;
}

struct Checked
{
    mutable int validated = 0;
    void AssertValid() const { ++validated; }
};

} // namespace

TEST(Assert, FailedCheckReportsFileAndLineAndGoesOn)
{
    CAssertCapture capture;
    EXPECT_EQ(CheckedDivide(6, 3), 2);
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(CheckedDivide(6, 0), 0);
    // Ends the test on a mismatch, before Reports()[0] could index an empty list.
    ASSERT_EQ(capture.Count(), 1u);
    const AssertReport r = capture.Reports()[0];
    EXPECT_TRUE(capture.HasReportFrom("AssertTest.cpp"));
    EXPECT_EQ(r.line, g_checkLine);
    EXPECT_EQ(r.expression, "b != 0");
}

TEST(Assert, VerifyEvaluatesAndValidChecksTheObject)
{
    CAssertCapture capture;
    int calls = 0;
    VERIFY(++calls == 1);
    EXPECT_EQ(calls, 1);
    Checked c;
    ASSERT_VALID(&c);
    EXPECT_EQ(c.validated, 1);
    EXPECT_EQ(capture.Count(), 0u);
    const Checked* none = nullptr;
    ASSERT_VALID(none);
    EXPECT_EQ(capture.Count(), 1u);
}

TEST(Assert, CaptureNestsAndRestoresTheHandler)
{
    int outer = 0;
    AssertHandler previous = AfxSetAssertHandler([&](const AssertReport&) { ++outer; });
    {
        CAssertCapture capture;
        ASSERT(false);
        EXPECT_EQ(capture.Count(), 1u);
        {
            CAssertCapture inner;
            ASSERT(1 == 2);
            EXPECT_EQ(inner.Count(), 1u);
        }
        EXPECT_EQ(capture.Count(), 1u);
    }
    ASSERT(false);
    EXPECT_EQ(outer, 1);
    // The installed lambda refers to the local outer, so it must be replaced before the test
    // returns.
    AfxSetAssertHandler(previous);
    AfxResetDiagnostics();
}

TEST(Assert, TraceIsFormattedAndCapturedFromOtherThreads)
{
    CAssertCapture capture;
    TRACE("Exception in %s\n", "cpp.dll");
    std::thread worker(
        []
        {
            TRACE0("Error in analysis\n");
            ASSERT(false);
        });
    worker.join();
    const auto traces = capture.Traces();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0], "Exception in cpp.dll\n");
    EXPECT_EQ(traces[1], "Error in analysis\n");
    EXPECT_EQ(capture.Count(), 1u);
}
