// The zone writers: the dialog data zones that ClassWizard keeps and the
// zones this program keeps in each framework class's header and
// implementation file. Each edit stays inside its zone; a zone whose markers
// are missing, doubled the wrong way or reversed leaves the bytes unchanged.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWDataExchange.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWZoneSearch.h"
#include "quilma/codegen/CodeGenPorts.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace CLWZoneSearch;

namespace
{
// A line as C++ reads it: identifiers and numbers whole, every other
// character alone, white space only as a separator.
std::vector<std::string> CodeTokens(const std::string& line)
{
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < line.size();)
    {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
        {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (CAnaliser::IsIdentifierChar(c))
            while (end < line.size() && CAnaliser::IsIdentifierChar(line[end]))
                ++end;
        tokens.push_back(line.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// The lines of a text, each with its own line end.
std::vector<std::string> LinesWithEnds(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// Lines the model neither reads nor writes: comments and blank lines.
bool IsRemark(const std::vector<std::string>& tokens, const std::string& line)
{
    return tokens.empty() || line.find("//") != std::string::npos;
}

// A validation call whose member is still exchanged: the model does not
// hold it, but it belongs to a line that stays.
bool IsKeptValidation(const std::vector<std::string>& tokens, const std::vector<std::vector<std::string>>& written)
{
    // DDV_Name ( pDX , member ...
    if (tokens.size() < 6 || !tokens[0].starts_with("DDV_"))
        return false;
    for (const std::vector<std::string>& line : written)
        // DDX_Name ( pDX , control , member ) ;
        if (line.size() >= 8 && line[0].starts_with("DDX_") && line[6] == tokens[4])
            return true;
    return false;
}

// Whether a line of the zone says what a wanted line says: the same code,
// an exchange of the same member and control that exchanges alike
// (DDX_CBStringExact where DDX_CBString would do), or a member of the same
// name whose type the model reads the same (UINT where int would do). The
// user's spelling then stays.
bool SaysTheSame(const std::vector<std::string>& wanted, const std::vector<std::string>& zone)
{
    if (wanted == zone)
        return true;
    // DDX_Name ( pDX , control , member ) ;
    if (wanted.size() == zone.size() && wanted.size() >= 8 && wanted[0].starts_with("DDX_") &&
        zone[0].starts_with("DDX_"))
        return std::equal(wanted.begin() + 1, wanted.end(), zone.begin() + 1) &&
               CLWSameExchangeKind(CString(wanted[0]), CString(zone[0]));
    // type member ;
    if (wanted.size() == 3 && zone.size() == 3 && wanted[2] == ";" && zone[2] == ";" && wanted[1] == zone[1])
        return CLWIsValueType(CString(wanted[0])) &&
               CLWModelTypeOf(CString(wanted[0])) == CLWModelTypeOf(CString(zone[0]));
    return false;
}

// The zone's new lines: each line of text that says what a line of the zone
// already says keeps the zone's bytes, white space and line end included, so
// only the lines the model changed differ. Comments stay where they were.
std::string MergeZoneLines(const std::string& zone, const CString& text, const std::string& lineEnd)
{
    std::vector<std::string> wanted = LinesWithEnds(text.str());
    for (std::string& line : wanted)
        if (line.ends_with('\n') && !line.ends_with("\r\n"))
            line.replace(line.size() - 1, 1, lineEnd);
    std::vector<std::vector<std::string>> wantedTokens;
    for (const std::string& line : wanted)
        wantedTokens.push_back(CodeTokens(line));
    std::string merged;
    std::size_t next = 0;
    for (const std::string& line : LinesWithEnds(zone))
    {
        const std::vector<std::string> tokens = CodeTokens(line);
        if (IsRemark(tokens, line))
        {
            merged += line;
            continue;
        }
        std::size_t same = next;
        while (same < wanted.size() && !SaysTheSame(wantedTokens[same], tokens))
            ++same;
        if (same == wanted.size())
        {
            if (IsKeptValidation(tokens, wantedTokens))
                merged += line;
            continue;
        }
        for (; next < same; ++next)
            merged += wanted[next];
        merged += line;
        next = same + 1;
    }
    for (; next < wanted.size(); ++next)
        merged += wanted[next];
    return merged;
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
    std::string bytes = file.str();
    const std::size_t length = std::size_t(zone.end.start - first);
    bytes.replace(std::size_t(first), length,
                  MergeZoneLines(bytes.substr(std::size_t(first), length), text, CAnaliser::LineEndOf(file).str()));
    file = CString(bytes);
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

int CLWAnaliser::RewriteDataInitZone(CString& implementation, const CString& className,
                                     const std::vector<std::pair<CString, CString>>& starts,
                                     const std::vector<CString>& gone)
{
    const Zone zone =
        FindZone(implementation, StartMarker("AFX_DATA_INIT", className), EndMarker("AFX_DATA_INIT"), false);
    if (zone.state != Zone::Whole)
        return zone.state == Zone::Missing ? 1 : 3;
    const std::string bytes = implementation.str();
    const std::size_t first = std::size_t(zone.begin.next);
    const std::size_t length = std::size_t(zone.end.start) - first;
    std::string lines;
    std::vector<std::string> assigned;
    for (const std::string& line : LinesWithEnds(bytes.substr(first, length)))
    {
        // member = value ;
        const std::vector<std::string> tokens = CodeTokens(line);
        const bool assignment =
            tokens.size() >= 2 && tokens[1] == "=" && CAnaliser::IsIdentifierChar(tokens[0][0]);
        if (assignment && std::find(gone.begin(), gone.end(), CString(tokens[0])) != gone.end())
            continue;
        if (assignment)
            assigned.push_back(tokens[0]);
        lines += line;
    }
    const std::string lineEnd = CAnaliser::LineEndOf(implementation).str();
    for (const auto& [member, value] : starts)
        if (std::find(assigned.begin(), assigned.end(), member.str()) == assigned.end())
            lines += "\t" + member.str() + " = " + value.str() + ";" + lineEnd;
    implementation = CString(bytes.substr(0, first) + lines + bytes.substr(first + length));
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
