// Start-up of the application: the command line, the title, the new project.

#include "AppTestSupport.h"

#include "framework/ui/CDocTemplate.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMProject.h"
#include "tests/TestPaths.h"

namespace
{

using AppStart = AppTest;

TEST_F(AppStart, WithoutArgumentsANewProjectShowsItsModuleDiagram)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_EQ(Kernel().GetProject()->GetName(), "NewProject");
    EXPECT_STREQ(MainTitle().GetString(), "QUILMA {UNTITLED} - Module MainModule");
    // The predefined types are loaded (their library's module is there).
    EXPECT_NE(Kernel().GetProject()->GetPredefinedTypesModule(), nullptr);
    EXPECT_TRUE(StereotypeManager::GetInstance()->HasReadOnlyStereotypes());
    // The module diagram of the root module is the active window.
    CMDIChildWnd* active = MainFrame()->MDIGetActive();
    ASSERT_NE(active, nullptr);
    auto* module = dynamic_cast<CModuleDiagDoc*>(active->GetActiveDocument());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetElementId(), Kernel().GetRootModule());
}

// An application made in a process where nothing is installed above the kernel yet.
class AppStartOverBareKernel : public AppTest
{
protected:
    void SetUp() override
    {
        InstallCodeGeneration(nullptr);
        InstallConstraintAnalysis(nullptr);
        InstallClassWizardEngine(nullptr);
        AppTest::SetUp();
    }
};

TEST_F(AppStartOverBareKernel, TheApplicationInstallsWhatTheModelCallsAboveTheKernel)
{
    ASSERT_TRUE(Start());
    EXPECT_NE(GetCodeGeneration(), nullptr);
    EXPECT_NE(GetConstraintAnalysis(), nullptr);
    EXPECT_NE(GetClassWizardEngine(), nullptr);
    // The predefined types' project file was read through the engine.
    EXPECT_NE(Kernel().GetProject()->GetPredefinedTypesModule(), nullptr);
}

TEST_F(AppStart, TheCommandLineNamesAProjectOrAFolderWithProjects)
{
    // A project saved once, then opened from the command line in its several forms.
    ASSERT_TRUE(Start());
    chosenPaths = {(dir / "Model").string()};
    ASSERT_TRUE(app->OnSaveProject());
    const fs::path folder = dir / "Model";
    ASSERT_TRUE(fs::exists(folder / "Model.prj"));
    fs::rename(folder / "Model.prj", folder / "MODEL.PRJ");
    app->CloseProject();
    if (CWnd* main = app->m_pMainWnd)
        main->DestroyWindow();
    app.reset();

    struct Row
    {
        const char* argument;
        const char* otherFile; // made in the folder beside the project (empty: none)
        bool projectFiles; // whether the folder keeps its project file
        BOOL started;
        const char* projectName;
    };
    const Row rows[] = {
        {"MODEL.PRJ", "", true, TRUE, "MODEL"},
        {"class.der", "class.der", true, TRUE, "MODEL"},
        {"notes.txt", "notes.txt", false, FALSE, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.argument);
        if (!row.projectFiles)
            fs::remove(folder / "MODEL.PRJ");
        if (*row.otherFile != '\0')
            WriteBytes(folder / row.otherFile, "x");
        fs::current_path(folder);
        CommandManager::ResetInstanceCount();
        app = std::make_unique<CQuilmaApp>();
        app->SetDataFolder((QlmBinaryDir() + "/data").c_str());
        hook.messageBoxes.clear();
        EXPECT_EQ(Start({row.argument}), row.started);
        EXPECT_TRUE(hook.messageBoxes.empty()); // silently, either way
        EXPECT_STREQ(Kernel().GetProjectName().GetString(), row.projectName);
        if (row.started)
        {
            EXPECT_TRUE(AfxComparePath(Kernel().GetProjectDir(), folder.string().c_str()));
        }
        app->CloseProject();
        if (CWnd* main = app->m_pMainWnd)
            main->DestroyWindow();
        app.reset();
    }
}

TEST_F(AppStart, TheTemplatesKeepTheirOrderAndStrings)
{
    ASSERT_TRUE(Start());
    const char* extensions[] = {".dmo", ".der", ".dst", ".dob", ".cpp", ".c", ".h", ".inl", ".tmp", ".duc"};
    for (int i = 0; i < 10; ++i)
    {
        CDocTemplate* docTemplate = app->GetDocTemplateAt(i);
        ASSERT_NE(docTemplate, nullptr) << i;
        CString extension;
        docTemplate->GetDocString(extension, CDocTemplate::filterExt);
        EXPECT_STREQ(extension.GetString(), extensions[i]) << i;
    }
    EXPECT_EQ(app->GetDocTemplateAt(10), nullptr);
    // Only "...prj" with that exact case enters the recent-file list.
    app->AddToRecentFileList("/x/A.PRJ");
    app->AddToRecentFileList("/x/a.der");
    app->AddToRecentFileList("/x/a.prj");
    CRecentFileList* recent = app->m_pRecentFileList.get();
    ASSERT_NE(recent, nullptr);
    EXPECT_STREQ((*recent)[0].GetString(), "/x/a.prj");
    EXPECT_TRUE((*recent)[1].IsEmpty());
}

TEST_F(AppStart, AddInCommandsAreConsumedAndEnabled)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app->OnCmdMsg(25003, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(app->OnCmdMsg(25051, CN_COMMAND, nullptr, nullptr));
}

TEST_F(AppStart, UnwrittenFolderListsReadAsTheDataFolderAndWrittenOnesAreKept)
{
    const CString data = (QlmBinaryDir() + "/data").c_str();
    EXPECT_STREQ(app->GetDirectories(61213).GetString(), (data + "/Libraries").GetString());
    EXPECT_STREQ(app->GetDirectories(61239).GetString(), (data + "/Libraries/UMLPredefinedTypes").GetString());
    EXPECT_STREQ(app->GetDirectories(61240).GetString(), (data + "/MessageHandlers").GetString());
    EXPECT_TRUE(app->SetDirectories(61239, ""));
    EXPECT_TRUE(app->GetDirectories(61239).IsEmpty());
    EXPECT_TRUE(app->SetDirectories(61244, "/a;/b"));
    EXPECT_STREQ(app->GetDirectories(61244).GetString(), "/a;/b");
}

} // namespace
