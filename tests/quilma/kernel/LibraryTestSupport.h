/*
 * Runs library code against an in-memory shell and tree while its project files lie on disk. A
 * test presets the shell's answers in public fields, acts through the kernel or the manager, and
 * then reads what the shell and the tree recorded. SetUp links these objects to the kernel, and
 * TearDown closes the libraries and the project while the objects still exist. WriteLibrary builds
 * a small project in the kernel and has WriteCurrent store it, so a test opens its own project
 * only after its library files are written.
 */
#pragma once
// Fakes and a fixture for the libraries: a shell that answers the library
// folders and records messages, a tree that keeps its items, a library
// manager with its number pool, and project files written into a temporary
// folder.

#include "ModelTestSupport.h"

#include "framework/core/CFile.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/ProjectIdPool.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class ShellApplication : public RecordingApplication
{
public:
    CString GetDirectories(const CString& valueName) override
    {
        return valueName == "Library files" ? CString(libraryFiles.c_str()) : CString();
    }
    void ShowMessage(const CString& text) override { messages.emplace_back(text.GetString()); }
    void SetStatusText(const CString& text) override
    {
        status.emplace_back(text.GetString());
        statusStands = true;
    }
    void BeginWaitCursor() override { ++waiting; }
    // A status text set during a wait no longer stands once the count falls to 0, while one set
    // afterwards does. With two nested waits the first end takes waiting from 2 to 1 and leaves
    // statusStands alone.
    void EndWaitCursor() override
    {
        // The shell puts back "Ready" when the outermost wait ends.
        if (--waiting == 0)
            statusStands = false;
    }
    BOOL ShowDiagramWindow(QLMKERNELID id) override
    {
        shown.push_back(id);
        return TRUE;
    }
    // The preset paths are added to chosen even when choose is false, so only the return value
    // tells a caller whether the choice was confirmed.
    BOOL ChooseFiles(const CString&, const CString&, const CString& filter, BOOL multiple,
                     CStringArray& chosen) override
    {
        filters.emplace_back(filter.GetString());
        lastMultiple = multiple != FALSE;
        for (const std::string& path : choices)
            chosen.Add(path.c_str());
        return choose ? TRUE : FALSE;
    }
    void ClearPropertiesWindow() override { ++propertiesCleared; }

    std::string libraryFiles;
    std::vector<std::string> messages;
    std::vector<std::string> status;
    bool statusStands = false; // a status text that no wait's end has put back since
    int waiting = 0;
    std::vector<QLMKERNELID> shown;
    std::vector<std::string> filters;
    std::vector<std::string> choices;
    bool choose = false;
    bool lastMultiple = false;
    int propertiesCleared = 0;
};

// A tree whose items know their parents, texts and deletion.
class ItemTree : public RecordingTree
{
public:
    // The whole tree is searched, whatever start item is passed, and the first living match wins.
    // Id 0 is never found, even if items carry it.
    BOOL FindItem(QLMTreeItem, QLMKERNELID id, QLMTreeItem& found) override
    {
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].data == id && id != 0 && Alive(Handle(i)))
            {
                found = Handle(i);
                return TRUE;
            }
        }
        return FALSE;
    }
    // Deletion only marks the item. It stays in items, because handles are positions there and
    // removing an entry would shift the later ones. Each living child then marks its own subtree
    // in the same way.
    void DeleteItem(QLMTreeItem item) override
    {
        deleted.insert(item);
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].parent == item && Alive(Handle(i)))
                DeleteItem(Handle(i));
        }
    }
    BOOL ItemHasChildren(QLMTreeItem item) override { return Children(item).empty() ? FALSE : TRUE; }
    // A handle is the index plus one, so its value is already the index of the following item. For
    // handle 2, which is items[1], the scan starts at items[2] and stops at the first living item
    // with the same parent.
    QLMTreeItem GetNextSiblingItem(QLMTreeItem item) override
    {
        const std::size_t index = reinterpret_cast<std::size_t>(item);
        for (std::size_t i = index; i < items.size(); ++i)
        {
            if (items[i].parent == items[index - 1].parent && Alive(Handle(i)))
                return Handle(i);
        }
        return nullptr;
    }
    CString GetItemText(QLMTreeItem item) override
    {
        return items.at(reinterpret_cast<std::size_t>(item) - 1).text.c_str();
    }
    void SortChildren(QLMTreeItem item) override { sorted.push_back(item); }
    void SetItemBold(QLMTreeItem item) override { bold.insert(item); }

    // Adding one keeps the item at index 0 apart from the null handle, which means the top level.
    static QLMTreeItem Handle(std::size_t index) { return reinterpret_cast<QLMTreeItem>(index + 1); }
    bool Alive(QLMTreeItem item) const { return deleted.count(item) == 0; }
    // The texts of the living children of the item (null: the top level).
    std::vector<std::string> Children(QLMTreeItem parent) const
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].parent == parent && Alive(Handle(i)))
                texts.push_back(items[i].text);
        }
        return texts;
    }
    QLMTreeItem FindText(QLMTreeItem parent, const std::string& text) const
    {
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].parent == parent && items[i].text == text && Alive(Handle(i)))
                return Handle(i);
        }
        return nullptr;
    }

    std::set<QLMTreeItem> deleted;
    std::set<QLMTreeItem> bold;
    std::vector<QLMTreeItem> sorted;
};

class LibraryTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        kernel->SetTreeLink(&itemTree);
        kernel->SetApplication(&shell);
        manager.SetIdPool(&pool);
        kernel->SetLibraryManager(&manager);
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders. A leftover folder of the same name is emptied first.
        dir = fs::temp_directory_path() /
              ("qlm-libraries-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The folder goes last, after the libraries and the project are closed and the base fixture is
    // down.
    void TearDown() override
    {
        manager.CloseAll();
        kernel->CloseProject();
        ModelTest::TearDown();
        fs::remove_all(dir);
    }

    std::string Path(const std::string& relative) const { return (dir / relative).string(); }

    // Writes the facade's project to the file, with no diagram files.
    void WriteCurrent(const std::string& path, const char* version = nullptr)
    {
        fs::create_directories(fs::path(path).parent_path());
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        if (version == nullptr)
        {
            kernel->StoreProject(ar);
        }
        else
        {
            // With a version given, the version text and the project object are written by hand in
            // that order, so a test can produce a file that carries a version text of its choice.
            CString text(version);
            ar << text;
            ar.WriteObject(kernel->GetProject());
        }
        ar.WriteCount(0);
        ar.Close();
    }

    // A project file of a project named name whose module "Shapes" holds the
    // classes (each with an attribute "x"); the facade's project is closed after.
    void WriteLibrary(const std::string& path, const char* name, std::initializer_list<const char*> classes,
                      const std::function<void()>& extra = {})
    {
        NewProject(name);
        const QLMKERNELID module = kernel->AddTopModule(0);
        Get<QLMModule>(module)->Rename("Shapes");
        for (const char* cls : classes)
        {
            const QLMKERNELID id = kernel->AddClass(module, 0, cls);
            kernel->AddAttribute("x", 0, id);
        }
        // The callback runs while the project is open and not yet stored, so what it adds to the
        // model goes into the file.
        if (extra)
            extra();
        WriteCurrent(path);
        kernel->CloseProject();
    }

    ShellApplication shell;
    ItemTree itemTree;
    // Declared before the manager, so it is destroyed after the manager that holds its address.
    ProjectIdPool pool;
    LibraryManager manager;
    fs::path dir;
};
