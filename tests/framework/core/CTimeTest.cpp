/*
 * Checks calendar time values: a fixed date is split into fields and turned into text, then spans
 * are added and subtracted across a year's end. Expected values such as 1709211909 hold only if
 * local time is UTC, so the fixture switches the process's time zone before a test body runs and
 * puts the previous one back afterwards.
 */
#include "framework/core/CTime.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Local time in these tests is UTC.
class CTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pointer from getenv may stop being valid once setenv runs, so the text is copied
        // into m_oldTz first.
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz)
            m_oldTz = tz;
        setenv("TZ", "UTC", 1);
        // The C library takes up the changed TZ here; TearDown repeats the call for the same
        // reason.
        tzset();
    }
    void TearDown() override
    {
        // An unset TZ and an empty one are different states, so m_hadTz decides between restoring
        // and unsetting.
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

} // namespace

TEST_F(CTimeTest, FieldsAndFormat)
{
    const CTime t(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(t.GetTime(), 1709211909);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 5);
    EXPECT_EQ(t.GetSecond(), 9);
    EXPECT_EQ(t.GetDayOfWeek(), 5) << "Thursday; Sunday is 1";
    EXPECT_EQ(t.Format("//Creation date: %A, %B %d, %Y\n//Creation time: %H:%M\n"),
              "//Creation date: Thursday, February 29, 2024\n//Creation time: 13:05\n");
    EXPECT_EQ(t.Format(""), "");
    EXPECT_EQ(t.FormatGmt("%Y-%m-%d %H:%M:%S"), "2024-02-29 13:05:09");
    // 1000 letters plus the four digits of the year make 1004, so long results must not be cut
    // off.
    const CString longText = t.Format(std::string(1000, 'x').append("%Y").c_str());
    EXPECT_EQ(longText.GetLength(), 1004);
}

TEST_F(CTimeTest, NamesStayEnglishUnderAnotherLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the returned string, hence the copy.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(CTime(2024, 1, 1, 0, 0, 0).Format("%A %B"), "Monday January");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(CTimeTest, SpansAndComparisons)
{
    const CTime a(2024, 12, 31, 23, 0, 0);
    // 1 day, 2:03:04 after 23:00 on 31 December is 01:03:04 on 2 January 2025; in seconds 86400 +
    // 7200 + 180 + 4 = 93784.
    const CTime b = a + CTimeSpan(1, 2, 3, 4);
    EXPECT_EQ(b.GetYear(), 2025);
    EXPECT_EQ(b.GetDay(), 2);
    EXPECT_EQ(b.GetHour(), 1);
    const CTimeSpan d = b - a;
    EXPECT_EQ(d.GetDays(), 1);
    EXPECT_EQ(d.GetHours(), 2);
    EXPECT_EQ(d.GetMinutes(), 3);
    EXPECT_EQ(d.GetSeconds(), 4);
    EXPECT_EQ(d.GetTotalSeconds(), 93784);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b - d == a);
    CTime c = a;
    c += CTimeSpan(60);
    c -= CTimeSpan(0, 0, 1, 0);
    EXPECT_EQ(c, a);
    EXPECT_GT(CTime::GetCurrentTime().GetYear(), 2000);
}
