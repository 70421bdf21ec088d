// Frames, documents and views: command routing, bar layout, status prompts,
// idle updates of the status bar, the menu bar, painting and printing a view.
#include "framework/gdi/CDC.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CPrinterDC.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <unistd.h>

namespace {

// One fixture builds an application, a document, a frame, a view and a status bar, and the tests
// drive them with messages, key clicks and Qt signals. Command handlers append their owner's name
// to this shared list, so its contents show who handled a command and in what order. It outlives a
// single test, which is why SetUp clears it. A separate application class at the end checks that
// Run does idle work and returns once the main window is gone.
std::vector<std::string> g_ran;

std::string Text(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

void EnsureFrameApp()
{
    // QApplication keeps references to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    // The platform plugin is chosen when QApplication is constructed, so this must come first. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("Tester") {}
    void OnAppCmd() { g_ran.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(500, OnAppCmd)
END_MESSAGE_MAP()

class CTestDoc : public CDocument
{
public:
    // The document is a member of the fixture, not a heap object, so it must not be deleted when
    // its last view goes.
    CTestDoc() { m_bAutoDelete = FALSE; }
    void OnDocCmd() { g_ran.push_back("doc"); }
    void OnShared() { g_ran.push_back("doc shared"); }
    void OnUpdateGrayed(CCmdUI* p) { p->Enable(FALSE); }
    void OnUpdateCount(CCmdUI* p) { p->SetText("42"); }
    DECLARE_MESSAGE_MAP()
};

// 505 is also in the view's map, to show which of the two is asked first. 502 has a working
// command handler as well as an update handler that disables it, so only the disabling can keep it
// from running.
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(501, OnDocCmd)
    ON_COMMAND(505, OnShared)
    ON_COMMAND(502, OnDocCmd)
    ON_UPDATE_COMMAND_UI(502, OnUpdateGrayed)
    ON_UPDATE_COMMAND_UI(600, OnUpdateCount)
END_MESSAGE_MAP()

class CTestView : public CView
{
    DECLARE_DYNCREATE(CTestView)
public:
    // The square covers 5 to 14 in both directions, so the pixel read at 8,8 by the painting test
    // lies inside it.
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(5, 5, 10, 10, RGB(0, 0, 255)); }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        ++updates;
        CView::OnUpdate(pSender, lHint, pHint);
    }
    void OnViewCmd() { g_ran.push_back("view"); }
    void OnShared() { g_ran.push_back("view shared"); }
    int updates = 0;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(503, OnViewCmd)
    ON_COMMAND(505, OnShared)
END_MESSAGE_MAP()

class CMainFrame : public CFrameWnd
{
public:
    void OnFrameCmd() { g_ran.push_back("frame"); }
    CStatusBar status;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_COMMAND(504, OnFrameCmd)
END_MESSAGE_MAP()

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureFrameApp();
        g_ran.clear();
        // A newline ends the prompt part of a string: selecting 501 shows "Run the document
        // command" without "Doc". 600 and 601 are the texts of the status bar panes.
        AfxGetAppResources()->AddStrings({{700, "Tester\n\nTester"}, {501, "Run the document command\nDoc"},
                                          {600, "00"}, {601, "CAP"}});
        // Strings, accelerators and menu share the ID 700 and have to be registered before
        // LoadFrame(700) looks them up.
        AfxGetAppResources()->AddAccelerators({700, {{FVIRTKEY | FCONTROL, 'D', 501}, {FVIRTKEY, VK_F4, 504}}});
        AfxGetAppResources()->AddMenu({700, {{MF_POPUP, 0, "Edit", {{MF_STRING, 501, "Doc", {}},
                                                                    {MF_STRING, 502, "Grayed", {}},
                                                                    {MF_STRING, 599, "Nobody", {}}}}}});
        // The context tells LoadFrame which view class to create and which document to attach it
        // to; GetActiveView below relies on that view.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
        context.m_pCurrentDoc = &doc;
        pFrame = new CMainFrame; // frames delete themselves with their window
        ASSERT_TRUE(frame().LoadFrame(700, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context));
        ASSERT_TRUE(frame().status.Create(pFrame));
        // Pane 0 is the separator, so the pane for 600 has index 1, the one the idle test reads.
        const UINT indicators[] = {ID_SEPARATOR, 600, 601};
        frame().status.SetIndicators(indicators, 3);
        frame().MoveWindow(0, 0, 400, 300);
        frame().ShowWindow(SW_SHOW);
        app.m_pMainWnd = pFrame;
        view = static_cast<CTestView*>(frame().GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // Destroying the window also deletes the frame, so pFrame must not be used after this. The
        // document and application are fixture members and are still alive here.
        if (pFrame) pFrame->DestroyWindow();
        AfxPumpMessages();
        EXPECT_EQ(app.m_pMainWnd, nullptr) << "the main window's end clears it";
    }
    CMainFrame& frame() { return *pFrame; }

    CTestApp app;
    CTestDoc doc;
    CMainFrame* pFrame = nullptr;
    CTestView* view = nullptr;
};

TEST_F(FrameTest, CommandsRouteThroughViewDocumentFrameAndApplication)
{
    CString title;
    frame().GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), "Tester");
    EXPECT_EQ(view->GetDocument(), &doc);
    // SendMessage returns after the handler has run, so the list is complete without pumping.
    // Seven commands leave five entries, and 505 reaches the view but not the document.
    for (UINT id : {503u, 501u, 504u, 500u, 505u, 502u, 599u}) frame().SendMessage(WM_COMMAND, id);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"view", "doc", "frame", "app", "view shared"}))
        << "502 is disabled by its update handler; 599 has no handler";
}

TEST_F(FrameTest, AcceleratorsOfTheFrameTurnKeysIntoCommands)
{
    QWidget* target = view->GetWidget();
    QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_F4);
    QTest::keyClick(target, Qt::Key_D); // no Ctrl: not an accelerator
    EXPECT_EQ(g_ran, (std::vector<std::string>{"doc", "frame"}));
}

// A plain Qt widget inside the frame (a hosted editor's text) that takes
// every key it is given.
class CKeyEater : public QWidget
{
public:
    using QWidget::QWidget;
    std::vector<int> eaten;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // QTest sends a press of Control itself before a key with that modifier; leaving it out
        // keeps the list to the keys under test.
        if (e->key() != Qt::Key_Control) eaten.push_back(e->key());
        e->accept();
    }
};

TEST_F(FrameTest, AcceleratorsComeBeforeAPlainWidgetThatWouldTakeTheKey)
{
    // The three Ctrl keys cover the three outcomes: 501 has an enabled handler, 502 is disabled by
    // its update handler, and 599 has no handler at all.
    AfxGetAppResources()->AddAccelerators({701, {{FVIRTKEY | FCONTROL, 'D', 501}, {FVIRTKEY | FCONTROL, 'G', 502},
                                                {FVIRTKEY | FCONTROL, 'H', 599}}});
    frame().LoadAccelTable(701);
    auto* eater = new CKeyEater(view->GetWidget());
    eater->setFocusPolicy(Qt::StrongFocus);
    eater->show();
    // A widget becomes the application's focus widget only in the active window, so the frame is
    // activated before setFocus.
    QApplication::setActiveWindow(frame().GetWidget());
    eater->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), eater);
    QTest::keyClick(eater, Qt::Key_D, Qt::ControlModifier); // an enabled command: it runs, the widget sees nothing
    QTest::keyClick(eater, Qt::Key_G, Qt::ControlModifier); // disabled now: the widget keeps the key
    QTest::keyClick(eater, Qt::Key_H, Qt::ControlModifier); // no handler: the widget keeps the key
    QTest::keyClick(eater, Qt::Key_D);                      // no accelerator
    EXPECT_EQ(g_ran, (std::vector<std::string>{"doc"}));
    EXPECT_EQ(eater->eaten, (std::vector<int>{Qt::Key_G, Qt::Key_H, Qt::Key_D}));
}

TEST_F(FrameTest, BarsTakeTheirEdgesAndTheViewTheRest)
{
    CRect client, bar, pane;
    frame().GetClientRect(&client);
    frame().status.GetWindowRect(&bar);
    frame().ScreenToClient(&bar);
    view->GetWindowRect(&pane);
    frame().ScreenToClient(&pane);
    // The bar is 20 high at the bottom and the view ends where it starts: in a client area 280
    // high, the bar would take 260 to 280 and the view 0 to 260.
    EXPECT_EQ(Text(bar), Text(CRect(0, client.bottom - 20, client.right, client.bottom)));
    EXPECT_EQ(Text(pane), Text(CRect(0, 0, client.right, client.bottom - 20)));
    frame().status.ShowWindow(SW_HIDE);
    frame().RecalcLayout();
    view->GetWindowRect(&pane);
    frame().ScreenToClient(&pane);
    EXPECT_EQ(Text(pane), Text(client));
}

TEST_F(FrameTest, PromptsIdleUpdatesAndTheMenuBar)
{
    frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(501, MF_HILITE), 0);
    EXPECT_EQ(std::string(frame().GetMessageText().GetString()), "Run the document command");
    // Flags of 0xFFFF with no menu are the Windows notice that the menu has closed, which brings
    // back the idle prompt.
    frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(std::string(frame().GetMessageText().GetString()), "Ready");

    // The idle pass runs the document's update handler for 600, which replaces the pane's initial
    // "00" with "42".
    AfxIdleUpdate();
    EXPECT_EQ(std::string(frame().status.GetPaneText(1).GetString()), "42");

    QMenuBar* bar = frame().GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* edit = bar->actions().at(0)->menu();
    ASSERT_NE(edit, nullptr);
    // Qt emits this signal just before a menu opens. Emitting it by hand gives the items their
    // update without showing the menu.
    emit edit->aboutToShow();
    QList<QAction*> items = edit->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled()) << "its update handler disables it";
    EXPECT_FALSE(items[2]->isEnabled()) << "no handler anywhere";
    items[0]->trigger();
    EXPECT_TRUE(g_ran.empty()) << "a menu command is posted";
    AfxPumpMessages();
    EXPECT_EQ(g_ran, (std::vector<std::string>{"doc"}));
}

TEST_F(FrameTest, ViewsPaintThroughOnDrawHearUpdatesAndPrint)
{
    QImage shown = view->GetWidget()->grab().toImage();
    // The mask drops the alpha byte. Qt keeps blue in the low byte, so RGB(0, 0, 255) reads back
    // as 0x0000FF.
    EXPECT_EQ(shown.pixel(8, 8) & 0xFFFFFF, 0x0000FFu);
    int before = view->updates;
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(view->updates, before + 1);
    doc.UpdateAllViews(view);
    EXPECT_EQ(view->updates, before + 1) << "the sender is not told";

    std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("frametest-" + std::to_string(::getpid()) + ".pdf");
    CPrinterDC dc;
    ASSERT_TRUE(dc.CreatePrinter(nullptr, pdf.c_str()));
    EXPECT_TRUE(view->DoPrint(dc, "view"));
    EXPECT_EQ(dc.GetPageCount(), 1);
    EXPECT_TRUE(std::filesystem::file_size(pdf) > 0);
    std::filesystem::remove(pdf);

    // The File menu's Print asks for the printer through the hook and prints there.
    CScriptedModalHook hook;
    std::filesystem::path chosen =
        std::filesystem::temp_directory_path() / ("frameprint-" + std::to_string(::getpid()) + ".pdf");
    // The lambda returns a value, so gtest's ASSERT macros cannot be used in it; the null check
    // after EXPECT_NE guards the call instead. It holds chosen by reference, which must therefore
    // outlive its use.
    hook.onCommon = [&](CCommonDialog* d) -> INT_PTR {
        auto* print = dynamic_cast<CPrintDialog*>(d);
        EXPECT_NE(print, nullptr);
        if (print) print->SetOutputFile(chosen.c_str());
        return IDOK;
    };
    frame().SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_TRUE(hook.messageBoxes.empty());
    std::filesystem::remove(chosen);
    hook.onCommon = [](CCommonDialog*) -> INT_PTR { return IDCANCEL; };
    frame().SendMessage(WM_COMMAND, ID_FILE_PRINT); // cancelled: nothing printed, nothing said
    EXPECT_TRUE(hook.messageBoxes.empty());

    // Only the last part of the path becomes the title, and setting it also changes the frame's
    // caption.
    doc.SetPathName("/tmp/model.prj");
    EXPECT_EQ(std::string(doc.GetTitle().GetString()), "model.prj");
    CString title;
    frame().GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), "model.prj - Tester") << "the document's title before the frame's";
}

} // namespace

namespace {

class CIdleApp : public CWinApp
{
public:
    CIdleApp() : CWinApp("Idle") {}
    BOOL OnIdle(LONG lCount) override
    {
        ++idles;
        CWinApp::OnIdle(lCount);
        // The first idle turn closes the main window, which ends the loop.
        if (idles == 1 && m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);
        // FALSE reports that no idle work is left. The count test above posts the close on the
        // first turn only, however often idle work runs.
        return FALSE;
    }
    // A value other than zero shows that Run's result really comes from here.
    int ExitInstance() override { return 3; }
    int idles = 0;
};

TEST(Application, RunLoopsWithIdleWorkUntilTheMainWindowGoes)
{
    EnsureFrameApp();
    CIdleApp app;
    // On the heap and never deleted here, because the frame deletes itself when its window goes.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    frame->ShowWindow(SW_SHOW);
    // This must be set before Run: OnIdle posts the close only if it finds a main window on its
    // first turn, and nothing else in this test would end the loop.
    app.m_pMainWnd = frame;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    EXPECT_EQ(app.Run(), 3) << "ExitInstance's code";
    EXPECT_GE(app.idles, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

} // namespace
