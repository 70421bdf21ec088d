// The zone writers: the dialog data zones that ClassWizard keeps and the
// zones this program keeps in each framework class's header and
// implementation file. Each edit stays inside its zone; a zone whose markers
// are missing, doubled the wrong way or reversed leaves the bytes unchanged.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CodeGenPorts.h"

namespace
{
// A line found by its trimmed text.
struct FoundLine
{
    int start = -1; // the line's first byte
    int text = -1;  // the first byte of the trimmed text
    int next = -1;  // where the following line starts
    bool Found() const { return start >= 0; }
};

FoundLine FindMarker(const CString& file, const CString& marker, int from)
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

// ownEnd: the end marker names the zone's class, so one before the begin
// marker is a stray of this zone (ClassWizard's end markers name no class and
// may belong to another class of the file).
Zone FindZone(const CString& file, const CString& beginMarker, const CString& endMarker, bool ownEnd)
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

int RewriteDataZone(CString& file, const char* zoneName, const CString& className, const CString& text,
                  bool keepFirstLine)
{
    const Zone zone =
        FindZone(file, CLWAnaliser::StartMarker(zoneName, className), CLWAnaliser::EndMarker(zoneName), false);
    if (zone.state != Zone::Whole)
        return 3;
    int first = zone.begin.next;
    // The dialog's identifier line stays.
    if (keepFirstLine && first < zone.end.start)
    {
        int next = 0;
        CAnaliser::ReadLine(file, first, next);
        first = next;
    }
    CAnaliser::Splice(file, first, zone.end.start, text);
    return 0;
}

CString ZoneSuffix(BOOL attributes)
{
    return attributes ? " ATTRIBUTES" : " METHODS";
}

// Replaces an existing zone from its begin marker's first byte through the
// end marker's line end, or inserts a new one at `anchor`.
void ReplaceZone(CString& file, const Zone& zone, int anchor, const CString& prefix, const CString& body,
                 const CString& text)
{
    if (zone.state == Zone::Whole)
        CAnaliser::Splice(file, zone.begin.text, zone.end.next, text.IsEmpty() ? CString() : body);
    else if (!text.IsEmpty())
        CAnaliser::Splice(file, anchor, anchor, prefix + body + "\n\n");
}

int EditFile(const CString& folder, const CString& name, int cannotOpen, const char* message,
             const std::function<int(CString&)>& edit)
{
    CString path;
    CString bytes;
    if (!CLWProjectFiles::Resolve(folder, name, path) || !CLWProjectFiles::Read(path, bytes))
    {
        if (message != nullptr)
            CodeGenMessage(message, CodeGenIcon::Stop);
        return cannotOpen;
    }
    CString edited = bytes;
    const int result = edit(edited);
    if (result == 0 && !(edited == bytes) && !CLWProjectFiles::Write(path, edited))
        return cannotOpen;
    return result;
}
} // namespace

int CLWAnaliser::RewriteDataMembersZone(CString& header, const CString& className, const CString& text)
{
    return RewriteDataZone(header, "AFX_DATA", className, text, true);
}

int CLWAnaliser::RewriteDataMapZone(CString& implementation, const CString& className, const CString& text)
{
    return RewriteDataZone(implementation, "AFX_DATA_MAP", className, text, false);
}

int CLWAnaliser::RewriteHeaderZone(CString& header, const CString& className, const CString& text, BOOL attributes)
{
    const CString begin = "//{QUILMA BEGIN " + className + ZoneSuffix(attributes);
    const CString end = "//}QUILMA END " + className + ZoneSuffix(attributes);
    const Zone afx = FindZone(header, StartMarker("AFX_MSG", className), EndMarker("AFX_MSG"), false);
    if (afx.state != Zone::Whole)
        return 3;
    const Zone zone = FindZone(header, begin, end, true);
    if (zone.state == Zone::Broken)
        return 3;
    const CString body =
        begin + "\n\t" + "//HANDS OFF! QUILMA teritory. It's for your own good. :)" + text + "\n\t" + end + "\n";
    ReplaceZone(header, zone, afx.end.next, "\n\t", body, text);
    return 0;
}

int CLWAnaliser::RewriteImplementationZone(CString& implementation, const CLWClassFiles& cls, const CString& text)
{
    const CString begin = "//{QUILMA BEGIN " + cls.name + " METHODS DEFINITIONS";
    const CString end = "//}QUILMA END " + cls.name + " METHODS DEFINITIONS";
    const Zone map =
        FindZone(implementation, "BEGIN_MESSAGE_MAP(" + cls.name + ", " + cls.baseClass + ")", "END_MESSAGE_MAP()", false);
    if (map.state != Zone::Whole)
        return 4;
    const Zone zone = FindZone(implementation, begin, end, true);
    if (zone.state == Zone::Broken)
        return 4;
    const CString body = begin + "\n" + "//Keep out. QUILMA teritory. It's for your own good. :)" + "\n" + text + end + "\n";
    ReplaceZone(implementation, zone, map.end.next, "\n", body, text);
    return 0;
}

int CLWAnaliser::WriteDataZones(const CString& folder, const CLWClassFiles& cls, const CString& memberDeclarations,
                                const CString& dataExchangeLines)
{
    const int members = EditFile(folder, cls.headerFile, 1, "Could not open header file", [&](CString& bytes) {
        return RewriteDataMembersZone(bytes, cls.name, memberDeclarations);
    });
    const int map =
        EditFile(folder, cls.implementationFile, 1, "Could not open implementation file", [&](CString& bytes) {
            return RewriteDataMapZone(bytes, cls.name, dataExchangeLines);
        });
    return members + map;
}

int CLWAnaliser::WriteHeaderZone(const CString& folder, const CLWClassFiles& cls, const CString& text,
                                 BOOL attributes)
{
    return EditFile(folder, cls.headerFile, 1, nullptr,
                    [&](CString& bytes) { return RewriteHeaderZone(bytes, cls.name, text, attributes); });
}

int CLWAnaliser::WriteImplementationZone(const CString& folder, const CLWClassFiles& cls, const CString& text)
{
    return EditFile(folder, cls.implementationFile, 2, nullptr,
                    [&](CString& bytes) { return RewriteImplementationZone(bytes, cls, text); });
}
