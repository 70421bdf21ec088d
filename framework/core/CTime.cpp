/*
 * Converts between a count of seconds and calendar fields or text. The constructor turns local
 * fields into the count, while the getters and Format go back through Local, which converts anew
 * on each call. Format and FormatGmt differ only in local time against UTC, and both finish in
 * FormatTm.
 */
#include "framework/core/CTime.h"

#include "framework/core/Assert.h"

#include <clocale>
#include <locale.h>
#include <string>

namespace
{

// Names of days and months as the platform gives them, whatever the process's locale.
locale_t CLocale()
{
    // Made on the first call and kept for the life of the process, so later calls share one locale
    // object.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

CString FormatTm(const std::tm& tm, const char* format)
{
    if (format == nullptr || *format == 0)
        return CString();
    std::string buffer(256, '\0');
    for (;;)
    {
        // A result of 0 means the text did not fit or is empty, so the buffer grows 256, 1024,
        // 4096, 16384, 65536 and the last answer stands.
        const std::size_t n = strftime_l(buffer.data(), buffer.size(), format, &tm, CLocale());
        if (n > 0 || buffer.size() >= 65536)
            return CString(buffer.data(), int(n));
        buffer.resize(buffer.size() * 4);
    }
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = dst;
    // mktime also normalises fields: month 13 of 2023 becomes January 2024.
    m_time = std::mktime(&tm);
    if (m_time == std::time_t(-1))
        AfxAssertFailedLine(__FILE__, __LINE__, "valid local time");
}

CTime CTime::GetCurrentTime()
{
    return CTime(std::time(nullptr));
}

std::tm CTime::Local() const
{
    std::tm tm{};
    if (localtime_r(&m_time, &tm) == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "time within the calendar");
    return tm;
}

int CTime::GetYear() const
{
    return Local().tm_year + 1900;
}
int CTime::GetMonth() const
{
    return Local().tm_mon + 1;
}
int CTime::GetDay() const
{
    return Local().tm_mday;
}
int CTime::GetHour() const
{
    return Local().tm_hour;
}
int CTime::GetMinute() const
{
    return Local().tm_min;
}
int CTime::GetSecond() const
{
    return Local().tm_sec;
}
int CTime::GetDayOfWeek() const
{
    return Local().tm_wday + 1;
}

CString CTime::Format(const char* format) const
{
    return FormatTm(Local(), format);
}

CString CTime::FormatGmt(const char* format) const
{
    std::tm tm{};
    if (gmtime_r(&m_time, &tm) == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "time within the calendar");
    return FormatTm(tm, format);
}
