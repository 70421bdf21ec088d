// A save of the analyser's project killed at any moment: a child process
// writes the project as a save does and is killed after a growing delay, or
// by itself just before the rename. The file is then the old project or the
// new one, whole; the next open or the next Save As into that place removes
// the temporary the kill left and says so; nothing of the save stays behind.
#include "AppFixture.h"

#include "framework/ui/CommonDialogs.h"
#include "vexalor/engine/ProjectFileReader.h"
#include "vexalor/ui/ProjectFileWriter.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class KilledSave : public VexalorAppTest
{
protected:
    void AnswerSaveAs(const std::string& path)
    {
        hook.onCommon = [path](CCommonDialog* dlg) {
            static_cast<CFileDialog*>(dlg)->SetResult({path.c_str()});
            return IDOK;
        };
    }
    // Modules enough for a save to take a while.
    void AddModules(int count, const char* prefix)
    {
        VxlProject* project = m_app->GetProjectNode();
        const std::string padding(150, 'p');
        for (int i = 0; i < count; ++i) {
            auto* module = new VxlModule;
            module->Rename(((m_dir / "work" / "src").string() + "/" + prefix + std::to_string(i) + padding + ".h").c_str());
            project->AppendChild(module);
        }
        m_app->SetModified(TRUE);
    }
    // The delays that are no time: the child kills itself just before the
    // rename, or is not killed at all.
    static constexpr int kBeforeRename = -1;
    static constexpr int kNoKill = -2;
    // Writes the open project to the path in a child process, as a save
    // writes it; the child is killed after the delay (or as kBeforeRename and
    // kNoKill say); a child that ended before its kill saved the project
    // whole. Whether it was killed.
    bool WriteKilled(const std::string& path, int delayMicroseconds)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (delayMicroseconds == kBeforeRename) SetProjectWriteSeam([](const char*) { ::raise(SIGKILL); });
            VxlOptions |= VXL_O_ALLCHILDREN;
            WriteProjectFile(*m_app->GetRoot(), path.c_str());
            ::_exit(0);
        }
        if (child < 0) return false;
        if (delayMicroseconds >= 0) {
            ::usleep(useconds_t(delayMicroseconds));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir / "work"))
            if (e.path().filename().string().find(".~") != std::string::npos) names.push_back(e.path().string());
        return names;
    }
};

TEST_F(KilledSave, AKillAtAnyMomentLeavesTheOldOrTheNewProjectAndTheNextOpenOrSaveAsSaysWhatItRemoved)
{
    const std::string old = (m_dir / "work" / "big.vxl").string();
    AddModules(3000, "old");
    AnswerSaveAs(old);
    ASSERT_TRUE(m_app->OnSaveProjectAs());
    const std::string oldBytes = Read(old);
    AddModules(3000, "new");

    struct Row
    {
        const char* what;
        std::string path; // where the killed save writes
    };
    const Row rows[] = {{"a save over the project", old},
                        {"a Save As into a new name", (m_dir / "work" / "big2.vxl").string()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int leftovers = 0, olds = 0, news = 0;
        // However busy the machine, the first kill leaves the old file and
        // the last save ends whole; the timed kills fall anywhere between.
        std::vector<int> delays = {kBeforeRename};
        for (int delay = 0; delay < 40000; delay += 2500) delays.push_back(delay);
        delays.push_back(kNoKill);
        for (const int delay : delays) {
            SCOPED_TRACE(delay);
            fs::remove(row.path + ".~new");
            if (row.path != old) fs::remove(row.path);
            WriteKilled(row.path, delay);
            const bool left = fs::exists(row.path + ".~new");
            leftovers += left ? 1 : 0;
            std::string expected;
            if (left) expected = InterruptedSaveText(row.path.c_str(), row.path != old);
            hook.messageBoxes.clear();
            if (row.path == old) {
                // The next open: the old project or the new one, whole.
                m_app->SetModified(FALSE);
                ASSERT_TRUE(m_app->OpenProject(old.c_str()));
                const int modules = [&] {
                    int n = 0;
                    for (VxlNode* m = m_app->GetProjectNode()->GetFirstChild(); m; m = m->GetNextSibling()) ++n;
                    return n;
                }();
                EXPECT_TRUE(modules == 3000 || modules == 6000) << modules;
                olds += modules == 3000 ? 1 : 0;
                news += modules == 6000 ? 1 : 0;
                if (modules == 3000) EXPECT_EQ(Read(old), oldBytes);
                AddModules(modules == 3000 ? 3000 : 0, "new");
            } else {
                // The next Save As into that place.
                if (fs::exists(row.path)) {
                    CString reason;
                    EXPECT_NE(ReadProjectFile(row.path.c_str(), reason), nullptr) << reason.GetString();
                    ++news;
                    answers = {IDYES}; // the save dialog's question about replacing it
                } else {
                    ++olds;
                }
                AnswerSaveAs(row.path);
                const CString before = m_app->GetProjectPath();
                ASSERT_TRUE(m_app->OnSaveProjectAs()) << (Messages().empty() ? "" : Messages().back());
                CString reason;
                EXPECT_NE(ReadProjectFile(row.path.c_str(), reason), nullptr) << reason.GetString();
                // Back to the first project for the next kill.
                m_app->SetModified(FALSE);
                ASSERT_TRUE(m_app->OpenProject(before));
                AddModules(3000, "new");
            }
            // The modules' files are not there: the open names them too.
            std::vector<std::string> said;
            for (const std::string& text : Messages())
                if (text.rfind("The last save of project ", 0) == 0) said.push_back(text);
            EXPECT_EQ(said, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
            EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
        }
        EXPECT_GE(leftovers, 1) << "a kill before the rename left its temporary";
        EXPECT_GE(olds, 1);
        EXPECT_GE(news, 1) << "some saves ended before their kill";
    }
}

} // namespace

namespace {

// The recent lists are in the settings as soon as they change: a program
// killed after opening a project and a file keeps both at the next start.
TEST_F(KilledSave, TheRecentListsOutliveAKill)
{
    const std::string project = (m_dir / "work" / "kept.vxl").string();
    const std::string text = Write("kept.cpp", "int kept;\n");
    AnswerSaveAs(project);
    ASSERT_TRUE(m_app->OnSaveProjectAs());
    const std::string other = (m_dir / "work" / "other.vxl").string();
    const pid_t child = ::fork();
    if (child == 0) {
        // What the program does as the user opens them, then a kill before any exit.
        m_app->AddToRecentProjects(other.c_str());
        m_app->AddToRecentFileList(text.c_str());
        ::raise(SIGKILL);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_STREQ(m_app->GetProfileString("Recent Project List", "Project1", "").GetString(), other.c_str());
    EXPECT_STREQ(m_app->GetProfileString("Recent Project List", "Project2", "").GetString(), project.c_str());
    EXPECT_STREQ(m_app->GetProfileString("Recent File List", "File1", "").GetString(), text.c_str());
}

} // namespace
