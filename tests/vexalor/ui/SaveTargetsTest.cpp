// Where the analyser's saves write, through its save commands: a linked
// ".vxl" through the link to the file it names (the link stays), a
// hard-linked one as a safe save that renames, never over another window's
// newer save without asking, a name the system refuses said with its reason;
// and a text window whose file another program changed says so when it comes
// forward, and asks before its save overwrites that change.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CommonDialogs.h"
#include "vexalor/ui/CTextEditDoc.h"
#include "vexalor/ui/ProjectFileWriter.h"

namespace {

namespace fs = std::filesystem;

class SaveTargets : public VexalorAppTest
{
protected:
    void AnswerSaveAs(const std::string& path)
    {
        hook.onCommon = [path](CCommonDialog* dlg) {
            static_cast<CFileDialog*>(dlg)->SetResult({path.c_str()});
            return IDOK;
        };
    }
    void SaveCommand()
    {
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);
        AfxPumpMessages();
    }
    // The names of the temporaries anywhere in the test's work folder.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(m_dir / "work"))
            if (e.path().filename().string().find(".~") != std::string::npos) names.push_back(e.path().string());
        return names;
    }
    std::string Changed(const std::string& path)
    {
        return path + " was changed on disk since this window read or last saved it, by another program or "
                      "window.\n\nDo you want to overwrite it with the changes made here?\nNo saves nothing and "
                      "keeps your changes here.";
    }
};

TEST_F(SaveTargets, SaveWritesTheFileTheProjectsPathLeadsTo)
{
    const fs::path kept = m_dir / "work" / "kept";
    fs::create_directories(kept);
    const std::string path = (m_dir / "work" / "demo.vxl").string();
    AnswerSaveAs(path);
    ASSERT_TRUE(m_app->OnSaveProject());
    const std::string before = Read(path);
    struct Row
    {
        const char* what;
        bool link; // else a hard link
    };
    for (const Row& row : {Row{"a linked project file", true}, Row{"a project file with another hard link", false}}) {
        SCOPED_TRACE(row.what);
        fs::remove_all(kept);
        fs::create_directories(kept);
        fs::remove(path);
        const fs::path other = kept / "real.vxl";
        Write("demo.vxl.new", before);
        fs::rename(path + ".new", row.link ? other : fs::path(path));
        if (row.link)
            fs::create_symlink("kept/real.vxl", path);
        else
            fs::create_hard_link(path, other);
        ASSERT_TRUE(m_app->OpenProject(path.c_str()));
        m_app->AddModuleToProject(Write("added.cpp", "int added;\n").c_str());
        hook.messageBoxes.clear();
        SaveCommand();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_FALSE(m_app->IsModified());
        EXPECT_EQ(fs::is_symlink(path), row.link);
        EXPECT_NE(Read(path), before);
        EXPECT_EQ(Read(other.string()), row.link ? Read(path) : before);
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
        ASSERT_TRUE(m_app->OpenProject(path.c_str()));
        EXPECT_TRUE(FindItem("added.cpp"));
    }
}

// Another instance saved the project after this one read it (it renamed the
// project): Save asks first. No writes nothing and keeps the changes here;
// Yes overwrites, and the next save asks no more.
TEST_F(SaveTargets, SaveAsksBeforeOverwritingAnotherWindowsSave)
{
    const std::string path = (m_dir / "work" / "shared.vxl").string();
    AnswerSaveAs(path);
    ASSERT_TRUE(m_app->OnSaveProject());
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        ASSERT_TRUE(m_app->OpenProject(path.c_str()));
        // The other instance's save.
        VxlNode root;
        auto* project = new VxlProject;
        project->Rename("renamed elsewhere");
        root.AppendChild(project);
        const uint32_t options = VxlOptions;
        VxlOptions |= VXL_O_ALLCHILDREN;
        ASSERT_TRUE(WriteProjectFile(root, path.c_str()));
        VxlOptions = options;
        const std::string theirs = Read(path);

        m_app->AddModuleToProject(Write("mine.cpp", "int mine;\n").c_str());
        answers = {answer};
        hook.messageBoxes.clear();
        SaveCommand();
        EXPECT_EQ(Messages(), std::vector<std::string>{Changed(path)});
        if (answer == IDNO) {
            EXPECT_EQ(Read(path), theirs);
            EXPECT_TRUE(m_app->IsModified());
            EXPECT_TRUE(FindItem("mine.cpp"));
            m_app->SetModified(FALSE);
        } else {
            EXPECT_NE(Read(path), theirs);
            EXPECT_FALSE(m_app->IsModified());
            m_app->AddModuleToProject(Write("again.cpp", "int again;\n").c_str());
            hook.messageBoxes.clear();
            SaveCommand();
            EXPECT_TRUE(Messages().empty()) << "this window's own save is no change of another's";
        }
    }
}

// A project file name the system refuses: the reason, the path by its start
// and end, and nothing left in the folder.
TEST_F(SaveTargets, SaveAsWithANameTooLongSaysWhyAndLeavesNothing)
{
    const fs::path work = m_dir / "work";
    const std::string path = (work / (std::string(252, 'n') + ".vxl")).string();
    AnswerSaveAs(path);
    hook.messageBoxes.clear();
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Could not save project.\nCould not write ") +
                                                   AfxShortenPathForMessage(path.c_str()).GetString() +
                                                   ": File name too long."});
    EXPECT_TRUE(fs::is_empty(work));
}

class TextSaveTargets : public SaveTargets
{
protected:
    CTextEditDoc* Open(const std::string& path)
    {
        auto* doc = dynamic_cast<CTextEditDoc*>(m_app->OpenDocumentFile(path.c_str()));
        AfxPumpMessages();
        return doc;
    }
    std::string ReadAgain(const std::string& path)
    {
        return path + " was changed on disk by another program or window.\n\nDo you want to read it again?";
    }
    // Another program's save of the file: a new file renamed over it.
    void SaveElsewhere(const std::string& path, const std::string& text)
    {
        Write("elsewhere.tmp", text);
        fs::rename(m_dir / "work" / "elsewhere.tmp", path);
    }
};

// The window says so when it comes forward, as the program comes back in
// front or as the user activates it among the others; Yes reads the file
// again, No keeps the window's text and asks no more for that change.
TEST_F(TextSaveTargets, AWindowWhoseFileChangedSaysSoWhenItComesForward)
{
    UseEditorComponent();
    const std::string path = Write("shared.cpp", "int first;\n");
    const std::string other = Write("other.cpp", "int other;\n");
    struct Row
    {
        const char* how;
        std::function<void(CMDIChildWnd* shared)> bringForward;
    };
    const Row rows[] = {
        {"the program back in front",
         [&](CMDIChildWnd*) {
             frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
             AfxPumpMessages();
         }},
        {"the window activated among others",
         [&](CMDIChildWnd* shared) {
             ASSERT_NE(Open(other), nullptr);
             frame->MDIActivate(shared);
             AfxPumpMessages();
         }},
    };
    int round = 0;
    for (const Row& row : rows)
        for (const int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(row.how) + (answer == IDYES ? " Yes" : " No"));
            CTextEditDoc* doc = Open(path);
            ASSERT_NE(doc, nullptr);
            CMDIChildWnd* shared = frame->MDIGetActive();
            const std::string theirs = "int changed" + std::to_string(++round) + ";\n";
            SaveElsewhere(path, theirs);
            answers = {answer};
            hook.messageBoxes.clear();
            row.bringForward(shared);
            ASSERT_EQ(frame->MDIGetActive(), shared);
            EXPECT_EQ(Messages(), std::vector<std::string>{ReadAgain(path)});
            ASSERT_NE(ActiveEditor(), nullptr);
            EXPECT_EQ(ActiveEditor()->text().toStdString() == theirs, answer == IDYES);
            // Asked once per change.
            hook.messageBoxes.clear();
            frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
            AfxPumpMessages();
            EXPECT_TRUE(Messages().empty());
            answers = {IDYES};
            ASSERT_TRUE(m_app->CloseAllEditWindows());
        }
}

// Ctrl+S over a file another program changed since the window read it asks
// first: No leaves their file, Yes writes the window's text.
TEST_F(TextSaveTargets, CtrlSAsksBeforeOverwritingAnotherProgramsSave)
{
    UseEditorComponent();
    const std::string path = Write("saved.cpp", "int a;\n");
    ASSERT_NE(Open(path), nullptr);
    QsciScintilla* editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0, 0);
    QTest::keyClicks(editor, "static ");
    SaveElsewhere(path, "int theirs;\n");
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        answers = {answer};
        hook.messageBoxes.clear();
        QTest::keyClick(frame->GetWidget(), Qt::Key_S, Qt::ControlModifier);
        AfxPumpMessages();
        EXPECT_EQ(Messages(), std::vector<std::string>{Changed(path)});
        EXPECT_EQ(Read(path), answer == IDYES ? "static int a;\n" : "int theirs;\n");
    }
    // Its own save is no change of another's.
    QTest::keyClicks(editor, "x");
    hook.messageBoxes.clear();
    QTest::keyClick(frame->GetWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

} // namespace
