// The common dialogs answered through the modal hook.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// These tests bring the file, colour and font dialogs to an answer without a user and check what
// their getters report. In the first three, the onCommon callback of a scripted hook receives the
// dialog, stores a result in it and returns the button id that DoModal hands back. The last one
// runs with no hook, so DoModal opens the real Qt dialog and a timer callback works its widgets
// from inside the modal loop.
TEST(CommonDialogs, SaveAddsTheDefaultExtensionAndConfirmsAnOverwrite)
{
    EnsureApp();
    // The process id keeps simultaneous runs apart in the shared temporary folder.
    fs::path dir = fs::temp_directory_path() / ("cdlg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // This existing file is what brings up the overwrite question in the first round.
    std::ofstream(dir / "old.prj") << "x";

    CScriptedModalHook hook;
    std::vector<std::string> offered;
    int round = 0;
    hook.onCommon = [&](CCommonDialog* d) -> INT_PTR {
        auto* f = dynamic_cast<CFileDialog*>(d);
        EXPECT_NE(f, nullptr);
        // EXPECT_NE does not leave the callback, so a failed cast has to return before f is used.
        if (!f) return IDCANCEL;
        for (const auto& [text, patterns] : f->GetFilters()) offered.push_back(text.GetString());
        ++round;
        // Neither name carries an extension: round one gives "old", which becomes the existing
        // old.prj, and round two gives "new", which becomes new.prj and raises no question.
        f->SetResult({CString((dir / (round == 1 ? "old" : "new")).c_str())});
        return IDOK;
    };
    hook.onMessageBox = [](const CScriptedModalHook::MessageBoxRecord&) { return IDNO; };
    CFileDialog dlg(FALSE, "prj", "untitled", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Projects (*.prj)|*.prj|All Files (*.*)|*.*||");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(round, 2) << "the declined overwrite asks again";
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "old.prj already exists.\nDo you want to replace it?");
    EXPECT_EQ(std::string(dlg.GetPathName().GetString()), (dir / "new.prj").string());
    EXPECT_EQ(std::string(dlg.GetFileName().GetString()), "new.prj");
    EXPECT_EQ(std::string(dlg.GetFileExt().GetString()), "prj");
    EXPECT_EQ(std::string(dlg.GetFileTitle().GetString()), "new");
    // Two filters recorded in each of two rounds give four entries, so the second asking offers
    // the same filters again.
    EXPECT_EQ(offered, (std::vector<std::string>{"Projects (*.prj)", "All Files (*.*)", "Projects (*.prj)",
                                                 "All Files (*.*)"}));
    fs::remove_all(dir);
}

TEST(CommonDialogs, OpenWithSeveralFilesAndACancel)
{
    EnsureApp();
    CScriptedModalHook hook;
    hook.onCommon = [](CCommonDialog* d) -> INT_PTR {
        static_cast<CFileDialog*>(d)->SetResult({"/a/one.h", "/a/two.h"});
        return IDOK;
    };
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "Headers (*.h)|*.h||");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<std::string> paths;
    // GetNextPathName advances pos and leaves it null after the last path, which ends the loop.
    for (POSITION pos = dlg.GetStartPosition(); pos;) paths.push_back(dlg.GetNextPathName(pos).GetString());
    EXPECT_EQ(paths, (std::vector<std::string>{"/a/one.h", "/a/two.h"}));

    hook.onCommon = [](CCommonDialog*) -> INT_PTR { return IDCANCEL; };
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(cancelled.GetPathName().IsEmpty());
    // A null start position means that a loop like the one above runs zero times after a cancel.
    EXPECT_EQ(cancelled.GetStartPosition(), nullptr);
}

TEST(CommonDialogs, ColourAndFont)
{
    EnsureApp();
    CScriptedModalHook hook;
    // One callback serves both dialogs, and the cast that succeeds selects the branch. The colour
    // is checked before it is replaced, which shows that the constructor's value reached the
    // dialog.
    hook.onCommon = [](CCommonDialog* d) -> INT_PTR {
        if (auto* c = dynamic_cast<CColorDialog*>(d)) {
            EXPECT_EQ(c->GetColor(), RGB(1, 2, 3));
            c->SetCurrentColor(RGB(10, 20, 30));
        } else if (auto* f = dynamic_cast<CFontDialog*>(d)) {
            LOGFONT lf{};
            lf.lfHeight = -16;
            lf.lfWeight = 700;
            std::strcpy(lf.lfFaceName, "Arial");
            // The size is in tenths of a point: 120 is 12 points, which matches a height of 16
            // pixels at 96 dpi (16 * 72 / 96).
            f->SetResult(lf, 120, RGB(255, 0, 0));
        }
        return IDOK;
    };
    CColorDialog colour(RGB(1, 2, 3));
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));

    LOGFONT initial{};
    initial.lfHeight = -11;
    std::strcpy(initial.lfFaceName, "MS Sans Serif");
    CFontDialog font(&initial);
    // 11 pixels at 96 dpi are 11 * 72 / 96 = 8.25 points, or 82.5 tenths, rounded up to 83.
    EXPECT_EQ(font.GetSize(), 83) << "8.25 points";
    ASSERT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(std::string(font.GetFaceName().GetString()), "Arial");
    EXPECT_EQ(font.GetSize(), 120);
    EXPECT_TRUE(font.IsBold());
    LOGFONT out{};
    font.GetCurrentFont(&out);
    EXPECT_EQ(out.lfHeight, -16);
}

// The real dialog, as the user meets it: with "C++ Files" selected, a typed
// full path to an existing file of another of the dialog's types enables
// Open and is taken; a typed file of none of its types is not; the lists
// start and take no drag (a drag would move the file or folder).
TEST(CommonDialogs, ATypedPathOfAnyOfTheDialogsTypesIsTakenAndTheListsTakeNoDrag)
{
    EnsureApp();
    // An installed hook would answer in place of the real dialog this test has to operate.
    ASSERT_EQ(AfxGetModalHook(), nullptr);
    const fs::path dir = fs::temp_directory_path() / ("cdlg-typed-" + std::to_string(::getpid()));
    fs::create_directories(dir / "start");
    fs::create_directories(dir / "other");
    std::ofstream(dir / "start" / "main.cpp") << "x";
    for (const char* name : {"demo.vxl", "notes.txt"})
    {
        std::ofstream(dir / "start" / name) << "x";
        std::ofstream(dir / "other" / name) << "x";
    }
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    "C++ Files (.cpp;.h)|*.cpp;*.h|Project Files (.vxl)|*.vxl|");
    const std::string start = (dir / "start").string();
    // The structure holds only a pointer, so start must stay alive until DoModal returns.
    dlg.m_ofn.lpstrInitialDir = start.c_str();
    // Filter indexes count from 1, so this selects the C++ files, which match neither demo.vxl nor
    // notes.txt.
    dlg.m_ofn.nFilterIndex = 1;
    struct Row
    {
        fs::path typed;
        bool opens;
    };
    // In the folder shown (whose list hides the other types) and in another one.
    const Row rows[] = {{dir / "start" / "notes.txt", false},
                        {dir / "start" / "demo.vxl", true},
                        {dir / "other" / "demo.vxl", true}};
    std::vector<bool> enabled;
    bool dragsRefused = true;
    // A std::function lets the callback name itself when it has to be scheduled again.
    std::function<void()> act = [&]
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The dialog may not be active yet when the timer fires, so the callback tries again 10 ms
        // later.
        if (dialog == nullptr)
        {
            QTimer::singleShot(10, act);
            return;
        }
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            dragsRefused = dragsRefused && view->dragDropMode() == QAbstractItemView::NoDragDrop &&
                           !view->dragEnabled() && !view->viewport()->acceptDrops();
        // The folder shown is read in the background: its list (main.cpp) first.
        auto* files = dialog->findChild<QFileSystemModel*>();
        // The wait ends at the first listed row, or after ten seconds so that a folder that never
        // loads cannot hang the test.
        QElapsedTimer reading;
        reading.start();
        while (files != nullptr && files->rowCount(files->index(QString::fromStdString(start))) < 1 &&
               reading.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QPushButton* open = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
        for (const Row& row : rows)
        {
            edit->clear();
            // Unlike setText, insert also emits textEdited, as real typing does.
            edit->insert(QString::fromStdString(row.typed.string()));
            // The dialog reads the folder in the background: its list settles first.
            QElapsedTimer settling;
            settling.start();
            while (settling.elapsed() < 500)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            enabled.push_back(open->isEnabled());
        }
        // The field still holds the last row, so Open takes other/demo.vxl. Reordering the rows
        // would change the path expected at the end.
        open->click();
        // If Open did not close the dialog, rejecting it lets DoModal return, and the test fails
        // on the result instead of hanging.
        if (dialog->isVisible())
            dialog->reject();
    };
    // DoModal blocks, so the callback is queued beforehand and runs in the dialog's own event
    // loop.
    QTimer::singleShot(10, act);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(dragsRefused);
    EXPECT_STREQ(dlg.GetPathName().GetString(), (dir / "other" / "demo.vxl").c_str());
    fs::remove_all(dir);
}

} // namespace
