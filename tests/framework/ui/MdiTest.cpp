// The multiple-document frame: children in the MDI client, routing to the
// active child's document, menus that follow the active child, closing.
#include "framework/gdi/CDC.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QPointer>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace {

std::vector<std::string> g_heard;

void EnsureMdiApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

class CNamedDoc : public CDocument
{
public:
    explicit CNamedDoc(const char* name) : m_name(name) { m_bAutoDelete = FALSE; }
    void OnSave() { g_heard.push_back(m_name + " save"); }
    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNamedDoc, CDocument)
    ON_COMMAND(800, OnSave)
END_MESSAGE_MAP()

class CPlainView : public CView
{
    DECLARE_DYNCREATE(CPlainView)
public:
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(CPlainView, CView)

class CMainMdi : public CMDIFrameWnd
{
public:
    void OnAbout() { g_heard.push_back("about"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainMdi, CMDIFrameWnd)
    ON_COMMAND(801, OnAbout)
END_MESSAGE_MAP()

std::string FirstMenuTitle(CFrameWnd* frame)
{
    QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
    return bar && !bar->actions().isEmpty() ? bar->actions().at(0)->text().toStdString() : "";
}

// The main frame made and shown, with its own menu (File, About) in `menu`.
void ShowWithFileMenu(CWinApp& app, CMDIFrameWnd* main, CMenu& menu)
{
    ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    menu.CreateMenu();
    CMenu file;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, 801, "About");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    main->SetMenu(&menu);
}

// A menu of a child's document: Document, Save.
void MakeDocumentMenu(CMenu& menu)
{
    menu.CreateMenu();
    CMenu edit;
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, 800, "Save");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), "&Document");
}

TEST(Mdi, ChildrenRouteToTheirDocumentsAndCarryTheirMenus)
{
    EnsureMdiApp();
    g_heard.clear();
    CWinApp app("Mdi");
    auto* main = new CMainMdi;
    CMenu mainMenu;
    ShowWithFileMenu(app, main, mainMenu);
    EXPECT_EQ(FirstMenuTitle(main), "&File");

    CNamedDoc first("first"), second("second");
    CMDIChildWnd* children[2] = {new CMDIChildWnd, new CMDIChildWnd};
    CNamedDoc* docs[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPlainView);
        context.m_pCurrentDoc = docs[i];
        ASSERT_TRUE(children[i]->Create(nullptr, docs[i]->m_name.c_str(), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                        CRect(0, 0, 300, 200), main, &context));
    }
    CMenu docMenu;
    MakeDocumentMenu(docMenu);
    children[1]->SetSharedMenu(&docMenu);

    EXPECT_EQ(children[0]->GetParent(), main->GetMDIClient());
    EXPECT_EQ(main->MDIGetActive(), children[1]) << "the last one made is active";
    EXPECT_EQ(FirstMenuTitle(main), "&Document");
    main->SendMessage(WM_COMMAND, 800);
    main->SendMessage(WM_COMMAND, 801);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"second save", "about"}));
    EXPECT_EQ(main->GetActiveDocument(), &second);

    g_heard.clear();
    main->MDIActivate(children[0]);
    EXPECT_EQ(main->MDIGetActive(), children[0]);
    EXPECT_EQ(FirstMenuTitle(main), "&File") << "a child without a menu shows the frame's own";
    main->SendMessage(WM_COMMAND, 800);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"first save"}));
    main->MDITile();
    main->MDICascade();
    // Cascaded: one size for both, the second a title bar lower and right, each
    // far larger than its title bar.
    {
        CRect a, b;
        children[0]->GetWindowRect(&a);
        children[1]->GetWindowRect(&b);
        EXPECT_EQ(a.Size(), b.Size());
        EXPECT_GT(b.left, a.left);
        EXPECT_EQ(b.left - a.left, b.top - a.top);
        EXPECT_GE(a.Height(), 100);
    }

    // The user closes the first child: it goes (with its view) at the next turn of the loop.
    children[0]->SubWindow()->close();
    EXPECT_NE(first.GetFirstViewPosition(), nullptr);
    AfxPumpMessages();
    EXPECT_EQ(first.GetFirstViewPosition(), nullptr);
    EXPECT_EQ(main->MDIGetActive(), children[1]);
    EXPECT_EQ(FirstMenuTitle(main), "&Document");

    main->DestroyWindow(); // takes the remaining child and view with it
    AfxPumpMessages();
    EXPECT_EQ(second.GetFirstViewPosition(), nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// The frame closes from its own queue (the user's close): it goes inside its
// own message and its MDI client later, when Qt is done; the client's last
// signals must not reach the deleted frame.
TEST(Mdi, AFrameClosedInsideItsOwnMessageLeavesNothingBehind)
{
    EnsureMdiApp();
    CWinApp app("Mdi");
    auto* main = new CMainMdi;
    ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    main->ShowWindow(SW_SHOW);
    CNamedDoc doc("doc");
    for (int i = 0; i < 2; ++i) {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPlainView);
        context.m_pCurrentDoc = &doc;
        auto* child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create(nullptr, "child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                                  main, &context));
    }
    QPointer<QWidget> widget = main->GetWidget();
    main->PostMessage(WM_CLOSE);
    AfxPumpMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
}

// A view that owns plain widgets of its own (as a hosted editor does) and
// deletes them when it is destroyed.
class COwningView : public CView
{
    DECLARE_DYNCREATE(COwningView)
public:
    void OnDraw(CDC*) override {}
    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CView::OnCreate(cs) == -1) return -1;
        m_own = new QWidget(GetWidget());
        new QWidget(m_own);
        return 0;
    }
    void OnDestroy() override
    {
        delete m_own.data();
        CView::OnDestroy();
    }
    QPointer<QWidget> m_own;
};

IMPLEMENT_DYNCREATE(COwningView, CView)

// A child closed from inside its own sub-window's events (its close box, its
// window menu, a posted close) while its view takes widgets of its own with
// it: each window goes once, nothing deleted is touched again, and the
// sub-window leaves the client.
TEST(Mdi, AChildClosedFromItsOwnSubWindowGoesOnceWithWhatItsViewOwns)
{
    EnsureMdiApp();
    CWinApp app("Mdi");
    auto* main = new CMainMdi;
    ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    const std::pair<const char*, std::function<void(CMDIChildWnd*)>> ways[] = {
        {"sub-window closed", [](CMDIChildWnd* c) { c->SubWindow()->close(); }},
        {"posted close", [](CMDIChildWnd* c) { c->PostMessage(WM_CLOSE); }},
        {"sent close", [](CMDIChildWnd* c) { c->SendMessage(WM_CLOSE); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        CNamedDoc doc("doc");
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(COwningView);
        context.m_pCurrentDoc = &doc;
        auto* child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create(nullptr, "child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 300, 200), main, &context));
        QPointer<QMdiSubWindow> sub = child->SubWindow();
        ASSERT_FALSE(sub.isNull());
        close(child);
        AfxPumpMessages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sub.isNull());
        EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
        EXPECT_EQ(main->MDIGetActive(), nullptr);
    }
    main->DestroyWindow();
    AfxPumpMessages();
}

} // namespace

// Many children closed at once under a hold: the frame's menu and the active
// child are followed once, when the hold ends, not once per child closed.
class CCountingMdi : public CMDIFrameWnd
{
public:
    void OnUpdateFrameMenu(CMDIChildWnd* pActive) override
    {
        ++updates;
        CMDIFrameWnd::OnUpdateFrameMenu(pActive);
    }
    int updates = 0;
};

TEST(Mdi, ChildrenClosedUnderAHoldAreFollowedOnceWhenItEnds)
{
    EnsureMdiApp();
    CWinApp app("Mdi");
    auto* main = new CCountingMdi;
    CMenu mainMenu;
    ShowWithFileMenu(app, main, mainMenu);

    std::vector<CNamedDoc*> docs;
    std::vector<CMDIChildWnd*> children;
    CMenu docMenu;
    MakeDocumentMenu(docMenu);
    for (int i = 0; i < 6; ++i) {
        docs.push_back(new CNamedDoc("doc"));
        auto* child = new CMDIChildWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPlainView);
        context.m_pCurrentDoc = docs.back();
        ASSERT_TRUE(child->Create(nullptr, "doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                                  main, &context));
        child->SetSharedMenu(&docMenu);
        children.push_back(child);
    }
    AfxPumpMessages();
    EXPECT_EQ(FirstMenuTitle(main), "&Document");

    main->updates = 0;
    {
        const CMDIFrameWnd::MenuUpdateHold outer(main);
        {
            const CMDIFrameWnd::MenuUpdateHold inner(main);
            for (std::size_t i = 0; i + 1 < children.size(); ++i)
                children[i]->DestroyWindow();
        }
        EXPECT_EQ(main->updates, 0) << "an inner hold's end follows nothing while the outer one holds";
        children.back()->DestroyWindow();
        EXPECT_EQ(main->updates, 0);
    }
    EXPECT_EQ(main->updates, 1);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_EQ(FirstMenuTitle(main), "&File") << "with no child left the frame shows its own menu";

    // Without a hold each change is followed as it comes.
    const CMDIFrameWnd::MenuUpdateHold none(nullptr);
    main->DestroyWindow();
    AfxPumpMessages();
    for (CNamedDoc* doc : docs) {
        EXPECT_EQ(doc->GetFirstViewPosition(), nullptr);
        delete doc;
    }
}
