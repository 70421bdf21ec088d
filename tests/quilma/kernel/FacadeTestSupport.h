/*
 * Lets a test prepare answers and afterwards read, as plain strings, what the kernel asked of its
 * surroundings. The documents fake answers queries from the sets and the map that the test fills,
 * and logs the changes asked for. The commands fake logs macro and property type calls and counts
 * open macros; the application fake sorts its strings into output lines, messages, stops and
 * window calls. Strings are appended in call order, so comparing a whole vector also checks the
 * sequence within that one log.
 */
#pragma once
// Recording fakes of the document port, the command macros and the shell
// calls that the clean-up of module uses, the visibility pass and the
// facade's window rows make.

#include "ModelTestSupport.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Open diagrams: module diagrams by module, the use symbols they show (a
// symbol stands for its use's identifier), and what was done to them.
class RecordingDocuments : public IKernelDocuments
{
public:
    // From here to DeleteFile the fakes do nothing and log nothing, so a test cannot tell whether
    // they were called. The array is left as the caller passed it.
    void GetOpenDocuments(CArray<CGraficDoc*, CGraficDoc*>&) override {}
    CGraficDoc* OpenDocumentFile(const CString&) override { return nullptr; }
    void CloseDocument(CGraficDoc*) override {}
    void SetReadOnly(CGraficDoc*) override {}
    BOOL IsModified(CGraficDoc*) override { return FALSE; }
    CString GetPathName(CGraficDoc*) override { return CString(); }
    QLMKERNELID GetKey(CGraficDoc*) override { return 0; }
    void SetKeys(CGraficDoc*, QLMKERNELID, QLMKERNELID) override {}
    void SetLibraryNumber(CGraficDoc*, WORD) override {}
    CGraficDoc* NewModuleDiagram() override { return nullptr; }
    CGraficDoc* NewClassDiagram() override { return nullptr; }
    void SetTitles(CGraficDoc*, const CString&) override {}
    void AddSymbolAtOrigin(CGraficDoc*, int, QLMKERNELID) override {}
    BOOL RemoveSymbolOf(CGraficDoc*, QLMKERNELID) override { return FALSE; }
    void ArrangeDiagram(CGraficDoc*) override {}
    void DeleteFile(const CString&) override {}

    CGraficDoc* FindModuleDiagram(QLMKERNELID module) override
    {
        return openModules.count(module) != 0 ? Doc(module) : nullptr;
    }
    // The diagram is ignored: a use listed in useSymbols is found in whichever document is asked.
    CObiectGrafic* FindUseSymbol(CGraficDoc*, QLMKERNELID use) override
    {
        return useSymbols.count(use) != 0 ? reinterpret_cast<CObiectGrafic*>(std::uintptr_t(use)) : nullptr;
    }
    BOOL IsMarkedDeleted(CObiectGrafic* symbol) override { return marked.count(Id(symbol)) != 0; }
    void ClearDeletedMark(CObiectGrafic* symbol) override
    {
        marked.erase(Id(symbol));
        calls.push_back("clear mark " + std::to_string(Id(symbol)));
    }
    // Nothing leaves useSymbols, so FindUseSymbol still finds the symbol afterwards. Deleting 12
    // from the diagram of module 5 logs "delete shapes 12 in 5".
    void DeleteShapes(CGraficDoc* document, QLMKERNELID id) override
    {
        calls.push_back("delete shapes " + std::to_string(id) + " in " + std::to_string(Id(document)));
    }
    void InvalidateViews(CGraficDoc* document) override
    {
        calls.push_back("invalidate " + std::to_string(Id(document)));
    }
    // The request is logged whether or not the line is drawn, and the relation stays in
    // drawnRelations, so a repeated deletion returns TRUE again.
    BOOL DeleteRelationLine(QLMKERNELID relation, QLMKERNELID keptEnd) override
    {
        calls.push_back("delete line " + std::to_string(relation) + " keeping " + std::to_string(keptEnd));
        return drawnRelations.count(relation) != 0 ? TRUE : FALSE;
    }
    // A module with an empty list returns TRUE and adds nothing, unlike a module without an entry.
    // Identifiers are appended; what ids already held stays.
    BOOL GetOpenClassDiagramEntities(QLMKERNELID module, CArray<QLMKERNELID, QLMKERNELID>& ids) override
    {
        auto found = classDiagrams.find(module);
        if (found == classDiagrams.end())
            return FALSE;
        for (QLMKERNELID id : found->second)
            ids.Add(id);
        return TRUE;
    }

    // The pointer is the module's number in disguise: 5 becomes address 5, and Id turns it back.
    // No object lies behind it, so it may be passed on and compared but must not be dereferenced.
    static CGraficDoc* Doc(QLMKERNELID module) { return reinterpret_cast<CGraficDoc*>(std::uintptr_t(module)); }
    template <class T> static QLMKERNELID Id(T* pointer) { return QLMKERNELID(reinterpret_cast<std::uintptr_t>(pointer)); }

    std::set<QLMKERNELID> openModules;
    std::set<QLMKERNELID> useSymbols;
    std::set<QLMKERNELID> marked;
    std::set<QLMKERNELID> drawnRelations;
    std::map<QLMKERNELID, std::vector<QLMKERNELID>> classDiagrams;
    std::vector<std::string> calls;
};

// Commands that record the macros and property changes besides the deletions.
class MacroCommands : public RecordingCommands
{
public:
    void BeginMacro() override
    {
        calls.push_back("begin macro");
        ++depth;
    }
    // A run without an open macro is logged but returns FALSE and leaves depth at 0: begin, run,
    // run gives TRUE and then FALSE.
    BOOL RunRecordedMacro() override
    {
        calls.push_back("run macro");
        if (depth == 0)
            return FALSE;
        --depth;
        return TRUE;
    }
    // The qualified call goes straight to IKernelCommands, past any override in RecordingCommands.
    int SetFutureType(QLMProperty* property, const CString& name) override
    {
        calls.push_back(std::string("future type ") + property->GetName().GetString() + " " + name.GetString());
        return IKernelCommands::SetFutureType(property, name);
    }
    int SetPropertyType(QLMProperty* property, QLMType* type) override
    {
        calls.push_back(std::string("type ") + property->GetName().GetString() + " " +
                        (type != nullptr ? type->GetName().GetString() : "null"));
        return IKernelCommands::SetPropertyType(property, type);
    }
    int depth = 0;
};

// The output window, the stop messages and the text windows.
class OutputApplication : public RecordingApplication
{
public:
    // Clearing and showing share the vector with the rows, so a test sees whether the window was
    // cleared before the first row.
    void ClearOutput() override { lines.push_back("clear"); }
    void ShowOutputBar() override { lines.push_back("show"); }
    void AddOutputLine(int kind, const CString& text, int code, QLMKERNELID id) override
    {
        lines.push_back(std::to_string(kind) + " " + text.GetString() + " " + std::to_string(code) + " " +
                        std::to_string(id));
    }
    void ShowMessage(const CString& text) override { messages.emplace_back(text.GetString()); }
    void ShowStopMessage(const CString& text) override { stops.emplace_back(text.GetString()); }
    void SaveAndCloseDocuments(const CString& path) override
    {
        windows.push_back(std::string("save and close ") + path.GetString());
    }
    // With openResult left null the caller sees a failed open; the path is logged either way.
    CDocument* OpenDocumentFile(const CString& path) override
    {
        windows.push_back(std::string("open ") + path.GetString());
        return openResult;
    }
    void ShowClassHeader(CDocument*, QLMClass* cls) override
    {
        windows.push_back(std::string("header of ") + cls->GetName().GetString());
    }

    std::vector<std::string> lines;
    std::vector<std::string> messages;
    std::vector<std::string> stops;
    std::vector<std::string> windows;
    CDocument* openResult = nullptr;
};
