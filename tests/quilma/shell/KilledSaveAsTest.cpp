// A Save As into a new folder killed at any point: the folder as a kill finds
// it before each file is written, once all are, after the commit and after
// each file put in place, and right after the folder was made. The next Save
// As into that place takes it over (undoing or finishing the killed save and
// saying which in the output window), or the folder already holds the whole
// project, which the next open finishes; either way nothing of the killed
// save stays and the project reads whole.

#include "ProjectFailuresSupport.h"

#include "quilma/kernel/QLMProject.h"

namespace
{

std::vector<std::string> Leftovers(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".~") != std::string::npos)
            names.push_back(entry.path().string());
    return names;
}

TEST_F(ProjectFailures, ASaveAsKilledAtAnyPointIsTakenOverByTheNextSaveAsIntoThatPlace)
{
    const QLMKERNELID a = Change("A");
    ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
    const QLMKERNELID b = Change("B");
    ASSERT_NE(app->OpenClassDiagramOf(b), nullptr);
    SaveAs("P");
    const fs::path original = dir / "P" / "P.prj";
    const fs::path target = dir / "Q";

    // One Save As into Q, the folder copied at each point a kill could find it.
    std::vector<fs::path> kills;
    auto keep = [&]()
    {
        const fs::path copy = dir / ("kill" + std::to_string(kills.size()));
        fs::copy(target, copy, fs::copy_options::recursive);
        kills.push_back(copy);
    };
    ProjectFileSaver::FailWriteSeam() = [&](const CString&)
    {
        keep();
        return false;
    };
    ProjectFileSaver::StopSeam() = [&]()
    {
        keep();
        return false;
    };
    SaveAs("Q");
    ProjectFileSaver::FailWriteSeam() = nullptr;
    ProjectFileSaver::StopSeam() = nullptr;
    const auto whole = Contents(target);
    ASSERT_GE(kills.size(), 6u);
    // Killed right after the folder was made.
    kills.push_back(dir / "kill-made");
    fs::create_directories(kills.back() / "CodeGen");

    const std::string prj = (target / "Q.prj").string();
    const std::string undone = "The last save of project " + prj +
                               " was interrupted before all of it was written: this Save As removed the temporary "
                               "files it left and its folder, and saves the project there anew.";
    const std::string finished = "The last save of project " + prj +
                                 " was interrupted after all of it was written: this Save As finished it, and the "
                                 "folder holds the project as that save wrote it.";
    int undoneCount = 0, finishedCount = 0, wholeCount = 0;
    for (const fs::path& kill : kills)
    {
        SCOPED_TRACE(kill.filename().string());
        fs::remove_all(target);
        fs::copy(kill, target, fs::copy_options::recursive);
        const bool hadProject = fs::exists(target / "Q.prj");
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        ASSERT_TRUE(app->OpenProjectFile(original.string().c_str()));
        const size_t linesBefore = OutputLines().size();
        hook.messageBoxes.clear();
        chosenPaths = {target.string()};
        Menu(ID_FILE_SAVE_PROJECT_AS);
        std::vector<std::string> said;
        const std::vector<std::string> lines = OutputLines();
        for (size_t i = linesBefore; i < lines.size(); ++i)
            if (lines[i].rfind("The last save of project ", 0) == 0)
                said.push_back(lines[i]);
        if (hadProject)
        {
            // The project file is in place: the folder is a project's, which
            // Save As never takes; the next open finishes the save.
            ++wholeCount;
            EXPECT_TRUE(said.empty());
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages().front().rfind("This directory has already been created!", 0), 0u);
            answers = {IDNO};
            ASSERT_TRUE(app->CloseProject());
            ASSERT_TRUE(app->OpenProjectFile(prj.c_str()));
        }
        else if (said == std::vector<std::string>{finished})
        {
            // Committed: finished into the project that save wrote.
            ++finishedCount;
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages().front().rfind("This directory has already been created!", 0), 0u);
            EXPECT_TRUE(Contents(target) == whole) << "the killed save's project, whole";
        }
        else
        {
            ++undoneCount;
            EXPECT_EQ(said, std::vector<std::string>{undone});
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            EXPECT_TRUE(Contents(target) == whole) << "saved there anew, whole"; // (bytes too long to print)
            EXPECT_TRUE(AfxComparePath(Kernel().GetProjectDir(), target.string().c_str()));
        }
        EXPECT_TRUE(Leftovers(target).empty()) << Leftovers(target).front();
        // Whichever it was, the folder opens as the whole project.
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        ASSERT_TRUE(app->OpenProjectFile(prj.c_str()));
        ASSERT_NE(Kernel().GetProject(), nullptr);
        EXPECT_STREQ(Kernel().GetEntity(a)->GetName().GetString(), "A");
        EXPECT_STREQ(Kernel().GetEntity(b)->GetName().GetString(), "B");
        EXPECT_TRUE(Leftovers(target).empty()) << Leftovers(target).front();
    }
    EXPECT_GE(undoneCount, 3);
    EXPECT_GE(finishedCount, 1);
    EXPECT_GE(wholeCount, 1);
}

// A folder of that name that holds a file of the user's is never taken.
TEST_F(ProjectFailures, ASaveAsIntoAFolderWithTheUsersFilesIsStillRefused)
{
    Change("A");
    fs::create_directories(dir / "Q" / "CodeGen");
    WriteBytes(dir / "Q" / "Q.prj.~new", "partial");
    WriteBytes(dir / "Q" / "notes.txt", "the user's");
    hook.messageBoxes.clear();
    chosenPaths = {(dir / "Q").string()};
    Menu(ID_FILE_SAVE_PROJECT_AS);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().front().rfind("This directory has already been created!", 0), 0u);
    EXPECT_EQ(ReadBytes(dir / "Q" / "notes.txt"), "the user's");
    EXPECT_EQ(ReadBytes(dir / "Q" / "Q.prj.~new"), "partial");
}

} // namespace
