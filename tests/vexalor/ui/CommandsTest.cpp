// Commands: enable rules over the project, the analysis and the selected
// kind; the method-body options; and the export dialog's table and modules.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "framework/system/HandOffListener.h"
#include "vexalor/ui/CExportDlg.h"

namespace {

using Commands = VexalorAppTest;

// Fills in the names before attaching the node and returns what AppendChild gives back, so calls
// can be nested. A null second leaves m_secondName as the constructor set it; the attribute and
// method below use that.
VxlNode* CommandEntity(VxlNode* parent, VxlNode* node, const char* name, const char* full, const char* second = "class")
{
    node->SetString(node->m_name, name);
    node->SetFullName(full);
    if (second) node->SetString(node->m_secondName, second);
    return parent->AppendChild(node);
}

// The attribute "m" goes in first, so a class appended to the result later is the second child.
// The export table test relies on this when it reaches "Inner" through
// GetFirstChild()->GetNextSibling().
VxlNode* ClassWithMember(VxlNode* parent, const char* name)
{
    VxlNode* c = CommandEntity(parent, new VxlPrivClass, name, (std::string("class ") + name).c_str());
    CommandEntity(c, new VxlAttribute, "m", "int m", nullptr);
    return c;
}

TEST_F(Commands, EnableRulesFollowProjectAnalysisAndSelection)
{
    VxlNode* module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
    module->Rename(Write("e.cpp", "int e;\n").c_str());
    // A module with a file but no child nodes: it separates what needs only a file from what needs
    // classes.
    VxlNode* empty = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
    empty->Rename(Write("empty.cpp", "").c_str());
    VxlNode* cls = ClassWithMember(module, "Shape");
    VxlNode* method = CommandEntity(cls, new VxlPrivMethod, "Run", "void Run()", nullptr);
    // The nodes are complete before the frame is given the project, so the tree is filled from the
    // finished structure.
    frame->SetProject(m_app->GetRoot(), FALSE);

    struct Row
    {
        VxlNode* node;
        bool analyze, exportable, del, rename;
    };
    // Export follows the classes: the project and the first module have Shape beneath them and the
    // class is one itself, while the empty module and the method give nothing to export. Rename is
    // for the project alone, delete for modules alone.
    const Row rows[] = {
        {m_app->GetProjectNode(), false, true, false, true},
        {module, true, true, true, false},
        {empty, true, false, true, false},
        {cls, false, true, false, false},
        {method, false, false, false, false},
    };
    for (const Row& r : rows) {
        HTREEITEM h = nullptr;
        // TVGN_NEXTVISIBLE steps only through expanded branches, so each item is expanded before
        // the step to the next. Without that the walk would miss the class and its method.
        for (HTREEITEM i = Tree().GetRootItem(); i && !h; i = Tree().GetNextItem(i, TVGN_NEXTVISIBLE)) {
            Tree().Expand(i, TVE_EXPAND);
            if (Tree().GetNodeOfItem(i) == r.node) h = i;
        }
        // Stops the test if the node has no item; otherwise the states below would be read for a
        // wrong selection.
        ASSERT_TRUE(h) << r.node->GetName();
        Tree().SelectItem(h);
        EXPECT_EQ(bool(State(ID_PROJECT_ANALYZE).m_bEnabled), r.analyze) << r.node->GetName();
        EXPECT_EQ(bool(State(ID_PROJECT_EXPORT).m_bEnabled), r.exportable) << r.node->GetName();
        EXPECT_EQ(bool(State(ID_PROJECT_DELETE_NODE).m_bEnabled), r.del) << r.node->GetName();
        EXPECT_EQ(bool(State(ID_PROJECT_RENAME_NODE).m_bEnabled), r.rename) << r.node->GetName();
        EXPECT_FALSE(State(ID_PROJECT_STOP).m_bEnabled);
    }
    // The method is still selected from the last row, where the four commands are off, so these
    // two depend on the project and not on the selection.
    EXPECT_TRUE(State(ID_FILE_SAVE_PROJECT).m_bEnabled);
    EXPECT_TRUE(State(ID_PROJECT_METHOD_BODIES).m_bEnabled);

    // Without a project.
    ASSERT_TRUE(m_app->CloseProject());
    for (UINT id : {ID_FILE_SAVE_PROJECT, ID_FILE_SAVE_PROJECT_AS, ID_FILE_CLOSE_PROJECT, ID_PROJECT_METHOD_BODIES,
                    ID_PROJECT_EXPORT, ID_PROJECT_ANALYZE})
        EXPECT_FALSE(State(id).m_bEnabled) << id;
    EXPECT_TRUE(State(ID_FILE_NEW_PROJECT).m_bEnabled);
    // A source opened with no project adds nothing.
    m_app->AddModuleToProject(Write("lost.cpp", "int l;\n").c_str());
    // An empty tree shows that no project was created on the side to hold the file.
    EXPECT_EQ(Tree().GetRootItem(), nullptr);
}

// Each command is sent as the menu would send it and read back through State: m_nCheck for the
// option's value, m_bEnabled for whether it can be chosen. Searching libraries is available only
// while method bodies are on.
TEST_F(Commands, MethodBodyOptionsAndTheDurationQuestion)
{
    EXPECT_FALSE(State(ID_PROJECT_SEARCH_LIBRARIES).m_bEnabled);
    frame->SendMessage(WM_COMMAND, ID_PROJECT_METHOD_BODIES);
    EXPECT_EQ(State(ID_PROJECT_METHOD_BODIES).m_nCheck, 1);
    EXPECT_TRUE(State(ID_PROJECT_SEARCH_LIBRARIES).m_bEnabled);

    // The reply is set first because SendMessage returns only after the command has run, question
    // included.
    answers = {IDNO};
    frame->SendMessage(WM_COMMAND, ID_PROJECT_SEARCH_LIBRARIES);
    EXPECT_EQ(Messages().back(), "This option will increase the duration of analysis considerably.\n"
                                 "Do you still wish to set this option?");
    EXPECT_EQ(State(ID_PROJECT_SEARCH_LIBRARIES).m_nCheck, 0);
    answers = {IDYES};
    frame->SendMessage(WM_COMMAND, ID_PROJECT_SEARCH_LIBRARIES);
    EXPECT_EQ(State(ID_PROJECT_SEARCH_LIBRARIES).m_nCheck, 1);
    // Switching method bodies off switches both off.
    frame->SendMessage(WM_COMMAND, ID_PROJECT_METHOD_BODIES);
    EXPECT_EQ(State(ID_PROJECT_METHOD_BODIES).m_nCheck, 0);
    EXPECT_EQ(State(ID_PROJECT_SEARCH_LIBRARIES).m_nCheck, 0);
    EXPECT_FALSE(State(ID_PROJECT_SEARCH_LIBRARIES).m_bEnabled);
}

// The dialog is driven from inside the hook, which runs while the export command is being sent.
// Its steps build on each other: the selection, the current module and the assigned classes carry
// over from one block to the next.
TEST_F(Commands, TheExportTableGrowsAndModulesKeepTheirOrder)
{
    VxlNode* module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
    module->Rename("/src/many.cpp");
    std::vector<VxlNode*> classes;
    for (const char* name : {"A", "B", "C", "D"}) classes.push_back(ClassWithMember(module, name));
    VxlNode* outer = classes[3];
    ClassWithMember(outer, "Inner");
    // A class under the project's include folder is a library entity: not offered.
    VxlNode* library = ClassWithMember(module, "Library");
    // The class stays a child of the module; its file name under the folder added on the next line
    // is what keeps it out of the dialog's tree.
    library->SetFileName("/usr/include/lib.h");
    m_app->GetProjectNode()->AddDirectory("/usr/include");

    // Set from within the hook, so that the test fails if the command opens no export dialog and
    // the checks inside never run.
    CExportDlg* seen = nullptr;
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = dynamic_cast<CExportDlg*>(d);
        if (!dlg) return IDCANCEL;
        seen = dlg;
        // With nothing assigned there is one column and OK is off; OK comes on once the module
        // holds classes.
        EXPECT_EQ(dlg->GetTable().GetColumnCount(), 1);
        EXPECT_FALSE(dlg->GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_EQ(dlg->FindItem(library), nullptr);
        EXPECT_NE(dlg->FindItem(classes[0]), nullptr);
        // AddToSelection extends the selection, so it is cleared first to have OnAdd take just the
        // one class.
        dlg->m_wndTree.ClearSelection();
        dlg->m_wndTree.AddToSelection(dlg->FindItem(classes[0]));
        dlg->OnAdd();
        EXPECT_EQ(dlg->GetTable().GetColumnCount(), 1);
        dlg->m_wndTree.ClearSelection();
        dlg->m_wndTree.AddToSelection(dlg->FindItem(classes[1]));
        dlg->OnAdd();
        // The table does not grow column by column: one assigned class leaves it at 1, the second
        // takes it to 4.
        EXPECT_EQ(dlg->GetTable().GetColumnCount(), 4);
        EXPECT_TRUE(dlg->m_wndTree.GetItemState(dlg->FindItem(classes[1]), TVIS_BOLD) & TVIS_BOLD);
        EXPECT_TRUE(dlg->GetDlgItem(IDOK)->IsWindowEnabled());
        // A bold class is not assigned twice.
        dlg->OnAdd();
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 2);

        // The first free number, appended: "Module2" comes after Module3.
        dlg->OnNewModule();
        // Typing in the box renames the current module once the focus leaves it. This frees the
        // number 2, which the next OnNewModule picks up.
        dlg->m_wndModules.SetWindowText("Module3");
        dlg->OnModuleKillFocus();
        // SetCurSel sends no change notification, so OnModuleChanged is called by hand to bring
        // Module1's two classes back into the list.
        dlg->m_wndModules.SetCurSel(0);
        dlg->OnModuleChanged();
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 2);
        dlg->OnNewModule();
        EXPECT_EQ(dlg->GetModuleNames(), (std::vector<CString>{"Module1", "Module3", "Module2"}));
        EXPECT_EQ(dlg->GetCurrentModule(), 2);
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 0);

        // A rename differing only in case switches to that module.
        dlg->m_wndModules.SetWindowText("module1");
        // The current module was index 2 with an empty list; index 0 and two entries show that a
        // switch took place and Module2 was not renamed.
        dlg->OnModuleKillFocus();
        EXPECT_EQ(dlg->GetCurrentModule(), 0);
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 2);
        // Not an identifier: nothing changes.
        dlg->m_wndModules.SetWindowText("1st");
        dlg->OnModuleKillFocus();
        EXPECT_EQ(dlg->GetModuleNames()[0], "Module1");

        // Module1 is current and holds both assigned classes. Once they are gone no module has a
        // class left, so the bold marks go and OK is off again.
        dlg->OnRemoveAll();
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 0);
        EXPECT_FALSE(dlg->m_wndTree.GetItemState(dlg->FindItem(classes[0]), TVIS_BOLD) & TVIS_BOLD);
        EXPECT_FALSE(dlg->GetDlgItem(IDOK)->IsWindowEnabled());
        // The nested class's item exists: it can be chosen on its own.
        HTREEITEM inner = dlg->FindItem(outer->GetFirstChild()->GetNextSibling());
        EXPECT_TRUE(inner);
        // Children in the nodes' sibling order: "Inner" before "m", byte by byte.
        HTREEITEM first = dlg->m_wndTree.GetChildItem(dlg->FindItem(outer));
        EXPECT_STREQ(dlg->m_wndTree.GetItemText(first).GetString(), "Inner");
        // The nodes hold "m" first and "Inner" second, while the tree shows "Inner" first: "I"
        // (0x49) sorts before "m" (0x6D).
        EXPECT_EQ(dlg->m_wndTree.GetNextSiblingItem(first), dlg->FindItem(outer->GetFirstChild()));
        return IDCANCEL;
    };
    frame->SetProject(m_app->GetRoot(), FALSE);
    HTREEITEM moduleItem = FindItem("/src/many.cpp");
    ASSERT_TRUE(moduleItem);
    Tree().SelectItem(moduleItem);
    frame->SendMessage(WM_COMMAND, ID_PROJECT_EXPORT);
    EXPECT_NE(seen, nullptr);
    // The start went back to its place.
    EXPECT_EQ(module->GetParent(), m_app->GetProjectNode());
    EXPECT_EQ(m_app->GetProjectNode()->GetFirstChild(), module);
}

// Inner and Chosen are assigned but Outer, which encloses Inner, is not. The exported file is read
// back to see which classes it holds.
TEST_F(Commands, AClassNestedInAnUnchosenOneIsLeftOut)
{
    VxlNode* module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
    module->Rename("/src/nest.cpp");
    VxlNode* outer = ClassWithMember(module, "Outer");
    VxlNode* inner = ClassWithMember(outer, "Inner");
    VxlNode* chosen = ClassWithMember(module, "Chosen");
    HandOffListener* none = nullptr;
    (void)none;
    CString path;
    std::vector<std::string> got;
    HandOffListener quilma([&](uint32_t, const std::string& p) { got.push_back(p); });
    // The listener has to be up before the export runs, since the hand-off happens during the
    // command.
    ASSERT_TRUE(quilma.Listen());
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = dynamic_cast<CExportDlg*>(d);
        if (!dlg) return IDCANCEL;
        dlg->m_wndTree.ClearSelection();
        dlg->m_wndTree.AddToSelection(dlg->FindItem(inner));
        dlg->m_wndTree.AddToSelection(dlg->FindItem(chosen));
        dlg->OnAdd();
        dlg->OnOK();
        // Copied out while the dialog still exists; the file is read only after the command has
        // returned.
        path = dlg->m_strExportPath;
        return IDOK;
    };
    frame->SetProject(m_app->GetRoot(), FALSE);
    Tree().SelectItem(FindItem("/src/nest.cpp"));
    frame->SendMessage(WM_COMMAND, ID_PROJECT_EXPORT);
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(quilma.Poll(2000), 1);
    VxlNode read;
    read.ReadFile(path);
    std::vector<std::string> names;
    // Walks the whole tree rather than the first level, so Inner would be found wherever it had
    // been written. Comparing the full list also catches a class written twice.
    for (VxlNode* n = read.GetFirstChild(); n; n = read.GetNextInTree(n))
        if (n->GetKind() == VXL_K_CLASS) names.emplace_back(n->GetName());
    EXPECT_EQ(names, std::vector<std::string>{"Chosen"});
}

} // namespace
