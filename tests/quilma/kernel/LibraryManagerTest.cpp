// The number pool, the library manager and the library containers: opening,
// finding in the listed folders, linking, closing and the browser items.

#include "LibraryTestSupport.h"

#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"

#include <algorithm>
#include "tests/TestPaths.h"

// The numbers run from 1 to 255, and 0 is the answer when none is free. After 200 and then 7 are
// given back, 7 comes out first: the lowest number wins, not the one released earliest.
TEST(ProjectIdPoolTest, GivesTheLowestFreeNumberUpTo255)
{
    ProjectIdPool pool;
    for (int n = 1; n <= 255; ++n)
        ASSERT_EQ(pool.Allocate(), WORD(n));
    EXPECT_EQ(pool.Allocate(), 0);
    pool.Release(200);
    pool.Release(7);
    EXPECT_EQ(pool.Allocate(), 7);
    EXPECT_EQ(pool.Allocate(), 200);
    EXPECT_EQ(pool.Allocate(), 0);
}

TEST_F(LibraryTest, At255OpenLibrariesTheNextIsRefusedAndAFreedNumberIsReused)
{
    WriteLibrary(Path("seed.prj"), "Lib", {"Point"});
    fs::create_directories(dir / "many");
    // Each copy gets its own title, because a library whose title is already open would be
    // answered with the open one and take no new number.
    for (int n = 1; n <= 256; ++n)
        fs::copy_file(Path("seed.prj"), Path("many/Lib" + std::to_string(n) + ".prj"));
    for (int n = 1; n <= 255; ++n)
    {
        Library* library = manager.OpenLibrary(Path("many/Lib" + std::to_string(n) + ".prj").c_str(), 0);
        ASSERT_NE(library, nullptr) << n;
        ASSERT_EQ(library->GetLibraryNumber(), WORD(n));
    }
    // Checked before the refusal, so that the single message expected below can only come from the
    // 256th library.
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(manager.OpenLibrary(Path("many/Lib256.prj").c_str(), 0), nullptr);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"Could not open library"});
    EXPECT_EQ(manager.GetCount(), 255);

    // With all other numbers taken, 17 is the only one the pool can give next.
    ASSERT_TRUE(manager.CloseLibrary(17));
    Library* reopened = manager.OpenLibrary(Path("many/Lib256.prj").c_str(), 0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetLibraryNumber(), 17);
    // Its identifiers carry the number; the open project's do not reach it.
    const QLMKERNELID point = reopened->FindClassByName("Point");
    EXPECT_EQ(GetLibraryNumber(point), 17);
    EXPECT_TRUE(manager.IsLibraryId(point));
    EXPECT_EQ(manager.FindLibraryForId(point)->GetName(), CString("Point"));
    // Clearing the top byte removes the library number: 0x11000005 would become 5, an identifier
    // of the open project.
    EXPECT_FALSE(manager.IsLibraryId(point & 0x00FFFFFFu));
    QLMKERNELID noLibrary = point;
    // SetLibraryNumber changes its argument in place, so it works on a copy and point keeps its
    // number.
    SetLibraryNumber(noLibrary, 0);
    EXPECT_FALSE(manager.IsLibraryId(noLibrary));
}

TEST_F(LibraryTest, SameFileOrSameTitleGivesTheOpenLibrary)
{
    WriteLibrary(Path("a/Lib.prj"), "Lib", {"Point"});
    fs::create_directories(dir / "b");
    // The second file has the same title in another folder, so only the title can lead to the open
    // library; the repeated path before it covers the same file.
    fs::copy_file(Path("a/Lib.prj"), Path("b/Lib.prj"));
    Library* first = manager.OpenLibrary(Path("a/Lib.prj").c_str(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.OpenLibrary(Path("a/Lib.prj").c_str(), 0), first);
    EXPECT_EQ(manager.OpenLibrary(Path("b/Lib.prj").c_str(), 0), first);
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(shell.status.front(), "Opening library Lib ...");
}

TEST_F(LibraryTest, LibraryFilesLieOneLevelBelowAListedFolder)
{
    WriteLibrary(Path("seed.prj"), "Lib", {"Point"});
    struct Row
    {
        const char* where;
        bool found;
    };
    const Row rows[] = {
        {"B/sub/Found.prj", true},
        {"A/Direct.prj", false},
        {"B/sub/deeper/Deep.prj", false},
    };
    // The list has an empty entry between its two folders, which must not disturb the search in
    // the second one.
    shell.libraryFiles = Path("A") + ";;" + Path("B");
    for (const Row& row : rows)
    {
        // The file is put in place before the lookup, so an empty answer comes from its depth and
        // not from its absence. B/sub/Found.prj is one folder below B; A/Direct.prj lies in the
        // listed folder itself and Deep.prj two folders below.
        fs::create_directories(fs::path(Path(row.where)).parent_path());
        fs::copy_file(Path("seed.prj"), Path(row.where));
        const CString name = fs::path(row.where).filename().string().c_str();
        const CString found = manager.FindLibraryFile(name);
        EXPECT_EQ(std::string(found.GetString()), row.found ? Path(row.where) : std::string()) << row.where;
    }
    // A name that would leave the folder is never looked for.
    EXPECT_TRUE(manager.FindLibraryFile("../sub/Found.prj").IsEmpty());
}

// A library's list of diagram files as a damaged file may hold it: one record
// named twice, or the last one cut off halfway. Each record is freed once
// (the sanitizers see to it): the first file opens, its diagram listed once;
// the second is refused.
TEST_F(LibraryTest, DiagramRecordsNamedTwiceOrCutOffAreFreedOnce)
{
    BuildShop();
    // Writes the current project followed by a hand-made list of diagram records, giving either
    // the file with the repeated record or the one cut short.
    auto write = [&](const std::string& path, bool cutOff)
    {
        fs::create_directories(fs::path(path).parent_path());
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            kernel->StoreProject(ar);
            CDiskFile shop(1, "Shop.dgm"), other(2, "Other.dgm");
            // The count says 2 in both files. Writing the same object a second time stores a
            // reference to the first record, so loading yields one object twice.
            ar.WriteCount(2);
            ar.WriteObject(&shop);
            ar.WriteObject(cutOff ? &other : &shop);
            ar.Close();
        }
        // Cuts the file only after the block above has closed it. The two missing bytes belong to
        // the last record, while the count still promises it.
        if (cutOff)
            fs::resize_file(path, fs::file_size(path) - 2);
    };
    const std::string twice = Path("records/Twice.prj"), cut = Path("records/Cut.prj");
    write(twice, false);
    write(cut, true);

    Library* library = manager.OpenLibrary(twice.c_str(), 0);
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->GetDocumentFiles().GetSize(), 1);
    EXPECT_EQ(fs::path(library->GetDocumentFiles()[0].GetString()).filename(), "Shop.dgm");
    EXPECT_EQ(manager.OpenLibrary(cut.c_str(), 0), nullptr);
    // The refused file leaves nothing behind: only the first library is still counted.
    EXPECT_EQ(manager.GetCount(), 1);
}

TEST_F(LibraryTest, OpeningAndClosingKeepsTheLibrariesItem)
{
    WriteLibrary(Path("libs/One/One.prj"), "One", {"Point"});
    WriteLibrary(Path("libs/Two/Two.prj"), "Two", {"Line"});
    Library* one = manager.OpenLibrary(Path("libs/One/One.prj").c_str(), 0);
    Library* two = manager.OpenLibrary(Path("libs/Two/Two.prj").c_str(), 0);
    ASSERT_TRUE(one != nullptr && two != nullptr);
    QLMTreeItem libraries = itemTree.FindText(nullptr, "Libraries");
    ASSERT_NE(libraries, nullptr);
    // The item that groups the libraries is shown in bold, and the libraries stand under it in the
    // order they were opened.
    EXPECT_EQ(itemTree.bold.count(libraries), 1u);
    EXPECT_EQ(itemTree.Children(libraries), (std::vector<std::string>{"One", "Two"}));
    // The library's root module has no item: its modules stand under the library's.
    EXPECT_EQ(itemTree.Children(one->GetTreeItem()), std::vector<std::string>{"Shapes"});

    // One of two libraries closes, so the common item must stay; it goes with the last library.
    EXPECT_TRUE(manager.CloseLibrary(one->GetLibraryNumber()));
    EXPECT_TRUE(itemTree.Alive(libraries));
    // The second library opened holds number 2.
    EXPECT_TRUE(manager.CloseLibrary(2));
    EXPECT_FALSE(itemTree.Alive(libraries));
    // A number no longer open is answered with FALSE and clears no properties, so the counter
    // stays at two for the two real closings.
    EXPECT_FALSE(manager.CloseLibrary(2));
    EXPECT_EQ(shell.propertiesCleared, 2);
    // Opening a library after the common item has gone makes the item again, as the last one at
    // the top level.
    ASSERT_NE(manager.OpenLibrary(Path("libs/One/One.prj").c_str(), 0), nullptr);
    EXPECT_EQ(itemTree.Children(nullptr).back(), "Libraries");
}

// A project "Main" that uses the classes named of the library (its
// collector holds their delegates); answers the delegates' identifiers.
class LinkTest : public LibraryTest
{
protected:
    // Makes the open project use the library through a temporary container around the fixture's
    // kernel. The collector must be asked for before DelegateClass, since the delegates are kept
    // in it. Detach comes before the container goes out of scope, because the kernel belongs to
    // the fixture. The class is written ::Project, as the fixture's own Project() hides the name.
    std::vector<QLMKERNELID> UseLibrary(Library* library, std::initializer_list<const char*> classes)
    {
        ::Project container{CString()};
        container.Attach(kernel.get());
        container.GetDelegatedClassesDocument(library);
        std::vector<QLMKERNELID> delegates;
        for (const char* cls : classes)
            delegates.push_back(library->DelegateClass(library->FindClassByName(cls), &container, TRUE));
        container.Detach();
        return delegates;
    }
};

TEST_F(LinkTest, DelegatesAreMadeOnceAndRebindOnLoad)
{
    WriteLibrary(Path("libs/Lib/Geometry.prj"), "Geometry", {"Point", "Line"});
    shell.libraryFiles = Path("libs");
    NewProject("Main");
    Library* library = manager.OpenLibrary(Path("libs/Lib/Geometry.prj").c_str(), 0);
    ASSERT_NE(library, nullptr);
    ::Project container{CString()};
    container.Attach(kernel.get());
    const QLMKERNELID pointClass = library->FindClassByName("Point");
    EXPECT_EQ(library->FindDelegate(pointClass, &container), 0u); // no collector yet: reported, 0
    container.GetDelegatedClassesDocument(library);
    EXPECT_EQ(library->FindDelegate(pointClass, &container), 0u);
    // The first call makes the delegate; the second, like FindDelegate, must answer the same
    // identifier instead of making another.
    const QLMKERNELID point = library->DelegateClass(pointClass, &container, TRUE);
    EXPECT_EQ(library->DelegateClass(pointClass, &container, TRUE), point);
    EXPECT_EQ(library->FindDelegate(pointClass, &container), point);
    container.Detach();

    auto* delegate = Get<QLMSimpleClassDelegate>(point);
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->GetName(), CString("Point"));
    // The link names the class by its path: project, root module, module and class. The binding
    // after a load depends on these names.
    EXPECT_EQ(delegate->GetDelegateLink(), CString("Geometry::MainModule::Shapes::Point"));
    EXPECT_EQ(delegate->GetAttributes().GetSize(), 1);
    // Library number 0 shows that the delegate belongs to the open project, although the class it
    // stands for lives in the library.
    EXPECT_EQ(GetLibraryNumber(point), 0);
    auto* collector = dynamic_cast<QLMLibraryCollector*>(delegate->GetOwner());
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->GetName(), CString("Geometry"));
    EXPECT_EQ(collector->GetLibraryFileName(), CString("Geometry.prj"));
    EXPECT_TRUE(Project()->IsLibraryLinked(library->GetLibraryNumber()));
    EXPECT_TRUE(Project()->IsInLibraryCollector(point));
    EXPECT_TRUE(Project()->IsLibraryCollectorId(collector->GetId()));

    // Saved, closed (libraries first) and loaded: the delegate binds again.
    const std::vector<BYTE> first = Store();
    // Closing the libraries leaves the project open, so the old delegate can still be examined; it
    // has merely lost the attributes it showed from the library.
    manager.CloseAll();
    EXPECT_EQ(delegate->GetAttributes().GetSize(), 0); // unbound when its library closed
    ASSERT_TRUE(Load(first));
    // Loading replaces the project, so the delegate is fetched again by its identifier and the
    // earlier pointer is no longer used.
    auto* loaded = Get<QLMSimpleClassDelegate>(point);
    ASSERT_NE(loaded, nullptr);
    // The load showed its linking, and no status text stays behind once it is done.
    EXPECT_NE(std::find(shell.status.begin(), shell.status.end(), "Linking library Geometry ..."), shell.status.end());
    EXPECT_FALSE(shell.statusStands) << shell.status.back();
    EXPECT_EQ(shell.waiting, 0);
    ASSERT_EQ(loaded->GetAttributes().GetSize(), 1);
    EXPECT_EQ(loaded->GetAttributes()[0]->GetName(), CString("x"));
    EXPECT_EQ(loaded->GetId(), point);
    EXPECT_EQ(loaded->GetDelegatedType()->GetName(), CString("Point"));
    EXPECT_EQ(manager.GetCount(), 1);
    // Loading and linking must not change what is saved: the same bytes come out again.
    EXPECT_EQ(Store(), first);
    // The library's own collector is found again, not made twice.
    ::Project again{CString()};
    again.Attach(kernel.get());
    again.GetDelegatedClassesDocument(manager.GetAt(0));
    again.Detach();
    EXPECT_EQ(Project()->GetLibrariesModule()->GetSubModules().GetSize(), 1);
}

// Both library projects are called "Same", but their files have different titles, so both can be
// open at once. The second collector becomes "Same1", while each keeps its own file name, by which
// it is found again.
TEST_F(LinkTest, SecondCollectorOfTheSameProjectNameGetsANumber)
{
    WriteLibrary(Path("libs/A/One.prj"), "Same", {"Point"});
    WriteLibrary(Path("libs/B/Two.prj"), "Same", {"Line"});
    NewProject("Main");
    UseLibrary(manager.OpenLibrary(Path("libs/A/One.prj").c_str(), 0), {"Point"});
    UseLibrary(manager.OpenLibrary(Path("libs/B/Two.prj").c_str(), 0), {"Line"});
    QLMComposedModule* libraries = Project()->GetLibrariesModule();
    ASSERT_NE(libraries, nullptr);
    EXPECT_EQ(libraries->GetName(), CString("Libraries"));
    ASSERT_EQ(libraries->GetSubModules().GetSize(), 2);
    EXPECT_EQ(libraries->GetSubModules()[0]->GetName(), CString("Same"));
    EXPECT_EQ(libraries->GetSubModules()[1]->GetName(), CString("Same1"));
    CStringArray files;
    // The files are listed in the order of the collectors.
    Project()->GetUsedLibraryFiles(files);
    ASSERT_EQ(files.GetSize(), 2);
    EXPECT_EQ(files[0], CString("One.prj"));
    EXPECT_EQ(files[1], CString("Two.prj"));
    EXPECT_EQ(Project()->FindLibraryCollectorByFile("One.prj"), libraries->GetSubModules()[0]);
    EXPECT_EQ(Project()->FindLibraryCollectorByFile("one.prj"), nullptr); // exact comparison
}

// Lib2 opens by its full path at first, but its folder is not under a listed one. On loading, only
// the file name is known, so the search fails for Lib2 after Lib1 has been opened.
TEST_F(LinkTest, AMissingSecondLibraryLeavesTheFirstOpen)
{
    WriteLibrary(Path("libs/A/Lib1.prj"), "Lib1", {"Point"});
    WriteLibrary(Path("elsewhere/Lib2.prj"), "Lib2", {"Line"});
    shell.libraryFiles = Path("libs");
    NewProject("Main");
    UseLibrary(manager.OpenLibrary(Path("libs/A/Lib1.prj").c_str(), 0), {"Point"});
    UseLibrary(manager.OpenLibrary(Path("elsewhere/Lib2.prj").c_str(), 0), {"Line"});
    const std::vector<BYTE> bytes = Store();
    manager.CloseAll();
    // Cleared so that the comparison below sees only what the load reports.
    shell.messages.clear();

    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(shell.messages,
              std::vector<std::string>{"The path of the Lib2 library couldn't be found.\nPlease make sure that the "
                                       "parent folder is listed in the Tools->Options->Directories->Library Files"});
    // The library that was found stays open although the load fails, while no project is left
    // open.
    ASSERT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetAt(0)->GetName(), CString("Lib1"));
    EXPECT_EQ(kernel->GetProject(), nullptr);
}

// Here both files are found, but Lib2 no longer has the class "Line" that its delegate names. The
// failure comes while binding, and then Lib1, which was in order, is closed as well; a missing
// file leaves it open.
TEST_F(LinkTest, AnUnbindableLibraryClosesEveryLibraryOfThePass)
{
    WriteLibrary(Path("libs/A/Lib1.prj"), "Lib1", {"Point"});
    WriteLibrary(Path("libs/B/Lib2.prj"), "Lib2", {"Line"});
    shell.libraryFiles = Path("libs");
    NewProject("Main");
    UseLibrary(manager.OpenLibrary(Path("libs/A/Lib1.prj").c_str(), 0), {"Point"});
    UseLibrary(manager.OpenLibrary(Path("libs/B/Lib2.prj").c_str(), 0), {"Line"});
    const std::vector<BYTE> bytes = Store();
    manager.CloseAll();
    // The library's class has another name now.
    WriteLibrary(Path("libs/B/Lib2.prj"), "Lib2", {"Segment"});
    shell.messages.clear();

    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"Could not link library Lib2"});
    EXPECT_EQ(manager.GetCount(), 0);
    // The pool gives 1 only if the closed libraries have returned their numbers.
    EXPECT_TRUE(pool.Allocate() == 1);
}

TEST_F(LinkTest, ACollectorNameThatIsNoPlainProjectFileIsReportedMissing)
{
    WriteLibrary(Path("libs/A/Lib1.prj"), "Lib1", {"Point"});
    shell.libraryFiles = Path("libs");
    NewProject("Main");
    UseLibrary(manager.OpenLibrary(Path("libs/A/Lib1.prj").c_str(), 0), {"Point"});
    // No library may stay open, or the collector could be satisfied without a search for its file.
    manager.CloseAll();
    // The first name would lead from libs/A back to a file that exists, so it must be refused for
    // its form. The second is an absolute path, and the third has the wrong extension.
    for (const char* name : {"../A/Lib1.prj", "/etc/Lib1.prj", "Lib1.txt"})
    {
        // The project has a single collector, whose file name is overwritten in each round.
        auto* collector = dynamic_cast<QLMLibraryCollector*>(Project()->GetLibrariesModule()->GetSubModules()[0]);
        collector->SetLibraryFileName(name);
        shell.messages.clear();
        EXPECT_FALSE(manager.LinkLibraries()) << name;
        ASSERT_EQ(shell.messages.size(), 1u) << name;
        EXPECT_NE(shell.messages[0].find("couldn't be found"), std::string::npos);
        EXPECT_EQ(manager.GetCount(), 0) << name;
    }
}

TEST_F(LinkTest, LibrariesThatUseEachOtherOpenOnceAndCloseTogether)
{
    // Lib1 uses Lib2's class; Lib2 uses Lib1's: a cycle of uses.
    WriteLibrary(Path("libs/L1/Lib1.prj"), "Lib1", {"Point"});
    WriteLibrary(Path("libs/L2/Lib2.prj"), "Lib2", {"Line"});
    shell.libraryFiles = Path("libs");
    // Each round rebuilds one library file as a project that uses the other. In the first, Lib2 is
    // still the plain file written above; in the second, Lib1 already uses Lib2.
    for (auto [self, other, cls] : {std::tuple{"Lib1", "Lib2", "Line"}, std::tuple{"Lib2", "Lib1", "Point"}})
    {
        // The fourth character is the digit: "Lib1" gives libs/L1/Lib1.prj.
        const std::string selfPath = Path(std::string("libs/L") + (self[3]) + "/" + self + ".prj");
        const std::string otherPath = Path(std::string("libs/L") + (other[3]) + "/" + other + ".prj");
        // Reopened as the project: the facade's own project of that name.
        NewProject(self);
        const QLMKERNELID module = kernel->AddTopModule(0);
        Get<QLMModule>(module)->Rename("Shapes");
        // The class keeps the name it had in the plain file, so delegates that name it by its path
        // still find it.
        kernel->AddAttribute("x", 0, kernel->AddClass(module, 0, self[3] == '1' ? "Point" : "Line"));
        UseLibrary(manager.OpenLibrary(otherPath.c_str(), 0), {cls});
        // The libraries are closed before the file is written, as the file about to be replaced
        // may itself be among them. The delegates stay in the project and are saved with it.
        manager.CloseAll();
        WriteCurrent(selfPath);
        kernel->CloseProject();
    }
    NewProject("Main");
    shell.messages.clear();
    Library* lib1 = manager.OpenLibrary(Path("libs/L1/Lib1.prj").c_str(), 0);
    ASSERT_NE(lib1, nullptr);
    EXPECT_TRUE(shell.messages.empty());
    // Opening Lib1 brings in Lib2, and Lib2's use of Lib1 is met by the library already being
    // opened. Without that, the cycle would open further copies or never end.
    EXPECT_EQ(manager.GetCount(), 2);
}

TEST_F(LibraryTest, ADamagedLibraryFileIsRefusedInsteadOfOpeningUnderTheProjectsNumber)
{
    WriteLibrary(Path("good/Good.prj"), "Good", {"Point"});
    // A damaged file kept among the library fuzz target's seeds.
    const fs::path damaged =
        fs::path(QlmSourceDir()) / "tests/quilma/kernel/fuzz/library_corpus/library-opens-as-number-0.prj";
    ASSERT_TRUE(fs::exists(damaged));
    fs::create_directories(Path("damaged"));
    // A copy is opened, so the kept seed file itself stays untouched.
    fs::copy_file(damaged, Path("damaged/Fuzzed.prj"));

    Library* library = manager.OpenLibrary(Path("damaged/Fuzzed.prj").c_str(), 0);
    // Looks at the number first, so that a library opened by mistake also reports which number it
    // took; the check after it fails in that case too.
    if (library != nullptr)
    {
        EXPECT_EQ(library->GetLibraryNumber(), 1) << "a library opened at all has its pool number";
    }
    EXPECT_EQ(library, nullptr);
    EXPECT_EQ(manager.GetCount(), 0);
    // The number taken for the attempt must be given back, or each refused file would use up one
    // of the 255.
    EXPECT_FALSE(pool.IsInUse(1));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"Could not open library"});

    // The next library opens under the number the damaged one did not keep.
    Library* good = manager.OpenLibrary(Path("good/Good.prj").c_str(), 0);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetLibraryNumber(), 1);
}
