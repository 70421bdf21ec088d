// Messages sent from other threads, leave tracking, per-item tree states and
// the command line.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CrossThreadSend.h"
#include "framework/ui/MouseLeave.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTreeWidget>

#include <atomic>
#include <thread>

namespace {

constexpr UINT WM_TEST_ASK = WM_APP + 7;

class CAskedWnd : public CWnd
{
public:
    // Doubles wParam, so a sender can tell that its own argument went in and the result came back:
    // 21 gives 42.
    LRESULT OnAsk(WPARAM wParam, LPARAM)
    {
        onUiThread = AfxIsUiThread();
        ++calls;
        return LRESULT(wParam * 2);
    }
    void OnMouseLeave() override
    {
        ++leaves;
        CWnd::OnMouseLeave();
    }
    bool onUiThread = false;
    int calls = 0;
    int leaves = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAskedWnd, CWnd)
    ON_MESSAGE(WM_TEST_ASK, OnAsk)
END_MESSAGE_MAP()

// Runs the event loop until the flag is set (bounded).
void PumpUntil(const std::atomic<bool>& flag)
{
    // Each round sleeps 1 ms besides handling events, so a flag that is never set ends the loop
    // after 2000 rounds instead of spinning forever.
    for (int i = 0; i < 2000 && !flag; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

} // namespace

TEST(CrossThreadSend, RunsOnTheWindowsThreadAndBlocksTheSender)
{
    EnsureApp();
    CAskedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "asked", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    std::atomic<bool> finished{false};
    // A plain variable is enough here: the sender writes it before it sets the flag, and the test
    // reads it only after join().
    LRESULT answer = -1;
    std::thread sender([&] {
        answer = wnd.SendMessage(WM_TEST_ASK, 21, 0);
        finished = true;
    });
    // Nothing runs until the user-interface thread takes its messages.
    QThread::msleep(20);
    // The sender had 20 ms to get going, yet this thread has handled no messages, so the call must
    // still be waiting and the handler must not have run on the sender's thread.
    EXPECT_FALSE(finished);
    EXPECT_EQ(wnd.calls, 0);
    PumpUntil(finished);
    sender.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(wnd.calls, 1);
    EXPECT_TRUE(wnd.onUiThread);
}

TEST(CrossThreadSend, AWindowGoneBeforeItsTurnAnswersZero)
{
    EnsureApp();
    auto* wnd = new CAskedWnd;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "asked", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    // The handle is taken before the thread starts, because the object is deleted while the send
    // is pending and the sender must not touch it.
    HWND hWnd = wnd->GetSafeHwnd();
    std::atomic<bool> finished{false};
    // Starts at -1 so that the 0 checked at the end must have been written by the send. A handler
    // that did run would have answered 10.
    LRESULT answer = -1;
    std::thread sender([&] {
        answer = AfxSendMessageFromThread(hWnd, WM_TEST_ASK, 5, 0);
        finished = true;
    });
    QThread::msleep(20);
    // The sleep above handles no messages, so a message sent by then is still waiting when its
    // window goes. The pumping afterwards must release the sender although there is no window left
    // to answer.
    wnd->DestroyWindow();
    delete wnd;
    PumpUntil(finished);
    sender.join();
    EXPECT_EQ(answer, 0);
}

TEST(CrossThreadSend, AWaitingThreadCanRunTheSentMessagesItself)
{
    EnsureApp();
    CAskedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "asked", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    std::atomic<bool> finished{false};
    std::thread sender([&] {
        // Each send blocks until it is answered, so the three messages come one after another and
        // the loop below has to serve the sender several times.
        for (int i = 1; i <= 3; ++i) wnd.SendMessage(WM_TEST_ASK, WPARAM(i), 0);
        finished = true;
    });
    // The user-interface thread waits for the sender without an event loop.
    for (int i = 0; i < 4000 && !finished; ++i) {
        // Runs what other threads have sent without any Qt event loop; without this call the
        // sender would stay blocked in its first send. The loop is bounded at 4000 rounds of half
        // a millisecond, about two seconds.
        AfxProcessSentMessages();
        QThread::usleep(500);
    }
    sender.join();
    EXPECT_EQ(wnd.calls, 3);
    // On the user-interface thread a send runs at once.
    EXPECT_EQ(AfxSendMessageFromThread(wnd.GetSafeHwnd(), WM_TEST_ASK, 4, 0), 8);
}

TEST(MouseLeave, OneMessagePerRequestAndNoneWithoutOne)
{
    EnsureApp();
    CAskedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "leave", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    QEvent leave(QEvent::Leave);
    // No tracking has been requested yet, so a Qt leave event alone must not reach OnMouseLeave.
    QCoreApplication::sendEvent(wnd.GetWidget(), &leave);
    EXPECT_EQ(wnd.leaves, 0);

    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = wnd.GetSafeHwnd();
    ASSERT_TRUE(TrackMouseEvent(&tme));
    EXPECT_TRUE(AfxIsTrackingMouseLeave(wnd.GetSafeHwnd()));
    QCoreApplication::sendEvent(wnd.GetWidget(), &leave);
    // The first leave uses up the request, so this second one adds nothing: the count stops at 1
    // and tracking reads as off.
    QCoreApplication::sendEvent(wnd.GetWidget(), &leave);
    EXPECT_EQ(wnd.leaves, 1);
    EXPECT_FALSE(AfxIsTrackingMouseLeave(wnd.GetSafeHwnd()));

    // Cancelled tracking sends nothing.
    ASSERT_TRUE(TrackMouseEvent(&tme));
    // TME_CANCEL together with TME_LEAVE withdraws the request just made, so the next leave keeps
    // the count at 1.
    tme.dwFlags = TME_LEAVE | TME_CANCEL;
    ASSERT_TRUE(TrackMouseEvent(&tme));
    QCoreApplication::sendEvent(wnd.GetWidget(), &leave);
    EXPECT_EQ(wnd.leaves, 1);
}

TEST(MouseLeave, AScrollAreaLeavesByItsClientArea)
{
    EnsureApp();
    class CLeaveTree : public CTreeCtrl
    {
    public:
        void OnMouseLeave() override { ++leaves; }
        int leaves = 0;
    } tree;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 150), &parent, 9));
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = tree.GetSafeHwnd();
    TrackMouseEvent(&tme);
    auto* qt = static_cast<QTreeWidget*>(tree.GetWidget());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(qt, &leave); // the frame around the client area
    EXPECT_EQ(tree.leaves, 0);
    // The viewport is the client area of a scroll area. The request must have survived the leave
    // of the frame, or this event would count nothing.
    QCoreApplication::sendEvent(qt->viewport(), &leave);
    EXPECT_EQ(tree.leaves, 1);
}

TEST(TreeStates, SelectedIsPerItemAndTheCaretMovesOnlyItsOwn)
{
    EnsureApp();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 150), &parent, 9));
    HTREEITEM a = tree.InsertItem("a");
    HTREEITEM b = tree.InsertItem("b");
    HTREEITEM c = tree.InsertItem("c");
    HTREEITEM d = tree.InsertItem("d");

    tree.SelectItem(a);
    EXPECT_EQ(tree.GetItemState(a, TVIS_SELECTED), TVIS_SELECTED);
    tree.SetItemState(c, TVIS_SELECTED, TVIS_SELECTED);
    // The second argument gives the new bits and the third says which bits may change, so both
    // states are set by one call.
    tree.SetItemState(d, TVIS_SELECTED | TVIS_BOLD, TVIS_SELECTED | TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(c, TVIS_SELECTED), TVIS_SELECTED);
    EXPECT_EQ(tree.GetItemState(d, 0xFF), UINT(TVIS_SELECTED | TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(b, TVIS_SELECTED), 0u);
    // The selected state of c and d does not move the caret: the selected item is still the one
    // SelectItem chose.
    EXPECT_EQ(tree.GetSelectedItem(), a);

    // The caret moves: the old caret loses its state, the others keep theirs.
    tree.SelectItem(b);
    EXPECT_EQ(tree.GetItemState(a, TVIS_SELECTED), 0u);
    EXPECT_EQ(tree.GetItemState(b, TVIS_SELECTED), TVIS_SELECTED);
    EXPECT_EQ(tree.GetItemState(c, TVIS_SELECTED), TVIS_SELECTED);
    EXPECT_EQ(tree.GetItemState(d, TVIS_SELECTED | TVIS_BOLD), UINT(TVIS_SELECTED | TVIS_BOLD));

    // Clearing one state keeps the other.
    tree.SetItemState(d, 0, TVIS_SELECTED);
    EXPECT_EQ(tree.GetItemState(d, 0xFF), TVIS_BOLD);
    tree.SetItemState(d, 0, TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(d, 0xFF), 0u);
    TVITEM item;
    item.mask = TVIF_STATE;
    item.hItem = c;
    // The mask asks for the state field, stateMask for the bits of interest. Item c was never made
    // bold, so only the selected bit comes back.
    item.stateMask = TVIS_SELECTED | TVIS_BOLD;
    ASSERT_TRUE(tree.GetItem(&item));
    EXPECT_EQ(item.state, TVIS_SELECTED);
}

namespace {

// One row: the arguments after the program name, then the command, file name and embedding flag
// that parsing must give.
struct CommandLineCase
{
    std::vector<const char*> args;
    int command;
    const char* file;
    BOOL embedded;
};

} // namespace

TEST(CommandLine, ArgumentsBecomeTheShellCommand)
{
    // A leading slash is a path here, not a switch, and a lone "-" counts as a file name. Only the
    // first file name is kept: "second.prj" is dropped, and the "printer" after -pt does not
    // replace "a.prj".
    const CommandLineCase cases[] = {
        {{}, CCommandLineInfo::FileNew, "", FALSE},
        {{"/home/u/demo.vxl"}, CCommandLineInfo::FileOpen, "/home/u/demo.vxl", FALSE},
        {{"-p", "a.prj"}, CCommandLineInfo::FilePrint, "a.prj", FALSE},
        {{"-pt", "a.prj", "printer"}, CCommandLineInfo::FilePrintTo, "a.prj", FALSE},
        {{"-Embedding"}, CCommandLineInfo::FileNew, "", TRUE},
        {{"-dde"}, CCommandLineInfo::FileDDE, "", FALSE},
        {{"-Unregserver"}, CCommandLineInfo::AppUnregister, "", FALSE},
        {{"first.prj", "second.prj"}, CCommandLineInfo::FileOpen, "first.prj", FALSE},
        {{"-"}, CCommandLineInfo::FileOpen, "-", FALSE},
    };
    CWinApp app("CommandLine");
    for (const CommandLineCase& c : cases) {
        std::vector<char*> argv{const_cast<char*>("prog")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        // Built like the arguments of main: program name first, null pointer last. The null is not
        // counted, so "-p a.prj" makes a vector of 4 and a count of 3.
        argv.push_back(nullptr);
        AfxSetCommandLine(int(argv.size() - 1), argv.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        // Names the failing row. The empty row needs its own text, as front() on an empty vector
        // is undefined.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_STREQ(info.m_strFileName.GetString(), c.file);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bShowSplash, !c.embedded);
    }
    // Clears the command line so that the last row's arguments do not stay behind for later tests.
    AfxSetCommandLine(0, nullptr);
}

namespace {

class CShellApp : public CWinApp
{
public:
    CShellApp() : CWinApp("Shell") {}
    void OnNew() { news.push_back("new"); }
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override
    {
        news.push_back(std::string("open ") + lpszFileName);
        // The null result is what makes ProcessShellCommand report failure for FileOpen below,
        // although the attempt itself is logged.
        return nullptr; // nothing opens
    }
    std::vector<std::string> news;
    DECLARE_MESSAGE_MAP()
};

// The FileNew command arrives at OnNew through this entry, so the "new" in the log shows that the
// command was routed through the message map.
BEGIN_MESSAGE_MAP(CShellApp, CWinApp)
    ON_COMMAND(0xE100, OnNew)
END_MESSAGE_MAP()

} // namespace

TEST(CommandLine, ProcessingRunsTheApplicationsNewOrOpen)
{
    EnsureApp();
    CShellApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    app.m_pMainWnd = &main;
    CCommandLineInfo info;
    // A fresh CCommandLineInfo asks for FileNew, so this logs "new" without setting a command.
    EXPECT_TRUE(app.ProcessShellCommand(info));
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = "/tmp/missing.vxl";
    EXPECT_FALSE(app.ProcessShellCommand(info)); // the open failed
    // Succeeds without doing anything: the log checked below has no entry for it.
    info.m_nShellCommand = CCommandLineInfo::FileNothing;
    EXPECT_TRUE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.news, (std::vector<std::string>{"new", "open /tmp/missing.vxl"}));
    app.m_pMainWnd = nullptr;
    // Without a main window the new document has nowhere to go.
    info.m_nShellCommand = CCommandLineInfo::FileNew;
    EXPECT_FALSE(app.ProcessShellCommand(info));
}
