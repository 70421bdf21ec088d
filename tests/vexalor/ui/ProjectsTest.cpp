// Projects: Save As naming, the title, saving and reopening byte for byte, a
// failing save that keeps the old file, the files Open refuses or repairs,
// the save question and the refusals during an analysis.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "framework/system/RecentFileList.h"
#include "framework/ui/CommonDialogs.h"
#include "vexalor/ui/ProjectFileWriter.h"

#include <stdexcept>

namespace {

using Projects = VexalorAppTest;

// The save dialog answers with this path.
void AnswerSaveAs(CScriptedModalHook& hook, const std::string& path)
{
    hook.onCommon = [path](CCommonDialog* dlg) {
        static_cast<CFileDialog*>(dlg)->SetResult({path.c_str()});
        return IDOK;
    };
}

size_t FilesIn(const std::filesystem::path& dir)
{
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

TEST_F(Projects, SaveAsNamesTheProjectAndTheTitleFollowsChanges)
{
    const std::string path = (m_dir / "work" / "demo.vxl").string();
    AnswerSaveAs(hook, path);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);   // never saved: asks for a name
    EXPECT_STREQ(m_app->GetProjectNode()->GetName(), "demo");
    EXPECT_STREQ(Tree().GetItemText(Tree().GetRootItem()).GetString(), "demo");
    EXPECT_STREQ(Title().GetString(), "Vexalor - [demo.vxl]");
    EXPECT_FALSE(m_app->IsModified());
    EXPECT_STREQ((*m_app->GetRecentProjects())[0].GetString(), path.c_str());

    Tree().RenameItem("Renamed", Tree().GetRootItem());
    EXPECT_STREQ(Title().GetString(), "Vexalor - [demo.vxl *]");
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);
    EXPECT_STREQ(Title().GetString(), "Vexalor - [demo.vxl]");
    // A named project keeps its name on Save As.
    const std::string other = (m_dir / "work" / "other.vxl").string();
    AnswerSaveAs(hook, other);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    EXPECT_STREQ(m_app->GetProjectNode()->GetName(), "Renamed");
    EXPECT_STREQ(Title().GetString(), "Vexalor - [other.vxl]");
}

TEST_F(Projects, SaveReopenSaveGivesTheSameBytes)
{
    const std::string source = Write("a.cpp", "int a;\n");
    m_app->AddModuleToProject(source.c_str());
    // The new project holds the compiler's folders the list started with.
    const int seeded = frame->GetDirBar().GetDirList()->GetSize();
    frame->GetDirBar().AddDirectory((m_dir / "home").c_str());
    const std::string path = (m_dir / "work" / "round.vxl").string();
    AnswerSaveAs(hook, path);
    ASSERT_TRUE(m_app->OnSaveProject());
    const std::string first = Read(path);
    ASSERT_GT(first.size(), 48u);

    ASSERT_TRUE(m_app->OpenProject(path.c_str()));
    EXPECT_TRUE(FindItem("a.cpp"));
    EXPECT_EQ(frame->GetDirBar().GetDirList()->GetSize(), seeded + 1);
    ASSERT_TRUE(m_app->OnSaveProject());
    EXPECT_EQ(Read(path), first);
    EXPECT_EQ(FilesIn(m_dir / "work"), 2u); // the source and the project, no temporary
}

TEST_F(Projects, AFailingSaveKeepsTheOldBytesAndTheModifiedFlag)
{
    const std::string path = (m_dir / "work" / "keep.vxl").string();
    AnswerSaveAs(hook, path);
    ASSERT_TRUE(m_app->OnSaveProject());
    const std::string before = Read(path);

    m_app->AddModuleToProject(Write("b.cpp", "int b;\n").c_str());
    ASSERT_TRUE(m_app->IsModified());
    std::string temp;
    SetProjectWriteSeam([&](const char* t) {
        temp = t;
        throw std::runtime_error("disk gone");
    });
    EXPECT_FALSE(m_app->OnSaveProject());
    SetProjectWriteSeam(nullptr);
    EXPECT_EQ(Messages().back(), "Could not save project.");
    EXPECT_EQ(Read(path), before);
    EXPECT_FALSE(temp.empty());
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_STREQ(Title().GetString(), "Vexalor - [keep.vxl *]");

    // A folder that cannot take a file: the save fails the same way.
    if (std::filesystem::exists("/dev/full")) {
        AnswerSaveAs(hook, "/proc/no-such-folder/x.vxl");
        EXPECT_FALSE(m_app->OnSaveProjectAs());
        EXPECT_EQ(Messages().back(), "Could not save project.");
        EXPECT_TRUE(m_app->GetProjectPath().IsEmpty());
    }
}

TEST_F(Projects, OpenRefusesMissingAndDamagedFilesAndRepairsProjectlessOnes)
{
    // Missing: the open project stays.
    const std::string missing = (m_dir / "work" / "gone.vxl").string();
    EXPECT_FALSE(m_app->OpenProject(missing.c_str()));
    EXPECT_EQ(Messages().back(), missing + " not found.");
    EXPECT_TRUE(m_app->IsProjectOpen());

    // Header only: one unnamed project node and nothing below it.
    const std::string header = Write("header.vxl", std::string(reinterpret_cast<const char*>(VxlFileHeader), VXL_HEADER_SIZE));
    ASSERT_TRUE(m_app->OpenProject(header.c_str()));
    VxlProject* project = m_app->GetProjectNode();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), nullptr);
    EXPECT_EQ(project->GetFirstChild(), nullptr);
    EXPECT_STREQ(Title().GetString(), "Vexalor - [header.vxl]");

    // Modules without a project record: one new project holds them in file order.
    VxlNode loose;
    for (const char* name : {"/x/one.cpp", "/x/two.cpp"}) loose.AppendChild(new VxlPrivModule)->Rename(name);
    const std::string looseFile = (m_dir / "work" / "loose.vxl").string();
    const uint32_t options = VxlOptions;
    VxlOptions |= VXL_O_ALLCHILDREN;
    loose.WriteMarkedFile(looseFile.c_str());
    VxlOptions = options;
    ASSERT_TRUE(m_app->OpenProject(looseFile.c_str()));
    project = m_app->GetProjectNode();
    ASSERT_NE(project, nullptr);
    ASSERT_NE(project->GetFirstChild(), nullptr);
    EXPECT_STREQ(project->GetFirstChild()->GetName(), "/x/one.cpp");
    EXPECT_STREQ(project->GetFirstChild()->GetNextSibling()->GetName(), "/x/two.cpp");
    EXPECT_EQ(m_app->GetRoot()->GetFirstChild()->GetNextSibling(), nullptr);

    // Damaged: the open project is closed and none is left.
    const std::string damaged = Write("damaged.vxl", "not a browse file at all, not at all, not at all!");
    EXPECT_FALSE(m_app->OpenProject(damaged.c_str()));
    EXPECT_EQ(Messages().back(), "Could not open project.");
    EXPECT_FALSE(m_app->IsProjectOpen());
    EXPECT_EQ(Tree().GetRootItem(), nullptr);
    EXPECT_FALSE(State(ID_FILE_SAVE_PROJECT).m_bEnabled);
}

TEST_F(Projects, CancelAtTheSaveQuestionKeepsTheProject)
{
    m_app->AddModuleToProject(Write("c.cpp", "int c;\n").c_str());
    answers = {IDCANCEL};
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT);
    EXPECT_EQ(Messages().back(), "Save changes to project?");
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_TRUE(FindItem("c.cpp"));
    // No: the changes go, a new project comes.
    answers = {IDNO};
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT);
    EXPECT_FALSE(FindItem("c.cpp"));
    EXPECT_FALSE(m_app->IsModified());
    // Closing the window with Cancel keeps the program.
    m_app->AddModuleToProject(Write("d.cpp", "int d;\n").c_str());
    answers = {IDCANCEL};
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(frame->GetSafeHwnd() != nullptr);
}

TEST_F(Projects, AFailingRecentProjectLeavesTheList)
{
    const std::string path = (m_dir / "work" / "once.vxl").string();
    AnswerSaveAs(hook, path);
    ASSERT_TRUE(m_app->OnSaveProject());
    EXPECT_TRUE(State(ID_FILE_MRU_PROJECT1).m_bEnabled);
    std::filesystem::remove(path);
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_PROJECT1);
    EXPECT_EQ(Messages().back(), path + " not found.");
    EXPECT_TRUE((*m_app->GetRecentProjects())[0].IsEmpty());
    EXPECT_FALSE(State(ID_FILE_MRU_PROJECT1).m_bEnabled);
}

} // namespace
