// Imports of other projects as project libraries, their archive, and what
// a library or an import read leaves of the open project's process-wide
// state (stereotypes, class-wizard record, version text).

#include "LibraryTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/CQLMKernelInterfaceImport.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/Stereotype.h"

#include <fstream>

// Writes small project files, imports or opens them beside another project, and checks what that
// leaves behind. Import tests follow one path: store the source files, open the main project, run
// a CQLMKernelInterfaceImport, then read the resulting QLMProjectLib entries and the browser
// items. The files must be written first, because they are built through the same kernel and
// Project() that the main project then occupies. Later tests open libraries through the manager
// and compare the version text and the reclaimer's count before and after. The last one builds a
// module tree up to the depth limit and stores it.
class ImportTest : public LibraryTest
{
protected:
    // A project with three classes, an enumerated type and a "CollectionTypes"
    // module with a class "Set".
    void WriteImported(const std::string& path, const char* name)
    {
        WriteLibrary(path, name, {"A", "B", "C"},
                     [&]
                     {
                         // Neither this module nor its class "Set" is expected among the imported
                         // entities: the tests count four identifiers per file, for EType1, A, B
                         // and C.
                         const QLMKERNELID module = kernel->AddTopModule(0);
                         kernel->GetEntity(module)->SetName("CollectionTypes");
                         kernel->AddClass(module, 0, "Set");
                         kernel->AddEnumeratedType(Project()->GetRootModule()->GetSubModules()[0]->GetId());
                     });
    }
    // The main project with an item for its root module, as the browser has it.
    void NewMain()
    {
        NewProject("Main");
        QLMTreeItem root = itemTree.InsertItem(nullptr, "MainModule", 0, 1, FALSE);
        // The item carries the root module's identifier, which ties the browser entry to its
        // entity.
        itemTree.SetItemData(root, kernel->GetRootModule());
    }
};

TEST_F(ImportTest, ImportedClassesAndTypesAreListedWithReservedIdentifiers)
{
    WriteImported(Path("one.prj"), "One");
    WriteImported(Path("two.PRJ"), "Two");
    NewMain();
    // Taken before the import, so the last check can show that the imported entities stayed out of
    // this list.
    const int mainIds = Project()->GetIdList().GetSize();
    CQLMKernelInterfaceImport import(kernel.get(), Path("one.prj").c_str());
    import.AddFile(Path("two.PRJ").c_str());
    import.Run(nullptr);

    QLMTreeItem libraries = itemTree.FindText(nullptr, "Libraries");
    ASSERT_NE(libraries, nullptr);
    EXPECT_EQ(itemTree.Children(nullptr), (std::vector<std::string>{"MainModule", "Libraries"}));
    EXPECT_EQ(itemTree.Children(libraries), (std::vector<std::string>{"One", "Two"}));
    QLMTreeItem one = itemTree.FindText(libraries, "One");
    EXPECT_EQ(itemTree.Children(one), (std::vector<std::string>{"EType1", "A", "B", "C"}));
    ASSERT_EQ(Project()->GetProjectLibs().GetSize(), 2);
    QLMProjectLib* lib = Project()->GetProjectLibs()[0];
    EXPECT_GT(lib->GetId(), 2000000000u);
    QLMProject* imported = lib->GetProject();
    ASSERT_NE(imported, nullptr);
    // The library entry and the project it holds share one identifier, while the entities inside
    // have their own.
    EXPECT_EQ(imported->GetId(), lib->GetId());
    // Three classes and the enumerated type make four; "Set" is left out.
    EXPECT_EQ(imported->GetIdList().GetSize(), 4);
    for (int i = 0; i < imported->GetIdList().GetSize(); ++i)
    {
        const QLMKERNELID id = imported->GetIdList()[i];
        EXPECT_GT(id, 2000000000u);
        EXPECT_TRUE(imported->GetEntity(id)->IsLibraryEntity());
        // A null key would mean that an entity was recorded without a browser item.
        EXPECT_EQ(Project()->GetItemMap().count(reinterpret_cast<QLMTreeItem>(0)), 0u);
    }
    // Two files with four entities each give eight entries, so the "Libraries", "One" and "Two"
    // items add none.
    EXPECT_EQ(Project()->GetItemMap().size(), 8u);
    EXPECT_EQ(Project()->GetIdList().GetSize(), mainIds); // nothing joined the open registry
}

TEST_F(ImportTest, FileNamesByExtensionAndIndex)
{
    // The upper-case extension must still select the project import.
    WriteImported(Path("caps.PRJ"), "Caps");
    NewMain();
    std::ofstream(Path("control.DLL")) << "not a component";
    std::ofstream(Path("notes.txt")) << "text";
    CQLMKernelInterfaceImport import(kernel.get(), Path("caps.PRJ").c_str());
    import.AddFile(Path("control.DLL").c_str());
    import.AddFile(Path("notes.txt").c_str());
    // Files are counted whatever their extension; the kind matters only when one is imported.
    EXPECT_EQ(import.GetFileCount(), 3);
    // Valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(import.GetFileName(3), nullptr);
    EXPECT_EQ(import.GetFileName(-1), nullptr);
    QLMProject* caps = import.ImportFile(0);
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->GetName(), CString("Caps"));
    // ImportFile, called directly, hands the project to the caller, so the test has to release it.
    GarbageCollector::GetInstance()->Free(caps);
    EXPECT_EQ(import.ImportFile(1), nullptr); // no component import is installed here
    EXPECT_EQ(import.ImportFile(2), nullptr);
    EXPECT_TRUE(HasExtension("a.Prj", ".prj"));
    // The dot is part of the extension, so a bare "prj" does not match.
    EXPECT_FALSE(HasExtension("prj", ".prj"));
}

TEST_F(ImportTest, AMissingFileIsReportedAndTheNextStillImports)
{
    WriteImported(Path("good.prj"), "Good");
    NewMain();
    // The missing file is offered a library dialog, which the user cancels.
    CQLMKernelInterfaceImport import(kernel.get(), Path("missing.prj").c_str());
    import.AddFile(Path("good.prj").c_str());
    // The dialog appears before Run, and only once: good.prj exists, so adding it asks nothing.
    ASSERT_EQ(shell.filters.size(), 1u);
    EXPECT_EQ(shell.filters[0], "Library files (*.dll) |*.dll|ActiveX controls (*.ocx) |*.ocx|All files (*.*) |*.*|");
    import.Run(nullptr);
    // One message with two lines is expected: the general text first, then the path again with the
    // system's reason.
    EXPECT_EQ(shell.messages, std::vector<std::string>{"File " + Path("missing.prj") + " already opened, or missed!\n" +
                                                       Path("missing.prj") + " was not found. (No such file or directory)"});
    // The failed file gets no entry of its own, so "Good" stands at index 0.
    ASSERT_EQ(Project()->GetProjectLibs().GetSize(), 1);
    EXPECT_EQ(Project()->GetProjectLibs()[0]->GetName(), CString("Good"));
}

TEST_F(ImportTest, ChosenFilesImportInTheDialogsOrderAndCancelImportsNothing)
{
    WriteImported(Path("b.prj"), "B");
    WriteImported(Path("a.prj"), "A");
    NewMain();
    shell.choose = false;
    // A null path makes the constructor ask for the files, so the count is already settled before
    // Run.
    CQLMKernelInterfaceImport cancelled(kernel.get(), nullptr);
    EXPECT_EQ(cancelled.GetFileCount(), 0);
    EXPECT_TRUE(shell.lastMultiple);
    shell.choose = true;
    // The order is deliberately not alphabetical: a sorted import would put "A" first and fail the
    // checks below.
    shell.choices = {Path("b.prj"), Path("a.prj")};
    CQLMKernelInterfaceImport chosen(kernel.get(), nullptr);
    chosen.Run(nullptr);
    ASSERT_EQ(Project()->GetProjectLibs().GetSize(), 2);
    EXPECT_EQ(Project()->GetProjectLibs()[0]->GetName(), CString("B"));
    EXPECT_EQ(Project()->GetProjectLibs()[1]->GetName(), CString("A"));
}

TEST_F(ImportTest, ReloadTakesTheFileInUnderTheSameEntityAndReplacesItsItem)
{
    WriteImported(Path("one.prj"), "One");
    NewMain();
    // The import object is gone at the end of this statement, so Reload has to work from what the
    // library itself keeps.
    CQLMKernelInterfaceImport(kernel.get(), Path("one.prj").c_str()).Run(nullptr);
    QLMProjectLib* lib = Project()->GetProjectLibs()[0];
    QLMProject* before = lib->GetProject();
    const QLMKERNELID firstClass = before->GetIdList()[0];
    lib->Reload();
    EXPECT_EQ(Project()->GetProjectLibs().GetSize(), 1);
    // The earlier project is still allocated, so the new one cannot have the same address and the
    // comparison is meaningful.
    EXPECT_NE(lib->GetProject(), before);
    // Identifiers are drawn afresh on a reload and not reused, so one remembered from before does
    // not name the new entity.
    EXPECT_GT(lib->GetProject()->GetIdList()[0], firstClass);
    QLMTreeItem libraries = itemTree.FindText(nullptr, "Libraries");
    EXPECT_EQ(itemTree.Children(libraries), std::vector<std::string>{"One"});
    // Four entries and not eight: those of the earlier read were taken out.
    EXPECT_EQ(Project()->GetItemMap().size(), 4u);
    // The project read before stays with the reclaimer.
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(before), GarbageCollector::kindObject);
}

TEST_F(ImportTest, ADamagedImportLeavesNothingBehind)
{
    WriteImported(Path("one.prj"), "One");
    const auto size = fs::file_size(Path("one.prj"));
    // Half a file still starts like a valid project, so the read fails partway, after it may have
    // created objects.
    fs::resize_file(Path("one.prj"), size / 2);
    NewMain();
    // The counts are taken with the main project already open, so a difference can only come from
    // the failed import.
    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
    const std::size_t stereotypes = StereotypeManager::GetInstance()->GetStereotypes().GetCount();
    const CString version = kernel->GetVersion();
    CQLMKernelInterfaceImport import(kernel.get(), Path("one.prj").c_str());
    // Unlike a missing file, which ends in a message, a damaged one throws out of Run, and the
    // caller must be ready for it.
    EXPECT_THROW(import.Run(nullptr), CArchiveException);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned);
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().GetCount(), stereotypes);
    EXPECT_EQ(kernel->GetVersion(), version);
    EXPECT_EQ(Project()->GetProjectLibs().GetSize(), 0);
    EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
}

TEST_F(ImportTest, AProjectLibraryStoresOnlyItsFileName)
{
    WriteImported(Path("one.prj"), "One");
    NewMain();
    CQLMKernelInterfaceImport(kernel.get(), Path("one.prj").c_str()).Run(nullptr);
    const std::vector<BYTE> bytes = Store();
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(Project()->GetProjectLibs().GetSize(), 1);
    // Load has replaced the open project, so the library must be fetched again.
    QLMProjectLib* lib = Project()->GetProjectLibs()[0];
    EXPECT_EQ(lib->GetFileName(), CString(Path("one.prj").c_str()));
    // Loading does not open the library's file: project and name stay unset until it is read.
    EXPECT_EQ(lib->GetProject(), nullptr);
    EXPECT_TRUE(lib->GetName().IsEmpty());
    // A library that was never read stores the same bytes as one that was, so saving again loses
    // nothing.
    EXPECT_EQ(Store(), bytes);
    // The record is the class tag and the file name alone.
    Bytes expected;
    expected.u32(1).newClass(37, "QLMProjectLib").str(Path("one.prj").c_str());
    const std::vector<BYTE>& tail = expected.data;
    // The record is searched for anywhere in the file; std::search returns the end iterator when
    // it is absent.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end()), bytes.end());
}

// ---- the open project's process-wide state --------------------------------------

class SideReadTest : public LibraryTest
{
protected:
    // The open project with its own stereotype. (What a library leaves of the
    // class-wizard record is tested with the engine, beside the code generator.)
    Stereotype* NewMainWithState()
    {
        NewProject("Main");
        auto* own = new Stereotype(Project());
        own->SetName("Own");
        // The manager is shared by the whole process, so this stereotype is state that a library
        // read could disturb.
        StereotypeManager::GetInstance()->Add(own);
        return own;
    }
};

TEST_F(SideReadTest, ALibraryIsReadUnderItsOwnVersionText)
{
    // An older file: version "0.9.0.9", written before the project's saved value existed.
    NewProject("Old");
    const QLMKERNELID module = kernel->AddTopModule(0);
    Get<QLMModule>(module)->Rename("Shapes");
    kernel->AddClass(module, 0, "Point");
    // Needed below to locate the saved value, which is written just before this counter.
    const std::uint32_t serial = std::uint32_t(Project()->GetSerialCounter());
    std::vector<BYTE> bytes = StoreWith(
        [&](CArchive& ar)
        {
            // Only the text is old here; the project after it is still written in the current
            // layout, so the bytes are adjusted below.
            ar << CString("0.9.0.9");
            ar.WriteObject(kernel->GetProject());
            ar.WriteCount(0);
        });
    kernel->CloseProject();
    Bytes savedThenSerial;
    savedThenSerial.u32(0).u32(serial).str("");
    // Zeros are common in the file, so the pattern includes the serial counter and the last match
    // is taken.
    auto at = std::find_end(bytes.begin(), bytes.end(), savedThenSerial.data.begin(), savedThenSerial.data.end());
    ASSERT_NE(at, bytes.end());
    // Removes only the four bytes of the saved value; the counter and what follows it move up,
    // which gives the older layout.
    bytes.erase(at, at + 4);
    fs::create_directories(dir / "libs/O");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened. Binary mode keeps the bytes unchanged.
    std::ofstream(Path("libs/O/Old.prj"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
    // A current library beside it.
    WriteLibrary(Path("libs/N/New.prj"), "New", {"Line"});

    struct Row
    {
        const char* openVersion;
        const char* library;
        const char* libraryVersion;
        const char* cls;
    };
    // Each row pairs an open project with a library of the other version. Read under the open
    // project's text, the old file would be expected to hold the four erased bytes, and the new
    // one to lack a value it has.
    const Row rows[] = {
        {"0.9.2.8", "libs/O/Old.prj", "0.9.0.9", "Point"},
        {"0.9.0.9", "libs/N/New.prj", "0.9.2.8", "Line"},
    };
    for (const Row& row : rows)
    {
        NewMainWithState();
        kernel->SetVersion(row.openVersion);
        Library* library = manager.OpenLibrary(Path(row.library).c_str(), 0);
        ASSERT_NE(library, nullptr) << row.library;
        EXPECT_EQ(library->GetVersion(), CString(row.libraryVersion));
        EXPECT_NE(library->FindClassByName(row.cls), 0u);
        EXPECT_EQ(kernel->GetVersion(), CString(row.openVersion));
        manager.CloseAll();
    }
    // A file that fails gives the text back too, and leaves nothing open.
    fs::create_directories(dir / "libs/B");
    // Forty bytes are cut from the end, so the version text is read before the failure.
    std::ofstream(Path("libs/B/Broken.prj"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size() - 40));
    kernel->SetVersion("0.9.0.9");
    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
    EXPECT_EQ(manager.OpenLibrary(Path("libs/B/Broken.prj").c_str(), 0), nullptr);
    EXPECT_EQ(kernel->GetVersion(), CString("0.9.0.9"));
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned);
    EXPECT_EQ(manager.GetCount(), 0);
    // The next number handed out is 1 again, so neither the closed libraries nor the failed one
    // still holds a number.
    EXPECT_TRUE(pool.Allocate() == 1);
}

// ---- the depth of the module tree --------------------------------------------------

TEST_F(LibraryTest, ModulesNestOnlyAsDeepAsAProjectCanBeReadAgain)
{
    NewProject("Deep");
    QLMKERNELID module = kernel->AddTopModule(1); // depth 1 below the root module
    // The loop ends with module one level above the limit: with a limit of 900 it adds depths 2 to
    // 899, which leaves room for one more level.
    for (int depth = 2; depth < QLMKernelInterface::kMaxModuleDepth; ++depth)
    {
        module = kernel->AddSubModule(module, 1);
        ASSERT_NE(module, 0u) << depth;
    }
    // The deepest allowed depth: a basic module with a typed method, and a composed one.
    const QLMKERNELID basic = kernel->AddSubModule(module, 0);
    // It has to be a composed module, so that the refusal below is due to depth and not to the
    // parent's kind.
    const QLMKERNELID composed = kernel->AddSubModule(module, 1);
    ASSERT_TRUE(basic != 0 && composed != 0);
    const QLMKERNELID cls = kernel->AddClass(basic, 0, "Bottom");
    // The inner call runs first and yields the method that receives the parameter. Both types name
    // the class itself, so the deepest level also holds references to be restored.
    kernel->AddParameterTyped("p", "Bottom", kernel->AddMethodTyped("m", "Bottom", cls));
    EXPECT_TRUE(shell.messages.empty());
    // One level more is refused, with the reason.
    EXPECT_EQ(kernel->AddSubModule(composed, 0), 0u);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages.front().find("nested at most 900 deep"), std::string::npos);

    const std::vector<BYTE> bytes = Store();
    ASSERT_TRUE(Load(bytes));
    EXPECT_NE(kernel->GetEntity(cls), nullptr);
    EXPECT_EQ(Store(), bytes);
}
