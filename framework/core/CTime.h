/*
 * Each class wraps a single time_t count, zero by default, and arithmetic and comparison work on
 * that count alone. Subtracting two times gives a span, and adding a span to a time gives a time.
 * Calendar fields appear only when a getter or formatter asks for them. Spans are elapsed seconds,
 * so adding one day moves a time by 86400 seconds, and its local hour can shift across a
 * daylight-saving change.
 */
#pragma once
// Absolute times (seconds since the epoch, shown in local time) and spans.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <compare>
#include <ctime>

class CTimeSpan
{
public:
    CTimeSpan() = default;
    CTimeSpan(std::time_t seconds) : m_span(seconds) {}
    // Days are widened to time_t first, so the whole sum runs in that type: 1 day, 2 hours, 3
    // minutes, 4 seconds gives 26 hours, 1563 minutes, 93784 seconds. Parts need not be in range;
    // 90 minutes simply counts as 5400 seconds.
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((std::time_t(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    LONGLONG GetDays() const { return m_span / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    // What remains after whole days: 90061 seconds is 25 total hours less 1 * 24, so 1. Division
    // truncates towards zero, so a negative span gives parts that are zero or negative.
    LONG GetHours() const { return LONG(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONG GetMinutes() const { return LONG(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    LONG GetSeconds() const { return LONG(m_span - GetTotalMinutes() * 60); }
    std::time_t GetTimeSpan() const { return m_span; }

    CTimeSpan operator+(CTimeSpan s) const { return CTimeSpan(m_span + s.m_span); }
    CTimeSpan operator-(CTimeSpan s) const { return CTimeSpan(m_span - s.m_span); }
    CTimeSpan& operator+=(CTimeSpan s)
    {
        m_span += s.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan s)
    {
        m_span -= s.m_span;
        return *this;
    }
    bool operator==(const CTimeSpan&) const = default;
    auto operator<=>(const CTimeSpan&) const = default;

private:
    std::time_t m_span = 0;
};

class CTime
{
public:
    CTime() = default;
    CTime(std::time_t time) : m_time(time) {}
    // A local date and time; dst -1 lets the C library decide.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const; // 1..12
    int GetDay() const;   // 1..31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday

    // strftime codes on the local time, with the C locale's names ("Monday", "January").
    CString Format(const char* format) const;
    CString FormatGmt(const char* format) const;

    // A bare number converts to either class, so subtracting one is ambiguous; write CTimeSpan(60)
    // to go back a minute.
    CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan s)
    {
        m_time += s.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan s)
    {
        m_time -= s.GetTimeSpan();
        return *this;
    }
    bool operator==(const CTime&) const = default;
    auto operator<=>(const CTime&) const = default;

private:
    std::tm Local() const;

    std::time_t m_time = 0;
};
