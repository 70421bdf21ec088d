// Writing new message handlers into a framework class's sources and taking
// out the entries of handlers the model no longer has. Every search stays
// inside its ClassWizard zone.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWZoneSearch.h"
#include "quilma/codegen/CodeGenPorts.h"

using namespace CLWZoneSearch;

namespace
{
CMapStringToString& WindowTable()
{
    return *CLWManager::GetInstance()->GetWindowMessageMap();
}

CMapStringToString& ControlTable()
{
    return *CLWManager::GetInstance()->GetControlMessageMap();
}

bool HasControl(const CLWClassHandlers& handlers, const CString& resourceText)
{
    if (!handlers.hasDialog)
        return false;
    for (const CLWControlSpec& control : handlers.controls)
        if (control.resourceText == resourceText)
            return true;
    return false;
}

CString WordAt(const CString& text, const char* separators, std::size_t index)
{
    const std::vector<CString> words = SplitWords(text, separators);
    return index < words.size() ? words[index] : CString();
}

// Inserts text before the zone's end line; 1 when the zone is not whole.
int InsertBeforeEnd(CString& file, const CString& start, const CString& end, const CString& text)
{
    const Zone zone = FindZone(file, start, end, false);
    if (zone.state != Zone::Whole)
        return 1;
    CAnaliser::Splice(file, zone.end.start, zone.end.start, text);
    return 0;
}

// Removes the first line inside the zone holding every part; false when none does.
bool RemoveZoneLine(CString& file, const CString& start, const CString& end, const std::vector<CString>& parts)
{
    const Zone zone = FindZone(file, start, end, false);
    if (zone.state != Zone::Whole)
        return false;
    for (int position = zone.begin.next, next = 0; position < zone.end.start; position = next)
    {
        const CString line = CAnaliser::ReadLine(file, position, next);
        bool all = true;
        for (const CString& part : parts)
            all = all && line.Find(part) >= 0;
        if (all)
        {
            CAnaliser::Splice(file, position, next, CString());
            return true;
        }
    }
    return false;
}
} // namespace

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
    CString unused;
    for (const CLWMessageMapEntry& entry : ReadMessageMapEntries(bytes, cls.name))
    {
        if (!entry.IsControlEntry())
        {
            if (WindowTable().Lookup(entry.message, unused))
                present.SetAt(entry.message, "");
        }
        else if (ControlTable().Lookup(entry.code, unused) && HasControl(handlers, entry.controlId))
            present.SetAt(entry.controlId + "|" + entry.code, entry.controlId);
    }
    return 0;
}

int CLWAnaliser::AddNewHandlers(const CString& folder, const CLWClassFiles& cls, const CLWClassHandlers& handlers,
                                std::vector<CLWHandlerRef>& written)
{
    CMapStringToString present;
    CollectCodeHandlers(folder, cls, handlers, present);
    CString declarations, entries, definitions, found;
    for (std::size_t h = 0; h < handlers.messageHandlers.size(); ++h)
    {
        const CString& message = handlers.messageHandlers[h].name;
        CString text;
        if (present.Lookup(message, found) || !WindowTable().Lookup(message, text))
            continue;
        const int bar = text.Find('|');
        declarations += "\tafx_msg " + (bar < 0 ? text : text.Left(bar)) + ";\n";
        entries += "\tON_" + message + "()\n";
        definitions += MakeMessageHandlerBody(text, cls) + "\n";
        written.push_back({-1, int(h)});
    }
    if (handlers.hasDialog)
        for (std::size_t c = 0; c < handlers.controls.size(); ++c)
        {
            const CLWControlSpec& control = handlers.controls[c];
            for (std::size_t h = 0; h < control.handlers.size(); ++h)
            {
                const CString& code = control.handlers[h].name;
                CString kind;
                if (present.Lookup(control.resourceText + "|" + code, found) || !ControlTable().Lookup(code, kind))
                    continue;
                const CString name = MakeHandlerName(code, control.resourceText);
                if (kind == "afx_msg")
                {
                    declarations += "\tafx_msg void " + name + "();\n";
                    entries += "\tON_" + code + "(" + control.resourceText + ", " + name + ")\n";
                    definitions += MakeControlHandlerBody(name, cls, control.handlers[h].body, FALSE);
                }
                else
                {
                    declarations += "\tafx_msg void " + name + "(NMHDR* pNMHDR, LRESULT* pResult);\n";
                    entries += "\tON_NOTIFY(" + code + ", " + control.resourceText + ", " + name + ")\n";
                    definitions += MakeControlHandlerBody(name, cls, control.handlers[h].body, TRUE);
                }
                written.push_back({int(c), int(h)});
            }
        }
    if (declarations.IsEmpty())
        return 0;
    const int declared = CLWProjectFiles::Edit(folder, cls.headerFile, 1, "Could not open header file", [&](CString& file) {
        return InsertBeforeEnd(file, StartMarker("AFX_MSG", cls.name), EndMarker("AFX_MSG"), declarations);
    });
    const int mapped = CLWProjectFiles::Edit(
        folder, cls.implementationFile, 1, "Could not open implementation file", [&](CString& file) {
            if (InsertBeforeEnd(file, StartMarker("AFX_MSG_MAP", cls.name), EndMarker("AFX_MSG_MAP"), entries) != 0)
                return 1;
            CAnaliser::Splice(file, file.GetLength(), file.GetLength(), definitions);
            return 0;
        });
    // Code counts as present only where both files took it.
    if (declared + mapped != 0)
        written.clear();
    return declared + mapped;
}

int CLWAnaliser::RemoveDeletedHandlers(const CString& folder, const CLWClassFiles& cls,
                                       const CLWClassHandlers& handlers)
{
    CMapStringToString present;
    CollectCodeHandlers(folder, cls, handlers, present);
    // Keep only the entries the model no longer has.
    std::vector<std::pair<CString, CString>> removed;
    for (POSITION p = present.GetStartPosition(); p != nullptr;)
    {
        CString key, resourceText;
        present.GetNextAssoc(p, key, resourceText);
        bool wanted = false;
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

    const int declarations =
        CLWProjectFiles::Edit(folder, cls.headerFile, 1, "Could not open header file", [&](CString& file) {
            const Zone zone = FindZone(file, StartMarker("AFX_MSG", cls.name), EndMarker("AFX_MSG"), false);
            if (zone.state != Zone::Whole)
                return 1;
            for (const auto& [key, resourceText] : removed)
            {
                CString sought;
                CString text;
                if (!resourceText.IsEmpty())
                    sought = MakeHandlerName(WordAt(key, "|", 1), resourceText);
                else if (WindowTable().Lookup(key, text))
                    sought = WordAt(text, " |()", 1);
                else
                    continue;
                if (sought.IsEmpty() ||
                    !RemoveZoneLine(file, StartMarker("AFX_MSG", cls.name), EndMarker("AFX_MSG"), {sought}))
                    return 1;
            }
            return 0;
        });

    const int entries = CLWProjectFiles::Edit(
        folder, cls.implementationFile, 1, "Could not open implementation file", [&](CString& file) {
            const CString start = StartMarker("AFX_MSG_MAP", cls.name);
            const CString end = EndMarker("AFX_MSG_MAP");
            if (FindZone(file, start, end, false).state != Zone::Whole)
                return 1;
            CString report = "The folowing message handlers were deleted while updating " + cls.name + ": \n";
            bool any = false;
            int result = 0;
            for (const auto& [key, resourceText] : removed)
            {
                CString name;
                bool removedLine = false;
                if (!resourceText.IsEmpty())
                {
                    const CString code = WordAt(key, " |()", 1);
                    removedLine = !code.IsEmpty() && RemoveZoneLine(file, start, end, {code, resourceText});
                    name = MakeHandlerName(code, resourceText);
                }
                else
                {
                    CString text;
                    if (WindowTable().Lookup(key, text))
                        name = WordAt(text, " |()", 1);
                    removedLine = RemoveZoneLine(file, start, end, {key});
                }
                if (!removedLine)
                {
                    result = 1;
                    break;
                }
                report += "\t" + name + "\n";
                any = true;
            }
            report += "\nYou are required to manualy remove the implementation.";
            if (any)
                CodeGenMessage(report);
            return result;
        });
    return declarations + entries;
}
