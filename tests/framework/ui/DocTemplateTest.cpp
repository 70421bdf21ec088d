// Document templates: new documents, saving under a temporary name, opening
// a saved file, an already open file, damaged files, and asking to save.
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Makes the one QApplication the widgets need, on the first call only, and leaves it alive until
// the process ends. argc and argv are static because Qt keeps referring to them as long as the
// application object lives. The platform has to be chosen before construction; one already set in
// the environment wins, so the tests can also be watched on a real screen.
void EnsureDocApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// The smallest document that can be saved, reopened and rejected: a marker number followed by one
// string. Storing and loading must keep the same order and the same marker, or files written here
// no longer open.
class CTextDoc : public CDocument
{
    DECLARE_DYNCREATE(CTextDoc)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            // As a write to a full disk fails: the error names the file written.
            if (m_diskFull) AfxThrowFileException(CFileException::diskFull, ENOSPC, ar.GetFile()->GetFilePath());
            ar << LONG(0x54455854) << m_text;
        } else {
            LONG magic = 0;
            ar >> magic;
            // Checked before m_text is read, so a file that starts with anything else fails to
            // open; the damaged-file test depends on this throw.
            if (magic != 0x54455854) AfxThrowArchiveException(CArchiveException::badSchema);
            ar >> m_text;
        }
    }
    void DeleteContents() override { m_text.Empty(); }
    CString m_text;
    // While set, every store throws instead of writing. Nothing in the document clears it,
    // DeleteContents included, so a test has to reset it.
    bool m_diskFull = false;
};
IMPLEMENT_DYNCREATE(CTextDoc, CDocument)

class CTextView : public CView
{
    DECLARE_DYNCREATE(CTextView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTextView, CView)

class CTextChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CTextChild)
};
IMPLEMENT_DYNCREATE(CTextChild, CMDIChildWnd)

class DocTemplateTest : public ::testing::Test
{
protected:
    // The strings come first because LoadFrame and the template look them up by the ids 901 and
    // 900. The app member already exists here, since the fixture's members are constructed before
    // SetUp runs.
    void SetUp() override
    {
        EnsureDocApp();
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("doctpl-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The fields of string 900 are split at the line breaks, in MFC's order: the window title
        // is empty, and the next field, "Text", is the base of new names such as Text1.
        AfxGetAppResources()->AddStrings(
            {{900, "\nText\nText\nText Files (*.txt)\n.txt\nText.Document\nText Document"}, {901, "Editor"}});
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(901));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        app.AddDocTemplate(new CMultiDocTemplate(900, RUNTIME_CLASS(CTextDoc), RUNTIME_CLASS(CTextChild),
                                                 RUNTIME_CLASS(CTextView)));
    }
    void TearDown() override
    {
        // googletest calls TearDown even when an ASSERT in SetUp failed. m_pMainWnd is assigned
        // only after LoadFrame succeeded, so a frame that never loaded is not destroyed here.
        if (app.m_pMainWnd) main->DestroyWindow();
        AfxPumpMessages();
        fs::remove_all(dir);
    }
    int Documents() const { return app.m_pDocManager->GetDocumentCount(); }

    CWinApp app{"Editor"};
    CMDIFrameWnd* main = nullptr;
    fs::path dir;
};

TEST_F(DocTemplateTest, NewSaveReopenAndAlreadyOpen)
{
    app.OnFileNew();
    ASSERT_EQ(Documents(), 1);
    auto* doc = dynamic_cast<CTextDoc*>(main->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::string(doc->GetTitle().GetString()), "Text1");
    CString title;
    main->MDIGetActive()->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), "Text1");

    doc->m_text = "hello";
    // Set by hand because writing m_text directly does not mark the document; without it the check
    // after the save would prove nothing.
    doc->SetModifiedFlag();
    std::string path = (dir / "a.txt").string();
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".~sav")) << "the temporary file was renamed over";
    EXPECT_EQ(std::string(doc->GetTitle().GetString()), "a.txt");
    EXPECT_EQ(app.OpenDocumentFile(path.c_str()), doc) << "an open file comes back as it is";
    EXPECT_EQ(Documents(), 1);

    doc->OnCloseDocument(); // deletes itself with its frame
    AfxPumpMessages();
    EXPECT_EQ(Documents(), 0);
    // The first document is gone by now, so "hello" can only come from the file.
    auto* again = dynamic_cast<CTextDoc*>(app.OpenDocumentFile(path.c_str()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(again->m_text.GetString()), "hello");
    EXPECT_FALSE(again->IsModified());
}

TEST_F(DocTemplateTest, DamagedFilesAndFailedSavesChangeNothing)
{
    // Records message boxes in place of showing them, so it has to exist before the first call
    // that fails.
    CScriptedModalHook hook;
    std::string bad = (dir / "bad.txt").string();
    std::ofstream(bad) << "not a text document";
    EXPECT_EQ(app.OpenDocumentFile(bad.c_str()), nullptr);
    AfxPumpMessages();
    EXPECT_EQ(Documents(), 0) << "nothing half-built stays";
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    ASSERT_EQ(hook.messageBoxes.size(), 1u);

    app.OnFileNew();
    auto* doc = dynamic_cast<CTextDoc*>(main->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    std::string good = (dir / "good.txt").string();
    doc->m_text = "first";
    ASSERT_TRUE(doc->DoSave(good.c_str()));
    auto before = fs::file_size(good);
    // Longer than "first" (14 characters against 5), so a save that touched the good file would
    // show in its size.
    doc->m_text = "second, longer";
    doc->SetModifiedFlag();
    EXPECT_FALSE(doc->DoSave((dir / "missing" / "x.txt").c_str()));
    // One box from the damaged file above and one from this save.
    EXPECT_EQ(hook.messageBoxes.size(), 2u) << "the failure is reported";
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), good) << "the path stays";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(fs::file_size(good), before);
}

// A save that fails names the file the user saves (never the temporary
// written beside it) and why, and leaves the file as it was; a file the user
// marked read-only is refused before anything is written.
TEST_F(DocTemplateTest, AFailedSaveNamesTheFileAndWhy)
{
    CScriptedModalHook hook;
    app.OnFileNew();
    auto* doc = dynamic_cast<CTextDoc*>(main->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    const std::string file = (dir / "hdr.h").string();
    doc->m_text = "first";
    ASSERT_TRUE(doc->DoSave(file.c_str()));
    const auto saved = fs::file_size(file);
    const std::string missing = (dir / "missing" / "x.txt").string();
    const std::string folder = (dir / "folder.txt").string();
    fs::create_directory(folder);
    struct Row
    {
        const char* what;
        std::string target;
        std::function<void()> before;
        std::string message;
    };
    // The order matters: the rows share one document and one file, and the read-only mode set by
    // the third row stays on the file until the loop is over.
    const Row rows[] = {
        {"a missing folder", missing, [] {}, missing + " was not found. (No such file or directory)"},
        {"a full disk", file, [&] { doc->m_diskFull = true; },
         "Disk full while accessing " + file + ". (No space left on device)"},
        {"a read-only file", file, [&] { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read); },
         file + " is read-only."},
        {"a folder", folder, [] {}, folder + " is a folder, not a file."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        doc->m_text = "second, longer";
        doc->m_diskFull = false;
        // Runs after m_diskFull is reset, as the disk-full row sets it again here.
        row.before();
        hook.messageBoxes.clear();
        EXPECT_FALSE(doc->DoSave(row.target.c_str()));
        ASSERT_EQ(hook.messageBoxes.size(), 1u);
        EXPECT_EQ(hook.messageBoxes[0].text, row.message);
        EXPECT_EQ(fs::file_size(file), saved) << "the file stays as it was";
        EXPECT_FALSE(fs::exists(file + ".~sav"));
    }
    // Writable again with mode 640: a save keeps that mode.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    doc->m_diskFull = false;
    hook.messageBoxes.clear();
    EXPECT_TRUE(doc->DoSave(file.c_str()));
    EXPECT_TRUE(hook.messageBoxes.empty());
    // A new file usually gets its mode from the umask, for example 644 with umask 022, so 640
    // survives the rename only if the save carries it over.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DocTemplateTest, ClosingAModifiedDocumentAsksFirst)
{
    app.OnFileNew();
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    main->GetActiveDocument()->SetModifiedFlag();
    CScriptedModalHook hook;
    int answer = IDCANCEL;
    // Captures answer by reference, so assigning it later changes the reply to the next question
    // without a new handler.
    hook.onMessageBox = [&](const CScriptedModalHook::MessageBoxRecord&) { return answer; };
    // SendMessage returns after the close has been handled, so the question and its answer can be
    // checked at once.
    child->SendMessage(WM_CLOSE);
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "Save changes to Text1?");
    EXPECT_EQ(main->MDIGetActive(), child) << "cancel keeps it open";
    answer = IDNO;
    child->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_EQ(Documents(), 0) << "the document went with its last frame";
}

} // namespace
