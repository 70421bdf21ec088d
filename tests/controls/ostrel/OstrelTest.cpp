// The output-window control as its host sees it: created by class id through
// the component registry, called through dispatch, shown in a host window,
// answering the user's keys, clicks and menu with events.
#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/com/DispatchDriver.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/EventSinkMap.h"
#include "framework/ui/Resources.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/OleContainer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Two fixtures share the work: one hosts a live control, the other checks what registration writes
// and how its failures are answered. Both point the component registry at a temporary directory
// first and reset it afterwards. In the live tests, calls go in through dispatch, and results come
// from the Qt list inside the control, from grabbed pixels and from events recorded by the host.
// Commands are posted, so messages must be pumped after a key or click before events are read.
// Menus and property sheets go to a scripted hook that inspects them and answers for the user.
const CLSID kOstrel = MakeGUID("{A7121DB1-3A04-11D3-9B98-00400561FB65}");
const CLSID kOstrelPage = MakeGUID("{A7121DB2-3A04-11D3-9B98-00400561FB65}");
const GUID kOstrelLib = MakeGUID("{A7121DAE-3A04-11D3-9B98-00400561FB65}");
const IID kDOstrel = MakeGUID("{A7121DAF-3A04-11D3-9B98-00400561FB65}");

// Command ids of the context menu. The tests return one from the menu hook to choose an item and
// look up item states by them, so they must match the ids in the control's own menu.
constexpr UINT kHelp = 57670;
constexpr UINT kContext = 32775;
constexpr UINT kHideText = 32769;
constexpr UINT kHideInformations = 32770;
constexpr UINT kHideWarnnings = 32771;
constexpr UINT kHideErrors = 32772;
constexpr UINT kClear = 32773;

// QApplication keeps referring to argc and argv, so they are static and outlive this call. The
// application is made on the first call, shared by the tests in this process and not deleted. The
// offscreen platform is set before construction, and just when the environment names no other.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_controls_ostrel";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct Event
{
    UINT ctrl;
    DISPID id;
    std::vector<LONG> args;
    // Lets a test compare the whole event list at once, which checks order, count and arguments
    // together.
    bool operator==(const Event& o) const { return ctrl == o.ctrl && id == o.id && args == o.args; }
};

// Lets gtest print a readable event when a comparison fails. It is found through the namespace of
// Event, so it must stay in the same namespace.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    os << "ctrl " << e.ctrl << " event " << e.id << " (";
    for (LONG a : e.args) os << a << " ";
    return os << ")";
}

// The host: a top-level window whose child control reports its events here.
class CHostWnd : public CWnd
{
public:
    // Reads each argument as a long without looking at its type. That holds for the control's two
    // events, whose parameters are longs; an event with another parameter type would need its own
    // handling here.
    BOOL OnControlEvent(UINT nCtrlID, DISPID dispid, const std::vector<VARIANT>& args) override
    {
        Event e{nCtrlID, dispid, {}};
        for (const VARIANT& a : args) e.args.push_back(a.lVal);
        events.push_back(e);
        return TRUE;
    }
    std::vector<Event> events;
};

class OstrelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { App(); }

    // The process id and test name keep parallel runs apart, and removing the directory first
    // clears what an interrupted run may have left. The registry path must be set before
    // ComRegisterServer, or the registration would go to the regular registry file.
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("ostrel-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        ASSERT_EQ(ComRegisterServer(OSTREL_MODULE), S_OK);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Quilma", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 640, 240), nullptr, 0));
        // The edges 10 to 610 and 10 to 110 make a control of 600 by 100. The id 1383 comes back
        // as ctrl in the recorded events.
        ASSERT_TRUE(ostrel.CreateControl(kOstrel, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 610, 110), &host, 1383));
        AfxPumpMessages();
    }
    // Windows go first, while the registry is still in place; then the seam and path are reset so
    // the next test starts from the defaults. One test destroys the control itself, so
    // DestroyWindow is also called here on a window already gone.
    void TearDown() override
    {
        ostrel.DestroyWindow();
        host.DestroyWindow();
        AfxPumpMessages();
        CComRegistry::SetFaultSeamForTests(nullptr);
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }

    IDispatch* Disp() { return ostrel.GetControlSite()->GetDispatch(); }
    // Arguments go in declared order: text, code, id. The ASSERT needs a void function, and on
    // failure it leaves just this helper, so the calling test goes on.
    void Add(const char* member, const char* text, LONG code, LONG id)
    {
        ASSERT_EQ(AfxInvokeByName(Disp(), member, DISPATCH_METHOD, {VARIANT(text), VARIANT(code), VARIANT(id)}), S_OK)
            << member;
    }
    // For methods without parameters that return a long, since the result is read from lVal. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value.
    LONG Call(const char* member)
    {
        VARIANT r;
        EXPECT_EQ(AfxInvokeByName(Disp(), member, DISPATCH_METHOD, {}, &r), S_OK) << member;
        return r.lVal;
    }
    QWidget* ControlWidget() { return CWnd::WidgetOf(ostrel.GetSafeHwnd()); }
    QTreeWidget* List() { return ControlWidget()->findChild<QTreeWidget*>(); }
    // The texts as shown, from top to bottom. Lines of a hidden kind have no row, so comparing
    // with this checks filter and order in one step.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) rows.push_back(List()->topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    // The point is in viewport coordinates, so clicks made with it must go to List()->viewport().
    // The index counts shown rows, not added lines: with B hidden from A, B, C, row 1 is C.
    QPoint RowCenter(int row) { return List()->visualItemRect(List()->topLevelItem(row)).center(); }
    // The three lines of the warnings-hidden case.
    void AddABC()
    {
        Add("AddText", "A", 1, 10);
        Add("AddWarnning", "B", 2, 20);
        Add("AddError", "C", 3, 30);
    }

    fs::path dir;
    CHostWnd host;
    CWnd ostrel;
};

// One exactly matching pixel is enough, with alpha ignored. Blended edge pixels do not count, so a
// picture must contain some of its pure colour to be found.
bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

TEST_F(OstrelTest, HostAddsLinesByNameAndIdAndTheImageShowsWhatTheFiltersAllow)
{
    Add("AddText", "plain line", 1, 10);
    Add("addinformation", "an information", 1, 11); // names ignore case
    // Dispatch ids 10 and 11 are AddWarnning and AddError. The VTS string describes the variable
    // arguments that follow, so it must agree with them in number and type.
    ostrel.InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_I4, "a warning", 2, 20);
    ostrel.InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_I4, "an error", 3, 30);
    ostrel.InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_I4, "", 3, 31); // empty is a line
    EXPECT_EQ(Rows(), (std::vector<std::string>{"plain line", "an information", "a warning", "an error", ""}));
    EXPECT_EQ(Call("GetNumberOfErrors"), 2);
    EXPECT_EQ(Call("GetNumberOfWarnnings"), 1);
    // The list does not follow the new rows: nothing is selected or focused.
    EXPECT_EQ(List()->currentItem(), nullptr);
    EXPECT_TRUE(List()->selectedItems().isEmpty());

    QImage all = ControlWidget()->grab().toImage();
    EXPECT_TRUE(HasColour(all, qRgb(255, 0, 0))) << "error icon";
    EXPECT_TRUE(HasColour(all, qRgb(255, 255, 0))) << "warning icon";
    EXPECT_TRUE(HasColour(all, qRgb(0, 128, 0))) << "information icon";
    // The sunken frame: shadow on the top-left edge, highlight on the bottom-right.
    EXPECT_EQ(all.pixel(0, 0) & 0xFFFFFF, QColor(128, 128, 128).rgb() & 0xFFFFFF);
    EXPECT_EQ(all.pixel(all.width() - 1, all.height() - 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(all.pixel(0, all.height() / 2) & 0xFFFFFF, 0x808080u) << "left edge";
    EXPECT_EQ(all.pixel(all.width() - 1, all.height() / 2) & 0xFFFFFF, 0xFFFFFFu) << "right edge";
    // Inside it, a one-pixel ring in the button face colour around the list.
    EXPECT_EQ(all.pixel(1, 1) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(all.pixel(all.width() - 2, all.height() - 2) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(all.pixel(all.width() / 2, 1) & 0xFFFFFF, 0xC0C0C0u);

    // Hiding warnings and errors through the properties leaves no yellow and no red.
    ostrel.SetProperty(3, VT_BOOL, FALSE);
    // Properties 3 and 4 are ShowWarnnings and ShowErrors. Of the five lines the warning and both
    // errors lose their rows, which leaves two.
    ostrel.SetProperty(4, VT_BOOL, FALSE);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"plain line", "an information"}));
    QImage filtered = ControlWidget()->grab().toImage();
    EXPECT_FALSE(HasColour(filtered, qRgb(255, 0, 0)));
    EXPECT_FALSE(HasColour(filtered, qRgb(255, 255, 0)));
    EXPECT_TRUE(HasColour(filtered, qRgb(0, 128, 0)));
    // The counters count hidden lines too.
    EXPECT_EQ(Call("GetNumberOfErrors"), 2);
    // Starts as TRUE so that reading FALSE proves the property was really fetched.
    BOOL shown = TRUE;
    ostrel.GetProperty(4, VT_BOOL, &shown);
    EXPECT_FALSE(shown);

    // A hidden kind shown again comes back in its entry position, not at the end.
    Add("AddText", "later", 1, 12);
    ostrel.SetProperty(3, VT_BOOL, TRUE);
    // Errors are still hidden, so the warning alone returns, ahead of the line that was added
    // while it was hidden.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"plain line", "an information", "a warning", "later"}));

    // Id 5 is Clear. It drops the lines themselves, not just their rows, so both counters fall to
    // zero.
    ostrel.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Call("GetNumberOfErrors"), 0);
    EXPECT_EQ(Call("GetNumberOfWarnnings"), 0);
}

// The colours of the kinds' discs; plain text has no picture.
enum class Mark
{
    None,
    Green,
    Yellow,
    Red
};

// Plain lines at both ends enclose the three kinds, so a picture drawn on a neighbouring row or
// left over from an earlier filling is noticed.
TEST_F(OstrelTest, EachRenderedRowShowsThePictureOfItsKind)
{
    Add("AddText", "t1", 0, 0);
    Add("AddInformation", "i", 0, 0);
    Add("AddWarnning", "w", 0, 0);
    Add("AddError", "e", 0, 0);
    Add("AddText", "t2", 0, 0);
    // Checks the row count first, then tests each row for all three disc colours. A green row must
    // therefore also be free of yellow and red, and a plain row of all three.
    auto check = [&](const std::vector<Mark>& expected) {
        ASSERT_EQ(List()->topLevelItemCount(), int(expected.size()));
        QImage image = ControlWidget()->grab().toImage();
        for (int row = 0; row < int(expected.size()); ++row) {
            QRect band = List()->visualItemRect(List()->topLevelItem(row));
            // visualItemRect answers in viewport coordinates while the grab covers the whole
            // control. The list starts at (2, 2) inside it, so an unmapped band would cut the
            // wrong strip of the image.
            band.moveTopLeft(List()->viewport()->mapTo(ControlWidget(), band.topLeft()));
            QImage cut = image.copy(band);
            EXPECT_EQ(HasColour(cut, qRgb(0, 128, 0)), expected[row] == Mark::Green) << "row " << row;
            EXPECT_EQ(HasColour(cut, qRgb(255, 255, 0)), expected[row] == Mark::Yellow) << "row " << row;
            EXPECT_EQ(HasColour(cut, qRgb(255, 0, 0)), expected[row] == Mark::Red) << "row " << row;
        }
    };
    check({Mark::None, Mark::Green, Mark::Yellow, Mark::Red, Mark::None});
    // Informations and then plain text are hidden, so t1, i, w, e, t2 shrinks to w, e.
    ostrel.SetProperty(2, VT_BOOL, FALSE);
    ostrel.SetProperty(1, VT_BOOL, FALSE);
    check({Mark::Yellow, Mark::Red});
    Add("AddInformation", "i2", 0, 0); // hidden kind: no row
    ostrel.SetProperty(2, VT_BOOL, TRUE);
    // Plain text stays hidden. The information added while its kind was hidden now gets its row,
    // in entry order: i, w, e, i2.
    check({Mark::Green, Mark::Yellow, Mark::Red, Mark::Green});
}

// Uses a second control object, made straight from its class id instead of through the fixture's
// wrapper, so the calls can come before any window exists for it.
TEST_F(OstrelTest, LinesAddedBeforeTheWindowOrWhileItIsClosedGetRowsWhenItIsMade)
{
    IDispatch* disp = nullptr;
    ASSERT_EQ(CoCreateInstance(kOstrel, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&disp)),
              S_OK);
    ASSERT_EQ(AfxInvokeByName(disp, "AddText", DISPATCH_METHOD, {VARIANT("A"), VARIANT(LONG(1)), VARIANT(LONG(10))}),
              S_OK);
    ASSERT_EQ(AfxInvokeByName(disp, "AddWarnning", DISPATCH_METHOD, {VARIANT("B"), VARIANT(LONG(2)), VARIANT(LONG(20))}),
              S_OK);
    // A long 0 is accepted for the BOOL property. There is no list yet, so the control has to keep
    // the lines and the filter itself and apply them when the window is made.
    ASSERT_EQ(AfxInvokeByName(disp, "ShowText", DISPATCH_PROPERTYPUT, {VARIANT(LONG(0))}), S_OK);
    ASSERT_EQ(AfxInvokeByName(disp, "AddError", DISPATCH_METHOD, {VARIANT("C"), VARIANT(LONG(3)), VARIANT(LONG(30))}),
              S_OK);
    IQlmControl* control = nullptr;
    ASSERT_EQ(disp->QueryInterface(IID_IQlmControl, reinterpret_cast<void**>(&control)), S_OK);
    // Takes the window handle because the window is made twice here and each one has its own list.
    // A window without a list gives an empty result instead of a null access.
    auto rows = [](HWND h) {
        std::vector<std::string> texts;
        auto* list = CWnd::WidgetOf(h)->findChild<QTreeWidget*>();
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        return texts;
    };
    HWND h = nullptr;
    // An empty rectangle leaves the size to the control, which uses its initial size.
    ASSERT_EQ(control->CreateControlWindow(host.GetSafeHwnd(), CRect(0, 0, 0, 0), 7, WS_CHILD | WS_VISIBLE, &h), S_OK);
    EXPECT_EQ(CWnd::WidgetOf(h)->size(), QSize(600, 100)) << "the initial size";
    EXPECT_EQ(rows(h), (std::vector<std::string>{"B", "C"}));
    // Closed and made again: the rows come back with their pictures.
    ASSERT_EQ(control->Close(), S_OK);
    // Written while the window is closed; the next window must show A again, ahead of B and C.
    ASSERT_EQ(AfxInvokeByName(disp, "ShowText", DISPATCH_PROPERTYPUT, {VARIANT(LONG(1))}), S_OK);
    ASSERT_EQ(control->CreateControlWindow(host.GetSafeHwnd(), CRect(0, 0, 300, 50), 7, WS_CHILD | WS_VISIBLE, &h), S_OK);
    EXPECT_EQ(rows(h), (std::vector<std::string>{"A", "B", "C"}));
    auto* list = CWnd::WidgetOf(h)->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    // Two pixels on each side go to the frame and the ring inside it: 300 - 4 = 296 and 50 - 4 =
    // 46.
    EXPECT_EQ(list->geometry(), QRect(2, 2, 296, 46));
    QImage image = CWnd::WidgetOf(h)->grab().toImage();
    EXPECT_TRUE(HasColour(image, qRgb(255, 255, 0)));
    EXPECT_TRUE(HasColour(image, qRgb(255, 0, 0)));
    // The window is closed before the references are given back. QueryInterface and
    // CoCreateInstance each gave one, so there are two releases.
    control->Close();
    control->Release();
    disp->Release();
}

TEST_F(OstrelTest, TheLibraryStaysLoadedWhileAControlOrAPageLives)
{
    // The module is already loaded for the fixture's control. Opening the same file again yields
    // the same loaded library, so DllCanUnloadNow answers from the counts that this control
    // affects.
    void* lib = ::dlopen(OSTREL_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    for (const char* entry : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
        EXPECT_NE(::dlsym(lib, entry), nullptr) << entry;
    auto canUnload = reinterpret_cast<HRESULT (*)()>(::dlsym(lib, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE) << "the fixture's control lives";
    CScriptedModalHook hook;
    // Runs while the property sheet is up, so the module is asked at a moment when its page
    // exists.
    hook.onSheet = [&](CPropertySheet*) -> INT_PTR {
        EXPECT_EQ(canUnload(), S_FALSE);
        return IDOK;
    };
    ASSERT_EQ(ostrel.GetControlSite()->GetControl()->DoVerb(OLEIVERB_PROPERTIES), S_OK);
    // The control has to go before the module can answer S_OK, and the pump lets work left over
    // from destroying it finish first.
    ostrel.DestroyWindow();
    AfxPumpMessages();
    EXPECT_EQ(canUnload(), S_OK) << "neither the control nor its page is left";
    ::dlclose(lib);
}

// Adding lines leaves the modified flag alone, while writing a Show property sets it. ShowErrors
// is already TRUE here, so the flag comes from the write itself and not from a changed value.
TEST_F(OstrelTest, WritingAShowPropertyRefillsAndMarksTheControlModifiedEvenWhenUnchanged)
{
    AddABC();
    EXPECT_FALSE(ostrel.GetControlSite()->IsModified());
    ostrel.SetProperty(4, VT_BOOL, TRUE);
    EXPECT_TRUE(ostrel.GetControlSite()->IsModified());
    // Any nonzero value shows the kind; the stored value is read back.
    VARIANT r;
    // A long 5 is stored as a BOOL, so reading it back gives VT_BOOL and a nonzero value, not 5.
    ASSERT_EQ(AfxInvokeByName(Disp(), "ShowWarnnings", DISPATCH_PROPERTYPUT, {VARIANT(LONG(5))}), S_OK);
    ASSERT_EQ(AfxInvokeByName(Disp(), "ShowWarnnings", DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_BOOL);
    EXPECT_NE(r.boolVal, 0);
    EXPECT_EQ(Rows().size(), 3u);
    // Bad calls answer dispatch errors and change nothing.
    EXPECT_EQ(AfxInvokeById(Disp(), 8, DISPATCH_METHOD, {VARIANT("x")}), DISP_E_BADPARAMCOUNT);
    // The count is right this time, but the text "code" cannot be turned into the long that the
    // second parameter needs.
    EXPECT_EQ(AfxInvokeById(Disp(), 8, DISPATCH_METHOD, {VARIANT("x"), VARIANT("code"), VARIANT(LONG(1))}),
              DISP_E_TYPEMISMATCH);
    // Member ids run from 1 to 11, so 12 is the first unknown one.
    EXPECT_EQ(AfxInvokeById(Disp(), 12, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(OstrelTest, AnUnchangedShowValueStillRebuildsTheRowsAndTextsStayAsGiven)
{
    // The literal is split before the e because a hex escape takes in as many hex digits as
    // follow, and e is one; joined, \x9Fe would no longer be a single byte.
    Add("AddText", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93", 1, 10); // UTF-8 bytes, shown as they are
    Add("AddError", "  leading blanks and a tab\t", 3, 30);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93", "  leading blanks and a tab\t"}));
    // Gives row 1 the focus, so that losing it below can be put down to the property write.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(1));
    ASSERT_NE(List()->currentItem(), nullptr);
    ostrel.SetProperty(4, VT_BOOL, TRUE);
    EXPECT_EQ(List()->currentItem(), nullptr) << "the rows were made again, so no row has the focus";
    EXPECT_EQ(Rows().size(), 2u);
    // Without a focused row the Help key has no line to report, so even after pumping there is no
    // event.
    QTest::keyClick(List(), Qt::Key_F1);
    AfxPumpMessages();
    EXPECT_TRUE(host.events.empty());
}

TEST_F(OstrelTest, AppendedRowsComeIntoViewUnlessTheUserScrolledBackAndAreNotSelected)
{
    // The row at the end is (at least partly) in the list's view.
    auto lastInView = [this]
    {
        // The list is laid out and scrolled from the event loop, so pending events must run before
        // the row's position means anything.
        QApplication::processEvents();
        const QRect row = List()->visualItemRect(List()->topLevelItem(List()->topLevelItemCount() - 1));
        return row.isValid() && row.intersects(List()->viewport()->rect());
    };
    // The list is 96 pixels high, far too low for 40 rows, so there is something to scroll.
    for (int i = 0; i < 40; ++i) Add("AddText", ("line " + std::to_string(i)).c_str(), i, i);
    QApplication::processEvents();
    QScrollBar* bar = List()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "more rows than the list shows";
    EXPECT_TRUE(lastInView()) << "the lines come into view as they are added";
    EXPECT_EQ(bar->value(), bar->maximum());

    // Scrolled back by the user: new lines leave the view where it is.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(39));
    // Moves the view away from the end, which is what stops the control from following new lines.
    bar->setValue(5);
    Add("AddError", "new", 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 5);
    EXPECT_FALSE(lastInView());
    // Row 39 got the focus from the click before the scrolling; the new error is row 40 and does
    // not take it over.
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(39)) << "the focus stays where it was";
    EXPECT_FALSE(List()->topLevelItem(40)->isSelected());

    // Back at the end, the next lines come into view again.
    bar->setValue(bar->maximum());
    for (int i = 0; i < 3; ++i) Add("AddWarnning", "more", 0, 0);
    EXPECT_TRUE(lastInView());
    EXPECT_EQ(bar->value(), bar->maximum());
    // Forty lines, one error and three warnings make rows 0 to 43, so 43 is the newest.
    EXPECT_FALSE(List()->topLevelItem(43)->isSelected());
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(39));
}

TEST_F(OstrelTest, LinesAddedTogetherAreLaidOutAndFollowedOnceNotLineByLine)
{
    // Each layout of the list sets its scroll range anew; laying it out for
    // every line makes a long run of lines cost the square of its length.
    QScrollBar* bar = List()->verticalScrollBar();
    int ranges = 0;
    int moves = 0;
    QObject::connect(bar, &QScrollBar::rangeChanged, [&ranges] { ++ranges; });
    QObject::connect(bar, &QScrollBar::valueChanged, [&moves] { ++moves; });
    // The lines are added back to back without running events in between. Layout put off until
    // then can be done once for the whole run, and the counts below would climb towards 200 if
    // each line caused its own.
    for (int i = 0; i < 200; ++i) Add("AddError", ("finding " + std::to_string(i)).c_str(), i, i);
    QApplication::processEvents();
    ASSERT_GT(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last line came into view";
    // The range may still change as the scroll bars come and take their room.
    EXPECT_LE(ranges, 3) << "the range changed " << ranges << " times for 200 lines";
    EXPECT_LE(moves, 2) << "the view moved " << moves << " times for 200 lines";
}

TEST_F(OstrelTest, EnterF1AndDoubleClickFireEventsForTheFocusedRowThroughPostedCommands)
{
    AddABC();
    ostrel.SetProperty(3, VT_BOOL, FALSE); // warnings hidden: rows A and C
    ASSERT_EQ(Rows(), (std::vector<std::string>{"A", "C"}));

    // No focused row: Enter does nothing.
    QTest::keyClick(List(), Qt::Key_Return);
    AfxPumpMessages();
    EXPECT_TRUE(host.events.empty());

    // With B hidden, row 1 is C, so the event must carry C's code and id. Taking the shown row
    // number as the line number would report B.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(1));
    ASSERT_EQ(List()->currentItem(), List()->topLevelItem(1));
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_TRUE(host.events.empty()) << "the command is posted, not run during the key";
    AfxPumpMessages();
    // Event 2, Context, carries the line's code and id.
    EXPECT_EQ(host.events, (std::vector<Event>{{1383, 2, {3, 30}}}));

    host.events.clear();
    QTest::keyClick(List(), Qt::Key_F1);
    AfxPumpMessages();
    // Event 1, Help, carries just the code.
    EXPECT_EQ(host.events, (std::vector<Event>{{1383, 1, {3}}}));

    host.events.clear();
    // Also gives row 0 the focus, which is where the Down key starts from below.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(0));
    AfxPumpMessages();
    EXPECT_EQ(host.events, (std::vector<Event>{{1383, 2, {1, 10}}}));

    // Arrow keys keep the list's own handling: the focus moves down.
    host.events.clear();
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(1));
    EXPECT_TRUE(host.events.empty());

    // After Clear, Help fires nothing.
    ostrel.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    // Clear removed the rows and the focus with them, so the key finds no line.
    QTest::keyClick(List(), Qt::Key_F1);
    AfxPumpMessages();
    EXPECT_TRUE(host.events.empty());
}

TEST_F(OstrelTest, RightButtonSelectsTheRowAndItsMenuIsCheckedByFilters)
{
    AddABC();
    Add("AddInformation", "D", 4, 40);
    // While it lives, the hook answers menus in place of a user. The value returned by onMenu is
    // the chosen command, and 0 means that the menu was closed without a choice.
    CScriptedModalHook hook;
    struct Seen
    {
        std::vector<std::string> texts;
        UINT help = 0, context = 0, hideText = 0, hideWarnings = 0, hideErrors = 0;
        std::string prompt;
    } seen;
    // Captured by reference, so setting it before a click decides what the next menu answers.
    UINT choose = kContext;
    // Records the menu while it is open: first the four top-level texts, then the four from the
    // Hide submenu, which makes eight in a fixed order. It is cleared on each opening, so seen
    // describes the latest menu.
    hook.onMenu = [&](const CMenuTrackRequest& r) -> UINT {
        CMenu* m = r.pMenu;
        seen.texts.clear();
        for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
            CString s;
            m->GetMenuString(i, s, MF_BYPOSITION);
            seen.texts.push_back(s.GetString());
        }
        if (CMenu* hide = m->GetSubMenu(2))
            for (UINT i = 0; i < hide->GetMenuItemCount(); ++i) {
                CString s;
                hide->GetMenuString(i, s, MF_BYPOSITION);
                seen.texts.push_back(s.GetString());
            }
        // A lookup by command also searches submenus, so the states of the hide items can be asked
        // of the top-level menu.
        seen.help = m->GetMenuState(kHelp, MF_BYCOMMAND);
        seen.context = m->GetMenuState(kContext, MF_BYCOMMAND);
        seen.hideText = m->GetMenuState(kHideText, MF_BYCOMMAND);
        seen.hideWarnings = m->GetMenuState(kHideWarnnings, MF_BYCOMMAND);
        seen.hideErrors = m->GetMenuState(kHideErrors, MF_BYCOMMAND);
        // Acts as if the pointer rested on the item, which makes the control put its prompt in the
        // status text. It has to be read here, since it is gone once the menu closes.
        r.highlight(kHideText);
        seen.prompt = ostrel.GetControlSite()->GetStatusText();
        return choose;
    };

    // On the control's border: no focused row, yet Help and Context stay enabled.
    choose = 0;
    // The point (1, 1) lies on the ring around the list, which begins at (2, 2), so the click
    // reaches the control without touching a row.
    QTest::mouseClick(ControlWidget(), Qt::RightButton, {}, QPoint(1, 1));
    AfxPumpMessages();
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"Help", "Context", "Hide", "Clear", "Additional text",
                                                    "Informations", "Warnnings", "Hide errorrs"}));
    EXPECT_FALSE(seen.help & MF_GRAYED);
    EXPECT_FALSE(seen.context & MF_GRAYED);
    EXPECT_FALSE(seen.hideWarnings & MF_CHECKED);
    EXPECT_EQ(seen.prompt, "Hide additonal text.");
    EXPECT_EQ(ostrel.GetControlSite()->GetStatusText(), "") << "the prompt goes when the menu closes";

    // Chosen without a focused row, they do nothing.
    for (UINT command : {kHelp, kContext}) {
        // Both items stay enabled without a focused row, so the check for one has to happen when
        // the command runs.
        choose = command;
        QTest::mouseClick(ControlWidget(), Qt::RightButton, {}, QPoint(1, 1));
        AfxPumpMessages();
        EXPECT_TRUE(host.events.empty()) << command;
    }

    // On row 2 (C): the row becomes focused and Context reports it.
    QTest::mousePress(List()->viewport(), Qt::RightButton, {}, RowCenter(2));
    // The loop above ended with kContext, and choose still holds it, so this menu answers Context.
    QTest::mouseRelease(List()->viewport(), Qt::RightButton, {}, RowCenter(2));
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(2));
    EXPECT_TRUE(List()->topLevelItem(2)->isSelected());
    EXPECT_FALSE(seen.context & MF_GRAYED);
    // The menu has already closed, but its command is still waiting in the queue.
    EXPECT_TRUE(host.events.empty());
    AfxPumpMessages();
    EXPECT_EQ(host.events, (std::vector<Event>{{1383, 2, {3, 30}}}));

    // Choosing a hide item changes the filter; its check mark follows the filter.
    choose = kHideWarnnings;
    QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, RowCenter(0));
    // The filter changes when the posted command runs, so the rows are not compared before this.
    AfxPumpMessages();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_FALSE(ostrel.GetControlSite()->IsModified()) << "menu filters do not mark the control modified";
    choose = 0;
    QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, RowCenter(0));
    AfxPumpMessages();
    EXPECT_TRUE(seen.hideWarnings & MF_CHECKED);
    EXPECT_FALSE(seen.hideErrors & MF_CHECKED);

    // "Hide errorrs" twice shows the errors again.
    for (int i = 0; i < 2; ++i) {
        // Warnings are still hidden here. The first round takes C away and leaves A and D; the
        // second brings C back between them.
        choose = kHideErrors;
        QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, RowCenter(0));
        AfxPumpMessages();
        EXPECT_EQ(Rows(), i == 0 ? (std::vector<std::string>{"A", "D"}) : (std::vector<std::string>{"A", "C", "D"}));
    }
    choose = kHideInformations;
    QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, RowCenter(0));
    AfxPumpMessages();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C"}));

    choose = kClear;
    QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, RowCenter(0));
    AfxPumpMessages();
    EXPECT_TRUE(Rows().empty());
    // Clear from the menu removes the lines as the method does, so hidden ones are not counted any
    // more either.
    EXPECT_EQ(Call("GetNumberOfErrors"), 0);
}

TEST_F(OstrelTest, HideItemsCarryACheckMarkExactlyWhileTheirKindIsHidden)
{
    Add("AddText", "t", 0, 0);
    Add("AddInformation", "i", 0, 0);
    Add("AddWarnning", "w", 0, 0);
    Add("AddError", "e", 0, 0);
    // The order is that of property ids 1 to 4 and of the lines added above, so one index serves
    // the command, the row name, the mark and, plus one, the property.
    const UINT hideIds[4] = {kHideText, kHideInformations, kHideWarnnings, kHideErrors};
    CScriptedModalHook hook;
    std::vector<bool> checked;
    UINT choose = 0;
    // The marks are read as the menu opens, before the chosen command runs, so they show the
    // filters as they were before this choice.
    hook.onMenu = [&](const CMenuTrackRequest& r) -> UINT {
        checked.clear();
        for (UINT id : hideIds) checked.push_back((r.pMenu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0);
        return choose;
    };
    auto openMenu = [&](UINT command) {
        choose = command;
        QTest::mouseClick(ControlWidget(), Qt::RightButton, {}, QPoint(1, 1));
        AfxPumpMessages();
    };
    const std::vector<std::string> names = {"t", "i", "w", "e"};
    // Each kind takes three openings: hide it, look at the marks without choosing, show it again.
    // For kind 2 the rows become t, i, e, the third mark alone is set, and property 3 reads FALSE.
    // The last step restores the full list for the next kind.
    for (int kind = 0; kind < 4; ++kind) {
        openMenu(hideIds[kind]);
        std::vector<std::string> rows = names;
        rows.erase(rows.begin() + kind);
        EXPECT_EQ(Rows(), rows) << "kind " << kind;
        openMenu(0);
        std::vector<bool> expected(4, false);
        expected[std::size_t(kind)] = true;
        EXPECT_EQ(checked, expected) << "kind " << kind;
        BOOL shown = TRUE;
        ostrel.GetProperty(DISPID(kind + 1), VT_BOOL, &shown);
        EXPECT_FALSE(shown) << "the property reads the flag the menu changed";
        openMenu(hideIds[kind]); // again: shown
        EXPECT_EQ(Rows(), names) << "kind " << kind;
    }
    // The marks follow the flags however they were set.
    ostrel.SetProperty(2, VT_BOOL, FALSE);
    ostrel.SetProperty(4, VT_BOOL, FALSE);
    openMenu(0);
    // Properties 2 and 4 are informations and errors, which are the second and fourth marks.
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false, true}));
}

TEST_F(OstrelTest, EachMenuItemOffersItsPromptAndHelpComesThroughTheRightButton)
{
    AddABC();
    CScriptedModalHook hook;
    std::vector<std::pair<UINT, std::string>> prompts;
    UINT choose = 0;
    // Walks over the items one after the other and notes each prompt straight away, because the
    // next highlight replaces it.
    hook.onMenu = [&](const CMenuTrackRequest& r) -> UINT {
        prompts.clear();
        for (UINT id : {kHelp, kContext, kHideText, kHideInformations, kHideWarnnings, kHideErrors, kClear}) {
            r.highlight(id);
            prompts.emplace_back(id, ostrel.GetControlSite()->GetStatusText());
        }
        return choose;
    };
    choose = kHelp;
    // The right click first gives row 1 the focus, so Help reports B, whose code is 2.
    QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, RowCenter(1));
    EXPECT_TRUE(host.events.empty()) << "the command is posted";
    AfxPumpMessages();
    EXPECT_EQ(host.events, (std::vector<Event>{{1383, 1, {2}}}));
    const std::vector<std::pair<UINT, std::string>> expected = {
        {kHelp, "Supplimentary information about the selected item."},
        {kContext, ""},
        {kHideText, "Hide additonal text."},
        {kHideInformations, "Hide lines marked as information lines"},
        {kHideWarnnings, "Hide warnnings"},
        {kHideErrors, "Hide errors - not recommanded"},
        {kClear, "Clear the contents of the output list"}};
    EXPECT_EQ(prompts, expected);
    EXPECT_EQ(ostrel.GetControlSite()->GetStatusText(), "");
}

TEST_F(OstrelTest, TheMenuOpensAtThePointer)
{
    AddABC();
    CScriptedModalHook hook;
    CPoint at;
    UINT flags = 0;
    // Keeps where and how the menu was opened; returning 0 leaves lines and filters untouched for
    // the second click.
    hook.onMenu = [&](const CMenuTrackRequest& r) -> UINT {
        at = r.point;
        flags = r.nFlags;
        return 0;
    };
    QTest::mouseClick(ControlWidget(), Qt::RightButton, {}, QPoint(1, 1));
    AfxPumpMessages();
    // The menu is placed in screen coordinates, while the click was given relative to the widget.
    QPoint expected = ControlWidget()->mapToGlobal(QPoint(1, 1));
    EXPECT_EQ(QPoint(at.x, at.y), expected);
    EXPECT_TRUE(flags & TPM_RIGHTBUTTON);
    QPoint row = RowCenter(1);
    QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, row);
    AfxPumpMessages();
    // This click was relative to the list's viewport, so the viewport does the mapping; using the
    // control would miss by the list's offset.
    expected = List()->viewport()->mapToGlobal(row);
    EXPECT_EQ(QPoint(at.x, at.y), expected);
}

TEST_F(OstrelTest, ColumnFollowsTheListWidthAfterAResize)
{
    QTreeWidget* list = List();
    // One column titled "TEXT" under a hidden header; single selection of whole rows.
    EXPECT_TRUE(list->isHeaderHidden());
    EXPECT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->headerItem()->text(0), "TEXT");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->geometry(), QRect(2, 2, 596, 96));
    // The column is compared with the viewport and not with the list, since a vertical scroll bar
    // takes its room from the viewport.
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
    ostrel.MoveWindow(10, 10, 300, 80);
    // The new size is 300 by 80, less two pixels on each side. No messages are pumped, so list and
    // column must have followed within MoveWindow.
    EXPECT_EQ(list->geometry(), QRect(2, 2, 296, 76));
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
}

TEST_F(OstrelTest, PropertiesVerbShowsTheGeneralPageInTheHostsFrame)
{
    CScriptedModalHook hook;
    std::vector<std::string> captions;
    std::vector<std::string> texts;
    // The labels exist just while the sheet is up, so their texts are copied here and compared
    // after the verb returns.
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR {
        for (int i = 0; i < sheet->GetPageCount(); ++i) captions.push_back(sheet->GetPage(i)->GetCaption().GetString());
        for (QLabel* l : CWnd::WidgetOf(sheet->GetSafeHwnd())->findChildren<QLabel*>())
            texts.push_back(l->text().toStdString());
        return IDOK;
    };
    // The value -7 is OLEIVERB_PROPERTIES, the standard verb for showing a control's property
    // pages.
    ASSERT_EQ(ostrel.GetControlSite()->GetControl()->DoVerb(-7), S_OK);
    EXPECT_EQ(captions, (std::vector<std::string>{"General"}));
    // Sorted so that the comparison does not depend on the order in which the labels were created.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Output window control", "Version 1.0"}));
}

TEST_F(OstrelTest, ResetStateShowsEveryKindAndKeepsTheLines)
{
    AddABC();
    ostrel.SetProperty(1, VT_BOOL, FALSE);
    ostrel.SetProperty(4, VT_BOOL, FALSE);
    // Sets the Show flags back to TRUE but does not refill the list. Text and errors were hidden,
    // so B remains the one row although both properties read TRUE again.
    ASSERT_EQ(ostrel.GetControlSite()->GetControl()->ResetState(), S_OK);
    BOOL text = FALSE, errors = FALSE;
    ostrel.GetProperty(1, VT_BOOL, &text);
    ostrel.GetProperty(4, VT_BOOL, &errors);
    EXPECT_TRUE(text);
    EXPECT_TRUE(errors);
    EXPECT_EQ(Call("GetNumberOfErrors"), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B"})) << "the rows stay as they were";
    DWORD misc = 0;
    ostrel.GetControlSite()->GetControl()->GetMiscStatus(&misc);
    // Registration writes the same number under MiscStatus\1, and the registration test checks it
    // there, so the two must change together.
    EXPECT_EQ(misc, 131473u);
    std::vector<CLSID> pages;
    ASSERT_EQ(ostrel.GetControlSite()->GetControl()->GetPropertyPages(&pages), S_OK);
    EXPECT_EQ(pages, (std::vector<CLSID>{kOstrelPage}));
    IID source{};
    ASSERT_EQ(ostrel.GetControlSite()->GetControl()->GetDefaultSource(&source), S_OK);
    EXPECT_EQ(source, MakeGUID("{A7121DB0-3A04-11D3-9B98-00400561FB65}"));
    UINT count = 0;
    ASSERT_EQ(Disp()->GetTypeInfoCount(&count), S_OK);
    // The control describes its dispatch interface with one type description, the one fetched
    // below at index 0.
    EXPECT_EQ(count, 1u);
    const DispInterfaceInfo* info = nullptr;
    ASSERT_EQ(Disp()->GetTypeInfo(0, 0, &info), S_OK);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->iid, kDOstrel);
}

// The host's output page: a dialog template holding the control by class id,
// a member taking it over, and an event sink map for Context.
class COutputPage : public CDialog
{
public:
    // Must be the id of the template that the test adds to the application's resources.
    COutputPage() : CDialog(308) {}
    // Ties the member to the control that the template created under id 1383. It takes over an
    // existing window and does not create one.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1383, ostrel); }
    void OnContextOstrel(LONG nCode, LONG nID) { contexts.emplace_back(nCode, nID); }
    CWnd ostrel;
    std::vector<std::pair<LONG, LONG>> contexts;
    DECLARE_EVENTSINK_MAP()
};

// Sends event 2 of control 1383 to OnContextOstrel. The VTS list has to match the handler's two
// longs, because the arguments are unpacked by it. Event 1 has no entry, so this page does nothing
// with Help.
BEGIN_EVENTSINK_MAP(COutputPage, CDialog)
    ON_EVENT(COutputPage, 1383, 2, OnContextOstrel, VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

TEST_F(OstrelTest, ADialogTemplateHostsTheControlAndItsEventSinkMapHearsContext)
{
    DialogResource page;
    page.nID = 308;
    page.style = WS_CHILD | WS_VISIBLE;
    page.cx = 300;
    page.cy = 80;
    // The class field holds the control's class id in braces instead of a window class name. It
    // must be registered by then, which the fixture has done.
    page.items = {{"{A7121DB1-3A04-11D3-9B98-00400561FB65}", "", 1383, 2, 2, 290, 70, WS_VISIBLE | WS_TABSTOP, 0}};
    // The template has to be in the resources before Create looks for number 308.
    AfxGetAppResources()->AddDialog(page);
    COutputPage dlg;
    ASSERT_TRUE(dlg.Create(308, &host));
    // Runs DoDataExchange, which is what connects the member; the calls through dlg.ostrel below
    // depend on it.
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    ASSERT_NE(dlg.ostrel.GetControlSite(), nullptr) << "the member took the control over";
    dlg.ostrel.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_I4, "A", 1, 10);
    dlg.ostrel.InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_I4, "C", 3, 30);
    auto* list = CWnd::WidgetOf(dlg.ostrel.GetSafeHwnd())->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    // Row 1 is the error C, so the Return key has to deliver (3, 30).
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    QTest::keyClick(list, Qt::Key_Return);
    AfxPumpMessages();
    EXPECT_EQ(dlg.contexts, (std::vector<std::pair<LONG, LONG>>{{3, 30}}));
    EXPECT_TRUE(host.events.empty()) << "the page, not the host window, hears its control";
    // The page is a child of the fixture's host, so it is taken down before TearDown destroys that
    // window.
    dlg.DestroyWindow();
}

// ---- registration -------------------------------------------------------------------------------

class OstrelRegistration : public ::testing::Test
{
protected:
    // Registers nothing, since these tests are about registration itself. Each starts with an
    // empty directory, and the tests run one after another, so the process id is enough to name
    // it.
    void SetUp() override
    {
        App();
        dir = fs::temp_directory_path() / ("ostrel-reg-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
    }
    void TearDown() override
    {
        CComRegistry::SetFaultSeamForTests(nullptr);
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(OstrelRegistration, RegistersBothClassesAndTheTypeLibrary)
{
    ASSERT_EQ(ComRegisterServer(OSTREL_MODULE), S_OK);
    // A separate registry object loads the file again, so the checks see what registration really
    // stored.
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    std::string key = "CLSID\\" + StringFromGUID(kOstrel);
    // A missing value turns into an empty text and so fails as an ordinary mismatch, and the
    // remaining checks still run.
    EXPECT_EQ(r.GetValue(key).value_or(""), "Ostrel Control");
    EXPECT_EQ(r.GetValue(key + "\\ProgID").value_or(""), "OSTREL.OstrelCtrl.1");
    // The stored module path is absolute with links resolved, so the expected one is made
    // canonical too.
    EXPECT_EQ(r.GetValue(key + "\\InprocServer32").value_or(""), fs::canonical(OSTREL_MODULE).string());
    EXPECT_EQ(r.GetValue(key + "\\InprocServer32", "ThreadingModel").value_or(""), "Apartment");
    EXPECT_EQ(r.GetValue(key + "\\MiscStatus\\1").value_or(""), "131473");
    EXPECT_TRUE(r.KeyExists(key + "\\Control"));
    EXPECT_FALSE(r.KeyExists(key + "\\Insertable"));
    EXPECT_EQ(r.GetValue(key + "\\ToolboxBitmap32").value_or(""), fs::canonical(OSTREL_MODULE).string() + ", 1");
    EXPECT_EQ(r.GetValue(key + "\\TypeLib").value_or(""), StringFromGUID(kOstrelLib));
    EXPECT_EQ(r.GetValue(key + "\\Version").value_or(""), "1.0");
    EXPECT_EQ(r.GetValue("CLSID\\" + StringFromGUID(kOstrelPage)).value_or(""), "Ostrel Property Page");
    EXPECT_EQ(r.GetValue("OSTREL.OstrelPropPage.1\\CLSID").value_or(""), StringFromGUID(kOstrelPage));

    TypeLibInfo lib;
    ASSERT_EQ(LoadRegTypeLib(kOstrelLib, 1, 0, &lib), S_OK);
    EXPECT_EQ(lib.name, "OSTRELLib");
    EXPECT_EQ(lib.help, "Ostrel ActiveX Control module");
    const DispInterfaceInfo* d = lib.FindInterface(kDOstrel);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->flags & TYPEFLAG_FHIDDEN);
    const std::vector<std::pair<DISPID, std::string>> members = {
        {1, "ShowText"}, {2, "ShowInformations"}, {3, "ShowWarnnings"}, {4, "ShowErrors"},
        {5, "Clear"}, {6, "GetNumberOfErrors"}, {7, "GetNumberOfWarnnings"}, {8, "AddText"},
        {9, "AddInformation"}, {10, "AddWarnning"}, {11, "AddError"}};
    // Stops here when the counts differ, because the loop below indexes both lists together.
    ASSERT_EQ(d->members.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(d->members[i].dispid, members[i].first);
        EXPECT_EQ(d->members[i].name, members[i].second);
    }
    EXPECT_EQ(d->FindMember("AddError")->params.at(0).type, VT_BSTR);
    // Kinds and types: four BOOL properties, Clear, two counts returning long,
    // four Add methods taking (BSTR, long, long).
    for (DISPID id = 1; id <= 11; ++id) {
        // The ids fall into ranges: 1 to 4 are properties, 5 to 7 take no parameters, and 8 to 11
        // take a text and two longs. Of the methods, just 6 and 7 return something.
        const DispMemberInfo* m = d->FindMember(id);
        ASSERT_NE(m, nullptr) << id;
        if (id <= 4) {
            EXPECT_EQ(m->kind, DispKind::Property) << id;
            EXPECT_EQ(m->type, VT_BOOL) << id;
            continue;
        }
        EXPECT_EQ(m->kind, DispKind::Method) << id;
        EXPECT_EQ(m->type, id == 6 || id == 7 ? VT_I4 : VT_EMPTY) << id;
        std::vector<VARTYPE> params;
        for (const DispParamInfo& p : m->params) params.push_back(p.type);
        EXPECT_EQ(params, id >= 8 ? (std::vector<VARTYPE>{VT_BSTR, VT_I4, VT_I4}) : std::vector<VARTYPE>{}) << id;
    }
    const DispInterfaceInfo* events = lib.FindInterface(MakeGUID("{A7121DB0-3A04-11D3-9B98-00400561FB65}"));
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->name, "_DOstrelEvents");
    EXPECT_EQ(events->help, "Event interface for Ostrel Control");
    ASSERT_EQ(events->members.size(), 2u);
    EXPECT_EQ(events->members[0].dispid, 1);
    EXPECT_EQ(events->members[0].name, "Help");
    ASSERT_EQ(events->members[0].params.size(), 1u);
    EXPECT_EQ(events->members[0].params[0].type, VT_I4);
    EXPECT_EQ(events->members[1].dispid, 2);
    EXPECT_EQ(events->members[1].name, "Context");
    ASSERT_EQ(events->members[1].params.size(), 2u);
    EXPECT_EQ(events->members[1].params[1].type, VT_I4);
    const CoClassInfo* coclass = lib.FindCoClass(kOstrel);
    ASSERT_NE(coclass, nullptr);
    EXPECT_EQ(coclass->name, "Ostrel");
    EXPECT_EQ(coclass->help, "Ostrel Control");
    EXPECT_TRUE(coclass->flags & TYPEFLAG_FCANCREATE);
    EXPECT_TRUE(coclass->flags & TYPEFLAG_FCONTROL);
    EXPECT_EQ(coclass->defaultInterface, kDOstrel);
    EXPECT_EQ(coclass->defaultSource, events->iid);
    EXPECT_EQ(lib.helpFile, "Ostrel.hlp");
    EXPECT_TRUE(lib.flags & LIBFLAG_FCONTROL);
    EXPECT_EQ(lib.major, 1);
    EXPECT_EQ(lib.minor, 0);

    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("OSTREL.OstrelCtrl.1", &clsid), S_OK);
    EXPECT_EQ(clsid, kOstrel);

    ASSERT_EQ(ComUnregisterServer(OSTREL_MODULE), S_OK);
    // The earlier object still holds what it loaded before, so a fresh one is needed to see that
    // the keys are gone.
    CComRegistry after;
    ASSERT_TRUE(after.Load());
    EXPECT_FALSE(after.KeyExists(key));
    EXPECT_FALSE(after.KeyExists("OSTREL.OstrelCtrl.1"));
    // The library can no longer be found by its id, which shows that unregistering removed it
    // along with the classes.
    EXPECT_EQ(LoadRegTypeLib(kOstrelLib, 1, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    CWnd wrapper;
    EXPECT_FALSE(wrapper.CreateControl(kOstrel, nullptr, WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1))
        << "an unregistered class cannot be created";
}

TEST_F(OstrelRegistration, FailuresAnswerTheTypeLibraryAndClassCodes)
{
    struct Case
    {
        const char* failingKey;
        bool unregister;
        HRESULT expected;
    };
    // Each row names the start of the keys that shall fail, whether to unregister, and the code to
    // expect. A failure under TypeLib answers the type library code; one under CLSID, or under the
    // property page's program name, answers the class code.
    for (const Case& c : {Case{"TypeLib\\", false, SELFREG_E_TYPELIB}, Case{"CLSID\\", false, SELFREG_E_CLASS},
                          Case{"OSTREL.OstrelPropPage.1", false, SELFREG_E_CLASS},
                          Case{"TypeLib\\", true, SELFREG_E_TYPELIB}, Case{"CLSID\\", true, SELFREG_E_CLASS}}) {
        // Each round begins with a complete registration and no fault, so an unregister case has
        // something to remove.
        ASSERT_EQ(ComRegisterServer(OSTREL_MODULE), S_OK);
        std::string prefix = c.failingKey;
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the key begins with the prefix. The prefix is captured by value, so the seam does not
        // depend on the loop's variables.
        CComRegistry::SetFaultSeamForTests([prefix](const std::string& key) { return key.rfind(prefix, 0) == 0; });
        EXPECT_EQ(c.unregister ? ComUnregisterServer(OSTREL_MODULE) : ComRegisterServer(OSTREL_MODULE), c.expected)
            << c.failingKey;
        // Cleared inside the loop, since the next round's registration has to succeed.
        CComRegistry::SetFaultSeamForTests(nullptr);
    }
    // /dev/full is a device and not a directory, so no file can be created below it and storing
    // the registry fails without the seam.
    CComRegistry::SetPathForTests("/dev/full/components.ini");
    EXPECT_EQ(ComRegisterServer(OSTREL_MODULE), SELFREG_E_TYPELIB);
}

TEST_F(OstrelRegistration, UnknownClassIdAndLibraryWithoutEntryPoints)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd wrapper;
    EXPECT_FALSE(wrapper.CreateControl(MakeGUID("{00000000-1111-2222-3333-444444444444}"), nullptr, WS_CHILD,
                                       CRect(0, 0, 10, 10), &host, 1));
    // A failed creation leaves the wrapper empty, so it can be used for the second attempt below.
    EXPECT_EQ(wrapper.GetSafeHwnd(), nullptr);
    EXPECT_EQ(wrapper.GetControlUnknown(), nullptr);
    ComClassRegistration reg;
    reg.clsid = MakeGUID("{00000000-1111-2222-3333-444444444445}");
    // A real shared library that is not a component server: it can be loaded but does not export
    // DllGetClassObject. This tests a missing entry point and not a missing file.
    reg.modulePath = "/usr/lib/x86_64-linux-gnu/libz.so.1";
    ASSERT_EQ(ComRegisterClass(reg), S_OK);
    IUnknown* unk = nullptr;
    EXPECT_EQ(CoCreateInstance(reg.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&unk)),
              CO_E_ERRORINDLL);
    EXPECT_FALSE(wrapper.CreateControl(reg.clsid, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &host, 1));
    host.DestroyWindow();
}

} // namespace
