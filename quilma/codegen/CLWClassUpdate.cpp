#include "quilma/codegen/CLWClassUpdate.h"

#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWZoneSearch.h"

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
    return text.IsEmpty() && FindZone(file, begin, end, ownEnd).state == Zone::Missing;
}

// What is wrong with a zone of the program's own and the zone it is placed by.
std::vector<CString> OwnZoneTroubles(const CString& file, const CString& fileName, const CString& anchorBegin,
                                     const Zone& anchor, const CString& anchorEnd, const CString& begin,
                                     const CString& end)
{
    std::vector<CString> troubles;
    const Zone own = FindZone(file, begin, end, true);
    if (anchor.state != Zone::Whole)
        troubles.push_back(DescribeZoneTrouble(anchor, fileName, anchorBegin, anchorEnd));
    if (own.state == Zone::Broken)
        troubles.push_back(DescribeZoneTrouble(own, fileName, begin, end));
    if (troubles.empty())
        troubles.push_back(fileName + ": the zone " + begin + " shares lines with " + anchorBegin + ".");
    return troubles;
}
} // namespace

CLWClassUpdate CLWUpdateClassFiles(const CString& folder, const CLWClassFiles& files, const CLWClassTexts& texts)
{
    CLWClassUpdate update;
    CLWProjectFiles::SourcePair sources;
    if (sources.Load(folder, files.headerFile, files.implementationFile, nullptr, nullptr) != 0)
    {
        update.failures.push_back({"Header or implementation file are missing.", sources.Unread()});
        update.fault = CLWClassUpdate::Fault::Reading;
        return update;
    }
    CString& header = sources.Header();
    CString& implementation = sources.Implementation();
    const CString& name = files.name;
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
            if (Untouched(file, begin, end, text, false) || rewrite(file, name, text) == 0)
                return;
            troubles.push_back(DescribeZoneTrouble(FindZone(file, begin, end, false), fileName, begin, end));
        };
        dataZone(header, files.headerFile, "AFX_DATA", texts.members, &CLWAnaliser::RewriteDataMembersZone);
        dataZone(implementation, files.implementationFile, "AFX_DATA_MAP", texts.exchange,
                 &CLWAnaliser::RewriteDataMapZone);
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
    problems.clear();
    if (CLWAnaliser::TakeOutDeletedHandlers(header, implementation, files, texts.handlers, update.removedReport,
                                            problems) != 0)
        failed("Errors on messages deletion", problems);

    if (!update.Written())
    {
        update.handlersWritten.clear();
        update.removedReport.Empty();
        return update;
    }
    if (!sources.Save())
    {
        update.handlersWritten.clear();
        update.removedReport.Empty();
        failed("Errors on writing.", {sources.Unwritten() + " could not be written; " + files.headerFile + " and " +
                                      files.implementationFile + " keep what they held."});
        update.fault = CLWClassUpdate::Fault::Writing;
    }
    return update;
}
