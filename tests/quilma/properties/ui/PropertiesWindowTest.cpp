// The properties window with the stand-in grid, offscreen: the grid made by
// class id from the component registry, the page text and values sent while
// it is hidden, edits, choice requests, fonts and colours through the grid,
// and the deferred refresh.

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/gdi/QtBridge.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/WindowImage.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/CGraphicalInfo.h"
#include "quilma/kernel/CObjectWithProperties.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMProperties.h"
#include "quilma/properties/ui/CQLMPraxtel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Drives the properties window from both ends: objects fill pages of rows that the controller
// shows in the grid, and edits made in the grid's Qt editors come back through callbacks. The
// callbacks store their arguments in file-level variables, which the tests read afterwards. The
// application object must exist before any window, and the grid's component must be registered
// before the window is created. Tests show an object at once with Show, or go through Refresh and
// timer message 100 where the deferral itself is tested.
QApplication& App()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are static
    // rather than locals of the first call.
    static int argc = 1;
    static char name[] = "test_quilma_properties_ui";
    static char* argv[] = {name, nullptr};
    // A platform chosen in the environment wins. The default has to be set before QApplication is
    // constructed, because the platform plugin is picked there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held by pointer and not deleted, so no Qt teardown runs among the static destructors at
    // exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// What the last edit callback received, plus a running count. SetUp resets it, so the counts in a
// test start from zero.
struct Seen
{
    int calls = 0;
    std::string text;
    INT_PTR number = 0;
};
Seen g_seen;

// Overwrites text and number but adds to calls, so a test reads the total together with the values
// of the latest call only.
int Record(CObjectWithProperties*, const char* text, INT_PTR number, _QLMProperties*)
{
    ++g_seen.calls;
    g_seen.text = text;
    g_seen.number = number;
    return 1;
}

// An object with a row of every kind the tests use.
class Shown : public CObjectWithProperties
{
public:
    // The order of the AddProperty calls fixes the item indices that the tests use on page 0: Name
    // 0, Visibility 1, Abstract 2, Fill 3, Font 4.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override
    {
        ++fills;
        _QLMPropertiesPage* page = CObjectWithProperties::FillProperties(properties);
        page->AddProperty("Name", name.c_str(), 0, Record);
        // The text is empty and the number is 2, so the shown text has to come from the combo item
        // with number 2, "Show".
        _QLMPropertyStruct* visibility =
            page->AddProperty("Visibility", "", 2, Record, PropertyEditorKind::ComboBox);
        visibility->AddComboItem("Hide", 1);
        visibility->AddComboItem("Show", 2);
        page->AddProperty("Abstract", "", 1, Record, PropertyEditorKind::BoolComboBox);
        // A COLORREF holds red in its low byte: 0x00C0FF is red 255, green 192, blue 0. Unequal
        // channels make a swap of red and blue visible.
        page->AddProperty("Fill", "", 0, Record, PropertyEditorKind::ColorComboBox)->SetColor(0x00C0FF);
        _QLMPropertyStruct* font = page->AddProperty("Font", "", 0, Record, PropertyEditorKind::Font);
        LOGFONT logFont = MakeRecordFont(-12);
        logFont.lfItalic = 1;
        font->SetFont(logFont);
        font->SetFontColor(0x0000FF);
        return page;
    }
    std::string name = "Shown";
    // Counts how often the page was built, which is how the refresh test tells a deferred fill
    // from an immediate one.
    int fills = 0;
};

// Not part of g_seen, so SetUp does not reset it; a test that counts removals sets it to zero
// itself.
int g_removals = 0;
INT_PTR g_removed = 0;

CPropertiesObject* RecordRemoval(CObjectWithProperties*, const char*, INT_PTR number, _QLMProperties*)
{
    ++g_removals;
    g_removed = number;
    return nullptr;
}

// A Link row that opens an element and removes it, and a Button row.
class Listing : public CObjectWithProperties
{
public:
    // Both rows carry the removal callback, so a Button row that offers no removal does so because
    // of its kind. The numbers 42 and 7 tell the rows apart in the callbacks.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override
    {
        _QLMPropertiesPage* page = CObjectWithProperties::FillProperties(properties);
        page->AddProperty("member", "int", 42, Record, PropertyEditorKind::Link, PropertyState::Enable,
                          RecordRemoval);
        page->AddProperty("Body", "", 7, Record, PropertyEditorKind::Button, PropertyState::Enable, RecordRemoval);
        return page;
    }
};

// Records, at the moment the grid's window is shown, what its editors hold.
class ShowSpy : public QObject
{
public:
    // An event filter runs before the watched widget handles the event, so the texts are those
    // present when the show event arrives. The cast relies on the spy being installed on widgets
    // only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
        {
            auto* widget = static_cast<QWidget*>(watched);
            for (QLineEdit* edit : widget->findChildren<QLineEdit*>())
                textsAtShow.push_back(edit->text().toStdString());
            for (QComboBox* combo : widget->findChildren<QComboBox*>())
                textsAtShow.push_back(combo->currentText().toStdString());
            ++shows;
        }
        // False passes the event on, so watching does not change how the grid is shown.
        return false;
    }
    std::vector<std::string> textsAtShow;
    int shows = 0;
};

// Gives each test its own component registry file, host window, properties window and controller.
// The component path and the controller's window pointer are set through static calls and outlive
// a fixture, so TearDown has to set them back.
class PropertiesWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { App(); }

    void SetUp() override
    {
        g_seen = Seen{};
        // The process id and the test name keep runs in parallel from sharing a folder; a leftover
        // one is removed first.
        dir = fs::temp_directory_path() / ("praxtel-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The path is redirected before registering, so that the registration goes to the
        // temporary file. Creating the window comes later because it looks the grid up by class
        // id.
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        ASSERT_EQ(ComRegisterServer(PRAXTEL_MODULE), S_OK);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Quilma", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 500), nullptr, 0));
        window.SetController(&controller);
        ASSERT_TRUE(window.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &host, 500));
        CPropertiesObject::SetPropertiesWnd(&window);
        AfxPumpMessages();
    }
    void TearDown() override
    {
        // The controller class holds this pointer statically while the window is a fixture member,
        // so it is cleared before the window goes; otherwise it would point at a dead object in
        // the next test.
        CPropertiesObject::SetPropertiesWnd(nullptr);
        window.DestroyWindow();
        host.DestroyWindow();
        AfxPumpMessages();
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
        GarbageCollector::Destroy();
    }

    QWidget* Grid() { return window.GetPraxtel().GetWidget(); }
    // Returns the editor of type T at an index counted among editors of that type only, or null
    // past the end. For a Shown object, combo 0 is therefore the Visibility row, although that is
    // item 1 of the page.
    template <class T> T* Editor(int index)
    {
        QList<T*> editors = Grid()->findChildren<T*>();
        // Editors of layouts already replaced are hidden and going.
        editors.erase(std::remove_if(editors.begin(), editors.end(), [](T* e) { return e->isHidden(); }),
                      editors.end());
        return index < editors.size() ? editors[index] : nullptr;
    }
    // UpdateNow fills the grid within the call, so a test can look at the editors straight
    // afterwards without a timer.
    void Show(CObjectWithProperties* object)
    {
        controller.SetCurrentObject(object);
        controller.UpdateNow();
    }

    fs::path dir;
    // Members are destroyed in reverse order: the controller first, then the child window, then
    // its host.
    CWnd host;
    CQLMPraxtel window;
    CPropertiesObject controller;
};

TEST_F(PropertiesWindowTest, TheGridIsMadeByClassIdAndStartsHidden)
{
    ASSERT_NE(window.GetPraxtel().GetControlSite(), nullptr);
    EXPECT_FALSE(window.GetPraxtel().IsWindowVisible());
    // Starts as FALSE so that a read which writes nothing fails the test.
    BOOL five = FALSE;
    window.GetPraxtel().GetProperty(5, VT_BOOL, &five);
    EXPECT_TRUE(five);
    LONG back = 0;
    window.GetPraxtel().GetProperty(-501, VT_I4, &back);
    EXPECT_EQ(COLORREF(back), GetSysColor(COLOR_APPWORKSPACE));
}

TEST_F(PropertiesWindowTest, TheGridReadsWhatALayoutTextHolds)
{
    CPraxtel& grid = window.GetPraxtel();
    // A page is a name, "#{#", items separated by "#", and a closing "#}#". The third text gives A
    // two items and B one. A page that is never closed counts no items, but closed pages before it
    // keep theirs, as the fifth text shows with 1, 0, 0.
    const struct
    {
        const char* text;
        std::vector<int> counts; // items of pages 0, 1, 2
    } cases[] = {
        {"", {0, 0, 0}},
        {"A#{#}#", {0, 0, 0}},
        {"A#{#x\\Edit\\Enable#\\Edit\\Grayed#}#B#{#y#}#", {2, 1, 0}},
        {"A#{#x\\Edit\\Enable#", {0, 0, 0}}, // never closed
        {"A#{#x#}#B#{#y", {1, 0, 0}},
        {"no layout at all", {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        // One grid takes all the texts in turn, so counts left over from an earlier layout would
        // show: the 2, 1, 0 case is followed by one expecting zeros.
        grid.SetText(c.text);
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(grid.GetItemCount(SHORT(page)), c.counts[std::size_t(page)]) << c.text << " page " << page;
    }
    // Items outside the layout answer nothing and take nothing.
    grid.SetItemValue(5, 0, "x");
    // The last text left the grid without items, so page 5 and item 9 of page 0 both lie outside
    // the layout.
    EXPECT_EQ(grid.GetItemValue(5, 0), CString(""));
    EXPECT_EQ(grid.GetItemVariant(0, 9, 0).vt, VT_EMPTY);
}

TEST_F(PropertiesWindowTest, EveryValueIsInTheGridBeforeItIsShown)
{
    ShowSpy spy;
    // The grid exists but is still hidden after SetUp, so the filter sees its first show event.
    Grid()->installEventFilter(&spy);
    Shown object;
    Show(&object);
    Grid()->removeEventFilter(&spy);
    EXPECT_TRUE(window.GetPraxtel().IsWindowVisible());
    // Exactly one show event: the grid is not shown early and then shown again while values are
    // still arriving.
    ASSERT_EQ(spy.shows, 1);
    EXPECT_NE(std::find(spy.textsAtShow.begin(), spy.textsAtShow.end(), "Shown"), spy.textsAtShow.end());
    // "Show" and "True" come from rows whose text is empty, so the numbers 2 and 1 were already
    // turned into text before the grid appeared.
    EXPECT_NE(std::find(spy.textsAtShow.begin(), spy.textsAtShow.end(), "Show"), spy.textsAtShow.end());
    EXPECT_NE(std::find(spy.textsAtShow.begin(), spy.textsAtShow.end(), "True"), spy.textsAtShow.end());
    EXPECT_EQ(window.GetPraxtel().GetItemCount(0), 5);
    EXPECT_EQ(window.GetPraxtel().GetItemValue(0, 0), CString("Shown"));

    // Showing nothing hides the grid again.
    controller.SetCurrentObject(nullptr);
    controller.UpdateNow();
    EXPECT_FALSE(window.GetPraxtel().IsWindowVisible());
}

TEST_F(PropertiesWindowTest, ATypedEditReachesTheCallback)
{
    Shown object;
    Show(&object);
    QLineEdit* edit = Editor<QLineEdit>(0);
    ASSERT_NE(edit, nullptr);
    // Typing reports a change not yet committed (event 5, flag FALSE): the
    // callback is not called until the edit is finished.
    edit->setText("Renamed");
    // QLineEdit emits textEdited for user input only, not for setText, so the signal is sent by
    // hand to imitate typing.
    Q_EMIT edit->textEdited(edit->text());
    EXPECT_EQ(g_seen.calls, 0);
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.text, "Renamed");
    EXPECT_EQ(window.GetPraxtel().GetItemValue(0, 0), CString("Renamed"));

    // A choice picked in the combo (event 5, flag TRUE) hands its number over.
    QComboBox* combo = Editor<QComboBox>(0);
    ASSERT_NE(combo, nullptr);
    // Opening the list makes the grid request the choices. Before that the combo holds just its
    // current text, and findText("Hide") would return -1.
    combo->showPopup();
    combo->hidePopup();
    combo->setCurrentIndex(combo->findText("Hide"));
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user.
    Q_EMIT combo->activated(combo->currentIndex());
    EXPECT_EQ(g_seen.calls, 2);
    EXPECT_EQ(g_seen.text, "Hide");
    // This is the number given to AddComboItem; the combo index of "Hide" is 0.
    EXPECT_EQ(g_seen.number, 1);
}

TEST_F(PropertiesWindowTest, AClickOpensALinkRowAndOnlyItsOwnGesturesRemoveIt)
{
    g_removals = 0;
    Listing object;
    Show(&object);
    QPushButton* link = Editor<QPushButton>(0);
    QPushButton* button = Editor<QPushButton>(1);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(link->text(), QString("int"));

    // A click is the row's change: the element is opened, nothing removed.
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(g_seen.calls, 2);
    // The second click came last, so the recorded number is that of the Button row.
    EXPECT_EQ(g_seen.number, 7);
    EXPECT_EQ(g_removals, 0);

    // The Delete key and the context item "Remove" ask the Link row's removal.
    QTest::keyClick(link, Qt::Key_Delete);
    EXPECT_EQ(g_removals, 1);
    EXPECT_EQ(g_removed, 42);
    ASSERT_EQ(link->actions().size(), 1);
    EXPECT_EQ(link->actions()[0]->text(), QString("Remove"));
    link->actions()[0]->trigger();
    EXPECT_EQ(g_removals, 2);
    SHORT page = -1;
    EXPECT_EQ(window.GetPraxtel().GetCurrentItem(&page), 0) << "the removed row is the current one";
    // A Button row offers neither.
    QTest::keyClick(button, Qt::Key_Delete);
    EXPECT_TRUE(button->actions().isEmpty());
    EXPECT_EQ(g_removals, 2);
    // Still the two clicks: the removal gestures did not pass through the edit callback as well.
    EXPECT_EQ(g_seen.calls, 2);
}

TEST_F(PropertiesWindowTest, AChoicesRequestFillsTheCombo)
{
    Shown object;
    Show(&object);
    QComboBox* combo = Editor<QComboBox>(0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1); // only the current text until the list opens
    combo->showPopup();
    combo->hidePopup();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QString("Hide"));
    EXPECT_EQ(combo->itemText(1), QString("Show"));
    // Filling the list keeps the selection, although "Hide" is now the first entry.
    EXPECT_EQ(combo->currentText(), QString("Show"));
}

TEST_F(PropertiesWindowTest, ARecordFontAndAColourComeBackUnchanged)
{
    Shown object;
    Show(&object);
    _QLMProperties& set = controller.GetProperties();
    // The grid reports both rows as edited without a change: the values
    // travel out and back.
    window.OnControlEvent(0, 6, {VARIANT(SHORT(0)), VARIANT(SHORT(3))});
    window.OnControlEvent(0, 6, {VARIANT(SHORT(0)), VARIANT(SHORT(4))});
    // Item 3 is the Fill row and item 4 the Font row, both on page 0.
    EXPECT_EQ(set.GetProperty(0, 3)->GetColor(), 0x00C0FFu);
    LOGFONT expected = MakeRecordFont(-12);
    expected.lfItalic = 1;
    const LOGFONT back = set.GetProperty(0, 4)->GetLogFont();
    // Compares every byte, including those after the end of the face name, so the record has to
    // survive the trip whole and not just field by field.
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof(LOGFONT)), 0);
    EXPECT_EQ(set.GetProperty(0, 4)->GetFontColor(), 0x0000FFu);
    // The font row's button names the face and size.
    QList<QPushButton*> buttons = Grid()->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    EXPECT_EQ(buttons.back()->text(), QString("Arial, 12"));
    // Event 5 with its flag FALSE changes nothing.
    const int calls = g_seen.calls;
    window.OnControlEvent(0, 5, {VARIANT(SHORT(0)), VARIANT(SHORT(0)), VARIANT::Bool(false)});
    EXPECT_EQ(g_seen.calls, calls);
    window.OnControlEvent(0, 5, {VARIANT(SHORT(0)), VARIANT(SHORT(0)), VARIANT::Bool(true)});
    // The flag alone decides: the value is unchanged, yet the callback runs once more.
    EXPECT_EQ(g_seen.calls, calls + 1);
}

TEST_F(PropertiesWindowTest, SwitchingAwayAndBackReturnsToTheSameItem)
{
    Shown a;
    Shown b;
    Show(&a);
    window.GetPraxtel().SelectItem(0, 3);
    Show(&b);
    // Showing b is what stores the position in a; b has no stored choice and starts at item 0.
    EXPECT_EQ(a.GetGridPage(), 0);
    EXPECT_EQ(a.GetGridItem(), 3);
    SHORT page = -1;
    EXPECT_EQ(window.GetPraxtel().GetCurrentItem(&page), 0);
    EXPECT_EQ(page, 0);
    Show(&a);
    // Set back to -1 so that a page number left from the previous call cannot satisfy the check.
    page = -1;
    EXPECT_EQ(window.GetPraxtel().GetCurrentItem(&page), 3);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(window.GetPraxtel().GetCurrentPage(), 0);
}

TEST_F(PropertiesWindowTest, TenRefreshesFillOnceWhenTheTimerFires)
{
    Shown objects[10];
    for (Shown& object : objects)
        controller.Refresh(&object);
    EXPECT_EQ(window.GetPendingObject(), &objects[9]);
    // SendMessage delivers the timer message within the call, so the test need not wait for a real
    // timer.
    window.SendMessage(WM_TIMER, 100);
    // Each Refresh replaces the pending object, so the first nine are dropped without their pages
    // ever being built.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(objects[i].fills, 0);
    EXPECT_EQ(objects[9].fills, 1);
    EXPECT_EQ(controller.GetShownObject(), &objects[9]);
    EXPECT_EQ(window.GetPendingObject(), nullptr);
    window.SendMessage(WM_TIMER, 101); // another timer: ignored
    window.SendMessage(WM_TIMER, 100); // nothing pending
    EXPECT_EQ(objects[9].fills, 1);

    // An object destroyed while pending is forgotten.
    auto* doomed = new Shown;
    controller.Refresh(doomed);
    delete doomed;
    EXPECT_EQ(window.GetPendingObject(), nullptr);
    window.SendMessage(WM_TIMER, 100);
    // With nothing pending the timer leaves the shown object as it was.
    EXPECT_EQ(controller.GetShownObject(), &objects[9]);
}

TEST_F(PropertiesWindowTest, AWindowRendersWithItsChildrenIntoAnImage)
{
    Shown object;
    Show(&object);
    CBitmap image;
    ASSERT_TRUE(AfxRenderWindow(&window, image));
    BITMAP info{};
    image.GetBitmap(&info);
    // The image has the size passed to Create in SetUp, 300 by 400.
    EXPECT_EQ(info.bmWidth, 300);
    EXPECT_EQ(info.bmHeight, 400);
    QImage* pixels = GdiBitmapImage(image);
    ASSERT_NE(pixels, nullptr);
    // The grid's rows are drawn: not every pixel is the grey the image starts with.
    bool drawn = false;
    // Samples every fourth pixel both ways, at most 75 by 100 of them, and stops at the first that
    // differs.
    for (int y = 0; y < pixels->height() && !drawn; y += 4)
        for (int x = 0; x < pixels->width() && !drawn; x += 4)
            drawn = pixels->pixel(x, y) != qRgb(0x80, 0x80, 0x80);
    EXPECT_TRUE(drawn);
    CWnd empty;
    CBitmap none;
    // This window was never created, so rendering reports failure.
    EXPECT_FALSE(AfxRenderWindow(&empty, none));
}

} // namespace
