// The files tree on the project bar's third page: which paths it lists, and
// what a double click on a file opens, finds again or copies back.

#include "RoadTestSupport.h"
#include "quilma/dialogs/CVexalorFoldersDlg.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectFiles.h"

#include <QTreeWidget>

namespace
{

// Works the files page through a throwaway project. SetUp gives the kernel a project folder and
// adds a module and a class, and the tests hang file rows on that class. A test adds rows, sends
// real mouse clicks with DoubleClick, then compares the active window's path, the messages and the
// disk. Folder answers come from a dialog hook, so AnswerFolder has to be called before the click
// that opens the dialog. The copy rules are also tested directly, without the fixture, in a folder
// of that test's own.
class FilesTree : public RoadTest
{
protected:
    FilesTree() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        project = dir / "Proj";
        fs::create_directories(project / "sub");
        Kernel().SetProjectDir(project.string().c_str());
        module = Kernel().AddTopModule(0);
        cls = Kernel().AddClass(module, 0, "Shop");
        frame->GetProjectBar()->SelectPage(CProjectBar::kFilesPage);
    }
    CProjectFiles& Files() { return frame->GetProjectBar()->GetFilesTree(); }
    // Looked up by id on each call and not kept as a pointer, so once the class is deleted this
    // gives null and not a dangling entity.
    QLMProjectEntity* Class() { return Kernel().GetEntity(cls); }
    // Reads only the direct children of the root, in tree order, so comparing the result also
    // checks the order of the rows.
    std::vector<std::string> Texts(HTREEITEM root)
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = Files().GetChildItem(root); child != nullptr; child = Files().GetNextSiblingItem(child))
            texts.push_back(Files().GetItemText(child).GetString());
        return texts;
    }
    // A double click on the file's row, as the mouse makes it.
    void DoubleClick(const std::string& text)
    {
        HTREEITEM item = Files().Find(text.c_str());
        // A fatal check in a helper leaves only the helper; the calling test goes on, and its own
        // checks then fail as well.
        ASSERT_NE(item, nullptr) << text;
        // A row under a collapsed root has no rectangle to click, so its parent is opened and the
        // row scrolled into view before it is measured.
        Files().Expand(Files().GetParentItem(item), TVE_EXPAND);
        Files().EnsureVisible(item);
        CRect r;
        ASSERT_TRUE(Files().GetItemRect(item, &r, TRUE));
        QWidget* viewport = static_cast<QTreeWidget*>(Files().GetWidget())->viewport();
        // TRUE above asked for the rectangle of the text alone, so three pixels in from its left
        // edge, at half height, is on the row's text.
        const QPoint at(r.left + 3, r.CenterPoint().y);
        // A double click from a real mouse begins with an ordinary click, so the tree gets both.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        AfxPumpMessages();
    }
    // The path of the text window made active, or "" for none.
    std::string ActivePath()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        CDocument* document = child != nullptr ? child->GetActiveDocument() : nullptr;
        return document != nullptr ? std::string(document->GetPathName().GetString()) : std::string();
    }
    // The "Change Directory" dialog answers the folder (empty: Cancel).
    void AnswerFolder(const fs::path& folder)
    {
        // The folder is captured by value because the hook runs after AnswerFolder has returned,
        // when the caller's temporary is gone.
        hook.onDialog = [this, folder](CDialog* dialog) -> INT_PTR
        {
            auto* change = dynamic_cast<CVexalorFoldersDlg*>(dialog);
            if (change == nullptr)
                return IDCANCEL;
            // Noted before the answer is chosen, so a cancelled dialog is counted too; other
            // dialogs are cancelled above without being noted.
            askedFrom.push_back(change->m_strMovedPath.GetString());
            if (folder.empty())
                return IDCANCEL;
            dialog->SetDlgItemText(CVexalorFoldersDlg::kEdit, folder.string().c_str());
            return IDOK;
        };
    }

    fs::path project;
    QLMKERNELID module = 0;
    QLMKERNELID cls = 0;
    std::vector<std::string> askedFrom;
};

} // namespace

TEST_F(FilesTree, OnlyTheSamePathUnderTheSameRootIsARepeat)
{
    EXPECT_EQ(Files().GetItemText(Files().GetSourceRoot()), "Source files");
    EXPECT_EQ(Files().GetItemText(Files().GetHeaderRoot()), "Header files");
    EXPECT_EQ(Files().GetRootItem(), Files().GetSourceRoot());

    struct Row
    {
        std::vector<std::string> headers;
        std::vector<std::string> expected;
    };
    // Paths are compared whole: "BA.h" ends in "A.h" and both stay. In the third row the second
    // "/p/A.h" is dropped, while the bare "A.h" stays because its text differs.
    for (const Row& row : {Row{{"BA.h", "A.h"}, {"BA.h", "A.h"}}, Row{{"A.h", "A.h"}, {"A.h"}},
                           Row{{"/p/A.h", "A.h", "/p/A.h"}, {"/p/A.h", "A.h"}}, Row{{}, {}}})
    {
        Files().RemoveAllFiles();
        for (const std::string& header : row.headers)
            Files().AddHeaderFile(header.c_str(), Class());
        EXPECT_EQ(Texts(Files().GetHeaderRoot()), row.expected);
        EXPECT_TRUE(Texts(Files().GetSourceRoot()).empty());
    }
    // A source file is not a header's repeat; emptying keeps both roots.
    Files().AddSourceFile("A.h", Class());
    EXPECT_EQ(Texts(Files().GetSourceRoot()), std::vector<std::string>{"A.h"});
    Files().RemoveAllFiles();
    EXPECT_TRUE(Texts(Files().GetSourceRoot()).empty());
    EXPECT_NE(Files().GetHeaderRoot(), nullptr);
    // The kernel's reports reach the tree.
    Kernel().GetApplication()->ReportHeaderFile("R.h", Class());
    Kernel().GetApplication()->ReportSourceFile("R.cpp", Class());
    EXPECT_EQ(Texts(Files().GetHeaderRoot()), std::vector<std::string>{"R.h"});
    EXPECT_EQ(Texts(Files().GetSourceRoot()), std::vector<std::string>{"R.cpp"});
    // Closing the project empties the tree.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    EXPECT_TRUE(Texts(Files().GetHeaderRoot()).empty());
}

TEST_F(FilesTree, ADoubleClickOpensAnExistingFileWithoutAsking)
{
    WriteBytes(project / "Shop.h", "class Shop {};\n");
    Files().AddHeaderFile((project / "Shop.h").string().c_str(), Class());
    DoubleClick((project / "Shop.h").string());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(askedFrom.empty());
    EXPECT_EQ(ActivePath(), (project / "Shop.h").string());
}

TEST_F(FilesTree, AMissingFileCancelledStillTriesItsOldPath)
{
    Files().AddHeaderFile("sub/Gone.h", Class());
    AnswerFolder({});
    DoubleClick("sub/Gone.h");
    const std::string missing = (project / "sub" / "Gone.h").string();
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front(), "Cannot find file " + missing + ".\nCheck output for details.");
    // Exactly one entry: the user is asked once, and the dialog starts from the folder where the
    // file should have been.
    EXPECT_EQ(askedFrom, std::vector<std::string>{(project / "sub").string()});
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(FilesTree, AMovedFileIsCopiedBackIntoTheProjectUnchanged)
{
    // Bytes a line-by-line copy would change: a "\r\n", no final line end.
    const std::string bytes = "class Shop {};\r\n// end";
    fs::create_directories(dir / "moved");
    WriteBytes(dir / "moved" / "Shop.h", bytes);
    // The dialog gives only a folder; the file is looked for there under its recorded name, so
    // moved/Shop.h is copied to Proj/sub/Shop.h and opened from the project.
    Files().AddHeaderFile("sub/Shop.h", Class());
    AnswerFolder(dir / "moved");
    DoubleClick("sub/Shop.h");
    const fs::path copy = project / "sub" / "Shop.h";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadBytes(copy), bytes);
    EXPECT_EQ(ActivePath(), copy.string());
    EXPECT_FALSE(fs::exists(copy.string() + ".tmp"));
}

TEST_F(FilesTree, AFileRecordedOutsideTheProjectOpensWhereItIsFound)
{
    const fs::path outside = dir / "elsewhere";
    fs::create_directories(dir / "moved");
    fs::create_directories(outside);
    WriteBytes(dir / "moved" / "Shop.h", "class Shop {};\n");
    // The same place recorded in two ways: as an absolute path, and as a relative one that climbs
    // out of Proj. Neither may be copied back, so the file opens from "moved" and "elsewhere"
    // stays empty.
    for (const std::string& recorded : {(outside / "Shop.h").string(), std::string("../elsewhere/Shop.h")})
    {
        Files().RemoveAllFiles();
        Files().AddHeaderFile(recorded.c_str(), Class());
        AnswerFolder(dir / "moved");
        DoubleClick(recorded);
        EXPECT_FALSE(fs::exists(outside / "Shop.h")) << recorded;
        EXPECT_EQ(ActivePath(), (dir / "moved" / "Shop.h").string()) << recorded;
    }
}

TEST_F(FilesTree, ARowWhoseClassWasDeletedStillOpensItsFile)
{
    WriteBytes(project / "Shop.h", "class Shop {};\n");
    Files().AddHeaderFile((project / "Shop.h").string().c_str(), Class());
    hook.onDialog = [](CDialog*) -> INT_PTR { return IDOK; };
    ASSERT_TRUE(Kernel().Delete(cls));
    ASSERT_EQ(Kernel().GetEntity(cls), nullptr);
    // The row was added with an entity that no longer exists, so opening the file has to work from
    // the path alone.
    DoubleClick((project / "Shop.h").string());
    EXPECT_EQ(ActivePath(), (project / "Shop.h").string());
}

TEST(FilesCopy, WritesOnlyInsideTheFolder)
{
    // The process id keeps test runs at the same time apart; the removal that follows clears what
    // an earlier run with the same id may have left.
    const fs::path base = fs::temp_directory_path() / ("quilma-copy-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "proj" / "sub");
    // The unnamed stream is closed at the end of the statement, so the bytes are on disk before
    // the first copy; binary mode keeps the "\r\n".
    std::ofstream(base / "src.h", std::ios::binary) << "x\r\ny";
    const std::string folder = (base / "proj").string();
    struct Row
    {
        std::string destination;
        CProjectFiles::CopyResult result;
    };
    // What counts is where the path ends up, not whether it holds "..": sub/../b.h is still in
    // proj, while sub/../../d.h climbs out of it. A missing folder is not created, and the folder
    // itself is no file to write.
    for (const Row& row : {Row{folder + "/sub/a.h", CProjectFiles::kCopied},
                           Row{folder + "/sub/../b.h", CProjectFiles::kCopied},
                           Row{folder + "/../c.h", CProjectFiles::kCannotCreate},
                           Row{folder + "/sub/../../d.h", CProjectFiles::kCannotCreate},
                           Row{folder + "/missing/e.h", CProjectFiles::kCannotCreate},
                           Row{folder, CProjectFiles::kCannotCreate}})
        EXPECT_EQ(CProjectFiles::CopyIntoFolder((base / "src.h").string().c_str(), row.destination.c_str(),
                                                folder.c_str()),
                  row.result)
            << row.destination;
    EXPECT_FALSE(fs::exists(base / "c.h"));
    EXPECT_FALSE(fs::exists(base / "d.h"));
    // The destination is a good one here, so the result can only come from the source that does
    // not exist.
    EXPECT_EQ(CProjectFiles::CopyIntoFolder((base / "none.h").string().c_str(), (folder + "/f.h").c_str(),
                                            folder.c_str()),
              CProjectFiles::kCannotRead);
    // The row with sub/../b.h has to have landed directly in proj, with its line end unchanged.
    std::ifstream in(base / "proj" / "b.h", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x\r\ny");
    fs::remove_all(base);
}
