// The analyser as a user meets it: start-up, adding sources, an analysis of a
// real fixture through the tool libraries, the browser, opening a source and
// the export to a listening Quilma.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "framework/system/HandOffListener.h"
#include "framework/ui/CDockBar.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CDlgAnalyze.h"
#include "vexalor/ui/CExportDlg.h"
#include "vexalor/ui/CFileDlg.h"
#include "vexalor/ui/CFolderDlg.h"

#include <QTest>
#include <QWidget>

namespace {

// Sends the main frame the commands a user would choose and checks the result in the tree, the
// title, the project's nodes and the message boxes. Dialogs and message boxes are answered by
// lambdas in the hook, which have to be set before the command that opens the window and which
// also examine the program while it is up. The analysis goes on after its command returns and is
// awaited with PumpUntil; the export is complete once its command returns. The analysis test takes
// its counts and line numbers from the exact text of this source.
const char* kFixture = "struct Point\n"            // 1
                       "{\n"                       // 2
                       "    int x;\n"              // 3
                       "    int y;\n"              // 4
                       "};\n"                      // 5
                       "template <class T>\n"      // 6
                       "class Box\n"               // 7
                       "{\n"                       // 8
                       "public:\n"                 // 9
                       "    T value;\n"            // 10
                       "};\n"                      // 11
                       "\n"                        // 12
                       "class Shape\n"             // 13
                       "{\n"
                       "public:\n"
                       "    bool operator==(const Shape& other) const;\n"
                       "    int Area() const { return m_area; }\n"
                       "    int m_area;\n"
                       "};\n";

} // namespace

using MainRoad = VexalorAppTest;

TEST_F(MainRoad, StartUpShowsAnUntitledProjectWithTheBarsInPlace)
{
    EXPECT_STREQ(Title().GetString(), "Vexalor - [Untitled]");
    ASSERT_TRUE(m_app->IsProjectOpen());
    EXPECT_FALSE(m_app->IsModified());
    EXPECT_STREQ(m_app->GetProjectNode()->GetName(), "Untitled");
    EXPECT_STREQ(Tree().GetItemText(Tree().GetRootItem()).GetString(), "Untitled");

    // Gives the control id of the bar's parent, which names the side it is docked on, or 0 for a
    // bar without a parent.
    auto dockOf = [&](CControlBar& bar) { return bar.GetParent() ? bar.GetParent()->GetDlgCtrlID() : 0; };
    EXPECT_EQ(dockOf(frame->GetBrowser()), int(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(dockOf(frame->GetDirBar()), int(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(dockOf(frame->GetToolBar()), int(AFX_IDW_DOCKBAR_TOP));
    EXPECT_TRUE(frame->GetBrowser().IsWindowVisible());
    EXPECT_TRUE(frame->GetDirBar().IsWindowVisible());
    EXPECT_FALSE(frame->GetMacroBar().IsWindowVisible());
    EXPECT_EQ(frame->GetToolBar().GetCount(), 18);
    // The status bar along the bottom, showing the idle text.
    CRect client, status;
    frame->GetClientRect(&client);
    frame->GetStatusBar().GetWindowRect(&status);
    // GetWindowRect answers in screen coordinates and GetClientRect in the frame's own, so the
    // bottom edges can be compared only after this conversion.
    frame->ScreenToClient(&status);
    EXPECT_TRUE(frame->GetStatusBar().IsWindowVisible());
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_GT(status.Height(), 0);
    QWidget* top = frame->GetWidget();
    QWidget* bar = frame->GetStatusBar().GetWidget();
    // The bar's lower edge once more, this time measured on the Qt widgets: mapped into the
    // frame's widget, it must not lie below that widget's height.
    EXPECT_LE(bar->mapTo(top, QPoint(0, bar->height())).y(), top->height());

    // View > Predefined Macros shows the bar with a check mark, and hides it again.
    frame->SendMessage(WM_COMMAND, ID_VIEW_MACROS);
    EXPECT_TRUE(frame->GetMacroBar().IsWindowVisible());
    EXPECT_EQ(State(ID_VIEW_MACROS).m_nCheck, 1);
    frame->SendMessage(WM_COMMAND, ID_VIEW_MACROS);
    EXPECT_FALSE(frame->GetMacroBar().IsWindowVisible());
    EXPECT_EQ(State(ID_VIEW_MACROS).m_nCheck, 0);
}

TEST_F(MainRoad, OpenAddsSourcesAndTheFolderChooserAddsAFolderOnce)
{
    const std::string a = Write("a.cpp", "int a;\n");
    const std::string b = Write("b.h", "int b;\n");
    // This answer stays installed for both Open commands below, so the second one offers the very
    // same two paths. The casts are unchecked and hold only while the command opens a CFileDlg.
    hook.onCommon = [&](CCommonDialog* dlg) {
        auto* file = static_cast<CFileDialog*>(dlg);
        file->SetResult({a.c_str(), b.c_str()});
        static_cast<CFileDlg*>(file)->m_nTarget = 1; // "Add to &project"
        return IDOK;
    };
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_TRUE(FindItem("a.cpp"));
    EXPECT_TRUE(FindItem("b.h"));
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_STREQ(Title().GetString(), "Vexalor - [Untitled *]");

    // The same path again adds nothing.
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(m_app->GetProjectNode()->FindChildByKind(VXL_K_MODULE) != nullptr, true);
    int modules = 0;
    // Counts every child of the project, so a second node for either path would make the total
    // more than 2.
    for (VxlNode* n = m_app->GetProjectNode()->GetFirstChild(); n; n = n->GetNextSibling()) ++modules;
    EXPECT_EQ(modules, 2);

    // "Add" pressed twice in the folder chooser adds the folder once.
    hook.onDialog = [&](CDialog* dlg) {
        auto* chooser = dynamic_cast<CFolderDlg*>(dlg);
        // Any other dialog is cancelled and its tree left untouched.
        if (!chooser) return IDCANCEL;
        chooser->m_wndTree.SelectItem(chooser->m_wndTree.GetRootItem()); // the home folder
        chooser->SendMessage(WM_COMMAND, IDC_FOLDER_ADD);
        chooser->SendMessage(WM_COMMAND, IDC_FOLDER_ADD);
        // The chooser is left with Cancel, yet the folder added by the button stays: Add takes
        // effect at once.
        return IDCANCEL;
    };
    // The list and the new project start with the compiler's folders.
    const int seeded = frame->GetDirBar().GetDirList()->GetSize();
    EXPECT_EQ(m_app->GetProjectNode()->GetDirectoryCount(), seeded);
    frame->GetDirBar().SendMessage(WM_COMMAND, ID_DIR_NEW);
    // Two presses make one more folder in the list and one more in the project; the second press
    // finds a duplicate.
    EXPECT_EQ(frame->GetDirBar().GetDirList()->GetSize(), seeded + 1);
    EXPECT_EQ(m_app->GetProjectNode()->GetDirectoryCount(), seeded + 1);
}

TEST_F(MainRoad, AnalysisFillsTheBrowserAndADoubleClickGoesToTheLine)
{
    const std::string source = Write("fixture.cpp", kFixture);
    m_app->AddModuleToProject(source.c_str());
    HTREEITEM module = FindItem("fixture.cpp");
    ASSERT_TRUE(module);
    Tree().SelectItem(module);
    EXPECT_TRUE(State(ID_PROJECT_ANALYZE).m_bEnabled);

    int analyseAsked = 0;
    hook.onDialog = [&](CDialog* dlg) {
        // Counts only the analysis dialog, though every dialog gets IDOK, so an unexpected one
        // cannot pass for it.
        if (dynamic_cast<CDlgAnalyze*>(dlg)) ++analyseAsked;
        return IDOK; // "Proceed"
    };
    // A busy machine slows a worker below normal priority; the program never does this.
    CAnalysisThread::SetLowerPriority(false);
    // While "Analysis ended." holds the worker, the status timer shows the worker's text.
    std::string heldStatus, heldExpected;
    hook.onMessageBox = [&](const CScriptedModalHook::MessageBoxRecord& r) {
        // rfind with position 0 tests for a prefix. The check for a running analysis also guards
        // the dereference below.
        if (r.text.rfind("Analysis ended.", 0) == 0 && m_app->GetRunningAnalysis()) {
            // Calling the handler directly refreshes the status text at this very moment, without
            // waiting for the real timer.
            frame->OnTimer(VXL_STATUS_TIMER);
            // Both texts are copied here and compared after the analysis, because the worker they
            // describe is gone by then.
            heldStatus = frame->GetMessageText().GetString();
            heldExpected = m_app->GetRunningAnalysis()->GetStatusText().value_or("(none)");
        }
        return IDOK;
    };
    // F7 through the main accelerators.
    QTest::keyClick(frame->GetWidget(), Qt::Key_F7);
    // Used only when the key press opened no dialog. Whichever way the analysis starts, the dialog
    // must have been asked for exactly once.
    if (analyseAsked == 0) frame->SendMessage(WM_COMMAND, ID_PROJECT_ANALYZE);
    EXPECT_EQ(analyseAsked, 1);
    // The command returns while the worker is still running; that is why the menu item has to be
    // disabled here.
    ASSERT_NE(m_app->GetRunningAnalysis(), nullptr);
    EXPECT_FALSE(State(ID_PROJECT_ANALYZE).m_bEnabled);
    // Two things must both come true: the closing message has been recorded and the analysis is no
    // longer running. The message alone would be too early, since it appears while the worker is
    // still held.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& m : hook.messageBoxes)
            if (m.text.rfind("Analysis ended.", 0) == 0) return !m_app->GetRunningAnalysis();
        return false;
    }));
    // No error; what the start-up hide options hide, and how to show it.
    EXPECT_EQ(Messages().back(),
              "Analysis ended.\n"
              "Entities shown: 5 of 9.\n"
              "3 entities found are hidden by Project > Hide > C Entities; choose it to show them.\n"
              "1 entity found is hidden by Project > Hide > C++ Operators; choose it to show it.");
    EXPECT_EQ(heldExpected, "Ready");
    EXPECT_EQ(heldStatus, heldExpected);
    // The setting is static and outlives this test, so it is put back for any later analysis in
    // the same process.
    CAnalysisThread::SetLowerPriority(true);
    EXPECT_STREQ(frame->GetMessageText().GetString(), "Ready");
    EXPECT_TRUE(m_app->IsModified());

    // Hidden by the start-up options: the struct and the operator.
    EXPECT_FALSE(FindItem("Point"));
    EXPECT_FALSE(FindItem("operator=="));
    // This handle is used again after two hide options have changed the tree, so the test also
    // relies on Shape keeping its item.
    HTREEITEM shape = FindItem("Shape");
    ASSERT_TRUE(shape);
    // Either spelling of the template's name is accepted.
    EXPECT_TRUE(FindItem("Box<T>") || FindItem("Box"));
    EXPECT_TRUE(FindItem("m_area"));
    frame->SendMessage(WM_COMMAND, ID_HIDE_C_ENTITIES);
    EXPECT_TRUE(FindItem("Point"));
    frame->SendMessage(WM_COMMAND, ID_HIDE_OPERATORS);
    EXPECT_TRUE(FindItem("operator==") || FindItem("operator ==") || FindItem("operator=="));

    // A double click on the class opens its file at the line before the declaration's.
    UseEditorComponent();
    VxlNode* node = Tree().GetNodeOfItem(shape);
    ASSERT_EQ(node->GetLine(), 13u);
    // Calls the tree's open function directly, with no mouse event involved.
    Tree().OpenSource(shape);
    QsciScintilla* editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    int line = -1, index = -1;
    editor->getCursorPosition(&line, &index);
    // The editor counts lines from 0 and the node from 1, so index 12 is the fixture's thirteenth
    // line, "class Shape".
    EXPECT_EQ(line, 12);
    EXPECT_EQ(editor->text(line).toStdString(), "class Shape\n");
    EXPECT_EQ(editor->text().toStdString(), kFixture);
}

TEST_F(MainRoad, ExportSendsTheChosenClassesToTheListeningQuilma)
{
    VxlProject* project = m_app->GetProjectNode();
    VxlNode* module = new VxlPrivModule;
    project->AppendChild(module);
    module->Rename("/src/geo.cpp");
    // Appends a class with a single attribute to the parent and returns the class.
    auto add = [](VxlNode* parent, const char* name, const char* second) {
        VxlNode* c = parent->AppendChild(new VxlPrivClass);
        c->SetString(c->m_name, name);
        c->SetString(c->m_secondName, second);
        c->SetFullName((std::string("class ") + name).c_str());
        VxlNode* m = c->AppendChild(new VxlAttribute);
        m->SetString(m->m_name, "m");
        m->SetFullName("int m");
        return c;
    };
    add(module, "Circle", "class");
    add(module, "Square", "class");
    VxlNode* other = add(module, "Other", "class");
    // The nodes were added straight to the project, so the browser is given the project again
    // before its items are looked up.
    frame->SetProject(m_app->GetRoot(), FALSE);
    HTREEITEM moduleItem = FindItem("/src/geo.cpp");
    ASSERT_TRUE(moduleItem);
    Tree().SelectItem(moduleItem);
    EXPECT_TRUE(State(ID_PROJECT_EXPORT).m_bEnabled);

    std::vector<std::string> got;
    HandOffListener quilma([&](uint32_t, const std::string& path) { got.push_back(path); });
    // Listening has to start before the export; without a receiver the export ends in a message,
    // as the next test shows.
    ASSERT_TRUE(quilma.Listen());
    CString exported;
    // Runs while the export dialog is up and works its controls in the order a user would. The
    // dialog pointer is used only in here.
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = dynamic_cast<CExportDlg*>(d);
        if (!dlg) return IDCANCEL;
        // Ctrl+click two classes, ">", "&New...", type "Geometry", "&Export".
        dlg->m_wndTree.ClearSelection();
        // The dialog has a tree of its own, so its items are looked up from the nodes and not
        // taken from the browser.
        dlg->m_wndTree.AddToSelection(dlg->FindItem(module->GetFirstChild()));
        dlg->m_wndTree.AddToSelection(dlg->FindItem(module->GetFirstChild()->GetNextSibling()));
        dlg->SendMessage(WM_COMMAND, IDC_EXPORT_ADD);
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 2);
        EXPECT_EQ(dlg->GetTable().GetColumnCount(), 4);
        dlg->m_wndModules.SetWindowText("Geometry");
        // Setting the text moves no focus, so the handler that takes over the typed name is called
        // by hand.
        dlg->OnModuleKillFocus();
        EXPECT_EQ(dlg->GetModuleNames(), std::vector<CString>{"Geometry"});
        dlg->OnOK();
        // The path is copied out while the dialog still exists, to be compared with what the
        // listener receives.
        exported = dlg->m_strExportPath;
        return IDOK;
    };
    frame->SendMessage(WM_COMMAND, ID_PROJECT_EXPORT);
    // Still empty if the export dialog never opened, because only its branch of the lambda fills
    // it.
    ASSERT_FALSE(exported.IsEmpty());
    EXPECT_EQ(quilma.Poll(2000), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], exported.GetString());

    VxlNode read;
    read.ReadFile(got[0].c_str());
    // The file is read into a plain node as the root; the module lies two levels below it, as in
    // the open project.
    VxlNode* readModule = read.GetFirstChild()->GetFirstChild();
    ASSERT_NE(readModule, nullptr);
    EXPECT_STREQ(readModule->GetName(), "/src/geo.cpp");
    std::vector<std::string> names;
    for (VxlNode* c = readModule->GetFirstChild(); c; c = c->GetNextSibling()) {
        names.emplace_back(c->GetName());
        // The one typed module name must have reached both exported classes.
        EXPECT_STREQ(static_cast<VxlPrivClass*>(c)->GetExportModule(), "Geometry");
    }
    // Comparing the whole vector checks the order too, and that "Other", which was never added in
    // the dialog, is not in the file.
    EXPECT_EQ(names, (std::vector<std::string>{"Circle", "Square"}));
    (void)other;
}

TEST_F(MainRoad, ExportWithoutAReceiverSaysQuilmaIsNotActiveAndLeavesNoFile)
{
    VxlNode* module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
    module->Rename("/src/one.cpp");
    VxlNode* cls = module->AppendChild(new VxlPrivClass);
    cls->SetString(cls->m_name, "Lonely");
    cls->SetFullName("class Lonely");
    VxlNode* member = cls->AppendChild(new VxlAttribute);
    member->SetString(member->m_name, "n");
    member->SetFullName("int n");
    frame->SetProject(m_app->GetRoot(), FALSE);
    HTREEITEM item = FindItem("Lonely");
    ASSERT_TRUE(item);
    // The selection decides the route: the test before selects a module and gets the dialog, this
    // one selects a class.
    Tree().SelectItem(item);
    // A selected class goes to "ReferredClasses" without a dialog.
    int dialogs = 0;
    // Should a dialog open after all, it is cancelled and counted, so the test fails on the count
    // and does not hang.
    hook.onDialog = [&](CDialog*) {
        ++dialogs;
        return IDCANCEL;
    };
    frame->SendMessage(WM_COMMAND, ID_PROJECT_EXPORT);
    EXPECT_EQ(dialogs, 0);
    // The whole list of messages is compared, so a second message box would fail the test as well.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Quilma is not active."});
    // The class carries its module name even though nobody received the export.
    EXPECT_STREQ(static_cast<VxlPrivClass*>(cls)->GetExportModule(), "ReferredClasses");
    const std::filesystem::path folder = m_dir / "run" / "Morvent";
    size_t files = 0;
    // The iterator's constructor throws on a missing folder, so the folder is tested first. It may
    // exist with empty subfolders; only regular files count as something left behind.
    if (std::filesystem::exists(folder))
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) ++files;
    EXPECT_EQ(files, 0u);
}
