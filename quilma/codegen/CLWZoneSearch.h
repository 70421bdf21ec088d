#pragma once
// Finding the marker lines of a zone in a source's bytes: a marker line is
// one whose text, white space trimmed, equals the marker.

#include "quilma/codegen/CAnaliser.h"

#include <vector>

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

// The first line at or after from whose trimmed text is one of markers.
inline FoundLine FindMarkerOf(const CString& file, const std::vector<CString>& markers, int from)
{
    int position = from;
    while (position >= 0 && position < file.GetLength())
    {
        int next = 0;
        CString line = CAnaliser::ReadLine(file, position, next);
        const int indent = line.GetLength() - CString(line).TrimLeft().GetLength();
        line.Trim();
        for (const CString& marker : markers)
            if (line == marker)
                return {position, position + indent, next};
        position = next;
    }
    return {};
}

inline FoundLine FindMarker(const CString& file, const CString& marker, int from)
{
    return FindMarkerOf(file, {marker}, from);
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
// may belong to another class of the file). endMarkers: the lines that may
// end the zone, the first one met ends it.
inline Zone FindZoneEndedBy(const CString& file, const CString& beginMarker, const std::vector<CString>& endMarkers,
                            bool ownEnd)
{
    Zone zone;
    zone.begin = FindMarker(file, beginMarker, 0);
    const FoundLine firstEnd = FindMarkerOf(file, endMarkers, 0);
    if (!zone.begin.Found())
    {
        zone.state = firstEnd.Found() && ownEnd ? Zone::Broken : Zone::Missing;
        return zone;
    }
    zone.end = FindMarkerOf(file, endMarkers, zone.begin.next);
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
    // ClassWizard's end lines name no class: the end line found after the
    // begin line of another class's zone of this kind is that zone's, and
    // this one has lost its own.
    if (!ownEnd && beginMarker.Find('(') > 0)
    {
        const CString kind = beginMarker.Left(beginMarker.Find('(') + 1);
        for (int position = zone.begin.next, next = 0; position < zone.end.start; position = next)
        {
            CString line = CAnaliser::ReadLine(file, position, next);
            line.Trim();
            if (line.Left(kind.GetLength()) == kind)
            {
                zone.end = FoundLine();
                zone.state = Zone::Broken;
                return zone;
            }
        }
    }
    zone.state = Zone::Whole;
    return zone;
}

inline Zone FindZone(const CString& file, const CString& beginMarker, const CString& endMarker, bool ownEnd)
{
    return FindZoneEndedBy(file, beginMarker, {endMarker}, ownEnd);
}

// The lines that end a message map's ClassWizard zone: its own end line, or
// "//}}AFX_MSG" as Visual C++ writes it in an application class.
inline std::vector<CString> MessageMapEnds()
{
    return {"//}}AFX_MSG_MAP", "//}}AFX_MSG"};
}

// The zone ends inside its message map: an end line after the map's
// END_MESSAGE_MAP() belongs to another class of the file.
inline Zone FindMessageMapZone(const CString& file, const CString& className)
{
    Zone zone = FindZoneEndedBy(file, "//{{AFX_MSG_MAP(" + className + ")", MessageMapEnds(), false);
    if (zone.state != Zone::Whole)
        return zone;
    const FoundLine mapEnd = FindMarker(file, "END_MESSAGE_MAP()", zone.begin.next);
    if (mapEnd.Found() && mapEnd.start < zone.end.start)
    {
        zone.end = FoundLine();
        zone.state = Zone::Broken;
    }
    return zone;
}

// What is wrong with a zone that is not whole, for the user: the file, the
// zone by its begin line, and which line is missing or out of place.
// Empty for a whole zone.
inline CString DescribeZoneTrouble(const Zone& zone, const CString& fileName, const CString& beginMarker,
                                   const CString& endMarker)
{
    switch (zone.state)
    {
    case Zone::Whole:
        return CString();
    case Zone::Missing:
        return fileName + ": the zone " + beginMarker + " is missing (no line " + beginMarker + ").";
    case Zone::Broken:
        break;
    }
    if (!zone.begin.Found())
        return fileName + ": the end line " + endMarker + " stands without its begin line " + beginMarker + ".";
    if (!zone.end.Found())
        return fileName + ": the zone " + beginMarker + " has no end line " + endMarker + " after it.";
    return fileName + ": the zone " + beginMarker + " is not closed before its next begin line, or its end line " +
           endMarker + " comes before it.";
}

} // namespace CLWZoneSearch
