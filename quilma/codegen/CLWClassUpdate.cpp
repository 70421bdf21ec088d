/*
 * Rewrites the marked zones of one class's header and implementation in memory, and saves the pair
 * only when no step has recorded a failure. The two loaded texts are passed by reference through
 * the writers in turn: attributes, dialog data, method declarations, method definitions, new
 * handlers, deleted handlers. A failed group does not stop the next one, so a single run can
 * report several troubles. The helpers turn a writer's nonzero result into readable lines, work
 * out which constructor start values change, and list the lines that vanished from each text.
 */
#include "quilma/codegen/CLWClassUpdate.h"

#include "quilma/codegen/CLWDataExchange.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWZoneSearch.h"

#include <map>
#include <string>

using namespace CLWZoneSearch;

namespace
{
CString OwnZoneBegin(const CString& className, const char* suffix)
{
    return "//{QUILMA BEGIN " + className + suffix;
}

CString OwnZoneEnd(const CString& className, const char* suffix)
{
    return "//}QUILMA END " + className + suffix;
}

// Nothing to write into a zone the file does not have: the zone is not touched.
bool Untouched(const CString& file, const CString& begin, const CString& end, const CString& text, bool ownEnd)
{
    // Empty text still has to reach a zone that exists, to clear it, and a broken zone has to be
    // reported. So only the pair of empty text and missing zone is passed over.
    return text.IsEmpty() && FindZone(file, begin, end, ownEnd).state == Zone::Missing;
}

// What is wrong with a zone of the program's own and the zone it is placed by.
std::vector<CString> OwnZoneTroubles(const CString& file, const CString& fileName, const CString& anchorBegin,
                                     const Zone& anchor, const CString& anchorEnd, const CString& begin,
                                     const CString& end)
{
    std::vector<CString> troubles;
    // This runs after a writer has refused, and examines the zones again to find the reason.
    const Zone own = FindZone(file, begin, end, true);
    if (anchor.state != Zone::Whole)
        troubles.push_back(DescribeZoneTrouble(anchor, fileName, anchorBegin, anchorEnd));
    if (own.state == Zone::Broken)
        troubles.push_back(DescribeZoneTrouble(own, fileName, begin, end));
    // A missing own zone adds no line by itself. When the anchor is whole and the own zone is not
    // broken, this sentence ensures that the failure still carries a reason.
    if (troubles.empty())
        troubles.push_back(fileName + ": the zone " + begin + " shares lines with " + anchorBegin + ".");
    return troubles;
}
// The members of the header's data zone that hold a value, not a control,
// with their model types.
std::map<std::string, CString> ValueMembers(const CString& header, const CString& className)
{
    std::map<std::string, CString> members;
    for (const CLWDataMember& member : CLWAnaliser::ReadDataMemberEntries(header, className))
        if (CLWIsValueType(member.type))
            members[member.name.str()] = CLWModelTypeOf(member.type);
    return members;
}

// The constructor's start values: one for each value variable the data zone
// did not hold as a value of its type before, none left for a value
// variable it no longer holds so (its line would no longer compile).
// Without the zone the variables named in notes start as they are.
void StartValues(CString& implementation, const CLWClassFiles& files, const std::vector<CLWMemberStart>& startValues,
                 const std::map<std::string, CString>& valuesBefore, std::vector<CString>& troubles,
                 std::vector<CString>& notes)
{
    std::vector<std::pair<CString, CString>> added;
    std::vector<CString> gone;
    std::map<std::string, CString> now;
    for (const CLWMemberStart& start : startValues)
    {
        now[start.member.str()] = start.type;
        const auto before = valuesBefore.find(start.member.str());
        // A member that was "Integer" and still is keeps its constructor line, including a start
        // value the user may have changed there.
        if (before != valuesBefore.end() && before->second == start.type)
            continue;
        // A value of another type: its old start value goes.
        if (before != valuesBefore.end())
            gone.push_back(start.member);
        added.emplace_back(start.member, start.value);
    }
    // Members that were in the zone before but are absent from the model's start values lose their
    // line as well.
    for (const auto& [member, type] : valuesBefore)
        if (now.count(member) == 0)
            gone.push_back(CString(member));
    if (added.empty() && gone.empty())
        return;
    const CString begin = CLWAnaliser::StartMarker("AFX_DATA_INIT", files.name);
    const CString end = CLWAnaliser::EndMarker("AFX_DATA_INIT");
    // Result 0 means the zone took the changes, and 1 is handled as a constructor without the
    // zone. Other results count as a trouble, which blocks the saving of both files.
    switch (CLWAnaliser::RewriteDataInitZone(implementation, files.name, added, gone))
    {
    case 0: return;
    case 1:
        // Without the zone, a run that would only remove lines has nothing to tell the user. Added
        // members are named in a note, not in a failure, so the update can still be written.
        if (!added.empty())
        {
            CString names;
            for (const auto& [member, value] : added)
                names += (names.IsEmpty() ? "" : ", ") + member;
            notes.push_back(files.implementationFile + " has no zone " + begin + " in " + files.name +
                            "'s constructor: " + names + (added.size() == 1 ? " gets" : " get") +
                            " no start value there; give " + (added.size() == 1 ? "it" : "them") + " one.");
        }
        return;
    default:
        troubles.push_back(
            DescribeZoneTrouble(FindZone(implementation, begin, end, false), files.implementationFile, begin, end));
    }
}

// The lines of text, each without its line end and surrounding blanks; blank
// lines are none.
std::map<std::string, int> LineCounts(const CString& text)
{
    std::map<std::string, int> counts;
    const std::string& bytes = text.str();
    std::size_t start = 0;
    while (start < bytes.size())
    {
        std::size_t end = bytes.find('\n', start);
        // The last line may lack a newline; taking the end of the text as its end keeps it in the
        // count.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos)
        {
            // Trimming makes a line that was merely indented anew, or whose line end changed,
            // equal to its old form, so it is not reported as removed.
            line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            ++counts[line];
        }
        start = end + 1;
    }
    return counts;
}

// Every line the update takes out of a user's file, named: nothing of what
// the user wrote goes without a word.
void NoteRemovedLines(const CString& before, const CString& after, const CString& fileName,
                      std::vector<CString>& notes)
{
    // Comparing counts, not positions, means that a line moved elsewhere in the file is not
    // reported.
    const std::map<std::string, int> now = LineCounts(after);
    for (const auto& [line, count] : LineCounts(before))
    {
        const auto kept = now.find(line);
        const int left = kept != now.end() ? kept->second : 0;
        // A line found three times before and once after gives two notes; one that became more
        // frequent gives none.
        for (int i = left; i < count; ++i)
            notes.push_back(fileName + ": the update took out the line " + CString(line));
    }
}
} // namespace

CLWClassUpdate CLWUpdateClassFiles(const CString& folder, const CLWClassFiles& files, const CLWClassTexts& texts)
{
    CLWClassUpdate update;
    CLWProjectFiles::SourcePair sources;
    // Without both texts no zone can be judged, so this is the one failure that ends the update at
    // once.
    if (sources.Load(folder, files.headerFile, files.implementationFile, nullptr, nullptr) != 0)
    {
        update.failures.push_back({"Header or implementation file are missing.", sources.Unread()});
        update.fault = CLWClassUpdate::Fault::Reading;
        return update;
    }
    // These are references into sources: the writers below change the very texts that Save, which
    // takes no arguments, writes out. The copies beneath them keep the loaded state for the
    // comparison at the end.
    CString& header = sources.Header();
    CString& implementation = sources.Implementation();
    const CString headerBefore = header;
    const CString implementationBefore = implementation;
    const CString& name = files.name;
    // Records the failure and lets the update carry on; a single entry is enough to make Written()
    // false.
    auto failed = [&](const char* error, std::vector<CString> problems) {
        update.failures.push_back({error, std::move(problems)});
    };

    const CString msgBegin = CLWAnaliser::StartMarker("AFX_MSG", name);
    const CString msgEnd = CLWAnaliser::EndMarker("AFX_MSG");
    auto headerZone = [&](const CString& text, BOOL attributes, const char* error) {
        const char* suffix = attributes ? " ATTRIBUTES" : " METHODS";
        const CString begin = OwnZoneBegin(name, suffix);
        const CString end = OwnZoneEnd(name, suffix);
        if (Untouched(header, begin, end, text, true) ||
            CLWAnaliser::RewriteHeaderZone(header, name, text, attributes) == 0)
            return;
        // The own zones in the header are placed by the class's AFX_MSG zone, so a damaged message
        // zone is named as a cause too.
        failed(error, OwnZoneTroubles(header, files.headerFile, msgBegin, FindZone(header, msgBegin, msgEnd, false),
                                      msgEnd, begin, end));
    };
    headerZone(texts.attributes, TRUE, "Errors on attributes.");

    if (texts.hasDialog)
    {
        std::vector<CString> troubles;
        auto dataZone = [&](CString& file, const CString& fileName, const char* zone, const CString& text,
                            int (*rewrite)(CString&, const CString&, const CString&)) {
            const CString begin = CLWAnaliser::StartMarker(zone, name);
            const CString end = CLWAnaliser::EndMarker(zone);
            // Untouched comes first, so the writer is not called when there is neither a zone nor
            // text for it.
            if (Untouched(file, begin, end, text, false) || rewrite(file, name, text) == 0)
                return;
            troubles.push_back(DescribeZoneTrouble(FindZone(file, begin, end, false), fileName, begin, end));
        };
        // Has to be read before the AFX_DATA zone is rewritten. Afterwards the header would show
        // the new members, and no start value would appear to be new or dropped.
        const std::map<std::string, CString> valuesBefore = ValueMembers(header, name);
        dataZone(header, files.headerFile, "AFX_DATA", texts.members, &CLWAnaliser::RewriteDataMembersZone);
        dataZone(implementation, files.implementationFile, "AFX_DATA_MAP", texts.exchange,
                 &CLWAnaliser::RewriteDataMapZone);
        // Start values follow from the members just written, so they are left alone when the
        // member or exchange zone failed.
        if (troubles.empty())
            StartValues(implementation, files, texts.startValues, valuesBefore, troubles, update.notes);
        if (!troubles.empty())
            failed("Errors on control attributes.", troubles);
    }

    headerZone(texts.methods, FALSE, "Errors on methods declarations.");

    {
        const CString begin = OwnZoneBegin(name, " METHODS DEFINITIONS");
        const CString end = OwnZoneEnd(name, " METHODS DEFINITIONS");
        if (!Untouched(implementation, begin, end, texts.definitions, true) &&
            CLWAnaliser::RewriteImplementationZone(implementation, files, texts.definitions) != 0)
        {
            // The definitions are placed by the message map. The text looked for includes the base
            // class, so files.baseClass has to agree with the one in the macro.
            const CString mapBegin = "BEGIN_MESSAGE_MAP(" + name + ", " + files.baseClass + ")";
            failed("Errors on methods declaration.",
                   OwnZoneTroubles(implementation, files.implementationFile, mapBegin,
                                   FindZone(implementation, mapBegin, "END_MESSAGE_MAP()", false),
                                   "END_MESSAGE_MAP()", begin, end));
        }
    }

    std::vector<CString> problems;
    if (CLWAnaliser::InsertNewHandlers(header, implementation, files, texts.handlers, update.handlersWritten,
                                       problems) != 0)
        failed("Errors on messages.", problems);
    // The list is shared by both handler steps; clearing it keeps insertion problems out of the
    // deletion report.
    problems.clear();
    if (CLWAnaliser::TakeOutDeletedHandlers(header, implementation, files, texts.handlers, update.removedReport,
                                            problems) != 0)
        failed("Errors on messages deletion", problems);

    // Nothing has reached the disk yet, so returning here leaves both files as they were. The
    // handler results are emptied because they describe changes that exist in memory only; fault
    // keeps its default, Zones, for this case.
    if (!update.Written())
    {
        update.handlersWritten.clear();
        update.removedReport.Empty();
        return update;
    }
    // Compared after the last writer has run, so that a line taken out by one step and put back by
    // another is not reported.
    NoteRemovedLines(headerBefore, header, files.headerFile, update.notes);
    NoteRemovedLines(implementationBefore, implementation, files.implementationFile, update.notes);
    if (!sources.Save())
    {
        // The handler results are dropped here too, since they would claim code that the files do
        // not hold.
        update.handlersWritten.clear();
        update.removedReport.Empty();
        failed("Errors on writing.", {sources.Unwritten() + " could not be written; " + files.headerFile + " and " +
                                      files.implementationFile + " keep what they held."});
        update.fault = CLWClassUpdate::Fault::Writing;
    }
    return update;
}
