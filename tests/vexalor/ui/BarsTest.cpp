// The macro and include-directory bars in a frame: their rows, the macro
// string, label editing, the toolbar commands and the profile.
#include "UiFixture.h"

#include "browsefile/vxlpriv.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CToolBar.h"
#include "framework/ui/ModalHook.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CDirWnd.h"
#include "vexalor/ui/CMacroWnd.h"

#include <QKeyEvent>
#include <QTest>
#include <QTreeWidget>

namespace {

// The frame lives on the heap and is never deleted here, because an MFC frame window frees itself
// once its window is destroyed. In each test it is declared before the bar, so a bar on the stack
// goes first and its parent after it.
struct BarFrame
{
    CFrameWnd* frame = new CFrameWnd;
    explicit BarFrame() { frame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 500)); }
    ~BarFrame()
    {
        // A frame that has already lost its window has no handle left, so it is not destroyed
        // twice.
        if (frame->GetSafeHwnd()) frame->DestroyWindow();
    }
};

// The length comes from the string itself, not from a search for the terminating zero, so control
// characters such as \x01 are kept and can be counted.
std::string Bytes(const CString& s) { return std::string(s.GetString(), std::size_t(s.GetLength())); }

// Collects one column from top to bottom, so a test can compare the number, order and text of the
// rows in one go.
std::vector<std::string> Column(CListCtrl& list, int col)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.emplace_back(list.GetItemText(i, col).GetString());
    return out;
}

// Counts up to the entry whose symbol is null. That entry ends the table and is not a row.
int BuiltInRows()
{
    int n = 0;
    while (g_predefinedMacros[n].symbol) ++n;
    return n;
}

// A built-in row as the macro string holds it.
std::string Item(int row)
{
    // The separator closes each item. Symbol FOO with definition 1 gives "FOO=1\x01", and an empty
    // definition still keeps its equals sign: "FOO=\x01".
    return std::string(g_predefinedMacros[row].symbol) + "=" + g_predefinedMacros[row].definition + "\x01";
}

// A built-in row as the label editor shows it.
std::string EditLine(int row)
{
    const MacroTableRow& r = g_predefinedMacros[row];
    // The spaces are put in even when a column is empty, so symbol A without definition or comment
    // gives "#define A" and two trailing spaces. The comparison with the editor's text is exact
    // and counts them.
    return std::string("#define ") + r.symbol + " " + r.definition + " " + r.comment;
}

} // namespace

using MacroBarTest = VexalorUiTest;

TEST_F(MacroBarTest, BuiltInRowsAndTheMacroString)
{
    BarFrame f;
    CMacroWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, IDW_MACRO_BAR));
    CMacroList& list = bar.GetList();
    const int rows = BuiltInRows();
    ASSERT_EQ(list.GetItemCount(), rows);
    // These rows are addressed from the end of the table, so rows added further up do not disturb
    // the check, while rows added below them do.
    EXPECT_STREQ(list.GetItemText(rows - 24, 1).GetString(), "__attribute__(A)");
    EXPECT_STREQ(list.GetItemText(rows - 7, 2).GetString(), "int");
    EXPECT_EQ(list.GetColumnWidth(3), 200);
    CString s;
    bar.GetMacroString(s, '\x01');
    std::string bytes = Bytes(s);
    // A reverse search limited to position 0 can match only at the start, so this checks a prefix:
    // the first three rows in table order.
    EXPECT_EQ(bytes.rfind("__cplusplus=1\x01" + Item(1) + Item(2), 0), 0u);
    EXPECT_NE(bytes.find("\x01__attribute__(A)=\x01"), std::string::npos);
    EXPECT_EQ(bytes.back(), '\x01');
    // One mark per row, the last row included, so the count equals the rows and not one less.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x01'), rows);

    // Deleting every row leaves an empty string.
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    // The command works on the selection, which is why the loop above selects each row first.
    bar.SendMessage(WM_COMMAND, ID_MACRO_DELETE);
    EXPECT_EQ(list.GetItemCount(), 0);
    bar.GetMacroString(s, '\x01');
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(MacroBarTest, MovesStopAtTheEndsAndInsertAppendsWithoutFocus)
{
    BarFrame f;
    CMacroWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, IDW_MACRO_BAR));
    CMacroList& list = bar.GetList();
    // No focused row: both moves select row 0.
    bar.OnMoveDown();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_STREQ(list.GetItemText(0, 1).GetString(), "__cplusplus");
    bar.OnMoveDown();
    // The second move has a focused row to work on: rows 0 and 1 change places and the focus goes
    // along to row 1.
    EXPECT_STREQ(list.GetItemText(1, 1).GetString(), "__cplusplus");
    EXPECT_STREQ(list.GetItemText(0, 1).GetString(), g_predefinedMacros[1].symbol);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    bar.OnMoveUp();
    bar.OnMoveUp(); // the first row: nothing moves
    EXPECT_STREQ(list.GetItemText(0, 1).GetString(), "__cplusplus");
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), LVIS_SELECTED);
    const int last = BuiltInRows() - 1;
    list.SetItemState(last, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    bar.OnMoveDown(); // the last row: nothing moves
    EXPECT_STREQ(list.GetItemText(last, 1).GetString(), "__forceinline");
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), last);
    // Row 0 was still selected a few steps earlier. A count of one shows that its selection has
    // not stayed behind.
    EXPECT_EQ(list.GetSelectedCount(), 1);

    // Insert after the focused row starts editing a new empty row.
    list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    bar.SendMessage(WM_COMMAND, ID_MACRO_INSERT);
    // The last index is one less than the row count, so one more row makes last + 2. With 10 rows,
    // last is 9 and the insert gives 11.
    ASSERT_EQ(list.GetItemCount(), last + 2);
    // The focus was on row 2, so the new row is at 3.
    EXPECT_STREQ(list.GetItemText(3, 0).GetString(), "#define");
    EXPECT_STREQ(list.GetItemText(3, 1).GetString(), "");
    ASSERT_NE(list.GetEditControl(), nullptr);
    // Not again while the edit is open.
    bar.SendMessage(WM_COMMAND, ID_MACRO_INSERT);
    EXPECT_EQ(list.GetItemCount(), last + 2);
}

TEST_F(MacroBarTest, EditedLinesReplaceTheRowOnlyWhenValid)
{
    BarFrame f;
    f.frame->ShowWindow(SW_SHOW);
    CMacroWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, IDW_MACRO_BAR));
    bar.MoveWindow(0, 0, 600, 200);
    CMacroList& list = bar.GetList();
    struct Case
    {
        const char* typed;
        int key;
        std::vector<std::string> row;
    };
    // The cases run in order on the same row 1 and build on each other. The second types a line
    // that is not accepted, so it expects the row the first one left. The third has neither
    // definition nor comment, and both columns must become empty.
    const Case cases[] = {
        {"FOO=1 // note", Qt::Key_Return, {"#define", "FOO", "1", "// note"}},
        {"#undef X", Qt::Key_Return, {"#define", "FOO", "1", "// note"}},
        {"#define BAR", Qt::Key_Escape, {"#define", "BAR", "", ""}}, // Escape still applies a valid line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        list.EditLabel(1);
        // Messages are pumped after opening the editor and again after the key, so that queued
        // work is finished before the editor or the row is read.
        AfxPumpMessages();
        CEdit* edit = list.GetEditControl();
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(c.typed);
        QTest::keyClick(edit->GetWidget(), Qt::Key(c.key));
        AfxPumpMessages();
        std::vector<std::string> row;
        for (int col = 0; col < 4; ++col) row.emplace_back(list.GetItemText(1, col).GetString());
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(MacroBarTest, TheEditorStartsWithTheRowsFourColumns)
{
    BarFrame f;
    f.frame->ShowWindow(SW_SHOW);
    CMacroWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, IDW_MACRO_BAR));
    bar.MoveWindow(0, 0, 600, 200);
    CMacroList& list = bar.GetList();
    list.EditLabel(1);
    AfxPumpMessages();
    ASSERT_NE(list.GetEditControl(), nullptr);
    CString text;
    list.GetEditControl()->GetWindowText(text);
    EXPECT_EQ(std::string(text.GetString()), EditLine(1));
    // The first editor is still open here. Opening another row must show that row's text, not what
    // was left from row 1.
    list.EditLabel(2);
    AfxPumpMessages();
    list.GetEditControl()->GetWindowText(text);
    EXPECT_EQ(std::string(text.GetString()), EditLine(2));
}

TEST_F(MacroBarTest, InsideRectangleAndToolbarStrip)
{
    BarFrame f;
    CMacroWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, IDW_MACRO_BAR));
    bar.MoveWindow(0, 0, 400, 120);
    CRect inside(0, 0, 400, 120);
    bar.CalcInsideRect(inside, TRUE);
    // Every side loses 3 pixels and the left side 16 more: 3 + 16 = 19 on the left, 400 - 3 = 397
    // on the right. For a vertical bar the extra 16 come off the top instead.
    EXPECT_EQ(inside, CRect(19, 3, 397, 117));
    CRect vertical(0, 0, 200, 300);
    bar.CalcInsideRect(vertical, FALSE);
    EXPECT_EQ(vertical, CRect(3, 19, 197, 297));
    // The arguments are stretch and horizontal, as in MFC, so the two calls differ only in the
    // bar's direction.
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(476, 112));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, FALSE), CSize(192, 124));
    // The toolbar sits right-aligned in a strip along the top, the list below it.
    CRect tools;
    bar.GetToolBar().GetWindowRect(&tools);
    bar.ScreenToClient(&tools);
    // Four buttons of 23 pixels make 92, ending one pixel short of the inside edge: from 397 - 92
    // - 1 = 304 to 396. The strip is 24 high and starts at 3, which leaves one pixel above and
    // below the 22 of the buttons.
    EXPECT_EQ(tools, CRect(397 - 4 * 23 - 1, 4, 396, 4 + 22));
    CRect rows;
    bar.GetList().GetWindowRect(&rows);
    bar.ScreenToClient(&rows);
    EXPECT_EQ(rows, CRect(19, 3 + 24, 397, 117));
    // The toolbar's buttons are the bar's commands.
    EXPECT_EQ(bar.GetToolBar().GetButtonCount(), 4);
    TBBUTTON b;
    bar.GetToolBar().GetButton(3, &b);
    EXPECT_EQ(b.idCommand, int(ID_MACRO_MOVE_DOWN));
}

using DirBarTest = VexalorUiTest;

TEST_F(DirBarTest, ProfileListProjectAndCommands)
{
    // The entries must be in the profile before the bar is created, since its rows are expected to
    // be there right afterwards. The third differs from the first only by its trailing slash and
    // adds no row.
    m_app->WriteProfileString("Include Directory List", "Dir1", "/usr/include");
    m_app->WriteProfileString("Include Directory List", "Dir2", "/opt/inc");
    m_app->WriteProfileString("Include Directory List", "Dir3", "/usr/include/");
    BarFrame f;
    auto* bar = new CDirWnd;
    ASSERT_TRUE(bar->Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, IDW_DIR_BAR));
    int modified = 0;
    bar->SetModifiedHandler([&] { ++modified; });
    CListCtrl& list = bar->GetList();
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"/usr/include", "/opt/inc"}));
    EXPECT_STREQ(list.GetItemText(0, 1).GetString(), "");

    // A new project takes the list's folders.
    VxlProject project;
    // The flag sets the direction: TRUE copies the rows into the project, FALSE further down fills
    // the rows from the project.
    bar->SetProject(&project, TRUE);
    EXPECT_EQ(project.GetDirectoryCount(), 2);

    // Adding: empty and duplicate folders change nothing.
    bar->AddDirectory("");
    bar->AddDirectory(nullptr);
    // With the doubled and the trailing slash ignored, this is the "/opt/inc" already in the list.
    bar->AddDirectory("/opt//inc/");
    EXPECT_EQ(modified, 0);
    bar->AddDirectory("/srv/x");
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"/usr/include", "/opt/inc", "/srv/x"}));
    EXPECT_EQ(project.GetDirectoryCount(), 3);

    // Moving keeps project and rows in step, and marks nothing.
    list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    bar->SendMessage(WM_COMMAND, ID_DIR_MOVE_UP);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"/usr/include", "/srv/x", "/opt/inc"}));
    EXPECT_STREQ(project.GetDirectory(1), "/srv/x");
    EXPECT_EQ(modified, 1);
    bar->SendMessage(WM_COMMAND, ID_DIR_MOVE_DOWN);
    bar->SendMessage(WM_COMMAND, ID_DIR_MOVE_DOWN); // last row: nothing
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"/usr/include", "/opt/inc", "/srv/x"}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);

    // Deleting the selected rows removes them everywhere.
    for (int i = 0; i < 3; ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    bar->SendMessage(WM_COMMAND, ID_DIR_DELETE);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"/opt/inc"}));
    EXPECT_EQ(project.GetDirectoryCount(), 1);
    // One change from adding plus one for each of the two deleted rows makes 3, so the moves in
    // between have added none.
    EXPECT_EQ(modified, 3);

    // An opened project's folders replace the rows.
    VxlProject opened;
    opened.AddDirectory("/p/a");
    bar->SetProject(&opened, FALSE);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"/p/a"}));

    // The bar going writes the profile anew.
    bar->DestroyWindow();
    delete bar;
    EXPECT_STREQ(m_app->GetProfileString("Include Directory List", "Dir1").GetString(), "/p/a");
    // The profile began with three entries and one row is left. Getting the default back shows
    // that the old second entry is gone, not merely that the first was overwritten.
    EXPECT_STREQ(m_app->GetProfileString("Include Directory List", "Dir2", "none").GetString(), "none");
}

// The "Directory" column shows the longest folder whole, and starts at its
// width of 240 pixels for short ones.
TEST_F(DirBarTest, TheDirectoryColumnShowsTheLongestFolderWhole)
{
    BarFrame f;
    CDirWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, IDW_DIR_BAR));
    CListCtrl& list = bar.GetList();
    bar.AddDirectory("/a");
    EXPECT_EQ(list.GetColumnWidth(0), 240);
    const std::string longest = "/usr/include/x86_64-linux-gnu/qt6/QtPrintSupport/private/and/deeper/still";
    bar.AddDirectory(longest.c_str());
    auto* rows = static_cast<QTreeWidget*>(list.GetWidget());
    // Measured with the list's own font, so the result holds whatever font the machine has. The
    // column may be wider than the text, hence the comparison by at least.
    const int text = rows->fontMetrics().horizontalAdvance(QString::fromStdString(longest));
    EXPECT_GE(list.GetColumnWidth(0), text);
    // So does a project's list that replaces the rows.
    VxlProject opened;
    const std::string other = longest + "/and/a/bit/more";
    opened.AddDirectory(other.c_str());
    bar.SetProject(&opened, FALSE);
    EXPECT_GE(list.GetColumnWidth(0), rows->fontMetrics().horizontalAdvance(QString::fromStdString(other)));
}

TEST_F(DirBarTest, NewOpensTheFolderChooserForTheBar)
{
    BarFrame f;
    CDirWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, IDW_DIR_BAR));
    CScriptedModalHook hook;
    UINT asked = 0;
    // The hook answers in place of a user. It notes the dialog's template and returns IDOK, so the
    // test does not wait for input.
    hook.onDialog = [&](CDialog* dlg) {
        asked = dlg->m_nIDTemplate;
        return IDOK;
    };
    bar.SendMessage(WM_COMMAND, ID_DIR_NEW);
    EXPECT_EQ(asked, UINT(IDD_FOLDERDLG));
}

TEST_F(MacroBarTest, ListToolbarButtonsLetGoWhenThePointerMovesOff)
{
    BarFrame f;
    f.frame->ShowWindow(SW_SHOW);
    CMacroWnd bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, IDW_MACRO_BAR));
    bar.MoveWindow(0, 0, 500, 150);
    CEToolBarCtrl& tools = bar.GetToolBar();
    CMacroList& list = bar.GetList();
    CRect down;
    tools.GetItemRect(3, &down); // Move Down
    QWidget* w = tools.GetWidget();
    const QPoint on(down.CenterPoint().x, down.CenterPoint().y);
    QTest::mousePress(w, Qt::LeftButton, {}, on);
    // The press is remembered by button index until the mouse is released, while the pressed look
    // follows the pointer: off the button it goes, back on it returns.
    EXPECT_EQ(tools.m_nPressedButton, 3);
    EXPECT_TRUE(tools.IsButtonPressed(ID_MACRO_MOVE_DOWN));
    QTest::mouseMove(w, QPoint(2, 2));
    EXPECT_FALSE(tools.IsButtonPressed(ID_MACRO_MOVE_DOWN));
    QTest::mouseMove(w, on);
    EXPECT_TRUE(tools.IsButtonPressed(ID_MACRO_MOVE_DOWN));
    QTest::mouseMove(w, QPoint(2, 2));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(tools.m_nPressedButton, -1);
    // The move command would have focused row 0, as the whole click below does, so an absent focus
    // proves that the release sent nothing.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1) << "no command";
    // A whole click on it moves (here: selects row 0).
    QTest::mouseClick(w, Qt::LeftButton, {}, on);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
}

TEST_F(MacroBarTest, TheMainToolbarHasEighteenEntriesAndFourteenGlyphs)
{
    BarFrame f;
    CToolBar bar;
    ASSERT_TRUE(bar.Create(f.frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_MAINFRAME));
    EXPECT_EQ(bar.GetCount(), 18);
    EXPECT_EQ(bar.GetItemID(12), 32910u);
    EXPECT_EQ(bar.GetToolBarCtrl().GetImageList()->GetImageCount(), 14);
    UINT id = 0, style = 0;
    int image = 0;
    bar.GetButtonInfo(17, id, style, image);
    EXPECT_EQ(id, 57669u);
    // Separators count as entries but have no glyph. With 18 entries and 14 glyphs, 4 have none,
    // so the last entry, index 17, uses image 17 - 4 = 13.
    EXPECT_EQ(image, 13);
}
