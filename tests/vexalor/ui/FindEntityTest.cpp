// "Find Entity" over a browser tree whose items carry entities: the kind
// mask, name matching, the start item, the result texts and the next result.
#include "UiFixture.h"

#include "browsefile/vxlpriv.h"
#include "framework/ui/ModalHook.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CFindEntityDlg.h"

#include <QTest>

namespace {

// Holds the same small project twice: as entity nodes linked by AppendChild, and as items of a
// tree control whose data points to those nodes. The searches start from an item and report on its
// entity, so both shapes must agree.
struct FindBrowser
{
    CWnd parent;
    CTreeCtrl tree;
    VxlProject project;
    VxlModule* module = new VxlModule;
    VxlClass* document = new VxlClass;
    VxlClass* view = new VxlClass;
    VxlAttribute* member = new VxlAttribute;
    VxlMethod* method = new VxlMethod;
    VxlText* text = new VxlText;
    HTREEITEM hProject = nullptr, hModule = nullptr, hDocument = nullptr, hView = nullptr, hMember = nullptr,
              hMethod = nullptr, hText = nullptr;

    FindBrowser()
    {
        // The window has to exist before the tree, which is created as its child.
        parent.CreateEx(0, nullptr, "browser", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &parent, IDC_BROWSER_TREE);
        // Named as the analysis names them (declared entities refuse a rename).
        for (auto [node, name] : std::initializer_list<std::pair<VxlNode*, const char*>>{
                 {&project, "demo"}, {module, "doc.cpp"}, {document, "CDocument"}, {view, "CView<T>"},
                 {member, "m_doc"}, {method, "GetDocument"}, {text, "docs"}})
            node->SetString(node->m_name, name);
        // Only the classes and their members get a full name. In the expected rows the module and
        // the text therefore appear under their plain names.
        document->SetFullName("CDocument");
        view->SetFullName("CView<T>");
        member->SetFullName("CDocument::m_doc");
        method->SetFullName("CDocument::GetDocument");
        project.AppendChild(module);
        module->AppendChild(document);
        module->AppendChild(view);
        document->AppendChild(member);
        document->AppendChild(method);
        module->AppendChild(text);
        // Each item needs the handle of its parent, so the parents are inserted first. The members
        // go in before the view's item, but the search follows the tree: both members come before
        // "CView<T>" in the results.
        hProject = Add(&project, "demo", TVI_ROOT);
        hModule = Add(module, "doc.cpp", hProject);
        hDocument = Add(document, "CDocument", hModule);
        hMember = Add(member, "m_doc", hDocument);
        hMethod = Add(method, "GetDocument", hDocument);
        hView = Add(view, "CView<T>", hModule);
        hText = Add(text, "docs", hModule);
    }
    // Inserts an item with a label and the node pointer as its data. No image is set on it, and
    // TVI_LAST keeps siblings in the order of the calls.
    HTREEITEM Add(VxlNode* node, const char* label, HTREEITEM under)
    {
        return tree.InsertItem(TVIF_TEXT | TVIF_PARAM, label, 0, 0, 0, 0, reinterpret_cast<LPARAM>(node), under,
                               TVI_LAST);
    }
};

// One search and its outcome: the name, the state of each check box, the result text and the rows
// as Rows writes them.
struct Search
{
    const char* name;
    BOOL module, cls, attribute, method, matchCase, wholeName;
    const char* result;
    std::vector<std::string> rows;
};

// Turns each result row into "entity|parent", such as "CDocument::m_doc|CDocument", so that a
// whole list can be compared at once.
std::vector<std::string> Rows(CListCtrl& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(std::string(list.GetItemText(i, 0).GetString()) + "|" + list.GetItemText(i, 1).GetString());
    return out;
}

} // namespace

using FindEntityTest = VexalorUiTest;

TEST_F(FindEntityTest, KindsNamesAndResults)
{
    FindBrowser b;
    // The name is matched as a part unless Whole name is set. With Match case, "doc" is found in
    // "doc.cpp", "m_doc" and "docs" but not in "CDocument" or "GetDocument", so five results
    // become three. With Whole name as well none is left. An empty name gives a text of its own,
    // "No entities found.", unlike a search without hits.
    const Search searches[] = {
        {"doc", TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, "5 entities found.",
         {"doc.cpp|demo", "CDocument|doc.cpp", "CDocument::m_doc|CDocument", "CDocument::GetDocument|CDocument",
          "docs|doc.cpp"}},
        {"doc", TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, "3 entities found.",
         {"doc.cpp|demo", "CDocument::m_doc|CDocument", "docs|doc.cpp"}},
        {"DOC.CPP", TRUE, TRUE, TRUE, TRUE, FALSE, TRUE, "1 entities found.", {"doc.cpp|demo"}},
        {"doc", TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, "0 entities found.", {}},
        // Module and Class: the mask 0x3107 lets attributes and texts through as well.
        {"doc", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, "4 entities found.",
         {"doc.cpp|demo", "CDocument|doc.cpp", "CDocument::m_doc|CDocument", "docs|doc.cpp"}},
        {"doc", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, "0 entities found.", {}},
        {"", TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, "No entities found.", {}},
    };
    CFindOptions options;
    CScriptedModalHook hook;
    std::vector<UINT> masks;
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = static_cast<CFindEntityDlg*>(d);
        // All searches run in the same dialog, so each one sets every box and the name; a value
        // left over from the search before would spoil the next.
        for (const Search& s : searches) {
            SCOPED_TRACE(std::string(s.name) + (s.matchCase ? " case" : "") + (s.wholeName ? " whole" : ""));
            dlg->SetDlgItemText(IDC_FIND_NAME, s.name);
            dlg->CheckDlgButton(IDC_FIND_MODULE, s.module);
            dlg->CheckDlgButton(IDC_FIND_CLASS, s.cls);
            dlg->CheckDlgButton(IDC_FIND_ATTRIBUTE, s.attribute);
            dlg->CheckDlgButton(IDC_FIND_METHOD, s.method);
            dlg->CheckDlgButton(IDC_FIND_MATCH_CASE, s.matchCase);
            dlg->CheckDlgButton(IDC_FIND_WHOLE_NAME, s.wholeName);
            QTest::mouseClick(dlg->m_wndSearch.GetWidget(), Qt::LeftButton);
            // One mask is kept per search, in the order of the table, so that a single one can be
            // checked after the dialog has ended.
            masks.push_back(dlg->KindMask());
            CString result;
            dlg->GetDlgItemText(IDC_FIND_RESULT_TEXT, result);
            EXPECT_STREQ(result.GetString(), s.result);
            EXPECT_EQ(Rows(dlg->m_wndResults), s.rows);
            // The button must be usable again after every search, also after one without results
            // or with an empty name.
            EXPECT_TRUE(dlg->m_wndSearch.IsWindowEnabled());
        }
        return IDCANCEL;
    };
    // No start item is passed to the dialog, so the selection in the tree is set first. From the
    // project item the search covers the whole tree.
    b.tree.SelectItem(b.hProject);
    {
        // The block ends the dialog's life before the options are read below.
        CFindEntityDlg dlg(&b.tree, options);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // Index 4 is the fifth search, the one with only Module and Class ticked.
    EXPECT_EQ(masks[4], 0x3107u);
    // The options go back to the application.
    EXPECT_STREQ(options.strName.GetString(), "");
    // These are the values of the last search in the table. The one before it had Module off, so a
    // TRUE here shows that the final state was stored.
    EXPECT_FALSE(options.bMatchCase);
    EXPECT_TRUE(options.bModule);
}

TEST_F(FindEntityTest, EnterInTheNameSearchesAndLeavesTheDialogOpen)
{
    FindBrowser b;
    CFindOptions options;
    CScriptedModalHook hook;
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = static_cast<CFindEntityDlg*>(d);
        QWidget* name = dlg->GetDlgItem(IDC_FIND_NAME)->GetWidget();
        QTest::keyClicks(name, "CView");
        // Return in a dialog usually presses the default button and may close it. Here it must
        // start the search and leave the dialog running, while Escape below still ends it.
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(dlg->IsModalEnded());
        EXPECT_EQ(Rows(dlg->m_wndResults), (std::vector<std::string>{"CView<T>|doc.cpp"}));
        QTest::keyClick(name, Qt::Key_Escape);
        EXPECT_TRUE(dlg->IsModalEnded());
        return IDCANCEL;
    };
    b.tree.SelectItem(b.hProject);
    CFindEntityDlg dlg(&b.tree, options);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(FindEntityTest, StartItemImagesAndNextResult)
{
    FindBrowser b;
    CFindOptions options;
    // The name is set in the options instead of being typed, so this also relies on the dialog
    // taking its first values from them.
    options.strName = "c";
    options.bMatchCase = FALSE;
    CScriptedModalHook hook;
    // One hook serves both dialogs by calling whatever script holds at that moment, so script must
    // be assigned before each DoModal.
    std::function<void(CFindEntityDlg*)> script;
    hook.onDialog = [&](CDialog* d) {
        script(static_cast<CFindEntityDlg*>(d));
        return IDCANCEL;
    };
    // A leaf start item is searched alone.
    script = [&](CFindEntityDlg* dlg) {
        dlg->OnSearch();
        EXPECT_EQ(Rows(dlg->m_wndResults), (std::vector<std::string>{"CDocument::GetDocument|CDocument"}));
    };
    {
        // Every entity below the project except the project itself has a "c" in its name when case
        // is ignored, yet only the method is found: the search does not leave the start item.
        CFindEntityDlg dlg(&b.tree, options, b.hMethod);
        dlg.DoModal();
    }
    // From the module: the images of the rows, and F4 walks through them.
    script = [&](CFindEntityDlg* dlg) {
        dlg->OnSearch();
        ASSERT_EQ(Rows(dlg->m_wndResults),
                  (std::vector<std::string>{"doc.cpp|demo", "CDocument|doc.cpp", "CDocument::m_doc|CDocument",
                                            "CDocument::GetDocument|CDocument", "CView<T>|doc.cpp", "docs|doc.cpp"}));
        // One image per row, in the order of the rows above. The two classes differ: "CDocument"
        // in row 1 has 8 and "CView<T>" in row 4 has 9.
        const int images[] = {4, 8, 11, 12, 9, 0};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(dlg->m_wndResults.GetItemImage(i), images[i]) << i;
        // With no row selected yet, the first F4 goes to row 0, and the browser selects the item
        // that belongs to it. The second goes on to row 1.
        QTest::keyClick(dlg->GetWidget(), Qt::Key_F4);
        EXPECT_EQ(dlg->m_wndResults.GetNextItem(-1, LVNI_SELECTED), 0);
        EXPECT_EQ(b.tree.GetSelectedItem(), b.hModule);
        QTest::keyClick(dlg->GetWidget(), Qt::Key_F4);
        EXPECT_EQ(b.tree.GetSelectedItem(), b.hDocument);
        // A row whose item a rebuild removed shows nothing.
        b.tree.DeleteItem(b.hMember);
        // The command takes the same step as F4. Row 2 is selected in the list although its item
        // is gone, and the browser stays on "CDocument" from the step before.
        dlg->SendMessage(WM_COMMAND, ID_FIND_NEXT);
        EXPECT_EQ(dlg->m_wndResults.GetNextItem(-1, LVNI_SELECTED), 2);
        EXPECT_EQ(b.tree.GetSelectedItem(), b.hDocument);
        // Past the last row nothing stays selected.
        dlg->m_wndResults.SetItemState(2, 0, LVIS_SELECTED);
        // Row 2 is deselected first so that the last row, 5, is the only selected one. The next
        // step then clears the selection and does not start again at row 0.
        dlg->m_wndResults.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
        dlg->SendMessage(WM_COMMAND, ID_FIND_NEXT);
        EXPECT_EQ(dlg->m_wndResults.GetSelectedCount(), 0);
    };
    {
        CFindEntityDlg dlg(&b.tree, options, b.hModule);
        dlg.DoModal();
    }
}

// Long signatures and parents' paths need room: the dialog can be widened
// (and heightened), the list takes what it gains and its two columns share
// the new width as they shared the first; the buttons keep to the right edge,
// the result text to the bottom. Smaller than at first it does not go.
TEST_F(FindEntityTest, TheDialogWidensAndItsListAndColumnsFollow)
{
    FindBrowser b;
    CFindOptions options;
    CScriptedModalHook hook;
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = static_cast<CFindEntityDlg*>(d);
        // The thick frame is the window style that lets the user drag the edges.
        EXPECT_TRUE(dlg->GetStyle() & WS_THICKFRAME);
        // Gives a control's rectangle in the dialog's client coordinates, so that values taken
        // before and after a resize can be compared directly.
        auto place = [&](UINT id) {
            CRect r;
            dlg->GetDlgItem(id)->GetWindowRect(&r);
            dlg->ScreenToClient(&r);
            return r;
        };
        // The size at opening serves twice: as the base for the growth and as the smallest size
        // allowed.
        CRect window;
        dlg->GetWindowRect(&window);
        const CRect list = place(IDC_FIND_RESULTS), search = place(IDC_FIND_SEARCH), result = place(IDC_FIND_RESULT_TEXT);
        const int full = dlg->m_wndResults.GetColumnWidth(0), parent = dlg->m_wndResults.GetColumnWidth(1);
        EXPECT_EQ(full, 300);
        EXPECT_EQ(parent, 80);

        // The gain of 380 equals the first column widths together, 300 + 80. The space for the
        // columns doubles, so they must become 600 and 160 and keep their ratio.
        dlg->MoveWindow(window.left, window.top, window.Width() + 380, window.Height() + 120);
        EXPECT_EQ(place(IDC_FIND_RESULTS).Width(), list.Width() + 380);
        EXPECT_EQ(place(IDC_FIND_RESULTS).Height(), list.Height() + 120);
        EXPECT_EQ(place(IDC_FIND_SEARCH).left, search.left + 380);
        EXPECT_EQ(place(IDC_FIND_RESULT_TEXT).top, result.top + 120);
        EXPECT_EQ(dlg->m_wndResults.GetColumnWidth(0), 600);
        EXPECT_EQ(dlg->m_wndResults.GetColumnWidth(1), 160);

        // Asks for less than the opening size in both directions. The window must stop at that
        // size, and the list and its first column return to their first values, with no rounding
        // left over from the wider state.
        dlg->MoveWindow(window.left, window.top, window.Width() - 100, window.Height() - 50);
        CRect now;
        dlg->GetWindowRect(&now);
        EXPECT_EQ(now.Size(), window.Size());
        EXPECT_EQ(place(IDC_FIND_RESULTS), list);
        EXPECT_EQ(dlg->m_wndResults.GetColumnWidth(0), 300);
        return IDCANCEL;
    };
    b.tree.SelectItem(b.hProject);
    CFindEntityDlg dlg(&b.tree, options);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
