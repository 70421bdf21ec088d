// Writing new message handlers into a framework class's sources and taking
// out the entries of handlers the model no longer has. Every search stays
// inside its ClassWizard zone.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWFrameworkOverrides.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWZoneSearch.h"
#include "quilma/codegen/CodeGenPorts.h"

using namespace CLWZoneSearch;

namespace
{
// A reference into the shared manager, which GetInstance creates when there is none yet. It must
// not be kept beyond CLWManager::DestroyInstance.
CMapStringToString& WindowTable()
{
    return *CLWManager::GetInstance()->GetWindowMessageMap();
}

CMapStringToString& ControlTable()
{
    return *CLWManager::GetInstance()->GetControlMessageMap();
}

// A class without a dialog has no controls here, even if its control list holds some.
bool HasControl(const CLWClassHandlers& handlers, const CString& resourceText)
{
    if (!handlers.hasDialog)
        return false;
    for (const CLWControlSpec& control : handlers.controls)
        if (control.resourceText == resourceText)
            return true;
    return false;
}

// Gives "" when the text has too few words, which callers take as a missing name or code.
CString WordAt(const CString& text, const char* separators, std::size_t index)
{
    const std::vector<CString> words = SplitWords(text, separators);
    return index < words.size() ? words[index] : CString();
}

// Whether the zone declares the function.
bool ZoneDeclares(const CString& file, const Zone& zone, const CString& function)
{
    // Reads from the line after the opening marker up to the closing one, so the zone must be
    // whole and its positions must belong to this very text.
    for (int position = zone.begin.next, next = 0; position < zone.end.start; position = next)
        if (CLWNamesFunction(CAnaliser::ReadLine(file, position, next), function))
            return true;
    return false;
}

// Each definition after one blank line, whatever line breaks its text
// starts or ends with.
void AppendDefinition(CString& definitions, CString body)
{
    body.Trim("\n");
    definitions += "\n" + body + "\n";
}

// The first line inside the zone holding every part (a whole identifier
// when word); false when none does.
bool RemoveZoneLine(CString& file, const Zone& zone, const std::vector<CString>& parts, bool word)
{
    for (int position = zone.begin.next, next = 0; position < zone.end.start; position = next)
    {
        const CString line = CAnaliser::ReadLine(file, position, next);
        bool all = true;
        // The two ways of matching suit different lines. A declaration has its name right before
        // "(", but in ON_BN_CLICKED(IDC_A, OnA) the id is followed by a comma, so map entries are
        // matched as plain substrings. An empty list of parts would match the first line.
        for (const CString& part : parts)
            all = all && (word ? CLWNamesFunction(line, part) : line.Find(part) >= 0);
        if (all)
        {
            // Cuts from the start of the line to the start of the next. The caller's zone holds
            // positions from before the cut, so it has to be found again before the next removal.
            CAnaliser::Splice(file, position, next, CString());
            return true;
        }
    }
    return false;
}

// The two ClassWizard zones of the handlers, with what is wrong with each
// one needed that is not whole.
struct HandlerZones
{
    Zone declarations;
    Zone map;
};

// The declarations are sought in the header and the map in the implementation. A zone that is not
// whole is still returned; CheckHandlerZones decides whether that matters.
HandlerZones FindHandlerZones(const CString& header, const CString& implementation, const CLWClassFiles& cls)
{
    return {FindZone(header, CLWAnaliser::StartMarker("AFX_MSG", cls.name), CLWAnaliser::EndMarker("AFX_MSG"), false),
            FindMessageMapZone(implementation, cls.name)};
}

// The two flags tell which zones the caller is about to change; trouble in one it does not need is
// not reported. Both are examined before returning, so a single call can add two problems.
bool CheckHandlerZones(const HandlerZones& zones, const CLWClassFiles& cls, bool declarations, bool map,
                       std::vector<CString>& problems)
{
    // The result depends on what this call adds, so problems already in the list do not make it
    // fail.
    const std::size_t before = problems.size();
    if (declarations && zones.declarations.state != Zone::Whole)
        problems.push_back(DescribeZoneTrouble(zones.declarations, cls.headerFile,
                                               CLWAnaliser::StartMarker("AFX_MSG", cls.name),
                                               CLWAnaliser::EndMarker("AFX_MSG")));
    if (map && zones.map.state != Zone::Whole)
        problems.push_back(DescribeZoneTrouble(zones.map, cls.implementationFile,
                                               CLWAnaliser::StartMarker("AFX_MSG_MAP", cls.name),
                                               CLWAnaliser::EndMarker("AFX_MSG_MAP")));
    return problems.size() == before;
}
} // namespace

// Gathers the map entries that the model can be compared with. A window message is stored under
// its own name with an empty value, a control notification as "IDC_A|BN_CLICKED" with the id as
// value; TakeOutDeletedHandlers tells the two apart by that value. Entries unknown to the tables,
// or for a control the dialog does not list, are left out and so are never taken for deleted ones.
void CLWAnaliser::CollectCodeHandlersIn(const CString& implementation, const CLWClassFiles& cls,
                                        const CLWClassHandlers& handlers, CMapStringToString& present,
                                        CMapStringToString* functions)
{
    CString unused;
    for (const CLWMessageMapEntry& entry : ReadMessageMapEntries(implementation, cls.name))
    {
        if (!entry.IsControlEntry())
        {
            if (WindowTable().Lookup(entry.message, unused))
                present.SetAt(entry.message, "");
        }
        else if (ControlTable().Lookup(entry.code, unused) && HasControl(handlers, entry.controlId))
        {
            // InsertNewHandlers and TakeOutDeletedHandlers build the same id, bar and code to look
            // entries up, so the three must change together.
            present.SetAt(entry.controlId + "|" + entry.code, entry.controlId);
            if (functions != nullptr)
                functions->SetAt(entry.controlId + "|" + entry.code, entry.function);
        }
    }
}

// Returns 0 on success. On a file that cannot be found or read it tells the user, returns 1 and
// leaves the map as it was.
int CLWAnaliser::CollectCodeHandlers(const CString& folder, const CLWClassFiles& cls, const CLWClassHandlers& handlers,
                                     CMapStringToString& present)
{
    CString path;
    CString bytes;
    if (!CLWProjectFiles::Resolve(folder, cls.implementationFile, path) || !CLWProjectFiles::Read(path, bytes))
    {
        CodeGenMessage("Could not open implementation file for msg updates", CodeGenIcon::Stop);
        return 1;
    }
    CollectCodeHandlersIn(bytes, cls, handlers, present);
    return 0;
}

// Composes the new text first, then checks the zones it needs, and only then changes the sources;
// a return of 1 therefore leaves both texts as they were. Each handler ends up in one of two
// lists: overridden, when the class already has the framework's virtual, or added, when text was
// composed for it. Handlers already in the map or unknown to the tables are in neither.
int CLWAnaliser::InsertNewHandlers(CString& header, CString& implementation, const CLWClassFiles& cls,
                                   const CLWClassHandlers& handlers, std::vector<CLWHandlerRef>& written,
                                   std::vector<CString>& problems)
{
    CMapStringToString present;
    CollectCodeHandlersIn(implementation, cls, handlers, present);
    const HandlerZones zones = FindHandlerZones(header, implementation, cls);
    // A declaration already in the zone (or already written for another
    // handler of this update) is not written again; nor a definition.
    auto declared = [&](const CString& function, const CString& declarations) {
        // A broken zone has no range to read and counts as declaring nothing. The declaration is
        // then composed, which makes CheckHandlerZones ask for that zone and stop the update.
        return CLWNamesFunction(declarations, function) ||
               (zones.declarations.state == Zone::Whole && ZoneDeclares(header, zones.declarations, function));
    };
    CString declarations, entries, definitions, found;
    std::vector<CLWHandlerRef> added;
    std::vector<CLWHandlerRef> overridden;
    for (std::size_t h = 0; h < handlers.messageHandlers.size(); ++h)
    {
        const CString& message = handlers.messageHandlers[h].name;
        CString text;
        // The message is either in the map already or has no prototype to write from.
        if (present.Lookup(message, found) || !WindowTable().Lookup(message, text))
            continue;
        const int bar = text.Find('|');
        const CString prototype = bar < 0 ? text : text.Left(bar);
        const CString function = WordAt(text, " |()", 1);
        // A virtual the framework calls: declared as one, with no map entry;
        // nothing to write when the class has it already.
        if (!CLWFrameworkWindowOverride(message).IsEmpty())
        {
            if (CLWClassHasFunction(header, implementation, cls.name, function))
            {
                // A control index of -1 marks a message of the class itself; handlers of controls
                // carry their index in handlers.controls.
                overridden.push_back({-1, int(h)});
                continue;
            }
            if (!declared(function, declarations))
                declarations += "\tvirtual " + prototype + ";\n";
            // The implementation needs no search here, since CLWClassHasFunction has just found no
            // definition in it.
            if (!CLWNamesFunction(definitions, function))
                AppendDefinition(definitions, MakeMessageHandlerBody(text, cls));
            added.push_back({-1, int(h)});
            continue;
        }
        if (!declared(function, declarations))
            declarations += "\tafx_msg " + prototype + ";\n";
        // WM_SIZE becomes ON_WM_SIZE(). The entry names no function, so the declared name has to
        // be the one the framework's macro expects.
        entries += "\tON_" + message + "()\n";
        // Declaration, map entry and definition are decided separately, so a function the user has
        // already written gets just the parts it lacks.
        if (!CLWDefinesFunction(implementation, cls.name, function) && !CLWNamesFunction(definitions, function))
            AppendDefinition(definitions, MakeMessageHandlerBody(text, cls));
        added.push_back({-1, int(h)});
    }
    if (handlers.hasDialog)
        for (std::size_t c = 0; c < handlers.controls.size(); ++c)
        {
            const CLWControlSpec& control = handlers.controls[c];
            for (std::size_t h = 0; h < control.handlers.size(); ++h)
            {
                const CString& code = control.handlers[h].name;
                CString kind;
                // The control table holds the kind of handler for each notification code; a code
                // it does not know cannot be written.
                if (present.Lookup(control.resourceText + "|" + code, found) || !ControlTable().Lookup(code, kind))
                    continue;
                // The framework calls the class's own override: nothing to write.
                const CString override = CLWFrameworkOverride(control.resourceText, code);
                // Without an override in the class, IDOK is treated like any other button and gets
                // a map entry of its own.
                if (!override.IsEmpty() && CLWClassHasFunction(header, implementation, cls.name, override))
                {
                    overridden.push_back({int(c), int(h)});
                    continue;
                }
                const CString name = MakeHandlerName(code, control.resourceText);
                // The kind "afx_msg" means a handler without parameters; any other value leads to
                // ON_NOTIFY with its two parameters.
                const bool notify = kind != "afx_msg";
                if (!declared(name, declarations))
                    declarations += notify ? "\tafx_msg void " + name + "(NMHDR* pNMHDR, LRESULT* pResult);\n"
                                           : "\tafx_msg void " + name + "();\n";
                // EN_CHANGE of IDC_EDIT1 gives "ON_EN_CHANGE(IDC_EDIT1, OnChangeEdit1)". The entry
                // is written even when the function exists, because two controls whose ids lead to
                // the same name share one function but need an entry each.
                entries += notify ? "\tON_NOTIFY(" + code + ", " + control.resourceText + ", " + name + ")\n"
                                  : "\tON_" + code + "(" + control.resourceText + ", " + name + ")\n";
                if (!CLWDefinesFunction(implementation, cls.name, name) && !CLWNamesFunction(definitions, name))
                    AppendDefinition(definitions,
                                     MakeControlHandlerBody(name, cls, control.handlers[h].body, notify ? TRUE : FALSE));
                added.push_back({int(c), int(h)});
            }
        }
    // Overridden handlers need no text, so they are reported even if the zone check below fails.
    written.insert(written.end(), overridden.begin(), overridden.end());
    if (entries.IsEmpty() && declarations.IsEmpty() && definitions.IsEmpty())
        return 0;
    // A zone that receives nothing may be missing: an update made up of definitions alone passes
    // without either.
    if (!CheckHandlerZones(zones, cls, !declarations.IsEmpty(), !entries.IsEmpty(), problems))
        return 1;
    // The implementation first: in a class kept in one file its positions
    // come after the header's.
    if (!entries.IsEmpty())
        CAnaliser::Splice(implementation, zones.map.end.start, zones.map.end.start, entries);
    // The definitions start on a line of their own, after a blank one.
    if (!definitions.IsEmpty() && !implementation.IsEmpty() && implementation.Right(1) != "\n")
        definitions = "\n" + definitions;
    // The length is read after the entries went in, so the definitions land at the real end of the
    // text. Empty definitions add nothing.
    CAnaliser::Splice(implementation, implementation.GetLength(), implementation.GetLength(), definitions);
    if (!declarations.IsEmpty())
    {
        // Found again rather than taken from zones: when header and implementation are the same
        // string, the splices above have already changed it.
        const Zone zone = FindZone(header, StartMarker("AFX_MSG", cls.name), EndMarker("AFX_MSG"), false);
        CAnaliser::Splice(header, zone.end.start, zone.end.start, declarations);
    }
    // Reported last, once the text of these handlers is in place.
    written.insert(written.end(), added.begin(), added.end());
    return 0;
}

// Removes the map entry and the declaration of each handler found in the code but not in the
// model; the definition stays, and the report tells the user to remove it. Returns 0 with an empty
// report when there is nothing to delete, and 1 with both texts unchanged when a step fails.
int CLWAnaliser::TakeOutDeletedHandlers(CString& header, CString& implementation, const CLWClassFiles& cls,
                                        const CLWClassHandlers& handlers, CString& report,
                                        std::vector<CString>& problems)
{
    report.Empty();
    CMapStringToString present;
    CMapStringToString functions;
    CollectCodeHandlersIn(implementation, cls, handlers, present, &functions);
    // Keep only the entries the model no longer has.
    std::vector<std::pair<CString, CString>> removed;
    for (POSITION p = present.GetStartPosition(); p != nullptr;)
    {
        CString key, resourceText;
        present.GetNextAssoc(p, key, resourceText);
        bool wanted = false;
        // A value that is not empty marks a control's entry, whose key has to be rebuilt from id
        // and code; a window message is compared by name alone.
        if (!resourceText.IsEmpty())
        {
            for (const CLWControlSpec& control : handlers.controls)
                if (control.resourceText == resourceText)
                    for (const CLWHandlerSpec& handler : control.handlers)
                        wanted = wanted || resourceText + "|" + handler.name == key;
        }
        else
            for (const CLWHandlerSpec& handler : handlers.messageHandlers)
                wanted = wanted || handler.name == key;
        if (!wanted)
            removed.emplace_back(key, resourceText);
    }
    if (removed.empty())
        return 0;
    const HandlerZones zones = FindHandlerZones(header, implementation, cls);
    // Both zones must be whole here, whatever is being deleted, because an entry and its
    // declaration are taken out together.
    if (!CheckHandlerZones(zones, cls, true, true, problems))
        return 1;

    // Worked on copies: a line that cannot be taken out changes neither text.
    const bool oneFile = &header == &implementation;
    CString newHeader = header;
    CString newImplementation = oneFile ? CString() : implementation;
    // With one file both removals must work on the same copy; with two copies, storing the second
    // would undo the cuts made in the first.
    CString& targetImplementation = oneFile ? newHeader : newImplementation;
    CString text = "The folowing message handlers were deleted while updating " + cls.name + ": \n";
    for (const auto& [key, resourceText] : removed)
    {
        CString function, code;
        std::vector<CString> entry;
        if (!resourceText.IsEmpty())
        {
            // For the key "IDC_A|BN_CLICKED" word 1 is BN_CLICKED.
            code = WordAt(key, " |()", 1);
            functions.Lookup(key, function);
            // An entry that names no function falls back on the name a new handler would have been
            // given.
            if (function.IsEmpty())
                function = MakeHandlerName(code, resourceText);
            entry = {code, resourceText};
        }
        else
        {
            CString tableText;
            if (WindowTable().Lookup(key, tableText))
                function = WordAt(tableText, " |()", 1);
            // The message name is enough to find its line, as WM_SIZE is part of ON_WM_SIZE().
            entry = {key};
        }
        if (code.IsEmpty() && !resourceText.IsEmpty())
        {
            problems.push_back(cls.implementationFile + ": the message map entry " + key + " names no notification.");
            return 1;
        }
        // The zone is located anew for each entry, since the previous round's cut has moved the
        // positions.
        if (!RemoveZoneLine(targetImplementation, FindMessageMapZone(targetImplementation, cls.name), entry, false))
        {
            problems.push_back(cls.implementationFile + ": the message map line of " + function +
                               " could not be found again in //{{AFX_MSG_MAP(" + cls.name + ").");
            return 1;
        }
        // A declaration the user already took out is not looked for again.
        if (!function.IsEmpty())
            RemoveZoneLine(newHeader,
                           FindZone(newHeader, StartMarker("AFX_MSG", cls.name), EndMarker("AFX_MSG"), false),
                           {function}, true);
        // Listed even if no declaration was found, as its map entry is gone.
        text += "\t" + function + "\n";
    }
    // The copies replace the caller's texts only after each entry has been taken out. With one
    // file this assignment already carries both kinds of change.
    header = newHeader;
    if (!oneFile)
        implementation = newImplementation;
    report = text + "\nYou are required to manualy remove the implementation.";
    return 0;
}

// Loads both sources, changes them in memory and saves them. A load error code is passed on to the
// caller; a failed insertion returns 1 before anything is saved.
int CLWAnaliser::AddNewHandlers(const CString& folder, const CLWClassFiles& cls, const CLWClassHandlers& handlers,
                                std::vector<CLWHandlerRef>& written)
{
    CMapStringToString present;
    CollectCodeHandlers(folder, cls, handlers, present);
    CLWProjectFiles::SourcePair files;
    const int unread = files.Load(folder, cls.headerFile, cls.implementationFile, "Could not open header file",
                                  "Could not open implementation file");
    if (unread != 0)
        return unread;
    std::vector<CString> problems;
    std::vector<CLWHandlerRef> added;
    if (InsertNewHandlers(files.Header(), files.Implementation(), cls, handlers, added, problems) != 0)
        return 1;
    if (!files.Save())
        return 1;
    // The caller's list grows only after the save succeeded, so it does not name handlers that
    // never reached the files.
    written.insert(written.end(), added.begin(), added.end());
    return 0;
}

// Follows the same order as AddNewHandlers: load, change in memory, save. A failure on the way
// returns a nonzero code before the user is told of any deletion.
int CLWAnaliser::RemoveDeletedHandlers(const CString& folder, const CLWClassFiles& cls,
                                       const CLWClassHandlers& handlers)
{
    CLWProjectFiles::SourcePair files;
    const int unread = files.Load(folder, cls.headerFile, cls.implementationFile, "Could not open header file",
                                  "Could not open implementation file");
    if (unread != 0)
        return unread;
    std::vector<CString> problems;
    CString report;
    if (TakeOutDeletedHandlers(files.Header(), files.Implementation(), cls, handlers, report, problems) != 0)
        return 1;
    if (!files.Save())
        return 1;
    // Shown after the save, so it describes what is in the files. The report is empty when no
    // handler was deleted.
    if (!report.IsEmpty())
        CodeGenMessage(report);
    return 0;
}
