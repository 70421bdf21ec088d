/*
 * Lets the import run in a test without real windows, project files or source files on disk. The
 * fixture ImportTest installs a recording object or function for each of these ports, then a test
 * builds a browse tree with the helpers in build, imports it and checks the recorded calls or the
 * Listing of the model. Questions are answered from queues that the test fills beforehand. The
 * ports are global to the import, so the fixture removes them again after each test.
 */
#pragma once
// A recording fake of the import's windows with scripted answers, recorded
// files-tree reports, bodies served from memory, browse nodes built by hand
// and a project with the predefined types in its "BasicTypes".

#include "tests/quilma/kernel/ModelTestSupport.h"

#include "quilma/import/ImportContext.h"
#include "quilma/import/ImportPorts.h"
#include "quilma/import/VxlImport.h"
#include "quilma/kernel/QLMStandardType.h"

#include "browsefile/vxliterator.h"
#include "browsefile/vxlpriv.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Documents, views and symbols are opaque handles to the import. Here a document and its view are
// the same Document address, and a symbol is the address of an entry in that document's symbols. A
// symbol handle therefore holds only until the next class is placed on or removed from that
// document, since the vector may move its entries.
class RecordingWindows : public IImportWindows
{
public:
    struct Document
    {
        QLMKERNELID element = 0;
        std::vector<QLMKERNELID> symbols; // one symbol per entry, by entity
        bool modules = false;             // a module diagram
    };

    // Progress and output lines go to lists of their own, so they don't appear among the calls and
    // their order relative to the calls isn't recorded.
    void SetProgress(int percent) override { progress.push_back(percent); }
    void AddOutputInformation(const CString& text) override { output.push_back(text.GetString()); }
    void ShowMessage(const CString& text) override { Log("box " + std::string(text.GetString())); }
    // With no scripted answer this question is confirmed, whereas AskYesNo falls back to No.
    bool AskOkCancel(const CString& text) override
    {
        Log("ok/cancel " + std::string(text.GetString()));
        return Next(okCancel, 1) != 0;
    }
    bool AskYesNo(const CString& text) override
    {
        Log("yes/no " + std::string(text.GetString()));
        return Next(yesNo, 0) != 0;
    }
    // An empty queue answers 2, which is No, so a test has to script every Yes it wants.
    int AskYesNoYesToAll(const CString& text) override
    {
        Log("ask " + std::string(text.GetString()));
        return Next(answers, 2);
    }
    ImportDocument NewClassDiagram() override
    {
        // Setting makeDiagrams to false plays a window system that can't create a diagram; the
        // import then gets null and no document is stored.
        if (!makeDiagrams)
            return nullptr;
        documents.push_back(std::make_unique<Document>());
        return documents.back().get();
    }
    // Not logged itself, but the later lines name a document by this element, so it has to be set
    // before they can show a meaningful name.
    void SetElementId(ImportDocument document, QLMKERNELID id) override { Doc(document)->element = id; }
    void SetParentElementId(ImportDocument, QLMKERNELID id) override { Log("parent " + Name(id)); }
    void SetDiskFile(QLMKERNELID id, ImportDocument) override { Log("diagram " + Name(id)); }
    void UpdateFrameTitle(ImportDocument) override {}
    void HideMemberGroups(ImportDocument document) override { Log("hide six groups " + Name(Doc(document)->element)); }
    // Goes by the element alone and takes the first match in order of creation, whether it is a
    // class or a module diagram.
    ImportView FindModuleView(QLMKERNELID module) override
    {
        for (auto& document : documents)
        {
            if (document->element == module)
                return document.get();
        }
        return nullptr;
    }
    ImportView GetFirstView(ImportDocument document) override { return document; }
    ImportDocument GetDocument(ImportView view) override { return view; }
    ImportSymbol FindSymbolOnDocument(ImportDocument document, QLMKERNELID id) override
    {
        auto& symbols = Doc(document)->symbols;
        auto it = std::find(symbols.begin(), symbols.end(), id);
        return it == symbols.end() ? nullptr : &*it;
    }
    // Duplicates are not filtered: placing a class twice stores two entries and logs two lines, so
    // a test can notice it.
    void PlaceClassEntity(ImportView view, QLMKERNELID cls) override
    {
        Log("place " + Name(cls) + " on " + Name(Doc(view)->element));
        Doc(view)->symbols.push_back(cls);
    }
    void SetPrincipal(ImportSymbol symbol) override { Log("principal " + Name(*static_cast<QLMKERNELID*>(symbol))); }
    ImportSymbol FindSymbol(QLMKERNELID id) override
    {
        for (auto& document : documents)
        {
            if (ImportSymbol symbol = FindSymbolOnDocument(document.get(), id))
                return symbol;
        }
        return nullptr;
    }
    // Compares addresses, not ids, so a class shown on two diagrams loses only the symbol that was
    // passed in. The line is logged before the erase, because the iterator is invalid afterwards,
    // and the return keeps the loops from using it again. An unknown handle changes nothing.
    void RemoveSymbol(ImportSymbol symbol) override
    {
        for (auto& document : documents)
        {
            for (auto it = document->symbols.begin(); it != document->symbols.end(); ++it)
            {
                if (&*it == symbol)
                {
                    Log("remove " + Name(*it) + " from " + Name(document->element));
                    document->symbols.erase(it);
                    return;
                }
            }
        }
    }
    void ArrangeDiagram(ImportDocument document) override { Log("arrange " + Name(Doc(document)->element)); }
    void ArrangeDiagrams(const std::set<QLMKERNELID>&, const std::set<QLMKERNELID>&) override
    {
        Log("arrange all");
    }
    // The set is walked in ascending id order, so the names in the line follow the ids and not the
    // order in which the classes were touched. The second set is not recorded.
    void Relayout(const std::set<QLMKERNELID>& touched, const std::set<QLMKERNELID>&) override
    {
        std::string text = "relayout";
        for (QLMKERNELID id : touched)
            text += " " + Name(id);
        Log(text);
    }

    ImportDocument NewModuleDiagram() override
    {
        if (!makeDiagrams)
            return nullptr;
        documents.push_back(std::make_unique<Document>());
        documents.back()->modules = true;
        return documents.back().get();
    }
    void RegisterDiagramEntity(ImportDocument document) override
    {
        Log(std::string(Doc(document)->modules ? "module" : "class") + " diagram of " + Name(Doc(document)->element));
    }
    void LayoutAllDiagrams() override { Log("layout all"); }
    // Each hold adds one and each release takes one away, so a balanced import ends at 0.
    void HoldDiagramLayouts(bool hold) override { layoutHolds += hold ? 1 : -1; }

    // Valid only for document and view handles; a symbol handle points to an id and must not be
    // passed here.
    static Document* Doc(void* handle) { return static_cast<Document*>(handle); }
    // The name is looked up at the time of the call, so a recorded line keeps it even if the
    // element is renamed or deleted later.
    static std::string Name(QLMKERNELID id) { return GetKernelInterface()->GetName(id).GetString(); }
    void Log(const std::string& line) { calls.push_back(line); }
    // Takes the answers in the order the test queued them, then returns the given default for
    // every further question.
    static int Next(std::deque<int>& queue, int otherwise)
    {
        if (queue.empty())
            return otherwise;
        const int value = queue.front();
        queue.pop_front();
        return value;
    }

    std::deque<int> answers; // Yes 1, Yes To All 3, No 2, 0 asks again
    std::deque<int> yesNo;   // 1 Yes, 0 No
    std::deque<int> okCancel; // 1 OK (when empty), 0 Cancel
    bool makeDiagrams = true;
    int layoutHolds = 0; // holds begun and not yet ended
    std::vector<std::string> calls;
    std::vector<int> progress;
    std::vector<std::string> output; // the lines for the output window
    // Held by pointer so that a Document keeps its address, and with it its handle, when the
    // vector grows.
    std::vector<std::unique_ptr<Document>> documents;
};

class RecordingFiles : public IProjectFiles
{
public:
    void AddHeaderFile(const CString& fileName, QLMProjectEntity* entity) override
    {
        calls.push_back("header " + std::string(fileName.GetString()) + " " + entity->GetName().GetString());
    }
    void AddSourceFile(const CString& fileName, QLMProjectEntity* entity) override
    {
        calls.push_back("source " + std::string(fileName.GetString()) + " " + entity->GetName().GetString());
    }
    std::vector<std::string> calls;
};

// Bodies served from memory by path, with the real reader's bounds.
inline std::map<std::string, std::string>& ServedBodies()
{
    static std::map<std::string, std::string> bodies;
    return bodies;
}

// Returns 0 for an unknown path, 1 when the range doesn't fit, and 2 when bytes has been filled;
// bytes is left untouched in the first two cases.
inline int ServeBody(const CString& path, uint32_t start, uint32_t end, std::string& bytes)
{
    auto it = ServedBodies().find(path.GetString());
    if (it == ServedBodies().end())
        return 0;
    // The end is inclusive, so it must be smaller than the size. In a text of 10 bytes the range 2
    // to 9 is served as 8 bytes, while an end of 10 is refused.
    if (end >= it->second.size() || end - start > kMaxBodyBytes)
        return 1;
    bytes = it->second.substr(start, size_t(end - start) + 1);
    return 2;
}

// Browse nodes made by hand.
namespace build
{
// Returns the node already attached to its parent, ready to take members. A null module or comment
// leaves that field unset, whereas an empty string is passed on to the setter.
inline VxlPrivClass* Class(VxlNode* parent, const char* name, const char* declaration, const char* module = nullptr,
                           const char* file = "/src/shop.h", const char* comment = nullptr)
{
    auto* node = new VxlPrivClass;
    node->SetString(node->m_name, name);
    node->SetFullName(declaration);
    node->SetFileName(file);
    if (comment)
        node->SetString(node->m_comment, comment);
    if (module)
        node->SetExportModule(module);
    parent->AppendChild(node);
    return node;
}

inline VxlAttribute* Attribute(VxlNode* cls, const char* name, const char* declaration, uint8_t access = 0)
{
    auto* node = new VxlAttribute;
    node->SetString(node->m_name, name);
    node->SetFullName(declaration);
    node->SetAttribute(access);
    cls->AppendChild(node);
    return node;
}

// The body range is stored even without a body file; ServeBody counts both ends as part of the
// body.
inline VxlPrivMethod* Method(VxlNode* cls, const char* name, const char* declaration, uint8_t access = 0,
                             const char* bodyFile = nullptr, uint32_t start = 0, uint32_t end = 0)
{
    auto* node = new VxlPrivMethod;
    node->SetString(node->m_name, name);
    node->SetFullName(declaration);
    node->SetAttribute(access);
    if (bodyFile)
        node->SetBodyFile(bodyFile);
    node->SetBodyStart(start);
    node->SetBodyEnd(end);
    cls->AppendChild(node);
    return node;
}
} // namespace build

class ImportTest : public ModelTest
{
protected:
    // The order matters: the project must exist before its "BasicTypes" module, and that module
    // before the types put into it. The ports are installed last, so building the project leaves
    // no lines in the records.
    void SetUp() override
    {
        ModelTest::SetUp();
        RegisterPrivNodes();
        NewProject();
        AddBasicTypes();
        auto* basic = Get<QLMBasicModule>(basicTypesId);
        for (const char* name : {"Integer", "Real", "Char", "Boolean", "String", "Void"})
        {
            auto* type = new QLMStandardType(name, "", basic);
            basic->AddStandardType(type);
            // Registered with the project as well as added to the module, since Id looks types up
            // through the project's registry.
            Project()->RegisterEntity(type);
        }
        windows.calls.clear();
        windows.answers.clear();
        windows.yesNo.clear();
        windows.progress.clear();
        windows.output.clear();
        windows.documents.clear();
        files.calls.clear();
        SetImportWindows(&windows);
        SetImportFiles(&files);
        SetBodyReader(&ServeBody);
        ServedBodies().clear();
    }
    void TearDown() override
    {
        // The import holds plain pointers to members of this fixture, so they are taken back
        // before the fixture is destroyed.
        SetImportWindows(nullptr);
        SetImportFiles(nullptr);
        SetBodyReader(nullptr);
        ServedBodies().clear();
        ModelTest::TearDown();
        ResetNodeRegistry();
    }

    // Gives 0 for a name that isn't registered, so a test can use it to check that a type is
    // absent.
    QLMKERNELID Id(const char* name) { return Project()->FindRegisteredType(name) ? Project()->FindRegisteredType(name)->GetId() : 0; }
    // Searches only the direct sub-modules of the root, not deeper ones, and gives 0 when none has
    // the name.
    QLMKERNELID ModuleNamed(const char* name)
    {
        QLMModuleArray& modules = Project()->GetRootModule()->GetSubModules();
        for (int i = 0; i < int(modules.GetSize()); ++i)
        {
            if (modules[i]->GetName() == name)
                return modules[i]->GetId();
        }
        return 0;
    }

    RecordingWindows windows;
    RecordingFiles files;
};

// The model as lines: every root sub-module but "BasicTypes" with its
// classes, their members with types, modifiers, access, parameters and bodies.
std::vector<std::string> Listing(QLMProject* project);
