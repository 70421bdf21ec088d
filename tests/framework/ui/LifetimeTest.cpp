// Windows that go while their messages, timers and menus are still about:
// nothing reaches a destroyed window, and nothing touches a deleted one.
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

void EnsureLifetimeApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

class LifetimeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureLifetimeApp(); }
    void TearDown() override { AfxPumpMessages(); }
};

std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A window on the heap that deletes itself when its window goes, as frames
// and views do; its handlers can be told to destroy it.
class CSelfDeleting : public CWnd
{
public:
    bool destroyOnTimer = false;
    bool destroyOnPosted = false;
    bool destroyOnKey = false;
    void OnTimer(UINT_PTR nIDEvent) override
    {
        Journal().push_back("timer " + std::to_string(nIDEvent));
        if (destroyOnTimer) DestroyWindow();
    }
    LRESULT OnPosted(WPARAM wParam, LPARAM)
    {
        Journal().push_back("posted " + std::to_string(wParam));
        if (destroyOnPosted) {
            PostMessage(WM_APP + 1, wParam + 1); // never arrives: the window goes first
            DestroyWindow();
        }
        return 0;
    }
    void OnKeyDown(UINT nChar, UINT, UINT) override
    {
        Journal().push_back("key " + std::to_string(nChar));
        if (destroyOnKey) DestroyWindow();
    }
    void OnChar(UINT nChar, UINT, UINT) override { Journal().push_back("char " + std::to_string(nChar)); }
    void PostNcDestroy() override
    {
        Journal().push_back("gone");
        delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDeleting, CWnd)
    ON_MESSAGE(WM_APP + 1, OnPosted)
END_MESSAGE_MAP()

CSelfDeleting* MakeSelfDeleting()
{
    auto* w = new CSelfDeleting;
    EXPECT_TRUE(w->CreateEx(0, nullptr, "self", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 80, 60), nullptr, 0));
    return w;
}

void WaitFor(const std::string& entry)
{
    for (int i = 0; i < 1000; ++i) { // up to 5 s: a loaded machine runs timers late
        for (const std::string& e : Journal())
            if (e == entry) return;
        QTest::qWait(5);
    }
}

TEST_F(LifetimeTest, AWindowDeletingItselfInsideItsHandlersIsNotTouchedAgain)
{
    struct Case
    {
        const char* name;
        void (*arm)(CSelfDeleting*);
        void (*fire)(CSelfDeleting*);
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"timer", [](CSelfDeleting* w) { w->destroyOnTimer = true; },
         [](CSelfDeleting* w) {
             w->SetTimer(4, 1, nullptr);
             WaitFor("gone");
         },
         {"timer 4", "gone"}},
        {"posted", [](CSelfDeleting* w) { w->destroyOnPosted = true; },
         [](CSelfDeleting* w) {
             w->PostMessage(WM_APP + 1, 1);
             AfxPumpMessages();
         },
         {"posted 1", "gone"}},
        {"key", [](CSelfDeleting* w) { w->destroyOnKey = true; },
         [](CSelfDeleting* w) { QTest::keyClick(w->GetWidget(), Qt::Key_A); }, {"key 65", "gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        CSelfDeleting* w = MakeSelfDeleting();
        QPointer<QWidget> widget = w->GetWidget();
        c.arm(w);
        c.fire(w);
        AfxPumpMessages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_TRUE(widget.isNull());
    }
}

TEST_F(LifetimeTest, TimersAndPostedMessagesDoNotOutliveTheWindow)
{
    Journal().clear();
    CSelfDeleting* w = MakeSelfDeleting();
    w->SetTimer(1, 1, nullptr);
    w->PostMessage(WM_APP + 1, 7);
    w->DestroyWindow(); // deletes the object too
    QTest::qWait(20);
    AfxPumpMessages();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"gone"}));

    // A window object made again after its window went starts without the old timers.
    class CTicker : public CWnd
    {
    public:
        int ticks = 0;
        void OnTimer(UINT_PTR) override { ++ticks; }
    } ticker;
    ASSERT_TRUE(ticker.CreateEx(0, nullptr, "t", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    ticker.SetTimer(3, 1, nullptr);
    ticker.DestroyWindow();
    ASSERT_TRUE(ticker.CreateEx(0, nullptr, "t", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    QTest::qWait(20);
    EXPECT_EQ(ticker.ticks, 0);
    EXPECT_FALSE(ticker.KillTimer(3)) << "the old window's timer went with it";
    EXPECT_EQ(ticker.SetTimer(4, 0xFFFFFFFFu, nullptr), 4u) << "a period past the longest is held to it";
    EXPECT_TRUE(ticker.KillTimer(4));
}

// The owner of a popup menu deleted while the menu is open (the user closed
// its window): the choice is dropped, nothing is sent to the deleted owner.
TEST_F(LifetimeTest, APopupMenuWhoseOwnerGoesWhileItIsOpenSendsNothing)
{
    Journal().clear();
    CSelfDeleting* owner = MakeSelfDeleting();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, "Item");
    CScriptedModalHook hook;
    hook.onMenu = [](const CMenuTrackRequest& r) -> UINT {
        r.pOwner->DestroyWindow();
        return 100;
    };
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, owner));
    AfxPumpMessages();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"gone"}));
}

// A window that gives up inside its own painting (its data went away).
class CGivingUp : public CWnd
{
public:
    bool give = false;
    void OnPaint() override
    {
        CWnd::OnPaint();
        if (give) DestroyWindow();
    }
};

TEST_F(LifetimeTest, AWindowDestroyedInsideItsPaintingGoesSafely)
{
    CGivingUp wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    QPointer<QWidget> widget = wnd.GetWidget();
    wnd.give = true;
    wnd.Invalidate();
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);

    CGivingUp shown;
    ASSERT_TRUE(shown.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    QPointer<QWidget> shownWidget = shown.GetWidget();
    shown.give = true;
    shown.Invalidate();
    shownWidget->grab(); // Qt paints: the window goes inside the widget's paint event
    EXPECT_EQ(shown.GetSafeHwnd(), nullptr);
    AfxPumpMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
    EXPECT_TRUE(shownWidget.isNull());
}

// A window that closes when its scroll bar is used (its last page was read).
class CLastPage : public CWnd
{
public:
    UINT closeOn = SB_LINEDOWN;
    std::vector<UINT> codes;
    void OnVScroll(UINT nSBCode, UINT, CScrollBar*) override
    {
        codes.push_back(nSBCode);
        if (nSBCode == closeOn) DestroyWindow();
    }
};

TEST_F(LifetimeTest, AWindowDestroyedByItsScrollBarsMessageGoesSafely)
{
    for (UINT closeOn : {UINT(SB_LINEDOWN), UINT(SB_THUMBPOSITION)}) {
        SCOPED_TRACE(closeOn);
        CLastPage wnd;
        wnd.closeOn = closeOn;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "s", WS_OVERLAPPED | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 80, 80), nullptr, 0));
        wnd.SetScrollRange(SB_VERT, 0, 50);
        QPointer<QScrollBar> bar = wnd.GetWidget()->findChild<QScrollBar*>();
        ASSERT_FALSE(bar.isNull());
        if (closeOn == SB_LINEDOWN) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else {
            bar->setSliderDown(true);
            bar->setSliderDown(false); // released: SB_THUMBPOSITION, then SB_ENDSCROLL to no one
        }
        EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
        EXPECT_EQ(wnd.codes.back(), closeOn);
        AfxPumpMessages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(bar.isNull());
    }
}

// A parent that goes (deleting itself and its member combo box) when a choice
// is made in the box: the box's own signal is still running then.
class CChooser : public CSelfDeleting
{
public:
    CComboBox combo;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        Journal().push_back("command " + std::to_string(HIWORD(wParam)));
        if (HIWORD(wParam) == CBN_SELENDOK) {
            DestroyWindow();
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST_F(LifetimeTest, AParentDeletedByItsComboBoxsNotificationIsNotReachedAgain)
{
    for (bool popup : {false, true}) {
        SCOPED_TRACE(popup ? "chosen in the drop-down list" : "chosen by the program's signal");
        Journal().clear();
        auto* parent = new CChooser;
        ASSERT_TRUE(parent->CreateEx(0, nullptr, "c", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
        ASSERT_TRUE(parent->combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 80, 100), parent, 7));
        parent->combo.AddString("one");
        parent->combo.AddString("two");
        QPointer<QComboBox> box = static_cast<QComboBox*>(parent->combo.GetWidget());
        if (popup) {
            box->showPopup();
            QAbstractItemView* view = box->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(1, 0)).center());
        } else {
            emit box->activated(1);
        }
        // The drop-down list takes the focus into the box first.
        std::vector<std::string> expected{"command " + std::to_string(CBN_SELENDOK), "gone"};
        if (popup)
            expected.insert(expected.begin(), "command " + std::to_string(CBN_SETFOCUS));
        EXPECT_EQ(Journal(), expected) << "no CBN_SELCHANGE from a box that went";
        AfxPumpMessages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

// A parent (deleting itself and its member controls) that goes on the first
// change its list or tree reports, while the control has more to report.
class CNavigator : public CSelfDeleting
{
public:
    CListCtrl list;
    CTreeCtrl tree;
    bool armed = false;
    bool byKey = false; // goes on the key's notification instead
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        UINT wanted[2] = {LVN_ITEMCHANGED, TVN_SELCHANGED};
        if (byKey) wanted[0] = LVN_KEYDOWN, wanted[1] = TVN_KEYDOWN;
        if (!armed || (hdr->code != wanted[0] && hdr->code != wanted[1])) return FALSE;
        Journal().push_back("changed");
        DestroyWindow();
        return TRUE;
    }
};

TEST_F(LifetimeTest, AParentDeletedByItsListOrTreeNotificationIsNotReachedAgain)
{
    for (int round = 0; round < 4; ++round) {
        const bool useTree = round % 2 == 1;
        const bool byKey = round >= 2;
        SCOPED_TRACE(std::string(useTree ? "tree" : "list") + (byKey ? " by key" : " by click"));
        Journal().clear();
        auto* parent = new CNavigator;
        ASSERT_TRUE(parent->CreateEx(0, nullptr, "n", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
        QTreeWidget* widget = nullptr;
        if (useTree) {
            ASSERT_TRUE(parent->tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), parent, 3));
            parent->tree.InsertItem("a");
            parent->tree.SelectItem(parent->tree.InsertItem("b"));
            widget = static_cast<QTreeWidget*>(parent->tree.GetWidget());
        } else {
            ASSERT_TRUE(parent->list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 200, 200),
                                            parent, 3));
            parent->list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
            parent->list.InsertItem(0, "a");
            parent->list.InsertItem(1, "b");
            parent->list.SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
            widget = static_cast<QTreeWidget*>(parent->list.GetWidget());
        }
        QPointer<QTreeWidget> guard = widget;
        parent->armed = true;
        parent->byKey = byKey;
        // From the second row to the first: the old row's changes come first, the new row's after.
        if (byKey) {
            QTest::keyClick(widget, Qt::Key_Up);
        } else {
            QPoint row = widget->visualItemRect(widget->topLevelItem(0)).center();
            QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, row);
        }
        EXPECT_EQ(Journal(), (std::vector<std::string>{"changed", "gone"}));
        AfxPumpMessages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }
}

// A component library carries its own copy of the window layer: a host window
// destroyed while a control's widget (of the other copy) is inside its event
// must still leave that widget to Qt. Both copies keep the busy widgets in one
// list on the application object; this plays the other copy's part.
TEST_F(LifetimeTest, BusyWidgetsOfAnotherCopyOfTheLayerAreHonoured)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd control;
    ASSERT_TRUE(control.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, 1));
    QPointer<QWidget> controlWidget = control.GetWidget();
    using BusyList = std::vector<QPointer<QWidget>>;
    auto* busy = static_cast<BusyList*>(qApp->property("qlm_busy_widgets").value<void*>());
    ASSERT_NE(busy, nullptr) << "the list is shared through the application object";
    busy->emplace_back(controlWidget.data()); // the other copy is inside the control's event
    host.DestroyWindow();
    EXPECT_FALSE(controlWidget.isNull()) << "not deleted under the other copy's event";
    EXPECT_EQ(control.GetSafeHwnd(), nullptr);
    busy->pop_back();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controlWidget.isNull());
}

// A modal dialog the user is running whose window goes without EndDialog
// (its own handler or its owner destroys it): the modal loop ends with it.
class CVanishingDialog : public CDialog
{
public:
    explicit CVanishingDialog(UINT nID, bool deleteSelf) : CDialog(nID), m_deleteSelf(deleteSelf) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(1, 1, nullptr);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override
    {
        KillTimer(1);
        if (m_deleteSelf) delete this;
        else DestroyWindow();
    }

private:
    bool m_deleteSelf;
};

TEST_F(LifetimeTest, AModalLoopEndsWhenItsWindowGoesWithoutEndDialog)
{
    DialogResource d;
    d.nID = 391;
    d.style = WS_POPUP | WS_CAPTION;
    d.cx = 100;
    d.cy = 50;
    d.items = {{"BUTTON", "OK", IDOK, 10, 10, 40, 14, WS_VISIBLE, 0}};
    AfxGetAppResources()->AddDialog(d);
    ASSERT_EQ(AfxGetModalHook(), nullptr) << "the user's loop, not a script";

    CVanishingDialog destroyed(391, false);
    EXPECT_EQ(destroyed.DoModal(), -1);
    EXPECT_EQ(destroyed.GetSafeHwnd(), nullptr);

    auto* deleted = new CVanishingDialog(391, true);
    EXPECT_EQ(deleted->DoModal(), -1);
}

} // namespace
