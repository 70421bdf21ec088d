// The project file: new project, store, load, and loads that fail.

#include "KernelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMModule.h"

#include <algorithm>
#include <string>

namespace
{

// Drives the kernel's project file code through byte vectors in memory, so that tests can compare
// whole files, damage them at chosen places and load them again.
class ProjectFileTest : public KernelTest
{
protected:
    // The word goes in first and the name second. Only the word "new" is shown to make a project;
    // with "New" the kernel answers 0.
    QLMKERNELID NewProject(const char* name = "NewProject", const char* word = "new")
    {
        CStringArray arguments;
        arguments.Add(word);
        arguments.Add(name);
        return kernel->NewProject(arguments);
    }
    // Storing is not free of effects: the kernel's version text becomes the current one, as the
    // layout test below checks.
    std::vector<BYTE> Store()
    {
        return StoreWith([&](CArchive& ar) { kernel->StoreProject(ar); });
    }
    // A load can fail in two ways: the kernel answers FALSE, or it throws an archive exception,
    // which passes through here to the test.
    BOOL Load(const std::vector<BYTE>& bytes)
    {
        BOOL result = FALSE;
        LoadFrom(bytes, [&](CArchive& ar) { result = kernel->LoadProject(ar); });
        return result;
    }
    // A project with nested composed and basic modules, every module registered.
    void BuildNestedProject()
    {
        NewProject("Nested");
        QLMProject* project = kernel->GetProject();
        QLMComposedModule* root = project->GetRootModule();
        // Registers the module first and then its diagram, each by hand. Without the calls they
        // would be missing from the project's identifier list.
        auto add = [&](QLMComposedModule* parent, int composed, const char* name)
        {
            QLMModule* module = parent->CreateSubModule(composed);
            module->Rename(name);
            project->RegisterEntity(module);
            // The flag that chose the kind of module in CreateSubModule also chooses the cast. The
            // cast checks nothing, so the two uses must agree.
            if (composed)
                static_cast<QLMComposedModule*>(module)->RegisterDiagramEntity();
            else
                static_cast<QLMBasicModule*>(module)->RegisterDiagramEntity();
            return module;
        };
        // The cast holds only because 1 is passed for composed. The result is Model with Shapes,
        // Colours and Deep, Deepest inside Deep, and Util beside Model.
        auto* model = static_cast<QLMComposedModule*>(add(root, 1, "Model"));
        QLMModule* shapes = add(model, 0, "Shapes");
        add(model, 0, "Colours");
        auto* deep = static_cast<QLMComposedModule*>(add(model, 1, "Deep"));
        add(deep, 0, "Deepest");
        QLMModule* util = add(root, 0, "Util");
        // These values differ from what a new module has, so a field lost between storing and
        // loading shows in the comparison.
        shapes->SetDescription("all the shapes");
        shapes->GetUserIncludes().Add("Point.h");
        util->SetVisibility(0);
        util->SetHeaderPath("CodeGen/Util.h");
        project->SetLibrariesModuleName("Libraries");
    }

    // The sort is by text, so "10=" comes before "2=". That does no harm as long as both sides of
    // a comparison are made here or the identifiers have one digit.
    std::vector<std::string> NamesById()
    {
        std::vector<std::string> out;
        QLMIdArray& ids = kernel->GetProject()->GetIdList();
        for (int i = 0; i < ids.GetSize(); ++i)
            out.push_back(std::to_string(ids[i]) + "=" + kernel->GetName(ids[i]).GetString());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Nothing of a failed load is left: no project, nothing owned by the
    // reclaimer beyond what was there, the read's bookkeeping reset.
    void ExpectNothingLeft(std::size_t ownedBefore)
    {
        // Called before the test closes the project or frees anything itself, so it is the load
        // that must have cleaned up.
        EXPECT_EQ(kernel->GetProject(), nullptr);
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), ownedBefore);
        EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
        EXPECT_EQ(QLMProject::GetReadNesting(), 0);
    }
};

// A new project as the file holds it, written by hand: version text, then
// the project with its root module "MainModule" and that module's diagram.
Bytes NewProjectFile(const char* version = "0.9.2.8", bool savedValue = true, unsigned projectSchema = 37)
{
    Bytes b;
    b.str(version);
    // Classes and objects share one numbering: the class record takes 1 and the project 2, then
    // the module's class takes 3 and the module 4. Later references use these numbers.
    b.newClass(projectSchema, "QLMProject");                        // item 1, object 2
    b.str("NewProject").str("").null().u32(2).u32(0).u32(1).u32(1); // entity part
    // Each condition adds a record that project schemas above the given number hold. The order
    // must be that of the file, since no record carries a mark of its own.
    if (projectSchema > 15)
        b.str(""); // text
    if (projectSchema > 21)
        b.null();                        // stereotype
    b.u32(0);                            // children
    b.u32(0).u32(0);                     // dummy types, project libraries
    b.newClass(37, "QLMComposedModule"); // item 3, object 4
    // The owner is the back reference 2, the project, followed by the module's identifier 3. In
    // the diagram's entry below, the first 4 refers to the module as owner and the second 4 is the
    // diagram's own identifier.
    b.str("MainModule").str("").u16(2).u32(3).u32(0).u32(1).u32(1).str("").null().u32(0);
    b.u32(0);                              // relations
    b.u32(1).str("").null().u16(0).u16(0); // visibility, header, use cases, includes
    b.u32(0);                              // object scenarios
    b.str("Module diagram").str("").u16(4).u32(4).u32(0).u32(1).u32(1).str("").null().u32(0);
    b.u32(0).u32(0); // sub-modules, module uses
    // Four bytes that only some versions hold. The caller must pass a flag that suits the version
    // text, or everything after this point is read four bytes off.
    if (savedValue)
        b.u32(0);
    // The last identifier given out, that of the diagram. After a load the next new one is
    // therefore 5.
    b.u32(4); // serial counter
    if (projectSchema > 12)
        b.str(""); // libraries module name
    if (projectSchema > 21)
        b.u16(0); // no stereotypes
    if (projectSchema > 26)
        b.str("").str("").str("").u32(0).u32(0).u32(0).u16(0).u16(0).u32(0); // class-wizard engine
    return b;
}

TEST_F(ProjectFileTest, NewProjectMakesTheProjectAndItsRootModule)
{
    const QLMKERNELID id = NewProject();
    QLMProject* project = kernel->GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(kernel->GetProjectId(), 2u);
    EXPECT_EQ(project->GetName(), CString("NewProject"));
    // The kernel's project name is not the project entity's name: it is "UNTITLED" although the
    // entity is called "NewProject".
    EXPECT_EQ(kernel->GetProjectName(), CString("UNTITLED"));
    EXPECT_EQ(kernel->GetVersion(), CString("0.9.1.2"));
    QLMComposedModule* root = project->GetRootModule();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), CString("MainModule"));
    EXPECT_EQ(root->GetOwner(), project);
    EXPECT_EQ(kernel->GetRootModule(), 3u);
    EXPECT_EQ(root->GetModuleDiagram()->GetId(), 4u);
    // Registration adds to the tree as it goes, in the order project, root module, diagram.
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"Append 2", "Append 3", "Append 4"}));
    // The caller owns the array that GetAllIds answers, hence the unique_ptr.
    std::unique_ptr<QLMIdArray> all(kernel->GetAllIds());
    EXPECT_EQ(all->GetSize(), 3);
    EXPECT_EQ(kernel->FindPredefinedTypesLibrary(), 0u);
}

TEST_F(ProjectFileTest, NewProjectClosesTheOpenOneWhateverTheArgument)
{
    NewProject();
    kernel->SetProjectDir("/projects");
    tree.calls.clear();
    // The word differs only in case, so no project is made, but the open one has already been
    // closed by then.
    EXPECT_EQ(NewProject("NewProject", "New"), 0u);
    EXPECT_EQ(kernel->GetProject(), nullptr);
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"DeleteAllItems"}));
    // Closing a project leaves the project folder as it was set.
    EXPECT_EQ(kernel->GetProjectDir(), CString("/projects"));
    kernel->CloseProject(); // nothing open: nothing happens
    EXPECT_EQ(tree.calls.size(), 1u);
}

TEST_F(ProjectFileTest, StoringANewProjectWritesTheFileLayout)
{
    NewProject();
    EXPECT_EQ(Store(), NewProjectFile().data);
    EXPECT_EQ(kernel->GetVersion(), CString("0.9.2.8"));
}

TEST_F(ProjectFileTest, LoadingTheHandMadeFileGivesTheProjectBack)
{
    ASSERT_TRUE(Load(NewProjectFile().data));
    QLMProject* project = kernel->GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), CString("NewProject"));
    EXPECT_EQ(project->GetSchema(), 37);
    EXPECT_EQ(NamesById(), (std::vector<std::string>{"2=NewProject", "3=MainModule", "4=Module diagram"}));
    EXPECT_EQ(project->GetRootModule()->GetOwner(), project);
    EXPECT_EQ(project->GetSerialCounter(), 4);
    // The table of loaded entities serves only the read itself and must be empty once the load is
    // done.
    EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
    // The tree is built from the model, nothing appended by registration.
    EXPECT_EQ(tree.Paths(), (std::vector<std::string>{"NewProject", "NewProject/MainModule",
                                                      "NewProject/MainModule/Module diagram"}));
    EXPECT_EQ(application.progress.back(), 100);
    // The next identifier follows the stored serial counter.
    EXPECT_EQ(project->NewId(), 5u);
}

TEST_F(ProjectFileTest, StoreLoadStoreGivesIdenticalBytes)
{
    BuildNestedProject();
    const std::vector<BYTE> first = Store();
    const std::vector<std::string> names = NamesById();
    // The file starts with the version text.
    ASSERT_GE(first.size(), 8u);
    // The text is stored as a length byte, 7, and seven characters, eight bytes in all. The
    // literal is split because in "\x070" the 0 would be taken as part of the hex number.
    EXPECT_EQ(std::string(first.begin(), first.begin() + 8), std::string("\x07"
                                                                         "0.9.2.8"));

    ASSERT_TRUE(Load(first));
    EXPECT_EQ(kernel->GetVersion(), CString("0.9.2.8"));
    EXPECT_EQ(NamesById(), names);
    QLMIdArray& ids = kernel->GetProject()->GetIdList();
    // Strictly rising, so the list is sorted and also holds no identifier twice.
    for (int i = 1; i < ids.GetSize(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
    auto* model =
        static_cast<QLMComposedModule*>(kernel->GetProject()->GetRootModule()->FindSubModuleByName("Model"));
    ASSERT_NE(model, nullptr);
    QLMModule* shapes = model->FindSubModuleByName("Shapes");
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->GetDescription(), CString("all the shapes"));
    EXPECT_EQ(shapes->GetOwner(), model);
    EXPECT_EQ(kernel->GetEntity(shapes->GetId()), shapes);
    // Util is the only module given a header path, so the load passes exactly one header file to
    // the application.
    EXPECT_EQ(application.headerFiles, (std::vector<std::string>{"CodeGen/Util.h"}));

    EXPECT_EQ(Store(), first);
}

TEST_F(ProjectFileTest, TheIdentifierListIsSortedAfterALoad)
{
    BuildNestedProject();
    // Registration order differs from identifier order once an entity keeps
    // an older identifier: move the project's own identifier to the end.
    QLMProject* project = kernel->GetProject();
    // The project was registered first, so its identifier 2 stands at index 0. The list then runs
    // 3, 4 and so on, with 2 at the end.
    project->GetIdList().RemoveAt(0);
    project->GetIdList().Add(2);
    const std::vector<BYTE> bytes = Store();
    ASSERT_TRUE(Load(bytes));
    QLMIdArray& ids = kernel->GetProject()->GetIdList();
    ASSERT_GT(ids.GetSize(), 3);
    for (int i = 1; i < ids.GetSize(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
}

TEST_F(ProjectFileTest, SavedValueIsReadOnlyFromVersionTextsFrom0910)
{
    struct Case
    {
        const char* version;
        bool hasSavedValue;
    };
    for (const Case& c : {Case{"0.9.0.9", false}, Case{"0.10.0.0", false}, Case{"0.9.1.0", true},
                          Case{"0.9.10.0", true}, Case{"0.9.2.8", true}})
    {
        Bytes b = NewProjectFile(c.version, c.hasSavedValue);
        ASSERT_TRUE(Load(b.data)) << c.version;
        EXPECT_EQ(kernel->GetVersion(), CString(c.version));
        // The counter stands right after the saved value and so shows a wrong choice: a saved
        // value present but not read would give 0 here, and one read though absent would swallow
        // the 4.
        EXPECT_EQ(kernel->GetProject()->GetSerialCounter(), 4) << c.version;
        // Storing rewrites the file at the current version.
        EXPECT_EQ(Store(), NewProjectFile().data) << c.version;
    }
}

TEST_F(ProjectFileTest, OlderProjectSchemasLeaveOutTheLaterRecords)
{
    // Schema 12: no text, no stereotype, no libraries module name, no
    // stereotypes, no class-wizard record; 21 adds the text and the name; 22
    // the stereotypes; 27 the class-wizard record.
    for (unsigned schema : {12u, 13u, 21u, 22u, 26u, 27u})
    {
        // The schemas lie on both sides of the limits: 12 and 13 around the libraries module name,
        // 21 and 22 around the stereotypes, 26 and 27 around the class-wizard record. Only the
        // project's schema varies; the module's stays 37.
        ASSERT_TRUE(Load(NewProjectFile("0.9.2.8", true, schema).data)) << schema;
        EXPECT_EQ(kernel->GetProject()->GetSchema(), int(schema));
        EXPECT_EQ(kernel->GetProject()->GetName(), CString("NewProject"));
        // Storing writes the current layout.
        EXPECT_EQ(Store(), NewProjectFile().data) << schema;
    }
}

// Each damaged file must fail with its own cause, leave nothing behind and not disturb a good file
// loaded right after it.
TEST_F(ProjectFileTest, FailedLoadsLeaveNothingBehindAndTheNextLoadWorks)
{
    BuildNestedProject();
    const std::vector<BYTE> good = Store();
    kernel->CloseProject();
    GarbageCollector::GetInstance()->FreeAll();
    // Taken after closing and freeing, so the number holds no entity of a project. Each round
    // below must come back to it.
    const std::size_t ownedBefore = GarbageCollector::GetInstance()->GetOwnedCount();

    struct Case
    {
        const char* what;
        std::vector<BYTE> bytes;
        // The expected m_cause of the exception; failing for another reason counts as a failure of
        // the test.
        int cause;
    };
    std::vector<Case> cases;
    {
        // The root module's class record names a relation instead.
        Bytes b;
        b.str("0.9.0.1").newClass(37, "QLMProject");
        b.str("P").str("").null().u32(2).u32(0).u32(1).u32(1).str("").null().u32(0).u32(0).u32(0);
        b.newClass(37, "QLMRelation");
        b.str("R").str("").null().u32(3).u32(0).u32(1).u32(1).str("").null().u32(0).u32(0).null().null();
        // Padding, so that a reader that went past the wrong class would not simply run out of
        // bytes and fail with endOfFile instead.
        b.data.resize(b.data.size() + 64, 0);
        cases.push_back({"wrong class", b.data, CArchiveException::badClass});
    }
    {
        // The project's class record is a relation's.
        Bytes r;
        r.str("0.9.2.8").newClass(37, "QLMRelation");
        r.data.resize(r.data.size() + 64, 0);
        cases.push_back({"not a project", r.data, CArchiveException::badClass});
    }
    {
        Bytes b;
        b.str("0.9.2.8").newClass(37, "QLMProject");
        b.str("P").str("").null().u32(2).u32(0).u32(1).u32(1).str("").null();
        b.u32(0x7FFFFFF0u); // children the file cannot hold
        b.u16(0);
        cases.push_back({"oversized count", b.data, CArchiveException::endOfFile});
    }
    {
        // One above schema 37, the highest that the tests load. The newer version text must not
        // reach the kernel either, as the check in the loop shows.
        Bytes b = NewProjectFile("0.9.9.9", true, 38);
        cases.push_back({"newer schema", b.data, CArchiveException::badSchema});
    }
    {
        // The root module lists itself as its sub-module.
        Bytes b = NewProjectFile();
        std::vector<BYTE>& d = b.data;
        const std::vector<BYTE> pattern = {0x0E, 'M', 'o', 'd', 'u', 'l', 'e', ' ',
                                           'd',  'i', 'a', 'g', 'r', 'a', 'm'};
        // The pattern starts with the length byte, 0x0E for the 14 characters, so it matches the
        // stored text as a whole.
        auto at = std::search(d.begin(), d.end(), pattern.begin(), pattern.end());
        ASSERT_NE(at, d.end());
        // diagram entity: name, empty description, owner tag, id, three flags, text, stereotype, children
        const std::size_t subCount =
            std::size_t(at - d.begin()) + pattern.size() + 1 + 2 + 4 + 12 + 1 + 2 + 4;
        // The count has four bytes with the lowest first, so setting this byte makes it 1. The
        // reference 4 put in after it is the root module itself. The position is kept as an index
        // because inserting makes iterators invalid.
        d[subCount] = 1;
        d.insert(d.begin() + std::ptrdiff_t(subCount) + 4, {0x04, 0x00});
        cases.push_back({"module cycle", d, CArchiveException::genericException});
    }
    {
        // A stored stereotype whose label is another kind of record. The
        // stereotype count stands before the class-wizard record (23 bytes).
        Bytes b = NewProjectFile();
        std::vector<BYTE>& d = b.data;
        // The 23 bytes are three empty texts of one byte each, three numbers of four bytes, two of
        // two and one of four: 3 + 12 + 4 + 4. The 2 is the size of the stereotype count itself.
        const std::size_t count = d.size() - 23 - 2;
        // Guards the offset worked out above: if the end of the layout changes, this will most
        // likely stop the test before the wrong byte is altered.
        ASSERT_EQ(d[count], 0);
        d[count] = 1;
        Bytes stereotype;
        stereotype.newClass(5, "Stereotype").u32(0).u16(2).null().newClass(1, "CModuleGraphicalInfo");
        d.insert(d.begin() + std::ptrdiff_t(count) + 2, stereotype.data.begin(), stereotype.data.end());
        cases.push_back({"stereotype", d, CArchiveException::badClass});
    }
    // Every truncation of a good file.
    for (std::size_t length = 0; length < good.size(); length += 7)
        cases.push_back({"truncated", std::vector<BYTE>(good.begin(), good.begin() + std::ptrdiff_t(length)),
                         CArchiveException::endOfFile});

    for (const Case& c : cases)
    {
        NewProject(); // loading closes what is open first
        // Stays -1 when nothing is thrown, which matches none of the expected causes, so a bad
        // file that loads is reported too.
        int cause = -1;
        try
        {
            Load(c.bytes);
        }
        catch (CArchiveException& e)
        {
            cause = e.m_cause;
            EXPECT_FALSE(e.GetErrorMessage().IsEmpty());
        }
        EXPECT_EQ(cause, c.cause) << c.what << " (" << c.bytes.size() << " bytes)";
        // The project made at the top of the round must be gone as well, entities included, or the
        // owned count would be too high.
        ExpectNothingLeft(ownedBefore);
        EXPECT_EQ(kernel->GetVersion(), CString("0.9.2.8")) << c.what; // the last good file's
        EXPECT_TRUE(!StereotypeManager::HasInstance() ||
                    StereotypeManager::GetInstance()->GetStereotypes().IsEmpty());

        // A good file loads right after.
        ASSERT_TRUE(Load(good)) << c.what;
        EXPECT_NE(kernel->GetEntity(kernel->GetRootModule()), nullptr);
        // Equal bytes show that nothing of the failed load, such as a stereotype or a raised
        // counter, got into the next project.
        EXPECT_EQ(Store(), good) << c.what;
        kernel->CloseProject();
        // Brings the owned count back to the starting number that the next round is measured
        // against.
        GarbageCollector::GetInstance()->FreeAll();
    }
}

TEST_F(ProjectFileTest, IdentifiersThatNameNoEntityAnswerNothing)
{
    // Captures the reports for the missing project, so that they can be counted here.
    CAssertCapture capture;
    // No project: the queries answer 0 or null (and report the missing project).
    EXPECT_EQ(kernel->GetEntity(2), nullptr);
    EXPECT_EQ(kernel->GetEntityId(nullptr), 0u);
    EXPECT_EQ(kernel->GetProjectId(), 0u);
    EXPECT_EQ(kernel->GetRootModule(), 0u);
    // Without a project GetIdList answers null, while GetAllIds still answers an array, only an
    // empty one.
    EXPECT_EQ(kernel->GetIdList(), nullptr);
    EXPECT_EQ(kernel->GetName(2), CString(""));
    EXPECT_EQ(kernel->FindPredefinedTypesLibrary(), 0u);
    std::unique_ptr<QLMIdArray> none(kernel->GetAllIds());
    EXPECT_EQ(none->GetSize(), 0);
    EXPECT_GT(capture.Count(), 0u);

    NewProject();
    // The reports of the first half are dropped. From here on an unknown identifier must answer
    // nothing without any report.
    capture.Clear();
    // The project holds 2, 3 and 4. The numbers tried lie below and above that range, and
    // 0x01000002 is the project's 2 with a higher bit set, which must not be taken for the
    // project.
    for (QLMKERNELID id : {0u, 1u, 5u, 0x00FFFFFFu, 0x01000002u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
        EXPECT_EQ(kernel->GetName(id), CString("")) << id;
    }
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(ProjectFileTest, LoadingReportsEachProgressStepOnce)
{
    NewProject();
    const QLMKERNELID module = kernel->AddTopModule(0);
    // Enough entities for progress to move in small steps; a file with just a few could not reach
    // most percentages.
    for (int i = 0; i < 300; ++i)
        kernel->AddClass(module, 0, CString("C") + CString(std::to_string(i).c_str()));
    const std::vector<BYTE> bytes = Store();
    application.progress.clear();
    ASSERT_TRUE(Load(bytes));
    ASSERT_FALSE(application.progress.empty());
    EXPECT_EQ(application.progress.front(), 0);
    EXPECT_EQ(application.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(application.progress.begin(), application.progress.end()));
    // No two neighbours are equal. As the list is also sorted, no value is reported twice.
    EXPECT_EQ(std::adjacent_find(application.progress.begin(), application.progress.end()),
              application.progress.end());
    EXPECT_GE(application.progress.size(), 90u); // the steps between come too
}

TEST_F(ProjectFileTest, FailingToLinkTheLibrariesLeavesNoProject)
{
    NewProject();
    const std::vector<BYTE> bytes = Store();
    libraries.linkResult = FALSE;
    // A failed link is answered with FALSE and not with an exception, and the project already read
    // must still be given up.
    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(libraries.linkCalls, 1);
    EXPECT_EQ(kernel->GetProject(), nullptr);
    libraries.linkResult = TRUE;
    // The same bytes load once linking works, so the failure has left nothing in the way.
    EXPECT_TRUE(Load(bytes));
}

} // namespace

#include <random>

namespace
{

// Changes a few bytes of a good file at random, many times over. Each result must either load and
// store again or throw and leave nothing behind.
TEST_F(ProjectFileTest, DamagedFilesLoadOrFailCleanly)
{
    BuildNestedProject();
    const std::vector<BYTE> good = Store();
    kernel->CloseProject();
    GarbageCollector::GetInstance()->FreeAll();
    const std::size_t ownedBefore = GarbageCollector::GetInstance()->GetOwnedCount();

    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(1234);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round)
    {
        std::vector<BYTE> damaged = good;
        const int changes = 1 + int(random() % 3);
        for (int c = 0; c < changes; ++c)
        {
            const std::size_t at = random() % damaged.size();
            // About a quarter of the changes write 0xFF, the rest a random byte, which may happen
            // to equal the old one.
            damaged[at] = BYTE(random() % 4 == 0 ? 0xFF : random());
        }
        try
        {
            if (Load(damaged))
            {
                ++loaded;
                // What loads is a consistent model that stores again.
                Store();
            }
        }
        catch (CException&)
        {
            ExpectNothingLeft(ownedBefore);
        }
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
        // The stereotype manager is one shared instance, so what a damaged file put into it would
        // otherwise be carried into the next round.
        StereotypeManager::ReleaseInstance();
    }
    // Guards against a reader that refuses everything, with which the part that stores again would
    // never run.
    EXPECT_GT(loaded, 0); // some damage only touches texts
}

} // namespace
