// File > Exit as a user meets it with a changed project and a changed text
// window: every question comes before anything closes, and Cancel at any of
// them leaves the project, the browser and the text as they were.
#include "AppFixture.h"

#include "framework/ui/CommonDialogs.h"
#include "vexalor/ui/CTextEditDoc.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class Exit : public VexalorAppTest
{
protected:
    // File > Exit, chosen with the mouse from the menu bar.
    void ChooseExit()
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QAction* file = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == "&File") file = a;
        ASSERT_NE(file, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QAction* exit = nullptr;
        for (QAction* a : file->menu()->actions())
            if (a->text() == "E&xit") exit = a;
        ASSERT_NE(exit, nullptr);
        file->menu()->hide();
        exit->trigger();
        AfxPumpMessages();
    }
};

TEST_F(Exit, EveryQuestionComesBeforeAnythingClosesAndCancelKeepsAll)
{
    UseEditorComponent();
    frame->ShowWindow(SW_SHOW);
    const std::string project = (m_dir / "work" / "exit.vxl").string();
    hook.onCommon = [project](CCommonDialog* dlg) {
        static_cast<CFileDialog*>(dlg)->SetResult({project.c_str()});
        return IDOK;
    };
    m_app->AddModuleToProject(Write("module.cpp", "int module;\n").c_str());
    ASSERT_TRUE(m_app->OnSaveProject());
    const std::string savedProject = Read(project);
    const std::string text = Write("qt_mod.cpp", "int a;\n");
    ASSERT_NE(m_app->OpenDocumentFile(text.c_str()), nullptr);
    AfxPumpMessages();
    ASSERT_NE(ActiveEditor(), nullptr);
    ActiveEditor()->setCursorPosition(0, 0);
    QTest::keyClicks(ActiveEditor(), "x");

    // What the browser shows while each question is asked.
    std::vector<std::string> browserAtQuestion;
    hook.onMessageBox = [this, &browserAtQuestion](const CScriptedModalHook::MessageBoxRecord&) {
        HTREEITEM root = Tree().GetRootItem();
        browserAtQuestion.push_back(root ? Tree().GetItemText(root).GetString() : "(empty)");
        return answers.empty() ? IDOK : Next();
    };
    const std::string projectQuestion = "Save changes to project?";
    const std::string textQuestion = "Save changes to qt_mod.cpp?";
    struct Row
    {
        const char* name;
        bool projectChanged;
        std::vector<int> answers;
        std::vector<std::string> questions;
    };
    const Row rows[] = {
        {"the text's question, Cancel", false, {IDCANCEL}, {textQuestion}},
        {"the project's question, Cancel", true, {IDCANCEL}, {projectQuestion}},
        {"No to the project, Cancel to the text", true, {IDNO, IDCANCEL}, {projectQuestion, textQuestion}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.projectChanged && !m_app->IsModified()) Tree().RenameItem("exit changed", Tree().GetRootItem());
        ASSERT_EQ(m_app->IsModified() != FALSE, row.projectChanged);
        hook.messageBoxes.clear();
        browserAtQuestion.clear();
        answers = row.answers;
        ChooseExit();
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
        EXPECT_EQ(Messages(), row.questions);
        // Nothing had closed while the questions were asked, and nothing has now.
        const std::string shown = row.projectChanged ? "exit changed" : "exit";
        EXPECT_EQ(browserAtQuestion, std::vector<std::string>(row.questions.size(), shown));
        ASSERT_NE(m_app->m_pMainWnd, nullptr);
        ASSERT_TRUE(m_app->IsProjectOpen());
        EXPECT_STREQ(m_app->GetProjectPath().GetString(), project.c_str());
        EXPECT_TRUE(FindItem("module.cpp"));
        EXPECT_EQ(m_app->IsModified() != FALSE, row.projectChanged);
        ASSERT_NE(ActiveEditor(), nullptr);
        EXPECT_EQ(ActiveEditor()->text().toStdString(), "xint a;\n");
        EXPECT_EQ(Read(text), "int a;\n");
        EXPECT_EQ(Read(project), savedProject);
    }

    // Yes to the project, No to the text: the project is saved, the text
    // file stays as it was, and the program ends.
    answers = {IDYES, IDNO};
    hook.messageBoxes.clear();
    ChooseExit();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Messages(), (std::vector<std::string>{projectQuestion, textQuestion}));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_NE(Read(project), savedProject);
    EXPECT_EQ(Read(text), "int a;\n");
}

} // namespace
