// Projects: Save As naming, the title, saving and reopening byte for byte, a
// failing save that keeps the old file, the files Open refuses or repairs,
// the save question and the refusals during an analysis.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "framework/system/RecentFileList.h"
#include "framework/ui/CommonDialogs.h"
#include "vexalor/ui/CDirList.h"
#include "vexalor/ui/CDirWnd.h"
#include "vexalor/ui/ProjectFileWriter.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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
    EXPECT_EQ(Messages().back(), "Could not save project.\nCould not write " + path + ": disk gone.");
    EXPECT_EQ(Read(path), before);
    EXPECT_FALSE(temp.empty());
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_STREQ(Title().GetString(), "Vexalor - [keep.vxl *]");

    // A folder that cannot take a file: the save fails the same way.
    if (std::filesystem::exists("/dev/full")) {
        AnswerSaveAs(hook, "/proc/no-such-folder/x.vxl");
        EXPECT_FALSE(m_app->OnSaveProjectAs());
        EXPECT_EQ(Messages().back(),
                  "Could not save project.\nCould not write /proc/no-such-folder/x.vxl: No such file or directory.");
        EXPECT_TRUE(m_app->GetProjectPath().IsEmpty());
    }
}

// What the user set on the project file stays through a save: a read-only
// file is refused by name before anything is written; mode, group and
// extended attributes are kept; the box keeps its first line and adds the
// file and the reason.
TEST_F(Projects, ASaveRefusesAReadOnlyFileAndKeepsModeGroupAndAttributes)
{
    const std::string path = (m_dir / "work" / "modes.vxl").string();
    AnswerSaveAs(hook, path);
    ASSERT_TRUE(m_app->OnSaveProject());
    struct Row
    {
        mode_t mode;
        gid_t group;
        bool saves;
        std::string message;
    };
    const Row rows[] = {
        {0444, 0, false, "Could not save project.\n" + path + " is read-only."},
        {0640, 4242, true, ""},
        {0604, 4343, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        ASSERT_EQ(::chown(path.c_str(), uid_t(-1), row.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);
        const bool attribute = ::setxattr(path.c_str(), "user.vexalor-test", "kept", 4, 0) == 0;
        m_app->AddModuleToProject(Write(std::to_string(row.mode) + ".cpp", "int x;\n").c_str());
        const std::string before = Read(path);
        hook.messageBoxes.clear();
        EXPECT_EQ(m_app->OnSaveProject(), row.saves);
        EXPECT_EQ(Messages(), row.saves ? std::vector<std::string>{} : std::vector<std::string>{row.message});
        EXPECT_EQ(Read(path) != before, row.saves);
        struct stat st{};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, row.mode);
        EXPECT_EQ(st.st_gid, row.group);
        char value[8] = {};
        if (attribute) EXPECT_EQ(std::string(value, size_t(::getxattr(path.c_str(), "user.vexalor-test", value, 8))), "kept");
        EXPECT_FALSE(std::filesystem::exists(ProjectSaveTemporary(path.c_str())));
    }
}

// A save killed in the middle leaves its partial temporary beside the
// project; the next start on that project removes it (also one of the
// earlier form, the name and six letters), and leaves other files be.
TEST_F(Projects, ALeftoverTemporaryOfAKilledSaveGoesAtTheNextStart)
{
    const std::string path = (m_dir / "work" / "demo.vxl").string();
    AnswerSaveAs(hook, path);
    ASSERT_TRUE(m_app->OnSaveProject());
    const std::string saved = Read(path);
    const std::string partial = saved.substr(0, saved.size() / 2);
    Write("demo.vxl.~new", partial);
    Write("demo.vxl.rC93CG", partial);
    Write("demo.vxl.notes", partial);       // not a temporary's name
    Write("demo.vxl.Ab12Cd", "the user's own"); // not a project's bytes
    Write("other.vxl.~new", partial);       // another project's
    Restart(path.c_str());
    EXPECT_STREQ(m_app->GetProjectPath().GetString(), path.c_str());
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(m_dir / "work")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"demo.vxl", "demo.vxl.Ab12Cd", "demo.vxl.notes", "other.vxl.~new"}));
    EXPECT_EQ(Read(path), saved);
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

    // Damaged: the message names the file and the reason; the open project stays.
    const std::string damaged = Write("damaged.vxl", "not a browse file at all, not at all, not at all!");
    EXPECT_FALSE(m_app->OpenProject(damaged.c_str()));
    EXPECT_EQ(Messages().back(), "Could not open project.\n" + damaged + " is no Vexalor project: its header differs.");
    EXPECT_TRUE(m_app->IsProjectOpen());
    EXPECT_STREQ(m_app->GetProjectPath().GetString(), looseFile.c_str());
    EXPECT_TRUE(FindItem("/x/one.cpp"));
    EXPECT_TRUE(State(ID_FILE_SAVE_PROJECT).m_bEnabled);
}

// Runs the call as an ordinary user when the test runs as root, for whom
// every file is readable; false when the switch is not allowed here.
bool AsOrdinaryUser(const std::function<void()>& call)
{
    if (::geteuid() != 0) {
        call();
        return true;
    }
    if (::setegid(65534) != 0) return false;
    if (::seteuid(65534) != 0) {
        (void)::setegid(0);
        return false;
    }
    call();
    const bool back = ::seteuid(0) == 0 && ::setegid(0) == 0;
    if (!back) std::abort(); // the rest of the run would not be root
    return true;
}

// What keeps a project file from being opened is said as Quilma says it: a
// folder, a permission, a pipe in the system's words, a damaged file with
// what is wrong; the open project stays each time, and the next open works.
TEST_F(Projects, AFailedOpenSaysWhyAndKeepsTheOpenProject)
{
    const std::string good = (m_dir / "work" / "good.vxl").string();
    AnswerSaveAs(hook, good);
    m_app->AddModuleToProject(Write("kept.cpp", "int kept;\n").c_str());
    ASSERT_TRUE(m_app->OnSaveProject());
    const std::string saved = Read(good);
    struct Row
    {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string reason; // "%s" stands for the path
        bool asUser = false;
    };
    const Row rows[] = {
        {"folder.vxl", [](const std::string& p) { std::filesystem::create_directories(p); },
         "%s is a folder, not a file."},
        {"locked.vxl",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary) << saved;
             std::filesystem::permissions(p, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
         },
         "Access to %s was denied. (Permission denied)", true},
        {"pipe.vxl", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "%s is not a regular file (a pipe, a device or a socket): it is not read."},
        {"cut.vxl", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << saved.substr(0, VXL_HEADER_SIZE + 10); },
         "%s is damaged: a record is malformed or cut short."},
        {"text.vxl", [](const std::string& p) { std::ofstream(p) << "int main() {}\n"; },
         "%s is no Vexalor project: its header differs."},
        {"missing.vxl", [](const std::string&) {}, "%s not found."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = (m_dir / "work" / row.name).string();
        row.make(path);
        std::string expected = row.reason;
        expected.replace(expected.find("%s"), 2, path);
        if (row.reason != "%s not found.") expected = "Could not open project.\n" + expected;
        hook.messageBoxes.clear();
        BOOL opened = TRUE;
        if (row.asUser) {
            if (!AsOrdinaryUser([&] { opened = m_app->OpenProject(path.c_str()); })) {
                ADD_FAILURE() << "cannot act as an ordinary user here";
                continue;
            }
        } else {
            opened = m_app->OpenProject(path.c_str());
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(Messages(), std::vector<std::string>{expected});
        EXPECT_STREQ(m_app->GetProjectPath().GetString(), good.c_str());
        EXPECT_TRUE(FindItem("kept.cpp"));
    }
    ASSERT_TRUE(m_app->OpenProject(good.c_str()));
    EXPECT_TRUE(FindItem("kept.cpp"));
}

// A Save As that fails leaves the project node as it was: a new project
// keeps the name "Untitled" (in the browser too), no folder and its
// modified state; the next Save As names it after its file.
TEST_F(Projects, AFailedSaveAsLeavesTheProjectsName)
{
    const std::string missing = (m_dir / "work" / "no-such-folder" / "demo.vxl").string();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        if (changed) m_app->AddModuleToProject(Write("a.cpp", "int a;\n").c_str());
        AnswerSaveAs(hook, missing);
        hook.messageBoxes.clear();
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].rfind("Could not save project.", 0), 0u) << Messages()[0];
        EXPECT_STREQ(m_app->GetProjectNode()->GetName(), "Untitled");
        EXPECT_STREQ(Tree().GetItemText(Tree().GetRootItem()).GetString(), "Untitled");
        EXPECT_EQ(m_app->GetProjectNode()->GetProjectFolder(), nullptr);
        EXPECT_EQ(m_app->IsModified() != FALSE, changed);
        EXPECT_STREQ(Title().GetString(), changed ? "Vexalor - [Untitled *]" : "Vexalor - [Untitled]");
        EXPECT_TRUE(m_app->GetProjectPath().IsEmpty());
    }
    const std::string good = (m_dir / "work" / "named.vxl").string();
    AnswerSaveAs(hook, good);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    EXPECT_STREQ(m_app->GetProjectNode()->GetName(), "named");
    EXPECT_STREQ(m_app->GetProjectNode()->GetProjectFolder(), (m_dir / "work").c_str());
    EXPECT_STREQ(Title().GetString(), "Vexalor - [named.vxl]");
}

// File > Open in the real file dialog, the path typed key by key and Enter:
// "~" is the home folder, "." and ".." go where they lead, and the folders
// the typing passed through are not taken for the answer.
TEST_F(Projects, OpenTakesATypedPathWithTildeAndDotDot)
{
    const std::filesystem::path home = m_dir / "home";
    std::filesystem::create_directories(home / "work" / "dmg");
    const std::string path = (home / "work" / "typed.vxl").string();
    AnswerSaveAs(hook, path);
    m_app->AddModuleToProject(Write("typed.cpp", "int typed;\n").c_str());
    ASSERT_TRUE(m_app->OnSaveProject());
    frame->ShowWindow(SW_SHOW);
    // The folder the dialog shows first, whose folders the typing passes through, and the path typed.
    const std::pair<std::filesystem::path, std::string> rows[] = {
        {home / "work", "~/work/dmg/../typed.vxl"}, {home, "~/work/dmg/../typed.vxl"}, {home, "~/work/./typed.vxl"},
        {home, "work/dmg/../typed.vxl"},           {home, "../home/work/typed.vxl"},  {m_dir, path},
    };
    for (const auto& row : rows) {
        const std::filesystem::path& start = row.first;
        const std::string& typed = row.second;
        SCOPED_TRACE(start.string() + ": " + typed);
        ASSERT_TRUE(m_app->OnNewProject());
        ASSERT_FALSE(FindItem("typed.cpp"));
        bool shown = false;
        std::vector<std::string> boxes; // any other window shown meanwhile, closed
        QTimer others; // a timer does not fire again inside its own handler
        others.setInterval(50);
        QObject::connect(&others, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || qobject_cast<QFileDialog*>(modal)) return;
            boxes.push_back(modal->windowTitle().toStdString());
            for (QLabel* label : modal->findChildren<QLabel*>()) boxes.back() += " " + label->text().toStdString();
            modal->close();
        });
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible() || shown) return;
            shown = true;
            dlg->setDirectory(QString::fromStdString(start.string()));
            auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
            if (!name) {
                dlg->reject();
                return;
            }
            // The name box has the keyboard, as under the user's hands.
            QApplication::setActiveWindow(dlg);
            name->setFocus();
            EXPECT_TRUE(name->hasFocus());
            name->clear();
            QTest::keyClicks(name, QString::fromStdString(typed));
            QTest::keyClick(name, Qt::Key_Return);
            if (dlg->isVisible()) dlg->reject(); // Enter did not answer the dialog
            poll.stop();
        });
        CModalHook* scripted = AfxSetModalHook(nullptr); // the real dialog
        poll.start();
        others.start();
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        AfxPumpMessages();
        AfxSetModalHook(scripted);
        poll.stop();
        others.stop();
        EXPECT_TRUE(shown);
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_STREQ(m_app->GetProjectPath().GetString(), path.c_str());
        EXPECT_TRUE(FindItem("typed.cpp"));
    }
}

// Values of a project file that cannot be right: a directory count beyond
// what the record holds refuses the file. Folders that are not on this
// machine (the project was made on another) are named; the project keeps
// them, saved and read back, and only the parse leaves them out.
TEST_F(Projects, ImpossibleCountsAreRefusedAndFoldersMissingHereAreKept)
{
    const std::string kept = (m_dir / "home").string();
    const char* bogus = "/uusr/in9lude";
    VxlNode root;
    auto* project = new VxlProject;
    project->Rename("odd");
    project->AddDirectory(kept.c_str());
    project->AddDirectory(bogus);
    root.AppendChild(project);
    const std::string odd = (m_dir / "work" / "odd.vxl").string();
    ASSERT_TRUE(WriteProjectFile(root, odd.c_str()));

    // The directory count says 65,535 (the record's checksum made right).
    std::string bytes = Read(odd);
    const size_t at = bytes.find(kept);
    ASSERT_NE(at, std::string::npos);
    const size_t count = at - 4; // the count, then the first folder's length
    ASSERT_EQ(uint8_t(bytes[count]), 2u);
    bytes[count] = char(0xFF);
    bytes[count + 1] = char(0xFF);
    const size_t flags = VXL_HEADER_SIZE + 4;
    const size_t length = uint8_t(bytes[flags + 4]) | size_t(uint8_t(bytes[flags + 5])) << 8;
    const uint32_t crc = VxlCrc32(bytes.data() + flags, length);
    for (int i = 0; i < 4; ++i) bytes[flags + length + size_t(i)] = char(crc >> (8 * i) & 0xFF);
    const std::string counted = Write("counted.vxl", bytes);

    const std::string before = m_app->GetProjectNode()->GetName() ? m_app->GetProjectNode()->GetName() : "";
    EXPECT_FALSE(m_app->OpenProject(counted.c_str()));
    EXPECT_EQ(Messages().back(),
              "Could not open project.\n" + counted + " is damaged: a record is malformed or cut short.");
    ASSERT_TRUE(m_app->IsProjectOpen());
    EXPECT_EQ(m_app->GetProjectNode()->GetName() ? m_app->GetProjectNode()->GetName() : "", before);

    // The folder that is not here is named, and stays.
    ASSERT_TRUE(m_app->OpenProject(odd.c_str()));
    EXPECT_EQ(Messages().back(), std::string("These include folders of the project do not exist on this machine; "
                                             "the project keeps them, and each analysis leaves them out:\n") +
                                     bogus);
    CDirList& list = *frame->GetDirBar().GetDirList();
    auto folders = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < m_app->GetProjectNode()->GetDirectoryCount(); ++i)
            out.emplace_back(m_app->GetProjectNode()->GetDirectory(i));
        return out;
    };
    const std::vector<std::string> both{kept, bogus};
    EXPECT_EQ(folders(), both);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(frame->GetDirBar().GetList().GetItemCount(), 2);
    EXPECT_FALSE(m_app->IsModified());
    // The parse gets the folder that is here only.
    CString parsed;
    list.GetDirectoryString(parsed, '\x01', TRUE);
    EXPECT_EQ(std::string(parsed.GetString()), kept + "\x01");

    // Saved (File > Save) and read back, the project still names both.
    Tree().RenameItem("odd again", Tree().GetRootItem());
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);
    EXPECT_FALSE(m_app->IsModified());
    ASSERT_TRUE(m_app->OpenProject(odd.c_str()));
    EXPECT_STREQ(m_app->GetProjectNode()->GetName(), "odd again");
    EXPECT_EQ(folders(), both);
}

// The status bar shows its idle text again once a save, an open or a close ended.
TEST_F(Projects, TheStatusBarIsIdleAgainAfterASaveAnOpenAndAClose)
{
    CString idle;
    frame->GetMessageString(IDS_IDLE, idle);
    const std::string path = (m_dir / "work" / "status.vxl").string();
    AnswerSaveAs(hook, path);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_STREQ(frame->GetMessageText().GetString(), idle.GetString());
    ASSERT_TRUE(m_app->OpenProject(path.c_str()));
    frame->GetMessageString(IDS_IDLE, idle);
    EXPECT_STREQ(frame->GetMessageText().GetString(), idle.GetString());
    frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE_PROJECT);
    frame->GetMessageString(IDS_IDLE, idle);
    EXPECT_STREQ(frame->GetMessageText().GetString(), idle.GetString());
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

// New Project (Ctrl+N) with a changed project and a text window open: both
// questions come before anything closes, and Cancel at either leaves the
// project, its changes and the window as they were.
TEST_F(Projects, NewProjectAsksEveryQuestionBeforeClosingAnything)
{
    struct Case
    {
        const char* name;
        std::vector<int> answers;   // "Save changes to project?", then "Do you want to close all edit windows?"
        bool projectKept;
        bool windowKept;
    };
    const Case cases[] = {
        {"Cancel to saving", {IDCANCEL}, true, true},
        {"No to saving, Cancel to the windows", {IDNO, IDCANCEL}, true, true},
        {"No to saving, windows kept", {IDNO, IDNO}, false, true},
        {"No to saving, windows closed", {IDNO, IDYES}, false, false},
    };
    const std::string text = Write("open.cpp", "int open;\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app->AddModuleToProject(Write("kept.cpp", "int kept;\n").c_str());
        ASSERT_TRUE(m_app->IsModified());
        if (!frame->MDIGetActive()) ASSERT_NE(m_app->OpenDocumentFile(text.c_str()), nullptr);
        AfxPumpMessages();
        hook.messageBoxes.clear();
        answers = c.answers;
        QTest::keyClick(frame->GetWidget(), Qt::Key_N, Qt::ControlModifier);
        AfxPumpMessages();
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
        ASSERT_TRUE(m_app->IsProjectOpen());
        EXPECT_EQ(FindItem("kept.cpp") != nullptr, c.projectKept);
        EXPECT_EQ(m_app->IsModified() != FALSE, c.projectKept);
        EXPECT_EQ(frame->MDIGetActive() != nullptr, c.windowKept);
    }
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

// The first start seeds the include bar with the compiler's folders and writes
// them at once: a program that ends without its normal exit keeps them.
TEST_F(Projects, TheFirstStartWritesTheSeededIncludeFoldersAtOnce)
{
    CDirList& list = *frame->GetDirBar().GetDirList();
    ASSERT_GT(list.GetSize(), 0);
    EXPECT_EQ(frame->GetDirBar().GetList().GetItemCount(), list.GetSize());
    for (int i = 0; i < list.GetSize(); ++i) {
        CString entry;
        entry.Format("Dir%d", i + 1);
        EXPECT_STREQ(m_app->GetProfileString("Include Directory List", entry).GetString(), list.GetAt(i).GetString());
    }
}

} // namespace
