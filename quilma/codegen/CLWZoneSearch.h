#pragma once
// Finding the marker lines of a zone in a source's bytes: a marker line is
// one whose text, white space trimmed, equals the marker.

#include "quilma/codegen/CAnaliser.h"

namespace CLWZoneSearch
{
// A line found by its trimmed text.
struct FoundLine
{
    int start = -1; // the line's first byte
    int text = -1;  // the first byte of the trimmed text
    int next = -1;  // where the following line starts
    bool Found() const { return start >= 0; }
};

inline FoundLine FindMarker(const CString& file, const CString& marker, int from)
{
    int position = from;
    while (position >= 0 && position < file.GetLength())
    {
        int next = 0;
        CString line = CAnaliser::ReadLine(file, position, next);
        const int indent = line.GetLength() - CString(line).TrimLeft().GetLength();
        if (line.Trim() == marker)
            return {position, position + indent, next};
        position = next;
    }
    return {};
}

// A zone: its begin marker line and the first end marker line after it.
struct Zone
{
    FoundLine begin;
    FoundLine end;
    enum
    {
        Missing,
        Whole,
        Broken
    } state = Missing;
};

// Two whole zones sharing lines: rewriting one would cut the other's markers.
inline bool Overlap(const Zone& a, const Zone& b)
{
    return a.state == Zone::Whole && b.state == Zone::Whole && a.begin.start < b.end.next &&
           b.begin.start < a.end.next;
}

// ownEnd: the end marker names the zone's class, so one before the begin
// marker is a stray of this zone (ClassWizard's end markers name no class and
// may belong to another class of the file).
inline Zone FindZone(const CString& file, const CString& beginMarker, const CString& endMarker, bool ownEnd)
{
    Zone zone;
    zone.begin = FindMarker(file, beginMarker, 0);
    const FoundLine firstEnd = FindMarker(file, endMarker, 0);
    if (!zone.begin.Found())
    {
        zone.state = firstEnd.Found() && ownEnd ? Zone::Broken : Zone::Missing;
        return zone;
    }
    zone.end = FindMarker(file, endMarker, zone.begin.next);
    if (!zone.end.Found() || (ownEnd && firstEnd.start < zone.begin.start))
    {
        zone.state = Zone::Broken;
        return zone;
    }
    // A second begin marker inside the zone makes its extent unclear.
    const FoundLine secondBegin = FindMarker(file, beginMarker, zone.begin.next);
    if (secondBegin.Found() && secondBegin.start < zone.end.start)
    {
        zone.state = Zone::Broken;
        return zone;
    }
    zone.state = Zone::Whole;
    return zone;
}

} // namespace CLWZoneSearch
