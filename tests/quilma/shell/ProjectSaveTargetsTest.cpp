// Where Ctrl+S and Save Project As write, driven through the main window's
// keys and menu: through a linked project or diagram file to the file the
// link names (the link stays a link), a hard-linked project file as a safe
// save that renames (its other name keeps the old bytes), never over a file
// another window saved since without asking, and a name the system refuses
// said with the system's reason, leaving nothing behind.

#include "ProjectFailuresSupport.h"

#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMProject.h"

namespace
{

class ProjectSaveTargets : public ProjectFailures
{
protected:
    // A project P with the class diagram A.der beside its module diagram, saved.
    void SetUp() override
    {
        ProjectFailures::SetUp();
        a = Change("A");
        ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
        SaveAs("P");
        folder = dir / "P";
        store = dir / "store";
        fs::create_directories(store);
        saved = Contents(folder);
        ASSERT_EQ(saved.count("A.der"), 1u);
    }
    // Closes the project, and opens it again through the path.
    void Reopen(const fs::path& path)
    {
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        hook.messageBoxes.clear();
        chosenPaths = {path.string()};
        PressCtrl(Qt::Key_O);
        ASSERT_TRUE(Messages().empty()) << Messages().front();
        ASSERT_NE(Kernel().GetProject(), nullptr);
    }
    // Whether a module of that name is in the open project.
    bool HasModule(const char* name)
    {
        for (QLMModule* module : Kernel().GetProject()->GetRootModule()->GetSubModules())
            if (module->GetName() == name)
                return true;
        return false;
    }
    // The names of the temporaries anywhere in the test's folder.
    std::vector<std::string> Temporaries()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.path().filename().string().find(".~") != std::string::npos)
                names.push_back(entry.path().string());
        return names;
    }
    bool AnyModified()
    {
        for (CDocument* document : app->GetOpenDocuments())
            if (document->IsModified())
                return true;
        return false;
    }

    QLMKERNELID a = 0;
    fs::path folder;
    fs::path store;
    std::map<std::string, std::string> saved;
};

// The file the user opened gets the save, wherever its name leads.
TEST_F(ProjectSaveTargets, CtrlSWritesTheFileTheProjectsNamesLeadTo)
{
    struct Row
    {
        const char* what;
        const char* name;   // the file in the project folder
        bool link;          // made a link to store/<name>; else a hard link of it is made there
    };
    const Row rows[] = {
        {"a linked project file", "P.prj", true},
        {"a linked diagram file", "A.der", true},
        {"a project file with another hard link", "P.prj", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        fs::remove_all(folder);
        fs::remove_all(store);
        fs::create_directories(folder);
        fs::create_directories(store);
        for (const auto& [file, bytes] : saved)
            WriteBytes(folder / file, bytes);
        const fs::path inFolder = folder / row.name;
        const fs::path inStore = store / row.name;
        if (row.link)
        {
            fs::rename(inFolder, inStore);
            fs::create_symlink(fs::path("..") / "store" / row.name, inFolder);
        }
        else
            fs::create_hard_link(inFolder, inStore);
        Reopen(folder / "P.prj");

        const CFileStamp before = AfxGetFileStamp(inFolder.c_str());
        Change("Added");
        hook.messageBoxes.clear();
        PressCtrl(Qt::Key_S);
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_EQ(fs::is_symlink(inFolder), row.link) << "a link stays a link, a hard link is no link";
        // Written anew (a diagram that did not change keeps its bytes).
        EXPECT_NE(AfxGetFileStamp(inFolder.c_str()), before);
        if (std::string(row.name) == "P.prj")
        {
            EXPECT_NE(ReadBytes(inFolder), saved.at(row.name));
        }
        if (row.link)
        {
            EXPECT_TRUE(fs::equivalent(inStore, inFolder)) << "the linked file holds the save";
        }
        else
        {
            EXPECT_FALSE(fs::equivalent(inStore, inFolder));
            EXPECT_EQ(ReadBytes(inStore), saved.at(row.name)) << "the other name keeps the old bytes";
        }
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
        // Opened again through the same names, the project holds the change.
        Reopen(folder / "P.prj");
        EXPECT_TRUE(HasModule("Added"));
        EXPECT_NE(app->FindDiagramView(a), nullptr);
        EXPECT_EQ(fs::is_symlink(inFolder), row.link);
    }
}

// Another window saved the project (or one of its diagrams) after this window
// read it: Ctrl+S asks first. No writes nothing and keeps the changes here;
// Yes overwrites, and the next Ctrl+S asks no more.
TEST_F(ProjectSaveTargets, CtrlSAsksBeforeOverwritingAnotherWindowsSave)
{
    // What the other window's save wrote: the project with a module "Theirs".
    Change("Theirs");
    PressCtrl(Qt::Key_S);
    const auto theirs = Contents(folder);
    ASSERT_NE(theirs.at("P.prj"), saved.at("P.prj"));
    struct Row
    {
        const char* file; // the file the other window's save changed
        int answer;
    };
    const Row rows[] = {{"P.prj", IDNO}, {"P.prj", IDYES}, {"A.der", IDNO}, {"A.der", IDYES}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.file) + (row.answer == IDYES ? " Yes" : " No"));
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        for (const auto& [file, bytes] : saved)
            WriteBytes(folder / file, bytes);
        Reopen(folder / "P.prj");
        ASSERT_FALSE(HasModule("Theirs"));
        // The other window's save, as a save writes: a new file renamed over the old.
        const fs::path changed = folder / row.file;
        WriteBytes(fs::path(changed.string() + ".other"), theirs.at(row.file));
        fs::rename(fs::path(changed.string() + ".other"), changed);

        Change("Mine");
        answers = {row.answer};
        hook.messageBoxes.clear();
        PressCtrl(Qt::Key_S);
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{changed.string() +
                                           " was changed on disk since this window read or last saved it, by another "
                                           "program or window.\n\nDo you want to overwrite it with the changes made "
                                           "here?\nNo saves nothing and keeps your changes here."});
        EXPECT_TRUE(answers.empty());
        if (row.answer == IDNO)
        {
            EXPECT_EQ(ReadBytes(changed), theirs.at(row.file)) << "the other window's save stays";
            EXPECT_TRUE(HasModule("Mine"));
            EXPECT_TRUE(AnyModified()) << "the changes here are still to be saved";
            // Closing asks to save; Yes asks again, and No there keeps the project open.
            answers = {IDYES, IDNO};
            hook.messageBoxes.clear();
            EXPECT_FALSE(app->CloseProject());
            EXPECT_EQ(Messages().size(), 2u);
            EXPECT_NE(Kernel().GetProject(), nullptr);
        }
        else
        {
            if (std::string(row.file) == "P.prj")
            {
                EXPECT_NE(ReadBytes(changed), theirs.at(row.file));
            }
            EXPECT_FALSE(AnyModified());
            hook.messageBoxes.clear();
            Change("Again");
            PressCtrl(Qt::Key_S);
            EXPECT_TRUE(Messages().empty()) << "this window's own save is no change of another's";
            Reopen(folder / "P.prj");
            EXPECT_TRUE(HasModule("Mine"));
            EXPECT_TRUE(HasModule("Again"));
        }
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    }
}

// Save Project As with the longest name whose project file fits (250
// characters: the file's name has 254): the project and its diagram are
// saved, nothing of the save stays beside them, Ctrl+S saves again and the
// project opens again from there.
TEST_F(ProjectSaveTargets, SaveAsWithTheLongestNameThatFitsSavesAndOpensAgain)
{
    const std::string name(250, 'n');
    const fs::path longFolder = dir / name;
    Change("Changed");
    hook.messageBoxes.clear();
    chosenPaths = {longFolder.string()};
    Menu(ID_FILE_SAVE_PROJECT_AS);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_TRUE(fs::exists(longFolder / (name + ".prj")));
    EXPECT_EQ(Contents(longFolder).count("A.der"), 1u);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_FALSE(AnyModified());

    Change("Again");
    PressCtrl(Qt::Key_S);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_FALSE(AnyModified());

    Reopen(longFolder / (name + ".prj"));
    EXPECT_TRUE(HasModule("Again"));
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), name.c_str());
}

// Save Project As with a name the system refuses (252 characters, in a
// folder whose path has 200): the box says why, naming the paths by their
// start and end; the folder it made goes again, the project stays where it
// was, and the same name fails the same way again (not as already made).
TEST_F(ProjectSaveTargets, SaveAsWithANameTooLongSaysWhyAndLeavesNothing)
{
    const fs::path parent = dir / std::string(200 - dir.string().size() - 1, 'f');
    ASSERT_EQ(parent.string().size(), 200u);
    fs::create_directories(parent);
    const std::string name(252, 'n');
    const fs::path projectFile = parent / name / (name + ".prj");
    const std::string expected =
        "Quilma could not write project " + std::string(AfxShortenPathForMessage(projectFile.c_str()).GetString()) +
        ".\nPlease make sure there is space available on device and\nyou have the required permission.\n\n" +
        std::string(AfxShortenPathForMessage(projectFile.c_str()).GetString()) +
        " contains an invalid path. (File name too long)";
    Change("Changed");
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        hook.messageBoxes.clear();
        chosenPaths = {(parent / name).string()};
        Menu(ID_FILE_SAVE_PROJECT_AS);
        EXPECT_EQ(Messages(), std::vector<std::string>{expected});
        EXPECT_TRUE(fs::is_empty(parent)) << "no folder, no CodeGen stays";
        EXPECT_TRUE(AfxComparePath(Kernel().GetProjectDir(), folder.string().c_str()));
        EXPECT_STREQ(Kernel().GetProjectName().GetString(), "P");
    }
    EXPECT_LT(expected.size(), 500u);
    EXPECT_NE(expected.find("..."), std::string::npos);
}

} // namespace
