// The main frame offscreen: its bars, the title, the tools that follow the
// active diagram, full-screen mode, progress, the bars' commands and popup,
// and the hosted controls (Ostrel in the output bar, Praxtel in the project bar).

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/Caret.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/dialogs/CEditToolBar.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/CProgressCtrlEx.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/properties/ui/CPraxtel.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/properties/ui/QLMPropertySheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Gives the one QApplication of the process, made on the first call and kept until exit. The menu
// and frame resources are added in the same call, so a frame loaded after it finds them.
QApplication& App()
{
    // QApplication keeps a reference to argc and the argv pointers for as long as it lives, so
    // these have to be static; locals would dangle once App() returns.
    static int argc = 1;
    static char name[] = "test_quilma_shell";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set first. A value already in the environment wins, which lets a run be watched on
    // a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    // The initialiser of a function static runs once, so repeated calls to App() don't add the
    // same menus and resources again.
    static bool resources = [] {
        QlmAddMenus(*AfxGetAppResources());
        QlmAddFrameResources(*AfxGetAppResources());
        return true;
    }();
    (void)resources;
    return *app;
}

// A view of a diagram document that records the zoom it is given.
class CZoomRecordingView : public CView, public IGraficView
{
    // Views are created from their runtime class, both through the create context in OpenDiagram
    // and by the document templates, so the class needs dynamic creation.
    DECLARE_DYNCREATE(CZoomRecordingView)
public:
    void OnDraw(CDC*) override {}
    void InvalidateRect(const CRect&) override {}
    void UpdateWindow() override {}
    void ClientToScreen(CPoint&) override {}
    BOOL TrackPopupMenu(int, CPoint, const std::vector<UINT>&, const std::vector<UINT>&) override { return FALSE; }
    IInPlaceEditor* CreateEditor(const CRect&, DWORD, UINT) override { return nullptr; }
    // Each call is appended instead of overwriting the last, so a test can check the number and
    // order of zooms as well as the final one.
    void SetZoom(float zoom) override { zooms.push_back(zoom); }
    std::vector<float> zooms;
};
IMPLEMENT_DYNCREATE(CZoomRecordingView, CView)

class CTestChild : public CMDIChildWnd
{
    // The document templates create their child frames from a runtime class, which this subclass
    // supplies. OpenDiagram needs none, as it makes its child with new.
    DECLARE_DYNCREATE(CTestChild)
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)

// Records the toolbar drop-downs that reach the frame.
class CRecordingFrame : public CMainFrame
{
public:
    // The base class handles the notification first, because the record needs its answer: the flag
    // is true only if the frame handled the drop-down and left the result at 0. The base's return
    // value is passed on unchanged.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Only the common header may be read before the code is known; the wider NMTOOLBAR view of
        // the same pointer is taken after the check for TBN_DROPDOWN.
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        BOOL handled = CMainFrame::OnNotify(wParam, lParam, pResult);
        if (hdr->code == TBN_DROPDOWN)
            drops.emplace_back(reinterpret_cast<const NMTOOLBAR*>(lParam)->iItem, handled && *pResult == 0);
        return handled;
    }
    // The item id of the pressed button, then whether the frame handled it with result 0, in order
    // of arrival.
    std::vector<std::pair<int, bool>> drops;
};

// Each test gets a fresh frame, application object and component registry in a directory of its
// own, while the QApplication is shared. SetUp builds from the registry up to the shown frame;
// TearDown closes the documents before the frame they are shown in, and the frame before the
// application object.
class MainFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { App(); }

    void SetUp() override
    {
        // The process id and the test name keep test processes that run side by side apart. A
        // directory left by an earlier run with the same name is removed first, so the registry
        // file starts out empty.
        dir = fs::temp_directory_path() / ("mainframe-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The path has to be set before the two registrations below, so that they are written to
        // this test's file. The registrations in turn come before LoadFrame, since the frame
        // creates its hosted controls from this registry.
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        ASSERT_EQ(ComRegisterServer(OSTREL_MODULE), S_OK);
        ASSERT_EQ(ComRegisterServer(PRAXTEL_MODULE), S_OK);
        QLMRegisterKernelClasses();
        app = std::make_unique<CWinApp>("Quilma");
        frame = new CRecordingFrame;
        ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pMainWnd = frame;
        // A fixed place and size give the layout checks a known frame, and the full-screen test a
        // rectangle to come back to.
        frame->MoveWindow(10, 20, 900, 700);
        frame->ShowWindow(SW_SHOW);
        // Lets posted messages and the pending layout run, so a test starts with its bars already
        // placed.
        AfxPumpMessages();
    }
    void TearDown() override
    {
        // The documents opened by OpenDiagram are closed while their child windows and the frame
        // still exist. Documents made through a template are not in this list; the test that makes
        // them closes them itself.
        for (CDocument* doc : docs) doc->OnCloseDocument();
        docs.clear();
        // GoogleTest runs TearDown even when an ASSERT ended SetUp early, so the frame may not
        // have been made yet.
        if (frame) frame->DestroyWindow();
        AfxPumpMessages();
        // The properties window is held in a static that outlives the frame. If it were still set
        // here, the next test would begin with a pointer to a destroyed window.
        EXPECT_EQ(CPropertiesObject::GetPropertiesWnd(), nullptr) << "the frame took its window back";
        app.reset();
        kernel.reset();
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
        GarbageCollector::Destroy();
    }

    // A diagram document of the kind shown in a child frame of its own.
    template <class Doc> CZoomRecordingView* OpenDiagram(QLMKERNELID element = 0)
    {
        // The document is made directly, without a template, so it has to be kept in docs for
        // TearDown to close. Its element id is set before the view and the child window exist.
        auto* doc = new Doc;
        doc->SetElementId(element);
        docs.push_back(doc);
        auto* child = new CMDIChildWnd;
        // The context tells the child frame which view class to create and which document to
        // attach it to, the part a document template would otherwise play.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CZoomRecordingView);
        context.m_pCurrentDoc = doc;
        // An EXPECT is used because GoogleTest's ASSERT macros return without a value and so can't
        // stand in a function that returns one.
        EXPECT_TRUE(child->Create(nullptr, "diagram", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                  CRect(0, 0, 300, 200), frame, &context));
        // GetNextView moves the position on, so it needs a variable of its own. The cast holds
        // because the context named CZoomRecordingView as the class of the document's only view.
        POSITION pos = doc->GetFirstViewPosition();
        auto* view = static_cast<CZoomRecordingView*>(doc->GetNextView(pos));
        // The view is made active in its child and the child active in the frame; both are needed
        // for the frame to treat this diagram as the current one, as the title and zoom tests
        // expect.
        child->SetActiveView(view);
        child->MDIActivate();
        AfxPumpMessages();
        return view;
    }
    // Reads the ids from the toolbar at each call, in button order, so a comparison also catches a
    // wrong order or a button left over from the previous kind.
    std::vector<UINT> ToolIds()
    {
        std::vector<UINT> ids;
        for (int i = 0; i < frame->GetToolsToolBar()->GetCount(); ++i)
            ids.push_back(frame->GetToolsToolBar()->GetItemID(i));
        return ids;
    }
    CString WindowText()
    {
        CString text;
        frame->GetWindowText(text);
        return text;
    }

    fs::path dir;
    std::unique_ptr<CWinApp> app;
    // Only the title test fills this; in the other tests it stays null and the reset in TearDown
    // does nothing.
    std::unique_ptr<QLMKernelInterface> kernel;
    // A plain pointer, because the window is ended with DestroyWindow in TearDown and not by a
    // delete here.
    CRecordingFrame* frame = nullptr;
    std::vector<CDocument*> docs;
};

TEST_F(MainFrameTest, CreatesItsBarsWithTheirButtons)
{
    // The tools toolbar starts with 34 entries, before a diagram is active; SetupToolsForView
    // later cuts it down to the handful for one kind of diagram.
    EXPECT_EQ(frame->GetToolsToolBar()->GetCount(), 34);
    EXPECT_EQ(frame->GetFormatToolBar()->GetCount(), 13);
    EXPECT_EQ(frame->GetTextToolBar()->GetCount(), 5);
    CEditToolBar* standard = frame->GetStandardToolBar();
    ASSERT_EQ(standard->GetCount(), 17);
    // Entry 11 is only a placeholder that keeps room for the zoom box, hence the separator style.
    // The low word of the value holds the style and the high word the button's state, so the mask
    // keeps the state out of the comparison.
    EXPECT_EQ(standard->GetItemID(11), CEditToolBar::kZoomBoxId);
    EXPECT_EQ(standard->GetButtonStyle(11) & 0xFFFF, TBBS_SEPARATOR);
    EXPECT_TRUE(standard->GetButtonStyle(standard->CommandToIndex(57643)) & TBBS_DROPDOWN);
    EXPECT_TRUE(standard->GetButtonStyle(standard->CommandToIndex(57644)) & TBBS_DROPDOWN);
    EXPECT_TRUE(standard->GetToolBarCtrl().GetToolBarStyle() & TBSTYLE_FLAT);
    EXPECT_TRUE(frame->GetToolsToolBar()->GetToolBarCtrl().GetToolBarStyle() & TBSTYLE_FLAT);
    CZoomBox* zoom = frame->GetZoomBox();
    ASSERT_EQ(zoom->GetCount(), 7);
    // Positions count from zero, so the third of the seven zoom steps is chosen at the start.
    EXPECT_EQ(zoom->GetCurSel(), 2);
    EXPECT_TRUE(zoom->IsWindowVisible());
    EXPECT_EQ(frame->GetStatusBar()->GetCount(), 4);
    EXPECT_FALSE(frame->GetOutputBar()->IsWindowVisible()) << "the output bar shows on demand";
    EXPECT_TRUE(frame->GetProjectBar()->IsWindowVisible());
    // This toolbar exists only while full-screen mode is on.
    EXPECT_EQ(frame->GetFullScreenToolBar(), nullptr);
}

TEST_F(MainFrameTest, TheOstrelWrapperCallsTheRealControl)
{
    COstrel* ostrel = frame->GetOutputCtrl();
    ASSERT_NE(ostrel, nullptr);
    ASSERT_NE(ostrel->GetControlSite(), nullptr);
    frame->ShowOutputBar();
    AfxPumpMessages();
    EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());

    ostrel->AddText("text", 1, 10);
    ostrel->AddInformation("information", 1, 11);
    ostrel->AddWarnning("warning", 1, 12);
    ostrel->AddError("first error", 1, 13);
    ostrel->AddError("second error", 1, 13);
    EXPECT_EQ(ostrel->GetNumberOfErrors(), 2);
    EXPECT_EQ(ostrel->GetNumberOfWarnnings(), 1);

    // The rows are read from the tree widget inside the control, not through the wrapper, so the
    // checks show that the wrapper's calls arrived in the control.
    auto* list = CWnd::WidgetOf(ostrel->GetSafeHwnd())->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    // Reads the list afresh at each call, so the same lambda serves before and after a filter
    // changes.
    auto rows = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        return texts;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"text", "information", "warning", "first error", "second error"}));

    // Each row pairs a getter and a setter with the rows that remain when that one kind is
    // switched off. Switching off errors removes two rows, as two were added.
    const struct
    {
        BOOL (COstrel::*get)();
        void (COstrel::*set)(BOOL);
        std::vector<std::string> shown;
    } filters[] = {
        {&COstrel::GetShowText, &COstrel::SetShowText, {"information", "warning", "first error", "second error"}},
        {&COstrel::GetShowInformations, &COstrel::SetShowInformations,
         {"text", "warning", "first error", "second error"}},
        {&COstrel::GetShowWarnnings, &COstrel::SetShowWarnnings,
         {"text", "information", "first error", "second error"}},
        {&COstrel::GetShowErrors, &COstrel::SetShowErrors, {"text", "information", "warning"}},
    };
    // Each filter is on at first, goes off for the check and is switched on again at the end.
    // Without that last step the rows hidden by one filter would also be missing from the next
    // one's list.
    for (const auto& f : filters) {
        EXPECT_TRUE((ostrel->*f.get)());
        (ostrel->*f.set)(FALSE);
        EXPECT_FALSE((ostrel->*f.get)());
        EXPECT_EQ(rows(), f.shown);
        (ostrel->*f.set)(TRUE);
    }

    ostrel->Clear();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(ostrel->GetNumberOfErrors(), 0);
}

TEST_F(MainFrameTest, HostsThePraxtelGridAsThePropertiesWindow)
{
    CPraxtel* grid = frame->GetPropertiesGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->GetControlSite(), nullptr) << "made by class id from the component registry";
    EXPECT_EQ(CPropertiesObject::GetPropertiesWnd(), &frame->GetProjectBar()->GetPropertiesWindow());
    EXPECT_EQ(CPropertiesObject::GetGrid(), grid);
    // Starts as FALSE, so a TRUE afterwards can only have been written by the control.
    BOOL five = FALSE;
    grid->GetProperty(5, VT_BOOL, &five);
    EXPECT_TRUE(five);
    grid->SetText("A#{#x\\Edit\\Enable#\\Edit\\Grayed#}#");
    EXPECT_EQ(grid->GetItemCount(0), 2);
    EXPECT_TRUE(grid->GetParent() == &frame->GetProjectBar()->GetPropertiesWindow());
    CRect bar;
    frame->GetProjectBar()->GetWindowRect(&bar);
    EXPECT_GT(bar.Width(), 0);
    EXPECT_GT(bar.Height(), 0);
}

TEST_F(MainFrameTest, TheProjectBarsSheetHoldsItsPagesInOrder)
{
    CProjectBar* bar = frame->GetProjectBar();
    QLMPropertySheet& sheet = bar->GetSheet();
    ASSERT_NE(sheet.GetSafeHwnd(), nullptr);
    EXPECT_EQ(sheet.GetDlgCtrlID(), 113);
    // Tabs at the bottom.
    EXPECT_EQ(sheet.GetTabStyle(), 2);
    EXPECT_EQ(sheet.GetTabHeight(), 24);
    // The model tree, the overview, the files tree, the properties window.
    struct Page
    {
        CWnd* window;
        const char* caption;
        UINT icon;
        UINT id;
    };
    // The table is in tab order: the index of a row is also the page number that SelectPage takes
    // further down. The blanks around the captions are part of the expected text.
    const std::vector<Page> pages = {{&bar->GetModelTree(), " Model ", 275, 111},
                                     {&bar->GetOverview(), " Overview ", 279, 134},
                                     {&bar->GetFilesTree(), " Files ", 277, 1341},
                                     {&bar->GetPropertiesWindow(), " Properties ", 278, 500}};
    ASSERT_EQ(sheet.GetItemCount(), int(pages.size()));
    for (int i = 0; i < int(pages.size()); ++i)
    {
        EXPECT_STREQ(sheet.GetItem(i)->GetString(), pages[i].caption) << i;
        EXPECT_EQ(sheet.GetItem(i)->m_icon, XTabIcon(pages[i].icon)) << i;
        EXPECT_EQ(sheet.GetPage(i), pages[i].window) << i;
        EXPECT_EQ(pages[i].window->GetDlgCtrlID(), int(pages[i].id)) << i;
        // The mask picks out bits 0x200 and 0x1, and the comparison requires both to be set; other
        // extended styles are left open.
        EXPECT_EQ(pages[i].window->GetExStyle() & 0x201, 0x201u) << i;
    }
    EXPECT_EQ(sheet.GetCurSel(), 0) << "the model tree shows first";
    // The id and the styles of the properties window are checked again after it is selected, since
    // showing a page must not change them. The selection also gives the window its place for the
    // size check below.
    sheet.SetCurSel(3);
    EXPECT_EQ(bar->GetPropertiesWindow().GetDlgCtrlID(), 500);
    EXPECT_EQ(bar->GetPropertiesWindow().GetExStyle() & 0x201, 0x201u);
    EXPECT_TRUE(bar->GetPropertiesWindow().IsWindowVisible());

    // The sheet sits at (8, 8), 16 narrower and 24 lower than the bar.
    CRect client;
    // With a client area of 200 by 500 the expected rectangle is (8, 8, 192, 484), which is 184
    // wide and 476 high.
    bar->GetClientRect(&client);
    CRect placed;
    sheet.GetWindowRect(&placed);
    bar->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(8, 8, client.Width() - 8, client.Height() - 16));
    // The properties window fills the display rectangle.
    CRect display;
    // The display rectangle is in the sheet's own coordinates, so the page's screen rectangle is
    // converted to the sheet and not to the bar.
    sheet.GetDisplayRect(&display);
    CRect page;
    bar->GetPropertiesWindow().GetWindowRect(&page);
    sheet.ScreenToClient(&page);
    EXPECT_EQ(page, display);

    // Each page by its number; numbers outside change nothing.
    for (int number : {0, 1, 2, 3})
    {
        bar->SelectPage(number);
        EXPECT_EQ(sheet.GetCurSel(), number);
    }
    // The loop before ends on page 3, so 3 is what must still be selected after both refused
    // numbers.
    for (int number : {4, -1})
        bar->SelectPage(number);
    EXPECT_EQ(sheet.GetCurSel(), 3);
}

TEST_F(MainFrameTest, AMaximisedChildLeavesOnlyTheTitle)
{
    kernel = std::make_unique<QLMKernelInterface>();
    // The project is made current and then registered as an entity of itself. The id this gives
    // lets the diagram opened below find its element, whose name "MainModule" ends up in the
    // title.
    auto* project = new QLMProject("MainModule");
    kernel->SetCurrentProject(project);
    const QLMKERNELID id = project->RegisterEntity(project);

    // A null document name leaves the bare application title, while a given name is put in braces.
    // The later calls pass no name and still show UNTITLED, so the frame remembers the last one.
    frame->OnUpdateFrameTitle(TRUE, nullptr);
    EXPECT_EQ(WindowText(), CString("QUILMA"));
    frame->OnUpdateFrameTitle(TRUE, "UNTITLED");
    EXPECT_EQ(WindowText(), CString("QUILMA {UNTITLED}"));

    CZoomRecordingView* view = OpenDiagram<CClassDiagDoc>(id);
    // TRUE asks for the active child's title to be added after the document name, and FALSE leaves
    // it out.
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(WindowText(), CString("QUILMA {UNTITLED} - Classes diagram for MainModule"));
    frame->OnUpdateFrameTitle(FALSE);
    EXPECT_EQ(WindowText(), CString("QUILMA {UNTITLED}"));

    // The call after this also passes TRUE, yet the diagram's title is missing: the maximised
    // state overrides the argument. Restoring the child brings it back.
    frame->MDIMaximize(view->GetParentFrame());
    AfxPumpMessages();
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(WindowText(), CString("QUILMA {UNTITLED}"));

    frame->MDIRestore(view->GetParentFrame());
    AfxPumpMessages();
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(WindowText(), CString("QUILMA {UNTITLED} - Classes diagram for MainModule"));
    // No project is current any more when TearDown closes the diagram and destroys the frame,
    // which happens before the kernel itself is reset.
    kernel->SetCurrentProject(nullptr);
}

TEST_F(MainFrameTest, ToolsFollowTheKindOfTheActiveDiagram)
{
    CZoomRecordingView* classView = OpenDiagram<CClassDiagDoc>();
    frame->SetupToolsForView(classView);
    EXPECT_EQ(frame->GetViewKind(), CMainFrame::kClassKind);
    EXPECT_EQ(ToolIds(), (std::vector<UINT>{30982, 31013, 30984, 30990, 30994, 30998, 31004, 31002, 31098}));
    UINT id = 0, style = 0;
    int image = 0;
    // Button 8 is the last of the nine, and here its image number equals its position. The state
    // diagram's last button, at position 7 with image 14, shows that the two are not tied
    // together.
    frame->GetToolsToolBar()->GetButtonInfo(8, id, style, image);
    EXPECT_EQ(image, 8);

    // A second class diagram leaves the toolbar as it is.
    frame->GetToolsToolBar()->SetButtonInfo(0, 777, TBBS_BUTTON, 0);
    CZoomRecordingView* other = OpenDiagram<CClassDiagDoc>();
    frame->SetupToolsForView(other);
    // The id 777 was put in as a mark. Had the toolbar been built again for the second class
    // diagram, the first button would be 30982 once more.
    EXPECT_EQ(frame->GetToolsToolBar()->GetItemID(0), 777u);

    CZoomRecordingView* stateView = OpenDiagram<CStateDiagDoc>();
    // The text toolbar is shown by hand first, so that finding it hidden afterwards is the work of
    // SetupToolsForView.
    frame->ShowControlBar(frame->GetTextToolBar(), TRUE, FALSE);
    frame->SetupToolsForView(stateView);
    EXPECT_EQ(ToolIds(), (std::vector<UINT>{30982, 31013, 31017, 31020, 31022, 32840, 31024, 31082}));
    frame->GetToolsToolBar()->GetButtonInfo(7, id, style, image);
    EXPECT_EQ(image, 14);
    EXPECT_TRUE(frame->GetToolsToolBar()->IsWindowVisible());
    EXPECT_TRUE(frame->GetFormatToolBar()->IsWindowVisible());
    EXPECT_FALSE(frame->GetTextToolBar()->IsWindowVisible());

    // Any other view hides the tools and the format toolbar.
    frame->SetupToolsForView(nullptr);
    EXPECT_EQ(frame->GetViewKind(), CMainFrame::kOtherKind);
    EXPECT_FALSE(frame->GetToolsToolBar()->IsWindowVisible());
    EXPECT_FALSE(frame->GetFormatToolBar()->IsWindowVisible());
}

TEST_F(MainFrameTest, FullScreenTwiceRestoresTheBarsAndTheWindow)
{
    frame->SendMessage(WM_COMMAND, 32873, 0); // the format toolbar hidden beforehand
    AfxPumpMessages();
    ASSERT_FALSE(frame->GetFormatToolBar()->IsWindowVisible());
    CRect before;
    frame->GetWindowRect(&before);

    // The same command enters and leaves full-screen mode, so it is sent again further down to
    // come back.
    frame->SendMessage(WM_COMMAND, 32983, 0);
    AfxPumpMessages();
    EXPECT_TRUE(CMainFrame::IsFullScreen());
    for (CWnd* bar : std::initializer_list<CWnd*>{frame->GetToolsToolBar(), frame->GetStandardToolBar(),
                                                  frame->GetProjectBar(), frame->GetStatusBar()})
        EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);
    ASSERT_NE(frame->GetFullScreenToolBar(), nullptr);
    // With the caption and the other bars gone, this floating toolbar offers the way back: its
    // first button carries the command that toggles the mode.
    EXPECT_EQ(frame->GetFullScreenToolBar()->GetItemID(0), 32983u);
    EXPECT_TRUE(frame->GetFullScreenToolBar()->IsFloating());
    CRect full;
    frame->GetWindowRect(&full);
    // The window has to cover the screen but may reach beyond it, for instance with its borders,
    // so these are bounds and not exact values.
    EXPECT_LE(full.left, 0);
    EXPECT_LE(full.top, 0);
    EXPECT_GE(full.Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(full.Height(), GetSystemMetrics(SM_CYSCREEN));

    frame->SendMessage(WM_COMMAND, 32983, 0);
    AfxPumpMessages();
    EXPECT_FALSE(CMainFrame::IsFullScreen());
    EXPECT_EQ(frame->GetFullScreenToolBar(), nullptr);
    EXPECT_TRUE(frame->GetStyle() & WS_CAPTION);
    CRect after;
    frame->GetWindowRect(&after);
    // The rectangle must return exactly, not merely close to the old one, or each round trip would
    // shift or resize the window.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(frame->GetFormatToolBar()->IsWindowVisible()) << "hidden before, hidden after";
    EXPECT_FALSE(frame->GetOutputBar()->IsWindowVisible());
    for (CWnd* bar : std::initializer_list<CWnd*>{frame->GetToolsToolBar(), frame->GetStandardToolBar(),
                                                  frame->GetProjectBar(), frame->GetStatusBar()})
        EXPECT_TRUE(bar->IsWindowVisible());
}

TEST_F(MainFrameTest, ProgressGoesAtOneHundredAndComesBack)
{
    EXPECT_EQ(frame->GetProgressCtrl(), nullptr);
    frame->SetProgress(42);
    CProgressCtrlEx* progress = frame->GetProgressCtrl();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetPos(), 42);
    EXPECT_EQ(progress->GetText(), CString("42%"));
    EXPECT_EQ(progress->GetParent(), frame->GetStatusBar());
    EXPECT_EQ(progress->GetDlgCtrlID(), 132);
    CRect pane;
    // The bar lies exactly over the first pane of the status bar. Its window rectangle is in
    // screen coordinates and has to be converted before the two can be compared.
    frame->GetStatusBar()->GetItemRect(0, &pane);
    CRect placed;
    progress->GetWindowRect(&placed);
    frame->GetStatusBar()->ScreenToClient(&placed);
    EXPECT_EQ(placed, pane);

    // Reaching 100 destroys the control, so the pointer taken above must not be used from here on;
    // the later checks ask the frame again.
    frame->SetProgress(100);
    EXPECT_EQ(frame->GetProgressCtrl(), nullptr);
    frame->SetProgress(7);
    ASSERT_NE(frame->GetProgressCtrl(), nullptr);
    EXPECT_EQ(frame->GetProgressCtrl()->GetPos(), 7);
    // A value past the end counts as finished too: 250 removes the bar just as 100 does.
    frame->SetProgress(250);
    EXPECT_EQ(frame->GetProgressCtrl(), nullptr);
}

TEST_F(MainFrameTest, ViewCommandsToggleTheBarsAndCheckTheirItems)
{
    // The last column tells whether the update handler also sets the enabled state. For the
    // project bar's command, 32834, it sets only the check mark.
    const struct
    {
        UINT command;
        CWnd* bar;
        bool enabledByHandler;
    } rows[] = {
        {59392, frame->GetToolsToolBar(), true},   {32833, frame->GetStandardToolBar(), true},
        {32873, frame->GetFormatToolBar(), true},  {32834, frame->GetProjectBar(), false},
        {32842, frame->GetOutputBar(), true},
    };
    for (const auto& row : rows) {
        // The starting state is read instead of assumed, because the output bar begins hidden and
        // the others visible. The same steps then work in both directions.
        const bool visible = row.bar->IsWindowVisible();
        CCmdUIState state;
        state.m_nID = row.command;
        // FALSE keeps a command from being disabled merely for lack of a handler, so a change of
        // the enabled state has to come from the handler itself.
        state.DoUpdate(frame, FALSE);
        EXPECT_EQ(state.m_nCheck, visible ? 1 : 0) << row.command;
        EXPECT_EQ(bool(state.m_bEnableChanged), row.enabledByHandler) << row.command;
        frame->SendMessage(WM_COMMAND, row.command, 0);
        EXPECT_EQ(bool(row.bar->IsWindowVisible()), !visible) << row.command;
        // The second toggle puts the bar back, so each row starts from the layout that the frame
        // was loaded with.
        frame->SendMessage(WM_COMMAND, row.command, 0);
        EXPECT_EQ(bool(row.bar->IsWindowVisible()), visible) << row.command;
    }
}

TEST_F(MainFrameTest, ARightClickOnTheBarsOpensTheToolbarPopup)
{
    frame->SendMessage(WM_COMMAND, 32873, 0); // format toolbar hidden
    CScriptedModalHook hook;
    std::vector<std::pair<UINT, UINT>> seen;
    // Stands in for the user: it notes each item's id and check mark in menu order, then returns
    // the id of the item to choose.
    hook.onMenu = [&](const CMenuTrackRequest& r) -> UINT {
        for (UINT i = 0; i < r.pMenu->GetMenuItemCount(); ++i) {
            const UINT id = r.pMenu->GetMenuItemID(int(i));
            seen.emplace_back(id, r.pMenu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED);
        }
        return 32833;
    };
    frame->GetStandardToolBar()->SendMessage(WM_CONTEXTMENU, WPARAM(frame->GetStandardToolBar()->GetSafeHwnd()), 0);
    AfxPumpMessages();
    // The format toolbar was hidden above, so its item is the one without a check mark.
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, UINT>>{{32833, MF_CHECKED}, {59392, MF_CHECKED}, {32873, 0}}));
    // The chosen command 32833 toggles the standard toolbar, which was visible, so it must now be
    // hidden.
    EXPECT_FALSE(frame->GetStandardToolBar()->IsWindowVisible()) << "the chosen item ran";
}

TEST_F(MainFrameTest, UndoAndRedoArrowsReachTheFrame)
{
    CEditToolBar* standard = frame->GetStandardToolBar();
    QWidget* w = standard->GetWidget();
    for (UINT id : {57643u, 57644u}) {
        CRect r;
        standard->GetItemRect(standard->CommandToIndex(id), &r);
        // The click lands three pixels inside the button's right edge, at half its height, where
        // the drop-down arrow is; a button ending at x = 40 is clicked at 37. A click further left
        // would press the button itself.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(r.right - 3, r.CenterPoint().y));
        AfxPumpMessages();
    }
    EXPECT_EQ(frame->drops, (std::vector<std::pair<int, bool>>{{57643, true}, {57644, true}}));
}

TEST_F(MainFrameTest, TheZoomBoxZoomsTheActiveDiagramView)
{
    CZoomRecordingView* view = OpenDiagram<CClassDiagDoc>();
    auto* combo = qobject_cast<QComboBox*>(frame->GetZoomBox()->GetWidget());
    ASSERT_NE(combo, nullptr);
    for (int position : {3, 4, 0, 6}) {
        // Setting the index from code does not make Qt emit activated, which it keeps for a choice
        // by the user, so the signal is sent by hand after the index has changed.
        combo->setCurrentIndex(position);
        emit combo->activated(position); // as the user's choice in the list
        AfxPumpMessages();
    }
    // Four choices must give exactly four zooms: position 3 is 112.5, 4 is 75.5, 0 is 300 and 6 is
    // 15. A second call for one choice would show as an extra entry.
    EXPECT_EQ(view->zooms, (std::vector<float>{112.5f, 75.5f, 300.0f, 15.0f}));
}

TEST_F(MainFrameTest, DockedVerticallyTheStandardToolbarShowsAButtonForTheZoomBox)
{
    CEditToolBar* standard = frame->GetStandardToolBar();
    // The zoom box is too wide for a vertical bar. Docked at the side, its placeholder turns into
    // a real button with image 4 and the box is hidden; docked at the top, the separator and the
    // box return.
    frame->DockControlBar(standard, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    AfxPumpMessages();
    EXPECT_TRUE(standard->IsVerticalLayout());
    UINT id = 0, style = 0;
    int image = 0;
    standard->GetButtonInfo(CEditToolBar::kZoomEntry, id, style, image);
    EXPECT_EQ(id, CEditToolBar::kZoomBoxId);
    EXPECT_EQ(style & 0xFFFF, TBBS_BUTTON);
    EXPECT_EQ(image, 4);
    EXPECT_FALSE(frame->GetZoomBox()->IsWindowVisible());

    frame->DockControlBar(standard, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    AfxPumpMessages();
    EXPECT_FALSE(standard->IsVerticalLayout());
    standard->GetButtonInfo(CEditToolBar::kZoomEntry, id, style, image);
    EXPECT_EQ(style & 0xFFFF, TBBS_SEPARATOR);
    EXPECT_TRUE(frame->GetZoomBox()->IsWindowVisible());
    // The box must start at the corner of its placeholder, and the placeholder must have its width
    // of 150 again after having been a button.
    CRect item;
    standard->GetItemRect(CEditToolBar::kZoomEntry, &item);
    CRect box;
    frame->GetZoomBox()->GetWindowRect(&box);
    standard->ScreenToClient(&box);
    EXPECT_EQ(box.TopLeft(), item.TopLeft());
    EXPECT_EQ(item.Width(), 150);
}

TEST_F(MainFrameTest, DraggingTheOutputBarsTopEdgeResizesIt)
{
    frame->ShowOutputBar();
    AfxPumpMessages();
    COutputBar* bar = frame->GetOutputBar();
    ASSERT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(bar->GetDockedSize(), CSize(400, 100));
    CRect window;
    bar->GetWindowRect(&window);
    EXPECT_EQ(window.Height(), 100);
    // One pixel below the top is still part of the edge that resizes the bar, while the middle of
    // the bar is ordinary client area.
    EXPECT_EQ(bar->HitTestEdge(CPoint(50, 1)), HTTOP);
    EXPECT_EQ(bar->HitTestEdge(CPoint(50, 50)), HTCLIENT);

    // Released without an accepted move: no change.
    const CPoint start(window.left + 50, window.top + 1);
    bar->BeginResize(start);
    bar->EndResize();
    EXPECT_EQ(bar->GetDockedSize().cy, 100);
    bar->EndResize(); // no drag runs
    EXPECT_EQ(bar->GetDockedSize().cy, 100);

    // Too near the client area's top: refused, the line stays put.
    CRect client;
    // 0xE900 is the framework's id for the first pane, the area above the output bar that gets
    // smaller as the bar grows.
    frame->GetDlgItem(0xE900)->GetWindowRect(&client);
    bar->BeginResize(start);
    EXPECT_TRUE(bar->TrackResize(CPoint(start.x, start.y - 50)));
    // A point only 10 below the top of that area is refused. The last accepted point stays 50
    // above the start, and EndResize works from it: 100 + 50 gives the height of 150.
    EXPECT_FALSE(bar->TrackResize(CPoint(start.x, client.top + 10)));
    EXPECT_EQ(bar->GetLastAcceptedPoint(), CPoint(start.x, start.y - 50));
    bar->EndResize();
    EXPECT_EQ(bar->GetDockedSize().cy, 150);
    AfxPumpMessages();
    bar->GetWindowRect(&window);
    EXPECT_EQ(window.Height(), 150);

    // With the mouse on the edge.
    QWidget* w = bar->GetWidget();
    // The mouse goes from y = 1 to y = 21 in the bar's own coordinates, so the top edge moves 20
    // down and the height falls from 150 to 130.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(50, 1));
    EXPECT_TRUE(bar->IsResizing());
    QTest::mouseMove(w, QPoint(50, 21));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(50, 21));
    AfxPumpMessages();
    EXPECT_FALSE(bar->IsResizing());
    EXPECT_EQ(bar->GetDockedSize().cy, 130);
}

TEST_F(MainFrameTest, FindsOpenDiagramsByElementAndByParent)
{
    auto* classes = new CMultiDocTemplate(8, RUNTIME_CLASS(CClassDiagDoc), RUNTIME_CLASS(CTestChild),
                                          RUNTIME_CLASS(CZoomRecordingView));
    auto* states = new CMultiDocTemplate(12, RUNTIME_CLASS(CStateDiagDoc), RUNTIME_CLASS(CTestChild),
                                         RUNTIME_CLASS(CZoomRecordingView));
    // The class template is added before the state template and the table follows the same order,
    // so the order in which the documents are made is also the one expected from the scan.
    app->AddDocTemplate(classes);
    app->AddDocTemplate(states);
    // element id, parent id, template
    const struct
    {
        QLMKERNELID element;
        QLMKERNELID parent;
        CDocTemplate* tmpl;
    } diagrams[] = {{10, 1, classes}, {11, 2, classes}, {12, 1, classes}, {20, 1, states}, {21, 2, states}};
    // Entry i belongs to row i of the table; both loops below rely on the shared index.
    std::vector<CGraficDoc*> made;
    for (const auto& d : diagrams) {
        // A null path makes a new, empty document together with its child frame and view. The ids
        // are set afterwards, as the template knows nothing of them.
        auto* doc = dynamic_cast<CGraficDoc*>(d.tmpl->OpenDocumentFile(nullptr));
        ASSERT_NE(doc, nullptr);
        doc->SetElementId(d.element);
        doc->SetParentElementId(d.parent);
        made.push_back(doc);
    }
    AfxPumpMessages();

    for (std::size_t i = 0; i < made.size(); ++i) {
        POSITION pos = made[i]->GetFirstViewPosition();
        EXPECT_EQ(frame->FindDiagramView(diagrams[i].element), made[i]->GetNextView(pos)) << i;
    }
    EXPECT_EQ(frame->FindDiagramView(99), nullptr);

    // Parent 1 has the diagrams 10, 12 and 20, parent 2 has 11 and 21, and parent 3 has none,
    // which covers a scan that finds nothing.
    for (QLMKERNELID parent : {QLMKERNELID(1), QLMKERNELID(2), QLMKERNELID(3)}) {
        std::vector<CGraficDoc*> found, expected;
        // The scan keeps its place inside the frame and stays at the end once it has returned
        // null, so it must be started again for each parent.
        frame->BeginDiagramScan();
        while (CGraficDoc* doc = frame->FindNextDiagram(parent)) found.push_back(doc);
        EXPECT_EQ(frame->FindNextDiagram(parent), nullptr) << "stays at the end";
        for (std::size_t i = 0; i < made.size(); ++i)
            if (diagrams[i].parent == parent) expected.push_back(made[i]);
        EXPECT_EQ(found, expected) << parent;
    }
    // Without a symbol of the element anywhere, no view and no symbol.
    EXPECT_EQ(frame->FindSymbolView(10), nullptr);
    // The symbol is a second result that FindSymbolView leaves in the frame; after a search
    // without success it has to be null as well.
    EXPECT_EQ(frame->GetFoundSymbol(), nullptr);
    // These documents are not in the fixture's list, so they are closed here, while the frame and
    // the templates still exist.
    app->CloseAllDocuments(TRUE);
    AfxPumpMessages();
}

} // namespace
