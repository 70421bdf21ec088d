/*
 * Lets a test drive the kernel without windows and then read, from public members of the fakes,
 * what the kernel told them. The KernelTest fixture hands the fakes to the facade as plain
 * pointers before a test and takes the facade down while they are still alive. For the file
 * format, Bytes builds input through chained calls, LoadFrom passes such input to a loading
 * function, and StoreWith returns what a storing function wrote, so that both directions can be
 * checked byte by byte.
 */
#pragma once
// Recording fakes of what the kernel calls of the windows and the
// application, a fixture with a fresh facade and reclaimer, and helpers that
// build archive bytes by hand.

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/StereotypeManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

class RecordingTree : public IProjectList
{
public:
    void Append(QLMKERNELID id) override { calls.push_back("Append " + std::to_string(id)); }
    void Update(QLMKERNELID id, BOOL) override { calls.push_back("Update " + std::to_string(id)); }
    void Delete(QLMKERNELID id) override { calls.push_back("Delete " + std::to_string(id)); }
    void DeleteAllItems() override { calls.push_back("DeleteAllItems"); }
    QLMTreeItem GetRootItem() override { return &root; }
    // Succeeds only when the search starts at the root and the identifier is not 0; otherwise
    // found stays as it was. The handle given is the identifier itself, not a position in items,
    // so it does not fit SetItemData or serve as a parent for Paths.
    BOOL FindItem(QLMTreeItem start, QLMKERNELID id, QLMTreeItem& found) override
    {
        calls.push_back("FindItem " + std::to_string(id));
        if (start != &root || id == 0)
            return FALSE;
        found = reinterpret_cast<QLMTreeItem>(std::uintptr_t(id));
        return TRUE;
    }
    // The handle is the number of items after the insertion, so the first item gets 1 and null
    // stays free to mean no parent. The flag for inserting first is recorded but does not change
    // the order of items.
    QLMTreeItem InsertItem(QLMTreeItem parent, const CString& text, int image, int selectedImage,
                           BOOL first) override
    {
        items.push_back(Item{parent, text.GetString(), image, selectedImage, first != FALSE, 0});
        return reinterpret_cast<QLMTreeItem>(items.size()); // 1-based handle
    }
    // Handle 1 stands for items[0]. A handle that InsertItem never gave out, null included, makes
    // at() throw.
    void SetItemData(QLMTreeItem item, QLMKERNELID id) override
    {
        items.at(reinterpret_cast<std::size_t>(item) - 1).data = id;
    }

    struct Item
    {
        QLMTreeItem parent;
        std::string text;
        int image;
        int selectedImage;
        bool first;
        QLMKERNELID data;
    };
    // The items as "parent text / text" lines, in insertion order.
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> out;
        for (const Item& item : items)
        {
            std::string path = item.text;
            // Climbs from the item to its topmost parent, putting each name in front: "c" under
            // "b" under "a" gives "a/b/c". Parents must be null or handles from InsertItem.
            for (QLMTreeItem p = item.parent; p != nullptr;)
            {
                const Item& up = items.at(reinterpret_cast<std::size_t>(p) - 1);
                path = up.text + "/" + path;
                p = up.parent;
            }
            out.push_back(path);
        }
        return out;
    }

    // Only its address matters: it is the handle of the root item.
    int root = 0;
    std::vector<std::string> calls;
    std::vector<Item> items;
};

class RecordingApplication : public IKernelApplication
{
public:
    // Answers null for an identifier the test has not put into symbols, and looking it up adds no
    // entry.
    CObiectGrafic* FindSymbol(QLMKERNELID id) override
    {
        auto it = symbols.find(id);
        return it == symbols.end() ? nullptr : it->second;
    }
    void CopyStereotypeSettings(CObiectGrafic* symbol, Stereotype* stereotype) override
    {
        copies.emplace_back(symbol, stereotype);
    }
    void UpdateEntityDocuments(QLMKERNELID id) override { updatedDocuments.push_back(id); }
    void SetProgress(int percent) override { progress.push_back(percent); }
    // Lets every entity through except those whose name the test put into hidden.
    BOOL PassesBrowserFilter(QLMProjectEntity* entity) override
    {
        return hidden.count(entity->GetName().GetString()) == 0;
    }
    void ReportHeaderFile(const CString& fileName, QLMProjectEntity*) override
    {
        headerFiles.emplace_back(fileName.GetString());
    }
    void ReportSourceFile(const CString& fileName, QLMProjectEntity*) override
    {
        sourceFiles.emplace_back(fileName.GetString());
    }
    void ShowMessage(const CString& text) override { messages.emplace_back(text.GetString()); }
    void ShowModuleUseOnDiagram(QLMModuleUse* use) override { shownUses.push_back(use); }
    void ShowOutputBar() override { ++outputBarShown; }
    // Kind 2 with the text "x" is kept as "2 x". The identifier goes into outputIds at the same
    // position, so the two lists must be read together; the unnamed number is dropped.
    void AddOutputLine(int kind, const CString& text, int, QLMKERNELID id) override
    {
        outputLines.push_back(std::to_string(kind) + " " + text.GetString());
        outputIds.push_back(id);
    }

    std::map<QLMKERNELID, CObiectGrafic*> symbols;
    std::vector<std::pair<CObiectGrafic*, Stereotype*>> copies;
    std::vector<QLMKERNELID> updatedDocuments;
    std::vector<int> progress;
    std::set<std::string> hidden;
    std::vector<std::string> headerFiles;
    std::vector<std::string> sourceFiles;
    std::vector<std::string> messages;
    std::vector<QLMModuleUse*> shownUses;
    int outputBarShown = 0;
    std::vector<std::string> outputLines; // kind, blank, text
    std::vector<QLMKERNELID> outputIds;
};

// Libraries by number, each answering from its own project.
class FakeLibraryManager : public ILibraryManager
{
public:
    // The identifier's library number selects the project, which then looks up the full
    // identifier. The projects are not owned here, so they must live as long as they are listed.
    QLMProjectEntity* FindLibraryForId(QLMKERNELID id) override
    {
        auto it = libraries.find(GetLibraryNumber(id));
        return it == libraries.end() ? nullptr : it->second->GetEntity(id);
    }
    // The map is ordered, so the identifiers come by ascending library number.
    void AppendLibraryIds(CArray<QLMKERNELID, QLMKERNELID>& ids) override
    {
        for (auto& [number, project] : libraries)
            ids.Append(project->GetIdList());
    }
    BOOL LinkLibraries() override
    {
        ++linkCalls;
        return linkResult;
    }
    // Counts the call before looking at the visitor, so refused visitors count too. A visitor that
    // is not a KernelVisitor gets false.
    bool Accept(Visitor* visitor) override
    {
        ++acceptCalls;
        KernelVisitor* kernelVisitor = dynamic_cast<KernelVisitor*>(visitor);
        return kernelVisitor != nullptr && kernelVisitor->VisitLibraryManager(nullptr);
    }
    int acceptCalls = 0;
    int linkCalls = 0;
    BOOL linkResult = TRUE;
    std::map<WORD, QLMProject*> libraries;
};

class KernelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLMRegisterKernelClasses();
        kernel = std::make_unique<QLMKernelInterface>();
        ASSERT_EQ(GetKernelInterface(), kernel.get());
        kernel->SetTreeLink(&tree);
        kernel->SetApplication(&application);
        kernel->SetLibraryManager(&libraries);
    }
    // The facade goes first, while the fakes it points to and the collector it frees through still
    // exist. The collector goes last, because its Destroy deletes whatever is still registered.
    void TearDown() override
    {
        kernel.reset();
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
    }

    // A project made current and registered in itself, as the facade does.
    QLMProject* MakeCurrentProject(const char* name = "P")
    {
        auto* project = new QLMProject(name);
        kernel->SetCurrentProject(project);
        project->RegisterEntity(project);
        return project;
    }

    // The fakes are declared before the kernel, so they are also destroyed after it.
    RecordingTree tree;
    RecordingApplication application;
    FakeLibraryManager libraries;
    std::unique_ptr<QLMKernelInterface> kernel;
};

// A kernel reporting to the application, with a new project "P" open.
inline std::unique_ptr<QLMKernelInterface> MakeKernelWithNewProject(IKernelApplication* application)
{
    // The application must outlive the returned kernel. No tree and no library manager are set
    // here.
    auto kernel = std::make_unique<QLMKernelInterface>();
    kernel->SetApplication(application);
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("P");
    kernel->NewProject(arguments);
    return kernel;
}

// Archive bytes written by hand, little-endian as the archive format has them.
class Bytes
{
public:
    // Keeps only the low eight bits: 0x1FF is written as FF.
    Bytes& u8(unsigned v)
    {
        data.push_back(BYTE(v));
        return *this;
    }
    // The low byte goes first: u16(0x1234) writes 34 12, and u32(0x05000001) writes 01 00 00 05.
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // A short archive string (below 255 bytes).
    Bytes& str(const char* text)
    {
        // The length goes in front and no terminator follows: "ab" becomes 02 61 62.
        const std::size_t n = std::strlen(text);
        u8(unsigned(n));
        data.insert(data.end(), text, text + n);
        return *this;
    }
    // A new class record: 0xFFFF, schema, name length, name.
    Bytes& newClass(unsigned schema, const char* name)
    {
        u16(0xFFFF).u16(schema).u16(unsigned(std::strlen(name)));
        data.insert(data.end(), name, name + std::strlen(name));
        return *this;
    }
    Bytes& null() { return u16(0); }

    std::vector<BYTE> data;
};

// Runs fn on a loading archive over the bytes; answers whether the input was used up.
inline bool LoadFrom(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& fn)
{
    // The file reads directly from the vector, which is why the bytes are taken by value and live
    // until the function returns.
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    fn(ar);
    // Asked before Close, while the archive still knows its position. False means that fn left
    // bytes unread.
    const bool empty = ar.IsBufferEmpty() != FALSE;
    ar.Close();
    return empty;
}

// The bytes fn writes to a storing archive.
inline std::vector<BYTE> StoreWith(const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        // The archive is closed before the file's buffer is read, because bytes it still holds
        // back would be missing from the result.
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    const BYTE* p = file.GetBufferPtr();
    return std::vector<BYTE>(p, p + file.GetLength());
}
