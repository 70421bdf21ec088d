// The zone writers: the dialog data zones that ClassWizard keeps and the
// zones this program keeps in each framework class's header and
// implementation file. Each edit stays inside its zone; a zone whose markers
// are missing, doubled the wrong way or reversed leaves the bytes unchanged.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWZoneSearch.h"
#include "quilma/codegen/CodeGenPorts.h"

using namespace CLWZoneSearch;

namespace
{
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
    if (zone.state == Zone::Broken || Overlap(zone, afx))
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
    if (zone.state == Zone::Broken || Overlap(zone, map))
        return 4;
    const CString body = begin + "\n" + "//Keep out. QUILMA teritory. It's for your own good. :)" + "\n" + text + end + "\n";
    ReplaceZone(implementation, zone, map.end.next, "\n", body, text);
    return 0;
}

int CLWAnaliser::WriteDataZones(const CString& folder, const CLWClassFiles& cls, const CString& memberDeclarations,
                                const CString& dataExchangeLines)
{
    const int members = CLWProjectFiles::Edit(folder, cls.headerFile, 1, "Could not open header file", [&](CString& bytes) {
        return RewriteDataMembersZone(bytes, cls.name, memberDeclarations);
    });
    const int map =
        CLWProjectFiles::Edit(folder, cls.implementationFile, 1, "Could not open implementation file", [&](CString& bytes) {
            return RewriteDataMapZone(bytes, cls.name, dataExchangeLines);
        });
    return members + map;
}

int CLWAnaliser::WriteHeaderZone(const CString& folder, const CLWClassFiles& cls, const CString& text,
                                 BOOL attributes)
{
    return CLWProjectFiles::Edit(folder, cls.headerFile, 1, nullptr,
                    [&](CString& bytes) { return RewriteHeaderZone(bytes, cls.name, text, attributes); });
}

int CLWAnaliser::WriteImplementationZone(const CString& folder, const CLWClassFiles& cls, const CString& text)
{
    return CLWProjectFiles::Edit(folder, cls.implementationFile, 2, nullptr,
                    [&](CString& bytes) { return RewriteImplementationZone(bytes, cls, text); });
}
