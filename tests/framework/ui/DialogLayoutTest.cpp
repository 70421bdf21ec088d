// Dialogs as their templates mean them: a drop-down combo box is as tall as
// its closed field whatever height its template gives (the rest is its
// dropped list), controls that scroll themselves show no second scroll
// bar, a dialog opens centred over its owner and in front of it with the
// keyboard, Esc cancels and Enter confirms in dialogs and sheets alike, a
// group box's frame runs through its title, and a message box is as wide as
// its title needs.
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListBox.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/MessageBoxWindow.h"
#include "framework/ui/ModalHook.h"

#include "tests/framework/ui/DialogTemplateCheck.h"
#include "tests/framework/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

namespace {

// These tests create dialogs from templates built in memory and measure the Qt widgets that
// result. Layout tests create a dialog without running it, inspect it and destroy it. Modal tests
// either let a scripted hook examine the open dialog and return its result, or queue a timer
// before DoModal that presses keys inside the modal loop. The fixture makes sure the application
// exists before each test and pumps the remaining messages after it.
class DialogLayout : public ::testing::Test
{
protected:
    void SetUp() override { EnsureApp(); }
    void TearDown() override { AfxPumpMessages(); }
};

// Gives a dialog of 200 by 200 units with one control at (10, 10), so a caller varies only class,
// style and height. The tests find the control again by its id, 1400.
DialogResource OneControl(const char* className, DWORD style, int cy)
{
    DialogResource t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 200;
    t.cy = 200;
    t.items = {{className, "", 1400, 10, 10, 120, cy, WS_VISIBLE | WS_TABSTOP | style, 0}};
    return t;
}

int HeightOf(CDialog& dlg) { return dlg.GetDlgItem(1400)->GetWidget()->height(); }

TEST_F(DialogLayout, ADropDownComboBoxIsAsTallAsItsClosedFieldWhateverItsTemplateHeight)
{
    struct Row
    {
        DWORD style;
        int cy; // dialog units
    };
    // The heights run from 12 to 140 units, with and without a scroll style, and must all end in
    // the same field height.
    const Row rows[] = {{CBS_DROPDOWNLIST, 12}, {CBS_DROPDOWNLIST, 40}, {CBS_DROPDOWNLIST | WS_VSCROLL, 140},
                        {CBS_DROPDOWN, 14}, {CBS_DROPDOWN | WS_VSCROLL, 80}};
    std::vector<int> heights;
    for (const Row& row : rows) {
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(OneControl("COMBOBOX", row.style, row.cy), nullptr));
        QWidget* box = dlg.GetDlgItem(1400)->GetWidget();
        heights.push_back(box->height());
        EXPECT_GE(box->height(), box->fontMetrics().height()) << row.cy << ": the text fits";
        // A vertical dialog unit is an eighth of the base height. With a base of 16 pixels the
        // limit is 80, while a box that took the 140 units of the third row would be 280 pixels
        // tall.
        EXPECT_LT(box->height(), MulDiv(40, dlg.GetDialogBaseUnits().cy, 8));
        // isVisibleTo tells whether a bar would appear together with the box, so the check means
        // something even while the dialog itself is not shown.
        for (QScrollBar* bar : box->findChildren<QScrollBar*>())
            EXPECT_FALSE(bar->isVisibleTo(box)) << row.cy << ": the scroll styles are the dropped list's";
        // Moved with a height the program gives later, the field stays closed.
        dlg.GetDlgItem(1400)->MoveWindow(10, 10, 150, 200);
        EXPECT_EQ(box->height(), heights.back());
        dlg.DestroyWindow();
    }
    for (int h : heights) EXPECT_EQ(h, heights.front()) << "only the dropped list takes the rest";

    CDialog simple;
    ASSERT_TRUE(simple.CreateIndirect(OneControl("COMBOBOX", CBS_SIMPLE, 80), nullptr));
    // The height is the bottom edge, 10 + 80 = 90 units, less the top edge at 10. With a base of
    // 16 pixels that is 180 - 20 = 160.
    EXPECT_EQ(HeightOf(simple), MulDiv(90, simple.GetDialogBaseUnits().cy, 8) - MulDiv(10, simple.GetDialogBaseUnits().cy, 8))
        << "a simple combo box keeps its whole rectangle";
    simple.DestroyWindow();
}

// The frame's top line runs through the middle of the title, so that the
// members the template places below the title sit inside the frame, clear of it.
TEST_F(DialogLayout, AGroupBoxFrameRunsThroughItsTitle)
{
    CDialog dlg;
    DialogResource t = OneControl("BUTTON", BS_GROUPBOX, 60);
    t.items[0].text = "Status";
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    QWidget* group = dlg.GetDlgItem(1400)->GetWidget();
    // The picture is taken from the dialog, not from the group box alone, so it includes the
    // background the box is drawn over. The geometry is in the parent's coordinates, as grab
    // expects here.
    const QImage picture = dlg.GetWidget()->grab(group->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    // The middle of the empty box gives the plain background grey that the frame line is compared
    // with.
    const QRgb face = picture.pixel(picture.width() / 2, picture.height() / 2);
    // The topmost line of the frame, on the right of the title.
    const int x = picture.width() - 8;
    // The value -1 means not found yet. The scan goes down one column and stops at the first pixel
    // whose grey differs from the background by at least 24.
    int top = -1;
    for (int y = 0; y < picture.height() && top < 0; ++y)
        if (std::abs(qGray(picture.pixel(x, y)) - qGray(face)) >= 24) top = y;
    // With a title font 16 pixels high the line is expected at row 8, and rows 6 to 10 pass.
    EXPECT_NEAR(top, group->fontMetrics().height() / 2, 2);
    dlg.DestroyWindow();
}

TEST_F(DialogLayout, ControlsThatScrollThemselvesShowOnlyTheirOwnBars)
{
    for (const auto& [className, style] : {std::pair<const char*, DWORD>{"LISTBOX", WS_VSCROLL | WS_BORDER},
                                           {"EDIT", WS_VSCROLL | ES_MULTILINE}}) {
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(OneControl(className, style, 80), nullptr));
        auto* area = qobject_cast<QAbstractScrollArea*>(dlg.GetDlgItem(1400)->GetWidget());
        ASSERT_NE(area, nullptr) << className;
        // The search also finds bars nested deeper. The area's own two are accepted and hidden
        // ones are skipped, so a visible third bar fails the test.
        for (QScrollBar* bar : area->findChildren<QScrollBar*>())
            if (!bar->isHidden())
            {
                EXPECT_TRUE(bar == area->verticalScrollBar() || bar == area->horizontalScrollBar())
                    << className << ": a bar of the window's own over the control's";
            }
        dlg.DestroyWindow();
    }
}

// ---- placement -------------------------------------------------------------------------------------------

constexpr UINT kPlacedTemplate = 3300;
constexpr UINT kPageTemplate = 3301;

// The two tests that call this register identical templates under the same ids, so both describe
// the same dialogs.
void AddPlacementTemplates()
{
    DialogResource d;
    d.nID = kPlacedTemplate;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 180;
    d.cy = 90;
    d.caption = "Placed";
    // The order of the items is the tab order: edit field, OK, Cancel. The key test counts its Tab
    // presses by it.
    d.items = {{"EDIT", "", 1000, 7, 7, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
               {"BUTTON", "OK", IDOK, 123, 7, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
               {"BUTTON", "Cancel", IDCANCEL, 123, 24, 50, 14, WS_VISIBLE | WS_TABSTOP, 0}};
    AfxGetAppResources()->AddDialog(d);
    DialogResource p;
    p.nID = kPageTemplate;
    p.style = WS_CHILD | WS_CAPTION;
    p.cx = 150;
    p.cy = 80;
    p.caption = "Page";
    p.items = {{"EDIT", "", 1000, 7, 7, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0}};
    AfxGetAppResources()->AddDialog(p);
}

// Works in screen coordinates, so the centres of different top-level windows can be compared
// directly.
CPoint CentreOf(CWnd& w)
{
    CRect r;
    w.GetWindowRect(&r);
    return r.CenterPoint();
}

// A main window where the user left it, away from the screen's corner.
struct MainWindow
{
    MainWindow()
    {
        // The frame spans 300 to 940 by 200 to 680, so its centre is (620, 440). It is visible so
        // that it has a native window to which a dialog can be tied.
        frame.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(300, 200, 300 + 640, 200 + 480),
                       nullptr, 0);
    }
    // The tests declare this object before their dialogs, so the owner is destroyed after them,
    // also when an assertion leaves a test early.
    ~MainWindow() { frame.DestroyWindow(); }
    CWnd frame;
};

class CSelfPlacedDlg : public CDialog
{
public:
    CSelfPlacedDlg(CWnd* parent) : CDialog(kPlacedTemplate, parent) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The flags make the call ignore the zero size and the null window to insert after, so
        // only the position changes.
        SetWindowPos(nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
};

TEST_F(DialogLayout, ADialogOpensCentredOverItsOwnerInFrontOfItUnlessItPlacesItself)
{
    AddPlacementTemplates();
    MainWindow main;
    CScriptedModalHook hook;
    // The start value (-1, -1) differs from the expected point, so a callback that never runs
    // cannot pass.
    CPoint centre, selfPlaced(-1, -1);
    bool inFront = false;
    // The position is measured inside the callback because the dialog's window exists only while
    // DoModal is running.
    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        centre = CentreOf(*dlg);
        QWindow* handle = dlg->GetWidget()->windowHandle();
        // The transient parent is what tells the window system which window the dialog stays in
        // front of. The handle is tested first because a widget without a native window has none.
        inFront = handle && handle->transientParent() == main.frame.GetWidget()->windowHandle();
        return IDCANCEL;
    };
    CDialog dialog(kPlacedTemplate, &main.frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // One pixel of difference is allowed because halving odd sizes rounds.
    EXPECT_LE(std::abs(centre.x - CentreOf(main.frame).x), 1);
    EXPECT_LE(std::abs(centre.y - CentreOf(main.frame).y), 1);
    EXPECT_TRUE(inFront) << "the window system keeps it in front of its owner";

    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        CRect r;
        dlg->GetWindowRect(&r);
        selfPlaced = r.TopLeft();
        return IDCANCEL;
    };
    CSelfPlacedDlg placed(&main.frame);
    placed.DoModal();
    EXPECT_EQ(selfPlaced, CPoint(20, 30)) << "where its own initialisation put it";

    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        centre = CentreOf(*dlg);
        return IDCANCEL;
    };
    CDialog unowned(kPlacedTemplate);
    unowned.DoModal();
    // The available area leaves out space reserved by the desktop, such as task bars, so its
    // centre can differ from that of the full screen.
    const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(std::abs(centre.x - screen.x()), 1) << "without an owner, over the screen";
    EXPECT_LE(std::abs(centre.y - screen.y()), 1);

    // The page is declared before the sheet that refers to it, so it is destroyed after the sheet.
    CPropertyPage page(kPageTemplate);
    CPropertySheet sheet("Options", &main.frame);
    sheet.AddPage(&page);
    hook.onSheet = [&](CPropertySheet* s) -> INT_PTR {
        centre = CentreOf(*s);
        return IDCANCEL;
    };
    sheet.DoModal();
    EXPECT_LE(std::abs(centre.x - CentreOf(main.frame).x), 1) << "a sheet too";
    EXPECT_LE(std::abs(centre.y - CentreOf(main.frame).y), 1);
}

// ---- keys --------------------------------------------------------------------------------------------------

// Runs the dialog as the user does and presses a key where the keyboard is
// (after moving it with Tab as often as asked).
INT_PTR PressKeyIn(CWnd& window, const std::function<INT_PTR()>& run, int tabs, Qt::Key key, std::string* focused)
{
    // Queued before run() blocks, the callback fires in the modal loop. It holds references to
    // this function's parameters, so run() must not return before the callback has finished.
    QTimer::singleShot(0, [&] {
        QWidget* top = window.GetWidget();
        (void)QTest::qWaitForWindowActive(top);
        // The focus widget is looked up anew for each press because every Tab moves the focus.
        for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The description is taken before the key is sent, since the key may close the dialog and
        // destroy the widget. No focus, or focus in another window, is reported as "outside".
        if (focused) *focused = focus && top->isAncestorOf(focus) ? dialogcheck::Describe(focus) : "outside";
        QTest::keyClick(focus ? focus : top, key);
    });
    return run();
}

TEST_F(DialogLayout, EscapeCancelsAndEnterPressesTheFocusedButtonOrOk)
{
    AddPlacementTemplates();
    MainWindow main;
    struct Row
    {
        int tabs;
        Qt::Key key;
        INT_PTR expected;
        const char* focused;
    };
    // Enter in the edit field presses the default button, OK. Two Tabs lead over OK to Cancel, and
    // Enter then presses Cancel although OK is still the default in the template.
    const Row rows[] = {{0, Qt::Key_Escape, IDCANCEL, "QLineEdit \"\" 1000"},
                        {0, Qt::Key_Return, IDOK, "QLineEdit \"\" 1000"},
                        {2, Qt::Key_Return, IDCANCEL, "QPushButton \"Cancel\" 2"}};
    for (const Row& row : rows) {
        CDialog dialog(kPlacedTemplate, &main.frame);
        std::string focused;
        EXPECT_EQ(PressKeyIn(dialog, [&] { return dialog.DoModal(); }, row.tabs, row.key, &focused), row.expected)
            << row.focused;
        EXPECT_EQ(focused, row.focused);
    }
    for (const auto& [key, expected] : {std::pair{Qt::Key_Escape, INT_PTR(IDCANCEL)}, {Qt::Key_Return, IDOK}}) {
        CPropertyPage page(kPageTemplate);
        CPropertySheet sheet("Options", &main.frame);
        sheet.AddPage(&page);
        std::string focused;
        // The page template holds only an edit field, so the sheet itself has to answer both keys.
        EXPECT_EQ(PressKeyIn(sheet, [&] { return sheet.DoModal(); }, 0, key, &focused), expected);
        EXPECT_EQ(focused, "QLineEdit \"\" 1000") << "the page's first tab stop has the keyboard";
    }
}

// A list's label editor keeps Return and Esc: they end the edit, and the
// dialog around it goes on until the next key.
TEST_F(DialogLayout, ReturnOrEscapeInALabelEditEndsTheEditNotTheDialog)
{
    DialogResource t = OneControl("SysListView32", WS_BORDER | LVS_REPORT | LVS_EDITLABELS, 80);
    t.nID = 3302;
    t.items.push_back({"BUTTON", "OK", IDOK, 140, 10, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0});
    t.items.push_back({"BUTTON", "Cancel", IDCANCEL, 140, 30, 50, 14, WS_VISIBLE | WS_TABSTOP, 0});
    // The template is registered because the dialog below is constructed from its id.
    AfxGetAppResources()->AddDialog(t);
    MainWindow main;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        CDialog dialog(t.nID, &main.frame);
        bool editing = false, openAfterKey = false;
        // The list exists only once DoModal has created the dialog, so its column and row are
        // added from the timer callback.
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitForWindowActive(dialog.GetWidget());
            auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(1400));
            list->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
            list->InsertItem(0, "Money.h");
            CEdit* edit = list->EditLabel(0);
            editing = edit != nullptr;
            if (editing) QTest::keyClick(edit->GetWidget(), key);
            // Pumping lets a close that the key may have queued take effect before the dialog's
            // state is read.
            AfxPumpMessages();
            openAfterKey = !dialog.IsModalEnded();
            // A key that ended only the label edit leaves the dialog running, so the callback ends
            // it; otherwise DoModal would not return.
            if (!dialog.IsModalEnded()) dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_TRUE(editing);
        EXPECT_TRUE(openAfterKey) << "key " << int(key);
    }
}

// ---- message boxes -----------------------------------------------------------------------------------------

TEST_F(DialogLayout, AMessageBoxIsAsWideAsItsTitleAndBelongsToTheMainWindow)
{
    MainWindow main;
    // The second title is longer than the message, so a box sized by its text alone would be too
    // narrow for it.
    for (const char* title : {"Vexalor", "Quilma - a caption much longer than the box's own text"}) {
        std::unique_ptr<QMessageBox> box = AfxMakeMessageBox(&main.frame, "Analysis ended.", title, MB_OK);
        box->show();
        // The bold title-bar font stands for the width the title needs, since the real title bar
        // is drawn outside the widget.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        EXPECT_GT(box->width(), QFontMetrics(font).horizontalAdvance(title)) << title;
        EXPECT_EQ(box->parentWidget(), main.frame.GetWidget()) << "over its owner";
        box->hide();
    }
}

// ---- title bars --------------------------------------------------------------------------------------------

// The title-bar buttons a window asks the window manager for, and whether
// the user may change its size (its least and largest sizes alike).
std::string TitleBarOf(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    std::string text;
    if (flags & Qt::WindowMinimizeButtonHint) text += "minimise ";
    if (flags & Qt::WindowMaximizeButtonHint) text += "maximise ";
    if (flags & Qt::WindowCloseButtonHint) text += "close ";
    // Equal limits are not enough: they must also match the current size. A window resized while
    // keeping its former limits would therefore not count as fixed.
    const bool fixed = window->minimumSize() == window->maximumSize() && window->minimumSize() == window->size();
    return text + (fixed ? "fixed" : "sizable");
}

// A message box and a dialog without a sizing frame ask for a close button
// only and keep their size, also one the program gives later; a dialog
// whose template asks for a sizing frame and the two boxes has them all.
TEST_F(DialogLayout, MessageBoxesAndFixedDialogsAskForACloseButtonOnlyAndKeepTheirSize)
{
    MainWindow main;
    std::unique_ptr<QMessageBox> box = AfxMakeMessageBox(&main.frame, "Analysis ended.", "Vexalor", MB_YESNO);
    box->show();
    // Showing the box queues events, and handling them lets its final size settle before it is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(TitleBarOf(box.get()), "close fixed") << "a message box";
    box->hide();

    DialogResource t;
    t.cx = 180;
    t.cy = 90;
    const struct
    {
        const char* what;
        DWORD style;
        const char* titleBar;
    } rows[] = {
        {"a dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "close fixed"},
        {"a dialog without a system menu", WS_POPUP | WS_CAPTION | DS_MODALFRAME, "fixed"},
        {"a sizable dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         "minimise maximise close sizable"},
    };
    for (const auto& row : rows) {
        // One template serves all the rows, and only the style changes. The rows show that
        // WS_SYSMENU brings the close button and WS_THICKFRAME makes the size free.
        t.style = row.style;
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(t, &main.frame)) << row.what;
        dialog.ShowWindow(SW_SHOW);
        QApplication::processEvents();
        EXPECT_EQ(TitleBarOf(dialog.GetWidget()), row.titleBar) << row.what;
        dialog.MoveWindow(10, 20, 320, 170);
        QApplication::processEvents();
        EXPECT_EQ(dialog.GetWidget()->size(), QSize(320, 170)) << row.what << ": the program sizes it";
        // For the fixed dialogs this holds only if both size limits have moved to 320 by 170
        // together with the window.
        EXPECT_EQ(TitleBarOf(dialog.GetWidget()), row.titleBar) << row.what << " after the program sizes it";
        dialog.DestroyWindow();
    }
}

} // namespace
