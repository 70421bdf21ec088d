// The main window as a desktop user works it: a fresh start's New Project,
// the zoom box and the views' zoom and painting, the Window menu, the
// diagram's popup, a design pattern's tool, Ctrl+S after an edit in the
// property grid, and the folders the project dialogs start in.

#include "AppTestSupport.h"

#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/QtMenus.h"
#include "framework/ui/ShellFolders.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CEditToolBar.h"
#include "quilma/dialogs/CZoomBox.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

namespace
{

// Drives the running main window with synthetic Qt events and triggered menu actions, then checks
// what is drawn against the model, the saved files and the recorded messages. The fixture starts
// the program with HOME pointing into the test's own folder and gives the frame a fixed size, so
// that start folders and layouts are predictable. Dialogs and popups are answered by functions
// stored in hook and by the values in answers and chosenPaths, which therefore must be set before
// the action that opens them. Window state catches up through posted messages and idle updates, so
// the helpers that click or choose end with Settle; Mouse alone does not, and its callers settle
// after the release.
class DesktopRoad : public AppTest
{
protected:
    // HOME is replaced before Start(), so that whatever the program reads from it while starting
    // already sees the test's folder. The ASSERTs leave SetUp early, and a test does not run after
    // a fatal failure here, so test bodies can use frame unchecked.
    void SetUp() override
    {
        AppTest::SetUp();
        // The user's home folder, for the dialogs that start there.
        home = dir / "home";
        fs::create_directories(home);
        const char* old = std::getenv("HOME");
        // Copied into a string before setenv, which may invalidate the buffer getenv returned. A
        // null result is turned into an empty string because a std::string must not be built from
        // a null pointer.
        oldHome = old != nullptr ? old : "";
        setenv("HOME", home.c_str(), 1);
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 1600, 1000);
        Settle();
    }
    // The environment belongs to the whole process, so a later test would otherwise inherit a HOME
    // inside this test's folder.
    void TearDown() override
    {
        setenv("HOME", oldHome.c_str(), 1);
        AppTest::TearDown();
    }
    // The idle update can itself queue messages, such as repaints; the second pump delivers those
    // before a test looks at the result.
    static void Settle()
    {
        AfxPumpMessages();
        AfxIdleUpdate();
        AfxPumpMessages();
    }
    // The actions of a popup of the main window's menu bar, as it opens.
    std::vector<QAction*> OpenMenu(const char* popup)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        // Without a menu bar the loop runs over an empty list and ends in the failure below
        // instead of dereferencing null.
        for (QAction* top : bar != nullptr ? bar->actions() : QList<QAction*>())
            if (top->text() == popup && top->menu() != nullptr)
            {
                // The menu is not really opened, so the signal is emitted by hand; whatever fills
                // or updates the items on opening runs now, which is why the actions are read only
                // afterwards. Do not keep the returned pointers across another opening, since the
                // Window menu's entries are rebuilt.
                emit top->menu()->aboutToShow();
                const QList<QAction*> actions = top->menu()->actions();
                return std::vector<QAction*>(actions.begin(), actions.end());
            }
        // ADD_FAILURE rather than FAIL, because FAIL returns without a value and so compiles only
        // in void functions.
        ADD_FAILURE() << popup << " not in the menu bar";
        return {};
    }
    // Chooses an item of the menu bar as the user does.
    void Choose(const char* popup, const char* item)
    {
        for (QAction* action : OpenMenu(popup))
            if (action->text().section('\t', 0, 0) == item)
            {
                // A fatal failure here leaves only Choose; the calling test goes on, and its own
                // expectations then fail too.
                ASSERT_TRUE(action->isEnabled()) << item;
                action->trigger();
                Settle();
                // Leaves the loop at once, since the triggered command may have rebuilt the menu
                // these action pointers came from.
                return;
            }
        FAIL() << popup << " " << item << " not in the menu";
    }
    static std::vector<std::string> Texts(const std::vector<QAction*>& actions)
    {
        std::vector<std::string> texts;
        for (QAction* action : actions)
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    }
    // Adds a new top module, renames it and returns the view of its class diagram. The result is
    // null when no document opens or its first view is of another kind, so callers assert on it
    // before use.
    CClassDiagView* OpenClassDiagram(const char* name)
    {
        const QLMKERNELID module = Kernel().AddTopModule(0);
        EXPECT_TRUE(Kernel().GetEntity(module)->Rename(name));
        CGraficDoc* document = app->OpenClassDiagramOf(module);
        Settle();
        if (document == nullptr)
            return nullptr;
        // GetNextView advances the position it is given, so it needs a variable and not the call's
        // result directly.
        POSITION pos = document->GetFirstViewPosition();
        return dynamic_cast<CClassDiagView*>(document->GetNextView(pos));
    }
    // A scroll area paints its content in its viewport and takes the mouse there, so both pictures
    // and click positions must refer to the viewport, not to the outer widget with its scroll
    // bars.
    static QWidget* Surface(CGraficView* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    // Qt tells apart the button that caused the event and the buttons held once it has happened: a
    // left press passes LeftButton twice, its release LeftButton and then NoButton. sendEvent
    // delivers directly, so the view's handler has finished on return.
    static void Mouse(CGraficView* view, QEvent::Type type, CPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        const QPointF local(at.x, at.y);
        QMouseEvent event(type, local, Surface(view)->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(Surface(view), &event);
    }
    static void ClickAt(CGraficView* view, CPoint at)
    {
        Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        Settle();
    }
    // The zoom box's entry chosen from its list.
    void ChooseZoom(const char* text)
    {
        auto* combo = qobject_cast<QComboBox*>(frame->GetZoomBox()->GetWidget());
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text;
        // Setting the index from code does not emit activated(), which Qt reserves for a choice by
        // the user; it is emitted by hand so that the zoom is really applied. findText gives -1
        // for an unknown text, which the check above stops.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        Settle();
    }
    QString ZoomBoxText() { return qobject_cast<QComboBox*>(frame->GetZoomBox()->GetWidget())->currentText(); }
    static CMDIChildWnd* FrameOf(CView* view) { return dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()); }
    // Calls the properties window's timer handler directly, so the grid picks up the current
    // selection without the test waiting for the timer.
    void Refresh()
    {
        frame->GetProjectBar()->GetPropertiesWindow().OnTimer(CQLMPraxtel::kRefreshTimer);
        Settle();
    }

    CMainFrame* frame = nullptr;
    fs::path home;
    std::string oldHome;
};

} // namespace

TEST_F(DesktopRoad, NewProjectRightAfterTheStartAsksNothingAndAfterAChangeAsks)
{
    Choose("&File", "&New Project");
    // The streamed front() is evaluated only when the expectation fails, that is when there is at
    // least one message.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_NE(Kernel().GetProject(), nullptr);

    // A class drawn makes the project changed: now New Project asks.
    CClassDiagView* view = OpenClassDiagram("Shop");
    ASSERT_NE(view, nullptr);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(view, CPoint(100, 100));
    // Must be in place before the menu item is chosen, because the question is answered while New
    // Project is still running. IDNO drops the changes.
    answers = {IDNO};
    Choose("&File", "&New Project");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Do you want to save the changes you made\nin project UNTITLED?");
}

TEST_F(DesktopRoad, TheZoomBoxShowsTheZoomOfTheActiveViewAndFollowsViewSwitches)
{
    CClassDiagView* first = OpenClassDiagram("First");
    CClassDiagView* second = OpenClassDiagram("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The diagram opened last is the active one, so this is the second view's zoom.
    EXPECT_EQ(ZoomBoxText(), QString("100%"));

    // The box acts on the active view, so the first one has to be activated before a zoom is
    // chosen for it.
    FrameOf(first)->MDIActivate();
    Settle();
    ChooseZoom("50%");
    EXPECT_EQ(ZoomBoxText(), QString("50%"));
    // The entry's text is a label and not the factor itself: choosing "50%" sets a zoom of 0.755,
    // so do not derive expected factors from the text.
    EXPECT_FLOAT_EQ(first->GetZoom(), 0.755f);

    // The closed box shows the text where the toolbar shows the box.
    CZoomBox* box = frame->GetZoomBox();
    CRect boxRect;
    box->GetWindowRect(&boxRect);
    CRect barRect;
    frame->GetStandardToolBar()->GetWindowRect(&barRect);
    EXPECT_LE(boxRect.bottom, barRect.bottom) << "the closed box fits in the toolbar";
    EXPECT_GE(boxRect.Height(), 16);
    // The toolbar as drawn, the box's field in it (its arrow left out).
    const QImage picture = frame->GetStandardToolBar()->GetWidget()->grab().toImage();
    int dark = 0;
    // Both rectangles are in screen coordinates while the picture starts at the toolbar's corner,
    // hence the subtraction: a box at y 33 in a bar at y 30 starts at picture row 3. The picture's
    // height bounds the rows, since pixels outside an image cannot be read.
    for (int y = boxRect.top - barRect.top; y < std::min<int>(boxRect.bottom - barRect.top, picture.height()); ++y)
        for (int x = boxRect.left - barRect.left; x < boxRect.right - barRect.left - 24; ++x)
            dark += qGray(picture.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the text \"50%\" is drawn";

    // Another view: its own zoom; back: the first one's.
    FrameOf(second)->MDIActivate();
    Settle();
    EXPECT_EQ(ZoomBoxText(), QString("100%"));
    FrameOf(first)->MDIActivate();
    Settle();
    EXPECT_EQ(ZoomBoxText(), QString("50%"));
}

TEST_F(DesktopRoad, ZoomingKeepsTheSheetInViewAndOutsideItIsTheWorkspaceColour)
{
    CClassDiagView* view = OpenClassDiagram("Shop");
    ASSERT_NE(view, nullptr);
    frame->MDIMaximize(FrameOf(view));
    Settle();
    // Carried from one zoom to the next. It starts false, so the corner check is skipped for the
    // first zoom and runs only after a step that showed the sheet completely.
    bool wholeSheetShown = false;
    for (const char* zoom : {"50%", "25%", "100%", "10%", "200%", "100%"})
    {
        ChooseZoom(zoom);
        // Along each axis: a sheet longer than the window keeps the window's
        // centre on it; a shorter one shows from its edge.
        CRect client;
        view->GetClientRect(&client);
        CPoint origin(0, 0);
        const CSize size = view->GetGraficDoc()->GetDiagramSize();
        // Logical y grows upwards and the sheet hangs below the origin, so its lower right corner
        // has a negative y. The vertical range checked below is therefore 0 down to -cy.
        CPoint corner(size.cx, -size.cy);
        view->LogicalToClient(origin);
        view->LogicalToClient(corner);
        // The window's centre is taken back into logical units, where it can be compared with the
        // sheet's size whatever the zoom is.
        CPoint centre = client.CenterPoint();
        view->ClientToLogical(centre);
        // After the conversion, corner minus origin is the sheet's extent in pixels. The two axes
        // are judged separately, as a sheet can be wider than the window and still be lower than
        // it.
        if (corner.x - origin.x > client.Width())
            EXPECT_TRUE(centre.x >= 0 && centre.x <= size.cx) << "after " << zoom << ": " << centre.x;
        else
            EXPECT_EQ(origin.x, client.left) << "after " << zoom;
        if (corner.y - origin.y > client.Height())
            EXPECT_TRUE(centre.y <= 0 && centre.y >= -size.cy) << "after " << zoom << ": " << centre.y;
        else
            EXPECT_EQ(origin.y, client.top) << "after " << zoom;
        // From a zoom that showed all of the sheet, the sheet starts at the
        // window's corner: not its empty lower part.
        if (wholeSheetShown)
        {
            EXPECT_TRUE(origin == client.TopLeft()) << "after " << zoom << ": " << origin.x << "," << origin.y;
        }
        // Stored last, so that the check above still saw the previous zoom's value. After "25%"
        // has shown the whole sheet, for example, the step to "100%" must start at the sheet's
        // corner.
        wholeSheetShown = corner.x - origin.x <= client.Width() && corner.y - origin.y <= client.Height();
    }

    // At a quarter the whole sheet shows with room around it; that room is
    // painted in the workspace's colour, never black.
    ChooseZoom("25%");
    // FALSE asks for a repaint without erasing the background first, so the view's own painting
    // has to cover the room around the sheet.
    view->Invalidate(FALSE);
    Settle();
    const QImage picture = Surface(view)->grab().toImage();
    const CSize sheet = view->GetGraficDoc()->GetDiagramSize();
    CPoint corner(sheet.cx, -sheet.cy);
    view->LogicalToClient(corner);
    // 30 pixels of room are required although only 20 are skipped below, so a strip remains to be
    // examined on each side.
    ASSERT_LT(corner.x + 30, picture.width()) << "room right of the sheet";
    ASSERT_LT(corner.y + 30, picture.height()) << "room below the sheet";
    const DWORD workspace = GetSysColor(COLOR_APPWORKSPACE);
    int outside = 0;
    int black = 0;
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            // Past the sheet and its shadow.
            if (x < corner.x + 20 && y < corner.y + 20)
                continue;
            const QRgb pixel = picture.pixel(x, y);
            ++outside;
            black += qRed(pixel) + qGreen(pixel) + qBlue(pixel) == 0;
            // RGB() puts the colour into the byte order GetSysColor uses; a QRgb holds red and
            // blue the other way round and could not be compared directly.
            wrong += RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)) != workspace;
        }
    // The shadow's tick of the sheet's last row lies a page lower: a few
    // pixels of ink out there, the rest is background.
    EXPECT_GT(outside, 100000);
    EXPECT_LT(black, 20);
    EXPECT_LT(wrong, 20);
}

TEST_F(DesktopRoad, CascadeArrangesTheWindowsAndTheWindowMenuListsAndActivatesThem)
{
    std::vector<CClassDiagView*> views;
    for (const char* name : {"One", "Two", "Three"})
        views.push_back(OpenClassDiagram(name));
    for (CClassDiagView* view : views)
    {
        ASSERT_NE(view, nullptr);
        // The windows start on the same spot with the same size, so any offset, and any width
        // above 300, must come from Cascade.
        FrameOf(view)->SubWindow()->setGeometry(0, 0, 300, 200);
    }
    Choose("&Window", "&Cascade");
    // Every shown window, each one lower and further right than the one before.
    std::vector<QRect> placed;
    std::vector<std::string> titles;
    for (CMDIChildWnd* child : frame->GetWindowList())
    {
        placed.push_back(child->SubWindow()->geometry());
        CString title;
        child->GetWindowText(title);
        titles.push_back(title.GetString());
    }
    // At least three and not exactly three, because the window list can hold more than the
    // diagrams opened here.
    ASSERT_GE(placed.size(), 3u);
    for (std::size_t i = 1; i < placed.size(); ++i)
    {
        EXPECT_GT(placed[i].left(), placed[i - 1].left()) << i;
        EXPECT_GT(placed[i].top(), placed[i - 1].top()) << i;
        EXPECT_GT(placed[i].width(), 300) << "the windows fill what the stagger leaves";
    }

    // The Window menu: its commands, then each shown window, numbered, the active one checked.
    const std::vector<QAction*> actions = OpenMenu("&Window");
    std::vector<std::string> expected = {"&Cascade", "&Tile", "&Arrange Icons", "Close al&l", "-"};
    // Numbered from 1, the first nine with their number as the access key.
    for (std::size_t i = 0; i < titles.size(); ++i)
        expected.push_back((i < 9 ? "&" : "") + std::to_string(i + 1) + " " + titles[i]);
    // Has to be fatal: the loop below indexes actions[5 + i], past the four commands and the
    // separator, and relies on the lists having the same length.
    ASSERT_EQ(Texts(actions), expected);
    CMDIChildWnd* active = frame->MDIGetActive();
    for (std::size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(actions[5 + i]->isChecked(), frame->GetWindowList()[i] == active) << i;
    // Hidden windows (a closed diagram, the libraries') are not listed.
    FrameOf(views[2])->ShowWindow(SW_HIDE);
    Settle();
    EXPECT_EQ(OpenMenu("&Window").size(), expected.size() - 1);
    // Choosing an entry activates its window; the list is built anew each time.
    const std::string wanted = "&1 " + titles[0];
    Choose("&Window", wanted.c_str());
    EXPECT_EQ(frame->MDIGetActive(), frame->GetWindowList()[0]);
    EXPECT_EQ(Texts(OpenMenu("&Window")).size(), expected.size() - 1) << "no entry twice";

    // Tile: side by side, none overlapping.
    Choose("&Window", "&Tile");
    std::vector<QRect> tiles;
    for (CMDIChildWnd* child : frame->GetWindowList())
        tiles.push_back(child->SubWindow()->geometry());
    // Compares each pair once. Rectangles that merely lie side by side share no pixel, so
    // intersects() is false for neighbouring tiles.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (std::size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_FALSE(tiles[i].intersects(tiles[j])) << i << " " << j;
}

TEST_F(DesktopRoad, TheEmptyDiagramsPopupShowsItsNewSubmenuFirst)
{
    CClassDiagView* view = OpenClassDiagram("Shop");
    ASSERT_NE(view, nullptr);
    // The popup as the screen shows it: the Qt menu made of what the view tracks.
    std::vector<std::string> items;
    std::vector<std::string> newItems;
    hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
    {
        // The Qt menu and its actions end with this call, so the texts are copied out to the
        // test's variables here.
        QMenu shown;
        AfxFillQtMenu(&shown, request.pMenu);
        const QList<QAction*> actions = shown.actions();
        items = Texts(std::vector<QAction*>(actions.begin(), actions.end()));
        if (!actions.isEmpty() && actions.front()->menu() != nullptr)
        {
            const QList<QAction*> sub = actions.front()->menu()->actions();
            newItems = Texts(std::vector<QAction*>(sub.begin(), sub.end()));
        }
        // Zero chooses no command: the popup is only looked at.
        return 0;
    };
    Mouse(view, QEvent::MouseButtonPress, CPoint(300, 300), Qt::RightButton, Qt::RightButton);
    Mouse(view, QEvent::MouseButtonRelease, CPoint(300, 300), Qt::RightButton, Qt::NoButton);
    Settle();
    ASSERT_FALSE(items.empty()) << "the popup opened";
    EXPECT_EQ(items.front(), "&New");
    EXPECT_EQ(newItems, (std::vector<std::string>{"&Class", "&Template class", "&Instantiated class",
                                                  "&Generalization", "&Association", "A&ssociation class",
                                                  "Ass&ociation constraint", "&Enumerated...", "&Subdomain..."}));
    EXPECT_EQ(std::vector<std::string>(items.begin() + 1, items.begin() + 3),
              (std::vector<std::string>{"&Add object diagram", "Create Use Case diagram"}));

    // The creation items of "&New" each take their tool.
    const std::pair<UINT, int> tools[] = {{ID_TOOL_CLASS, 7},       {ID_TOOL_TEMPLATE_CLASS, 9},
                                          {ID_TOOL_INSTANTIATED_CLASS, 8}, {ID_TOOL_GENERALIZATION, 10},
                                          {ID_TOOL_ASSOCIATION, 11}, {ID_TOOL_ASSOCIATION_CLASS, 13},
                                          {ID_TOOL_ASSOCIATION_CONSTRAINT, 14}};
    for (const auto& [command, tool] : tools)
    {
        // Resets the tool, so that a command without effect cannot pass on what the previous round
        // left behind.
        view->SetTool(0);
        // The command is copied into a capture of its own because C++17 does not let a lambda
        // capture a structured binding directly.
        hook.onMenu = [command = command](const CMenuTrackRequest& request) -> UINT
        {
            CMenu* sub = request.pMenu->GetSubMenu(0);
            // GetMenuState gives UINT(-1) for a command the submenu does not have. The hook then
            // answers 0, the tool stays 0 and the expectation below fails, so a command missing
            // from "&New" is noticed.
            return sub != nullptr && sub->GetMenuState(command, MF_BYCOMMAND) != UINT(-1) ? command : 0;
        };
        Mouse(view, QEvent::MouseButtonPress, CPoint(300, 300), Qt::RightButton, Qt::RightButton);
        Mouse(view, QEvent::MouseButtonRelease, CPoint(300, 300), Qt::RightButton, Qt::NoButton);
        Settle();
        EXPECT_EQ(view->GetTool(), tool) << command;
    }
    hook.onMenu = nullptr;
}

TEST_F(DesktopRoad, ADesignPatternsToolSaysInTheStatusLineThatItWaitsForAClick)
{
    CClassDiagView* view = OpenClassDiagram("Shop");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(FindDesignPatternsModule(), nullptr);
    EXPECT_STREQ(frame->GetStatusBar()->GetPaneText(0).GetString(), "Ready");
    hook.onMenu = [](const CMenuTrackRequest& request) -> UINT
    {
        // The patterns are in the popup's last entry. If that entry has no submenu the pointer is
        // null, the loop does not start, and the missing tool is reported by the check after the
        // click.
        const UINT last = request.pMenu->GetMenuItemCount() - 1;
        CMenu* patterns = request.pMenu->GetSubMenu(int(last));
        for (UINT i = 0; patterns != nullptr && i < patterns->GetMenuItemCount(); ++i)
        {
            CString text;
            patterns->GetMenuString(i, text, MF_BYPOSITION);
            if (text == "Observer")
                return patterns->GetMenuItemID(int(i));
        }
        return 0;
    };
    Mouse(view, QEvent::MouseButtonPress, CPoint(300, 300), Qt::RightButton, Qt::RightButton);
    Mouse(view, QEvent::MouseButtonRelease, CPoint(300, 300), Qt::RightButton, Qt::NoButton);
    Settle();
    // Removed once the pattern is chosen, so a later popup is not answered with "Observer" as
    // well.
    hook.onMenu = nullptr;
    ASSERT_EQ(view->GetTool(), 34);
    const std::string waiting = frame->GetStatusBar()->GetPaneText(0).GetString();
    EXPECT_NE(waiting.find("Observer"), std::string::npos) << waiting;
    EXPECT_NE(waiting.find("Click"), std::string::npos) << waiting;
    // A toolbar button's prompt comes and goes; the waiting text comes back.
    frame->SendMessage(WM_SETMESSAGESTRING, ID_QLM_FILE_NEW);
    frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    Settle();
    EXPECT_EQ(std::string(frame->GetStatusBar()->GetPaneText(0).GetString()), waiting);
    // The click places the pattern; the line is idle again.
    ClickAt(view, CPoint(60, 60));
    EXPECT_EQ(view->GetTool(), 0);
    EXPECT_STREQ(frame->GetStatusBar()->GetPaneText(0).GetString(), "Ready");
}

TEST_F(DesktopRoad, CtrlSRightAfterAnEditInThePropertyGridSavesTheEdit)
{
    CClassDiagView* view = OpenClassDiagram("Shop");
    ASSERT_NE(view, nullptr);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(view, CPoint(120, 120));
    chosenPaths = {(dir / "Saved").string()};
    // The first save gives the project its path; the later Ctrl+S can then write without asking
    // for one.
    app->OnSaveProject();
    const fs::path file = dir / "Saved" / "Saved.prj";
    ASSERT_TRUE(fs::exists(file));
    const std::string before = ReadBytes(file);

    // Clicks the class just drawn, so that the property grid shows it once refreshed.
    ClickAt(view, CPoint(120, 120));
    Refresh();
    QTreeWidget* tree = nullptr;
    for (QTreeWidget* each :
         frame->GetProjectBar()->GetPropertiesWindow().GetPraxtel().GetWidget()->findChildren<QTreeWidget*>())
        if (!each->isHidden())
            tree = each;
    ASSERT_NE(tree, nullptr);
    QLineEdit* name = nullptr;
    // Top-level items group the rows and their children are the rows: column 0 holds the label,
    // column 1 the editor widget. The cast gives null if the "Name" row's editor is not a line
    // edit.
    for (int p = 0; p < tree->topLevelItemCount() && name == nullptr; ++p)
        for (int i = 0; i < tree->topLevelItem(p)->childCount(); ++i)
            if (tree->topLevelItem(p)->child(i)->text(0) == "Name")
                name = qobject_cast<QLineEdit*>(tree->itemWidget(tree->topLevelItem(p)->child(i), 1));
    ASSERT_NE(name, nullptr);
    // Typed, and saved with Ctrl+S while the name still has the focus.
    QTest::mouseClick(name, Qt::LeftButton);
    // Selects the old name first, so that typing replaces it instead of adding to it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "Customer");
    // The key goes to the line edit and not to the frame: the typed name is still uncommitted at
    // this moment and has to reach the model before the file is written.
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(Messages().empty());
    const std::string after = ReadBytes(file);
    // Written as a plain comparison, since EXPECT_NE would print both complete files on failure.
    EXPECT_TRUE(after != before) << "the project was written";
    EXPECT_NE(after.find("Customer"), std::string::npos) << "with the name typed";
    QLMClass* cls = nullptr;
    for (CObiectGrafic* object : view->GetGraficDoc()->GetObjectArray())
        if (auto* box = dynamic_cast<COMTClass*>(object))
            cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(box->GetEntityId()));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetName(), CString("Customer"));
}

TEST_F(DesktopRoad, TheProjectDialogsStartInTheHomeFolderOrTheLastProjectsFolder)
{
    // Kept because the test puts its own dialog functions in its place; the real save further down
    // needs the fixture's one again, together with chosenPaths.
    const auto fixtureDialogs = hook.onDialog;
    // Save As: the new-project dialog offers the home folder first.
    CString offered;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        dialog->GetDlgItemText(1112, offered);
        return IDCANCEL;
    };
    Choose("&File", "Save Project &As...");
    EXPECT_EQ(std::string(offered.GetString()), home.string());

    // A folder that is not there: the message names it.
    const fs::path missing = home / "not-yet";
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        dialog->SetDlgItemText(1112, missing.c_str());
        dialog->SetDlgItemText(1108, "P");
        // OnOK is called while the dialog still exists, so its check of the path runs and leaves
        // its message; the hook then returns IDCANCEL and nothing is saved.
        if (auto* newProject = dynamic_cast<CDLGNewProject*>(dialog))
            newProject->OnOK();
        return IDCANCEL;
    };
    Choose("&File", "Save Project &As...");
    ASSERT_FALSE(Messages().empty());
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(Messages().back().rfind("Invalid path name!", 0), 0u) << Messages().back();
    EXPECT_NE(Messages().back().find(missing.string()), std::string::npos) << Messages().back();

    // File > Open: in the home folder before any project was opened or saved.
    std::string initial;
    hook.onCommon = [&](CCommonDialog* dialog) -> INT_PTR
    {
        auto* files = dynamic_cast<CFileDialog*>(dialog);
        initial = files != nullptr && files->m_ofn.lpstrInitialDir != nullptr ? files->m_ofn.lpstrInitialDir : "";
        return IDCANCEL;
    };
    answers = {IDNO, IDNO};
    Choose("&File", "&Open Project...");
    EXPECT_EQ(initial, home.string());

    // Saved in a folder of the user's: the next Open starts there.
    hook.onDialog = fixtureDialogs;
    app->OnNewProject();
    chosenPaths = {(dir / "work" / "Shop").string()};
    fs::create_directories(dir / "work");
    ASSERT_TRUE(app->OnSaveProject());
    ASSERT_TRUE(fs::exists(dir / "work" / "Shop" / "Shop.prj"));
    // Emptied so that the folder recorded by the earlier Open cannot be taken for the new answer.
    initial.clear();
    answers = {IDNO, IDNO};
    Choose("&File", "&Open Project...");
    // The project's own folder and not its parent: saving to work/Shop makes work/Shop/Shop.prj,
    // and Open starts beside that file.
    EXPECT_EQ(initial, (dir / "work" / "Shop").string());
}

TEST_F(DesktopRoad, TheWindowsOfANewProjectLieInsideTheWorkArea)
{
    // Smaller than the frame SetUp made, and set before the new project, so its windows have to be
    // laid out for the reduced area.
    frame->MoveWindow(0, 0, 900, 600);
    Settle();
    answers = {IDNO};
    app->OnNewProject();
    Settle();
    QWidget* area = frame->GetMDIClient()->GetWidget();
    auto* scroll = qobject_cast<QAbstractScrollArea*>(area);
    // Child window positions count from the viewport's corner, as this rectangle does, so the two
    // can be compared without conversion.
    const QRect work = (scroll != nullptr ? scroll->viewport() : area)->rect();
    int shown = 0;
    for (CMDIChildWnd* child : frame->GetWindowList())
    {
        if (!child->SubWindow()->isVisible())
            continue;
        ++shown;
        const QRect placed = child->SubWindow()->geometry();
        CString title;
        child->GetWindowText(title);
        EXPECT_TRUE(work.contains(placed)) << title.GetString();
    }
    // Without this count the loop would also pass when no window was visible at all.
    EXPECT_GE(shown, 4) << "the project's diagram and the libraries' diagrams";
}

TEST_F(DesktopRoad, SaveAsProposesTheNameTheProjectHasNow)
{
    QLMProject* project = Kernel().GetProject();
    ASSERT_NE(project, nullptr);
    std::vector<std::string> offered;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        CString name;
        dialog->GetDlgItemText(1108, name);
        offered.push_back(name.GetString());
        return IDCANCEL;
    };
    Choose("&File", "Save Project &As...");
    // Renamed in its properties: the change the Name row makes.
    ASSERT_TRUE(app->GetCommandManager().ExecuteOrFree(new CmdChgProjectEntity(project, 0, CString("Lending"))));
    ASSERT_EQ(project->GetName(), CString("Lending"));
    Choose("&File", "Save Project &As...");
    EXPECT_EQ(offered, (std::vector<std::string>{"NewProject", "Lending"}));
}

TEST_F(DesktopRoad, TheFolderTreeMakesANewFolderTheUserNames)
{
    // The folder must exist on disk before the dialog opens, or the tree would have nothing to
    // select.
    fs::create_directories(home / "projects");
    std::string chosenFolder;
    std::vector<std::string> offered;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* newProject = dynamic_cast<CDLGNewProject*>(dialog);
        if (newProject == nullptr)
            return IDCANCEL;
        CShellTree& tree = newProject->GetTree();
        HTREEITEM projects = tree.SelectPath((home / "projects").string().c_str());
        // These checks cannot be fatal, because an ASSERT returns without a value and this
        // function has to return one.
        EXPECT_NE(projects, nullptr);
        // "New &Folder" from the folder's menu, then the name typed over "New Folder".
        HTREEITEM made = tree.NewFolder(projects);
        EXPECT_NE(made, nullptr);
        CEdit* label = tree.GetEditControl();
        EXPECT_NE(label, nullptr) << "the new folder's name is being edited";
        if (label != nullptr)
        {
            CString text;
            label->GetWindowText(text);
            EXPECT_EQ(text, CString("New Folder"));
            label->SetWindowText("Models");
            // Return ends the label's editing, and the folder is renamed on disk. The path field
            // is read only after that, so it must already show "projects/Models" and not
            // "projects/New Folder".
            QTest::keyClick(label->GetWidget(), Qt::Key_Return);
            Settle();
        }
        CString folder;
        dialog->GetDlgItemText(1112, folder);
        chosenFolder = folder.GetString();
        dialog->SetDlgItemText(1108, "Shop");
        // IDOK lets the save go on with the fields as they stand: folder "Models" and name "Shop"
        // give Models/Shop/Shop.prj.
        return IDOK;
    };
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(chosenFolder, (home / "projects" / "Models").string());
    EXPECT_TRUE(fs::is_directory(home / "projects" / "Models"));
    // Shows that the folder was renamed and not created a second time under the typed name.
    EXPECT_FALSE(fs::exists(home / "projects" / "New Folder"));
    EXPECT_TRUE(fs::exists(home / "projects" / "Models" / "Shop" / "Shop.prj"));
}
