// Names as the file system gives them: a module in a folder whose name holds
// a backslash, a newline, quotes, a trailing space or Japanese is analysed,
// saved with Save Project As into that folder, reopened and analysed again,
// and the project file keeps every path byte for byte. A module whose file is
// gone is named when the project opens and when F7 is pressed.
#include "AnalyserWalkFixture.h"

#include "framework/ui/CommonDialogs.h"

namespace {

namespace fs = std::filesystem;

class OddPaths : public AnalyserWalk
{
protected:
    void AnswerSaveAs(const std::string& path)
    {
        hook.onCommon = [path](CCommonDialog* dlg) {
            static_cast<CFileDialog*>(dlg)->SetResult({path.c_str()});
            return IDOK;
        };
    }
    // The project's module whose path is the given one.
    VxlNode* Module(const std::string& path)
    {
        VxlProject* project = m_app->GetProjectNode();
        for (VxlNode* n = project ? project->GetFirstChild() : nullptr; n; n = n->GetNextSibling())
            if (n->GetKind() == VXL_K_MODULE && n->GetName() && path == n->GetName()) return n;
        return nullptr;
    }
    // The class of that name below the module, null when there is none.
    static VxlNode* ClassIn(VxlNode* module, const char* name)
    {
        for (VxlNode* n = module ? module->GetNextInTree(module) : nullptr; n; n = module->GetNextInTree(n))
            if (n->GetKind() == VXL_K_CLASS && n->GetName() && std::strcmp(n->GetName(), name) == 0) return n;
        return nullptr;
    }
    // F7 on the module's item, as the user analyses it again.
    void AnalyseAgain(const std::string& path)
    {
        const int before = Ended();
        HTREEITEM item = ModuleItem(path);
        ASSERT_TRUE(item) << path;
        Tree().SelectItem(item);
        QTest::keyClick(frame->GetWidget(), Qt::Key_F7);
        ASSERT_NE(m_app->GetRunningAnalysis(), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return Ended() > before && !m_app->IsAnalysisRunning(); }));
    }
};

TEST_F(OddPaths, AModuleInAnOddlyNamedFolderIsSavedReopenedAndAnalysedAgainUnderItsOwnPath)
{
    struct Row
    {
        const char* what;
        const char* folder;
    };
    const Row rows[] = {
        {"a backslash", "vxodd/a\\b"},
        {"a newline", "vxodd/new\nline"},
        {"quotes", "vxodd/say \"hi\" 'x'"},
        {"a trailing space", "vxodd/space "},
        {"Japanese", "vxodd/\xe6\x97\xa5\xe6\x9c\xac"},
        {"all of them", "vxodd/\\\\ \"\n\xe6\x97\xa5 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path folder = m_dir / "work" / row.folder;
        fs::create_directories(folder);
        const std::string header = (folder / "small.h").string();
        std::ofstream(header, std::ios::binary) << "class Small { public: int Get() const; int x; };\n";
        const std::string project = (folder / "small.vxl").string();

        m_app->SetModified(FALSE);
        ASSERT_TRUE(m_app->OnNewProject());
        Analyse(header);
        VxlNode* module = Module(header);
        ASSERT_NE(module, nullptr);
        VxlNode* small = ClassIn(module, "Small");
        ASSERT_NE(small, nullptr) << "the first analysis found the class";
        EXPECT_STREQ(small->GetFile(), header.c_str());

        AnswerSaveAs(project);
        hook.messageBoxes.clear();
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
        AfxPumpMessages();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        ASSERT_TRUE(fs::exists(project));
        EXPECT_STREQ(m_app->GetProjectNode()->GetProjectFolder(), folder.string().c_str());
        const std::string bytes = Read(project);
        EXPECT_NE(bytes.find(header), std::string::npos) << "the module's path, byte for byte";
        EXPECT_EQ(bytes.find((m_dir / "work" / "vxodd" / "a" / "b").string()), std::string::npos);

        // Reopened as a double click opens it: nothing is missing.
        hook.messageBoxes.clear();
        Restart(project.c_str());
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_STREQ(m_app->GetProjectPath().GetString(), project.c_str());
        EXPECT_STREQ(m_app->GetProjectNode()->GetProjectFolder(), folder.string().c_str());
        module = Module(header);
        ASSERT_NE(module, nullptr) << "the module keeps its path";
        small = ClassIn(module, "Small");
        ASSERT_NE(small, nullptr);
        EXPECT_STREQ(small->GetFile(), header.c_str());
        EXPECT_TRUE(ModuleItem(header)) << "shown by its file's name, so the file was found";

        // Analysed again, saved again: the same paths.
        AnalyseAgain(header);
        ASSERT_NE(ClassIn(Module(header), "Small"), nullptr) << "the second analysis found the class";
        hook.messageBoxes.clear();
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);
        AfxPumpMessages();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_NE(Read(project).find(header), std::string::npos);
    }
}

TEST_F(OddPaths, AModuleWhoseFileIsGoneIsNamedAtTheOpenAndAtF7)
{
    const fs::path folder = m_dir / "work" / "gone\\here";
    fs::create_directories(folder);
    const std::string header = (folder / "small.h").string();
    std::ofstream(header, std::ios::binary) << "class Small {};\n";
    const std::string project = (m_dir / "work" / "gone.vxl").string();
    m_app->AddModuleToProject(header.c_str());
    AnswerSaveAs(project);
    ASSERT_TRUE(m_app->OnSaveProjectAs());
    fs::remove(header);

    hook.messageBoxes.clear();
    ASSERT_TRUE(m_app->OpenProject(project.c_str()));
    EXPECT_EQ(Messages(), std::vector<std::string>{"The files of these modules of the project were not found; the "
                                                   "project keeps them, and a double click on one asks where its "
                                                   "file lies now:\n" + header});
    HTREEITEM item = FindItem(header.c_str());
    ASSERT_TRUE(item) << "a module whose file is gone shows its whole path";
    Tree().SelectItem(item);
    hook.messageBoxes.clear();
    QTest::keyClick(frame->GetWidget(), Qt::Key_F7);
    AfxPumpMessages();
    EXPECT_EQ(m_app->GetRunningAnalysis(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{header + " not found."});
}

} // namespace
