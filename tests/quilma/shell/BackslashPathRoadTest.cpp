// A backslash in a folder's or a project's name is a character of the name
// on this system, as the user meets it: File > Save Project As with a
// "Project Directory" whose folder is named "bk\dir" writes the project into
// that very folder (not into "bk/dir"), and a project named "a\b" gets the
// folder and the file of that name; both open again from where they were
// written, and the recent-file list names them as they are.

#include "RoadTestSupport.h"

#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/shell/CMainFrame.h"

#include <QMenu>
#include <QMenuBar>

#include <cerrno>
#include <cstring>

namespace
{

class BackslashPathRoad : public RoadTest
{
protected:
    // The texts of the File menu's items, as the user reads them.
    std::vector<std::string> FileMenuTexts()
    {
        std::vector<std::string> texts;
        if (QMenu* menu = OpenMenu("&File"))
            for (QAction* action : menu->actions())
                texts.push_back(action->text().toStdString());
        return texts;
    }
};

TEST_F(BackslashPathRoad, SaveProjectAsWritesIntoTheFolderAndUnderTheNameAsTyped)
{
    struct Case
    {
        const char* what;
        const char* parent; // below the test's folder
        const char* name;
    };
    const Case cases[] = {
        {"a backslash in the parent folder's name", "u/bk\\dir", "bk1"},
        {"a backslash in the project's name", "u/plain", "a\\b"},
        {"both, the name ending in a backslash", "u/x\\", "c\\"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path parent = dir / c.parent;
        fs::create_directories(parent);
        // A module with its class diagram, so that a diagram file is written too.
        Choose("&File", "&New Project");
        const QLMKERNELID module = Kernel().AddTopModule(0);
        ASSERT_NE(OpenClassDiagram(module), nullptr);
        const std::size_t reportsBefore = reports.size();
        const std::size_t boxesBefore = hook.messageBoxes.size();

        chosenPaths = {(parent / c.name).string()};
        Choose("&File", "Save Project &As...");
        const fs::path folder = parent / c.name;
        const fs::path projectFile = folder / (std::string(c.name) + ".prj");
        ASSERT_EQ(hook.messageBoxes.size(), boxesBefore)
            << (hook.messageBoxes.empty() ? "" : hook.messageBoxes.back().text);
        EXPECT_TRUE(fs::is_regular_file(projectFile)) << projectFile;
        EXPECT_TRUE(fs::is_directory(folder / "CodeGen"));
        // The project's file and its diagrams' beside it (the module's class
        // diagram among them).
        const std::map<std::string, std::string> written = Files(folder);
        std::string names;
        std::size_t classDiagrams = 0;
        for (const auto& [file, bytes] : written)
        {
            names += file + " ";
            classDiagrams += file.ends_with(".der") ? 1 : 0;
        }
        EXPECT_GE(classDiagrams, 1u) << names;
        // Nothing went where a backslash would have been a separator.
        EXPECT_FALSE(fs::exists(dir / "u" / "bk")) << "bk/dir made";
        EXPECT_FALSE(fs::exists(parent / "a")) << "a/b made";
        EXPECT_EQ(Kernel().GetProjectDir(), CString(folder.string().c_str()));
        EXPECT_EQ(Kernel().GetProjectName(), CString(c.name));
        EXPECT_EQ(reports.size(), reportsBefore);

        // The recent-file list offers the project as it was written, and
        // opens it from there.
        bool listed = false;
        for (const std::string& text : FileMenuTexts())
            listed = listed || text.find(std::string(c.name) + ".prj") != std::string::npos;
        EXPECT_TRUE(listed) << "the File menu lists the project";
        ASSERT_TRUE(app->CloseProject());
        ASSERT_TRUE(app->OpenProjectFile(projectFile.string().c_str()));
        EXPECT_EQ(Kernel().GetProjectDir(), CString(folder.string().c_str()));
        EXPECT_EQ(Kernel().GetProjectName(), CString(c.name));
        EXPECT_NE(app->FindDiagramView(module), nullptr) << "its diagram opens again";
        // A save where it was opened writes there again.
        MarkSaved();
        for (CGraficDoc* open : app->GetOpenDiagrams())
            open->SetModifiedFlag(TRUE);
        ASSERT_TRUE(app->OnSaveProject());
        EXPECT_EQ(hook.messageBoxes.size(), boxesBefore);
        EXPECT_EQ(Files(folder).size(), written.size()) << "the same files, nothing more";
    }
}

TEST_F(BackslashPathRoad, AProjectFolderThatCannotBeMadeIsRefusedWithTheSystemsReason)
{
    // A name longer than the file system takes, with backslashes in it: the
    // box names the folder as typed and the system's reason, not a guess
    // about a full disk; nothing is made anywhere.
    const fs::path parent = dir / "u" / "bk\\dir";
    fs::create_directories(parent);
    const std::string name = "n\\" + std::string(300, 'x');
    chosenPaths = {(parent / name).string()};
    const std::size_t boxesBefore = hook.messageBoxes.size();
    Choose("&File", "Save Project &As...");
    ASSERT_EQ(hook.messageBoxes.size(), boxesBefore + 1);
    const std::string text = hook.messageBoxes.back().text;
    EXPECT_EQ(text.rfind("Cannot create directory ", 0), 0u) << text;
    EXPECT_EQ(text.find("bk/dir"), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(ENAMETOOLONG)), std::string::npos) << text;
    EXPECT_TRUE(fs::is_empty(parent));
    EXPECT_FALSE(fs::exists(dir / "u" / "bk"));
}

} // namespace
