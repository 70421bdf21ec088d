// The model-wide commands driven through the main window's menus: the model
// check with its output and box, code generation with its options dialog,
// replacing undefined types, importing a project, the About box, tiling
// and exiting.

#include "RoadTestSupport.h"

#include "quilma/dialogs/CDirectoryPropertyPage.h"
#include "quilma/dialogs/CChooseDirectoryDialog.h"
#include "quilma/dialogs/CNewDirDialog.h"
#include "quilma/dialogs/COpenLibraryDialog.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CAboutQuilmaDlg.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/ShellStrings.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QTest>
#include <QMenuBar>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <sys/stat.h>

namespace
{

// Fixture for commands chosen from the menus. SetUp wraps the dialog handler left by RoadTest, so
// the options dialog and the About box are answered here and every other dialog falls through to
// the old handler. What those two dialogs showed is kept in the fields, for the tests to check
// after the command has returned.
class ToolsCommands : public RoadTest
{
protected:
    void SetUp() override
    {
        // Has to come first: the handler copied next is the one that the base SetUp leaves in the
        // hook, and the kernel and app used below are expected to be running.
        RoadTest::SetUp();
        // The options dialog answers as scripted; the rest as the fixture does.
        auto others = hook.onDialog;
        // The old handler is captured by value because the lambda outlives SetUp; a reference to
        // the local variable would dangle at the first dialog.
        hook.onDialog = [this, others](CDialog* dialog) -> INT_PTR
        {
            if (auto* options = dynamic_cast<DLGCodeGeneration*>(dialog))
            {
                // The state is recorded before the dialog is answered, so it is what the dialog
                // opened with. The order follows the members of Options: assertion, test, mfc.
                optionsShown.push_back({options->IsDlgButtonChecked(DLGCodeGeneration::kAssertion) != 0,
                                        options->IsDlgButtonChecked(DLGCodeGeneration::kTest) != 0,
                                        options->IsDlgButtonChecked(DLGCodeGeneration::kMfcProject) != 0});
                // Read when the dialog is shown, so a test can change the answer between two runs
                // of the command.
                return optionsAnswer;
            }
            if (auto* about = dynamic_cast<CAboutQuilmaDlg*>(dialog))
            {
                dialog->GetDlgItemText(CAboutQuilmaDlg::kProductText, aboutText);
                // The space below the lowest thing drawn (the picture or a
                // control) against the margin above the picture.
                const CRect picture = about->GetPictureRect();
                int lowest = picture.bottom;
                // Walks the direct children in sibling order and keeps the largest bottom edge.
                // Starting from the picture's bottom covers the case where no control reaches
                // below it.
                for (CWnd* control = about->GetWindow(GW_CHILD); control != nullptr;
                     control = control->GetWindow(GW_HWNDNEXT))
                {
                    CRect drawn;
                    control->GetWindowRect(&drawn);
                    // GetWindowRect answers in screen coordinates, while the picture and the
                    // client area are in client coordinates, so the edge has to be converted
                    // before it is compared.
                    about->ScreenToClient(&drawn);
                    lowest = std::max(lowest, int(drawn.bottom));
                }
                CRect client;
                about->GetClientRect(&client);
                // With a picture top of 10, a lowest edge of 190 and a client bottom of 200, the
                // pair is {10, 10}, meaning equal margins.
                aboutMargins = {int(picture.top), int(client.bottom) - lowest};
                return IDOK;
            }
            return others(dialog);
        };
        module = Kernel().AddTopModule(0);
        // The name matters to the code generation test, which looks for the folder Shop and the
        // header Shop.h.
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
        ASSERT_NE(app->OpenClassDiagramOf(module), nullptr);
        AfxPumpMessages();
    }
    struct Options
    {
        bool assertion, test, mfc;
        // Lets EXPECT_EQ compare whole vectors of recorded options, member by member.
        bool operator==(const Options&) const = default;
    };

    QLMKERNELID module = 0;
    INT_PTR optionsAnswer = IDOK;
    std::vector<Options> optionsShown;
    CString aboutText;
    // The About box's margin above its picture and its space below the lowest thing it draws.
    std::pair<int, int> aboutMargins;
};

// The rows run on one model that is never reset, so their order matters. The undefined type of the
// second row is still there in the third, which therefore expects both findings, the older one
// first, and a total of 2 errors.
TEST_F(ToolsCommands, VerifyModelListsTheFindingsTheSummaryAndEndsWithItsBox)
{
    struct Row
    {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> lines;
        const char* box;
    };
    const Row rows[] = {
        {"empty", [] {}, {"   0 Errors   0 Warnnings"}, "Model checking ended"},
        {"undefined type",
         [this] { Kernel().AddAttributeTyped("total", "Money", Kernel().AddClass(module, 0, "Order")); },
         {"Property total contained in Order has an undefined type", "   1 Errors   0 Warnnings"},
         "Model checking ended with errors"},
        // Reached through the class and through its association: said and counted once.
        {"undefined type in a class with an association",
         [this] {
             const QLMKERNELID member = Kernel().AddClass(module, 0, "Member");
             Kernel().AddAttributeTyped("a1", "Undefined", member);
             Kernel().AddAssociation(member, Kernel().AddClass(module, 0, "Book"));
         },
         {"Property total contained in Order has an undefined type",
          "Property a1 contained in Member has an undefined type", "   2 Errors   0 Warnnings"},
         "Model checking ended with errors"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        row.make();
        // Drops the box of the previous row, so that the size check below counts this run alone.
        hook.messageBoxes.clear();
        Choose("&Tools", "&Verify model");
        EXPECT_EQ(OutputLines(), row.lines);
        ASSERT_EQ(hook.messageBoxes.size(), 1u);
        EXPECT_EQ(hook.messageBoxes[0].text, row.box);
        // A lone line is just the summary and calls for the information icon; more lines mean
        // findings and the error icon. The first row has 1 line, the second has 2.
        EXPECT_NE(hook.messageBoxes[0].nType & (row.lines.size() > 1 ? MB_ICONERROR : MB_ICONINFORMATION), 0u);
        EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());
    }
}

// The attribute gets its type name while no such class exists, the class is added afterwards, and
// only then does the replace command run. The final check must find no error left.
TEST_F(ToolsCommands, ReplacingUndefinedTypesClearsTheErrorOnceTheTypeExists)
{
    const QLMKERNELID total = Kernel().AddAttributeTyped("total", "Money", Kernel().AddClass(module, 0, "Order"));
    auto* property = dynamic_cast<QLMProperty*>(Kernel().GetEntity(total));
    ASSERT_NE(property, nullptr);
    property->SetFutureType("Money"); // the type the user named
    // Added after the attribute on purpose: had the class existed first, the type might have been
    // resolved at once and the replace command would have had nothing to do.
    Kernel().AddClass(module, 0, "Money");
    Choose("&Tools", "Replace undefined types");
    Choose("&Tools", "&Verify model");
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"   0 Errors   0 Warnnings"}));
}

// Runs the same command three times: with the save refused, with the options cancelled, and with
// them accepted. The options dialog must have been shown only twice, since the refused save ends
// the command before it.
TEST_F(ToolsCommands, CodeGenerationSavesAsksAndGeneratesOnlyAfterOk)
{
    Kernel().AddClass(module, 0, "Order");
    const fs::path codeGen = dir / "Store" / "CodeGen";

    // A refused save: nothing is asked, nothing generated.
    hook.messageBoxes.clear();
    // No path has been scripted for the save yet. The model check still comes first, so its box
    // precedes the one about saving.
    Choose("&Tools", "&Automatic code generation");
    EXPECT_TRUE(optionsShown.empty());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Model checking ended",
                                                    "You must save project before code generation."}));

    // Cancel: the project was saved; one text line, no code.
    chosenPaths = {(dir / "Store").string()};
    optionsAnswer = IDCANCEL;
    Choose("&Tools", "&Automatic code generation");
    ASSERT_TRUE(fs::exists(dir / "Store" / "Store.prj"));
    EXPECT_EQ(OutputLines().back(), "Code generation aborted at user request");
    EXPECT_FALSE(fs::exists(codeGen / "Shop" / "Shop.h"));

    // OK: the code, the success box, the project saved again.
    optionsAnswer = IDOK;
    hook.messageBoxes.clear();
    // The cancelled run already saved this file. Removing it makes the check at the end prove that
    // the accepted run saved the project again.
    fs::remove(dir / "Store" / "Store.prj");
    Choose("&Tools", "&Automatic code generation");
    std::string listing;
    std::error_code ec;
    // Passing the error code keeps the iterator's constructor from throwing when the folder is
    // missing; the listing is then empty. It serves only as the text of a failed check.
    for (const auto& entry : fs::recursive_directory_iterator(dir / "Store", ec))
        listing += entry.path().string() + "\n";
    EXPECT_TRUE(fs::exists(codeGen / "Shop" / "Shop.h")) << listing;
    EXPECT_TRUE(fs::exists(codeGen / "Shop" / "Order.cpp")) << listing;
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Model checking ended",
                                                    "Code generation ended. See log for details."}));
    EXPECT_TRUE(fs::exists(dir / "Store" / "Store.prj"));
    // Every time the dialog opens on assertion, test build and no MFC.
    EXPECT_EQ(optionsShown, (std::vector<Options>(2, Options{true, true, false})));
}

// Each row sets the dialog's buttons and then reads the three settings back from the kernel.
// Comments, assertion and exception map to modes 0, 1 and 2; test and final map to build kinds 0
// and 1.
TEST_F(ToolsCommands, CodeGenerationOptionsReachTheModel)
{
    chosenPaths = {(dir / "Store").string()};
    struct Row
    {
        UINT invariant;
        UINT version;
        bool mfc;
        int invariantMode, buildKind, mfcFlag;
    };
    const Row rows[] = {
        {DLGCodeGeneration::kComments, DLGCodeGeneration::kTest, false, 0, 0, 0},
        {DLGCodeGeneration::kAssertion, DLGCodeGeneration::kFinal, true, 1, 1, 1},
        {DLGCodeGeneration::kException, DLGCodeGeneration::kTest, true, 2, 0, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.invariantMode);
        auto others = hook.onDialog;
        // Captures the row and the old handler by reference, and both end with this pass of the
        // loop. The handler therefore has to be put back before the pass is over.
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<DLGCodeGeneration*>(dialog) == nullptr)
                return others(dialog);
            auto* options = static_cast<DLGCodeGeneration*>(dialog);
            // Every button is set to 1 or 0, so nothing of the dialog's opening state remains. In
            // the second row kAssertion and kFinal get 1, while kComments, kException and kTest
            // get 0.
            for (UINT id : {DLGCodeGeneration::kComments, DLGCodeGeneration::kAssertion, DLGCodeGeneration::kException,
                            DLGCodeGeneration::kTest, DLGCodeGeneration::kFinal})
                options->CheckDlgButton(int(id), id == row.invariant || id == row.version ? 1 : 0);
            options->CheckDlgButton(DLGCodeGeneration::kMfcProject, row.mfc ? 1 : 0);
            return IDOK;
        };
        Choose("&Tools", "&Automatic code generation");
        hook.onDialog = others;
        EXPECT_EQ(Kernel().GetInvariantMode(), row.invariantMode);
        EXPECT_EQ(Kernel().GetBuildKind(), row.buildKind);
        EXPECT_EQ(Kernel().IsMfcProject(), row.mfcFlag);
    }
}

TEST_F(ToolsCommands, ImportProjectAddsTheLibraryAndADamagedFileIsReportedByName)
{
    // A project to import: saved by the program, then the first one comes back.
    chosenPaths = {(dir / "Store").string()};
    Choose("&File", "Save Project &As...");
    const fs::path store = dir / "Store" / "Store.prj";
    ASSERT_TRUE(fs::exists(store));
    const fs::path damaged = dir / "damaged.prj";
    // Keeps only the first 200 bytes of the saved project, which makes a file that begins
    // correctly and then breaks off.
    WriteBytes(damaged, ReadBytes(store).substr(0, 200));

    answers = {IDNO};
    Choose("&File", "&New Project\tCtrl+N");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    ASSERT_NE(app->OpenClassDiagramOf(Kernel().AddTopModule(0)), nullptr);
    AfxPumpMessages();

    hook.messageBoxes.clear();
    chosenPaths = {damaged.string()};
    Choose("&File", "&Import Project...");
    // Must stop the test on failure, because the next line reads the first message.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(damaged.string()), std::string::npos) << Messages()[0];
    // Counted after the failed import, so the good import has to account for exactly one more
    // library by itself.
    const int before = int(Kernel().GetProject()->GetProjectLibs().GetSize());

    // The next import works.
    hook.messageBoxes.clear();
    chosenPaths = {store.string()};
    Choose("&File", "&Import Project...");
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // entry, so an empty list is never indexed.
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
    EXPECT_EQ(int(Kernel().GetProject()->GetProjectLibs().GetSize()), before + 1);
}

TEST_F(ToolsCommands, AboutShowsTheVersionAndTileKeepsHiddenWindowsHidden)
{
    // Written before the box opens, since the product text is expected to carry this value. The
    // handler from SetUp fills aboutText and aboutMargins during the command.
    app->WriteProfileString("General", "Version number", "2.05");
    Choose("&Help", "&About Quilma...");
    EXPECT_STREQ(aboutText.GetString(), "Quilma Version 2.05");
    // No empty band below the picture and the buttons: the bottom margin is
    // the top one (to the pixel the dialog units round to).
    EXPECT_GT(aboutMargins.first, 0);
    // A difference of one pixel either way passes: top 11 with bottom 12 is accepted, top 11 with
    // bottom 13 is not.
    EXPECT_LE(std::abs(aboutMargins.second - aboutMargins.first), 1)
        << "top " << aboutMargins.first << ", bottom " << aboutMargins.second;

    CGraficDoc* states = app->NewStateDiagram();
    ASSERT_NE(states, nullptr);
    POSITION pos = states->GetFirstViewPosition();
    // Takes the frame around the diagram's first view. That is the window to hide, not the view
    // inside it.
    CFrameWnd* hidden = states->GetNextView(pos)->GetParentFrame();
    hidden->ShowWindow(SW_HIDE);
    // Opens another diagram, so that tiling and cascading have a window to arrange besides the
    // hidden one.
    app->OpenClassDiagramOf(module);
    AfxPumpMessages();
    Choose("&Window", "&Tile");
    EXPECT_FALSE(hidden->IsWindowVisible());
    Choose("&Window", "&Cascade");
    EXPECT_FALSE(hidden->IsWindowVisible());
}

TEST_F(ToolsCommands, ExitWithAChangedProjectAsksAndCancelKeepsRunning)
{
    Kernel().AddClass(module, 0, "Order");
    // Marks every open diagram as changed, so the question on exit does not depend on whether
    // adding a class sets the flag.
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        diagram->SetModifiedFlag(TRUE);
    answers = {IDCANCEL};
    hook.messageBoxes.clear();
    Choose("&File", "E&xit");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Do you want to save the changes"), std::string::npos) << Messages()[0];
    // Cancel must leave both the main window and the project in place, which shows that the exit
    // stopped before anything was torn down.
    EXPECT_EQ(app->m_pMainWnd, frame);
    EXPECT_NE(Kernel().GetProject(), nullptr);
}

// Builds a folder of small projects, then answers the library dialog through a handler that visits
// each row, records what it shows and opens the first. The command runs twice, the second time to
// meet a library that is already open.
TEST_F(ToolsCommands, OpenLibraryListsTheProjectsBelowTheLibraryFoldersAndOpensTheChosenOne)
{
    const fs::path libs = dir / "libs";
    fs::create_directories(libs);
    // Two projects one folder down, a description beside the first, a pipe
    // beside the second (never read), a project file directly in the folder
    // (not listed); the open project elsewhere.
    for (const char* name : {"Parts", "Tools"})
    {
        // Save As writes the one open project under a new name each time, so Parts and Tools are
        // copies of the same project.
        chosenPaths = {(libs / name).string()};
        Choose("&File", "Save Project &As...");
        ASSERT_TRUE(fs::exists(libs / name / (std::string(name) + ".prj")));
    }
    fs::create_directories(dir / "work");
    // A last Save As moves the open project out of the library folder, so that neither Parts nor
    // Tools is the project being worked on.
    chosenPaths = {(dir / "work" / "Main").string()};
    Choose("&File", "Save Project &As...");
    WriteBytes(libs / "Parts" / "Parts.txt", "Shop parts");
    // Opening a pipe for reading normally blocks until something writes to it, so a dialog that
    // tried to read this description would hang the test. An empty description is expected
    // instead.
    ASSERT_EQ(::mkfifo((libs / "Tools" / "Tools.txt").c_str(), 0600), 0);
    fs::copy_file(libs / "Parts" / "Parts.prj", libs / "Loose.prj");
    // The shipped libraries stay listed: the projects use them.
    const CString shipped = app->GetDirectories(IDS_LIBRARY_FILES);
    // The test folder goes in front, which is why the checks look at the first two rows and allow
    // more rows after them.
    app->SetDirectories(IDS_LIBRARY_FILES, CString(libs.string().c_str()) + ";" + shipped);

    struct Shown
    {
        std::vector<std::string> names;
        std::vector<std::string> descriptions;
        std::vector<QSize> pictures;
    } shown;
    auto others = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* library = dynamic_cast<COpenLibraryDialog*>(dialog);
        if (library == nullptr)
            return others(dialog);
        CListCtrl& list = library->GetList();
        auto* view = qobject_cast<QTreeWidget*>(list.GetWidget());
        for (int i = 0; i < list.GetItemCount(); ++i)
        {
            const QIcon picture = view != nullptr ? view->topLevelItem(i)->icon(0) : QIcon();
            // A missing widget or icon gives an invalid size, which then fails the comparison with
            // 32 by 32 instead of crashing here.
            shown.pictures.push_back(picture.isNull() ? QSize() : picture.availableSizes().value(0));
            shown.names.push_back(list.GetItemText(i, 0).GetString());
            // Index -1 addresses all rows. Clearing them first leaves row i as the single
            // selection, and the description read next belongs to it.
            list.SetItemState(-1, 0, LVIS_SELECTED);
            list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            CString description;
            library->GetDlgItemText(CProjectBrowserDialog::kDescription, description);
            shown.descriptions.push_back(description.GetString());
        }
        // The first listed project is chosen.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Does the opening itself, as the button would. The handler can then return IDCANCEL, and
        // the library count shows that the library was opened all the same.
        library->OnOpen();
        return IDCANCEL;
    };
    const int before = app->GetLibraryManager().GetCount();
    Choose("&Project", "Open &Library...");
    // Guards the ranges below, which reach two entries past the beginning.
    ASSERT_GE(shown.names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(shown.names.begin(), shown.names.begin() + 2),
              (std::vector<std::string>{"Parts", "Tools"}));
    EXPECT_EQ(std::vector<std::string>(shown.descriptions.begin(), shown.descriptions.begin() + 2),
              (std::vector<std::string>{"Shop parts", ""}));
    for (const std::string& name : shown.names)
        EXPECT_TRUE(name != "Main" && name != "Loose") << name;
    // Every library shows the library picture at the list's large size.
    for (const QSize& picture : shown.pictures)
        EXPECT_EQ(picture, QSize(32, 32));
    EXPECT_EQ(app->GetLibraryManager().GetCount(), before + 1);

    // Again: it is open already.
    shown = {};
    hook.messageBoxes.clear();
    // The handler is still installed and picks the first row again, which is Parts, so one message
    // and nothing else is expected.
    Choose("&Project", "Open &Library...");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Parts is already opened."}));
}

TEST_F(ToolsCommands, OpenLibraryWithoutProjectsSaysSo)
{
    app->SetDirectories(IDS_LIBRARY_FILES, (dir / "nothing").string().c_str());
    CString description;
    // Starts as TRUE so that the final check also fails if the dialog never appears and the
    // handler never sets it.
    BOOL openEnabled = TRUE;
    auto others = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        if (dynamic_cast<COpenLibraryDialog*>(dialog) == nullptr)
            return others(dialog);
        dialog->GetDlgItemText(CProjectBrowserDialog::kDescription, description);
        openEnabled = dialog->GetDlgItem(COpenLibraryDialog::kOpen)->IsWindowEnabled();
        return IDCANCEL;
    };
    Choose("&Project", "Open &Library...");
    EXPECT_STREQ(description.GetString(), "No libraries available.");
    EXPECT_FALSE(openEnabled);
}

TEST_F(ToolsCommands, F6AndShiftF6MoveTheFocusBetweenTheViewAndTheBars)
{
    // The expected round includes the output bar, so it has to be visible before the first key
    // press.
    frame->ShowOutputBar(TRUE);
    // Qt reports a focus widget only within an active window, so the frame is made active before
    // the view takes the focus.
    QApplication::setActiveWindow(frame->GetWidget());
    CView* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    AfxPumpMessages();
    // Names the pane that is, or contains, the focused widget. The two fallback names make a
    // failed step say whether the focus was lost or went to some other widget.
    auto paneOfFocus = [&]() -> std::string
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            return "none";
        const std::pair<const char*, CWnd*> panes[] = {
            {"view", view}, {"project bar", frame->GetProjectBar()}, {"output bar", frame->GetOutputBar()}};
        for (const auto& [name, pane] : panes)
            if (focus == pane->GetWidget() || pane->GetWidget()->isAncestorOf(focus))
                return name;
        return "elsewhere";
    };
    // Each step starts where the one before ended. Three times F6 goes from the view through both
    // bars and back; Shift+F6 then walks the same round backwards.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        const char* pane;
    } steps[] = {{Qt::NoModifier, "project bar"},
                 {Qt::NoModifier, "output bar"},
                 {Qt::NoModifier, "view"},
                 {Qt::ShiftModifier, "output bar"},
                 {Qt::ShiftModifier, "project bar"}};
    for (const auto& step : steps)
    {
        // The key pressed in the main window goes through its accelerators.
        QTest::keyClick(frame->GetWidget(), Qt::Key_F6, step.modifiers);
        AfxPumpMessages();
        EXPECT_EQ(paneOfFocus(), step.pane);
    }
}

// Two handlers work together: the one for the sheet clicks New, and the folder dialog this opens
// is answered by the other while the sheet's handler is still running.
TEST_F(ToolsCommands, OptionsShowsDirectoriesThenGeneralAndOkWritesTheFolderLists)
{
    const fs::path added = dir / "patterns";
    fs::create_directories(added);
    auto others = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        if (dynamic_cast<CChooseDirectoryDialog*>(dialog) == nullptr)
            return others(dialog);
        dialog->SetDlgItemText(CChooseDirectoryDialog::kEdit, added.string().c_str());
        return IDOK;
    };
    std::vector<std::string> captions;
    CString category;
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            captions.push_back(sheet->GetPage(i)->GetCaption().GetString());
        auto* page = dynamic_cast<CDirectoryPropertyPage*>(sheet->GetActivePage());
        if (page == nullptr)
            return IDCANCEL;
        page->GetCombo().GetLBText(page->GetCombo().GetCurSel(), category);
        // The toolbar's "New" button, clicked.
        CToolBarCtrl& bar = page->GetToolBar();
        CRect r;
        // GetItemRect wants a position, so the command id is first turned into the button's index.
        // The click then goes to the middle of that button.
        bar.GetItemRect(int(bar.CommandToIndex(CDirectoryPropertyPage::kNew)), &r);
        QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        AfxPumpMessages();
        return IDOK;
    };
    // An unwritten list shows its default folder, and the new one joins it.
    const std::string before = app->GetDirectories(IDS_DESIGN_PATTERNS).GetString();
    Choose("&Tools", "&Options...");
    EXPECT_EQ(captions, (std::vector<std::string>{"Directories", "Add-Ins", "&General options"}));
    EXPECT_STREQ(category.GetString(), "Design Patterns");
    // Adds a separator only where one is missing: "a" and "a;" both become "a;", while an empty
    // list stays empty. The new folder follows with its own closing semicolon.
    const std::string joined = before.empty() || before.back() == ';' ? before : before + ";";
    EXPECT_EQ(std::string(app->GetDirectories(IDS_DESIGN_PATTERNS).GetString()), joined + added.string() + ";");
}

TEST_F(ToolsCommands, ChangeUserDirectoryWritesTheChosenFolder)
{
    auto others = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        if (dynamic_cast<CNewDirDialog*>(dialog) == nullptr)
            return others(dialog);
        // Enters the test's own folder, which must then turn up unchanged in the profile. The
        // empty default below makes an unwritten entry fail the comparison.
        dialog->SetDlgItemText(CNewDirDialog::kEdit, dir.string().c_str());
        return IDOK;
    };
    Choose("&Options", "Change User Directory...");
    EXPECT_EQ(std::string(app->GetProfileString("Users", CDLGNewProject::GetFolderKey(), "").GetString()),
              dir.string());
}

} // namespace
