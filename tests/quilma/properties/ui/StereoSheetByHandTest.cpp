// The stereotype sheet driven by keys and mouse clicks only: what the user
// types or picks is kept however the edit ends, leaving with edits pending
// asks first, every page fits its controls at its first size, and the
// general page follows a larger sheet.

#include "StereoSheetTestSupport.h"

#include "framework/ui/CommonDialogs.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/properties/ui/CStereoEntityPage.h"
#include "tests/framework/ui/DialogTemplateCheck.h"

#include <gmock/gmock.h>

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>

#include <cstring>
#include <string>

namespace
{

using Page = CStereoGeneralPage;

// As a COLORREF this is 0x0000FFFF, so it cannot be mistaken for the 0xFFFFFFFF that Fill returns
// when a stereotype has no class record.
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Adds real mouse and key events to the base fixture, whose Choose, Type and Select set the
// widgets more directly. RunSheet sets sheet and page just for its body, so the helpers that use
// them belong inside that body. The click and key helpers pump messages but send no timer: a test
// calls Tick where the timer is meant to have run, and leaves it out to show that the sheet
// manages without it.
class StereoSheetByHand : public StereoWindowsTest
{
protected:
    void SetUp() override
    {
        StereoWindowsTest::SetUp();
        // The colour dialog answers yellow; questions answer as the test says.
        hook.onCommon = [](CCommonDialog* dialog) -> INT_PTR
        {
            // The cast tells the dialogs apart. A font or file dialog is cancelled here, so a test
            // that needs one has to replace onCommon.
            auto* chooser = dynamic_cast<CColorDialog*>(dialog);
            if (chooser == nullptr)
                return IDCANCEL;
            chooser->SetCurrentColor(kYellow);
            return IDOK;
        };
        // The lambda captures this and reads answer when a question opens, so a test can change
        // its reply while the sheet is running, first Cancel and then No for example.
        hook.onMessageBox = [this](const CScriptedModalHook::MessageBoxRecord&) { return answer; };
    }

    // A missing control is reported by id and gives null. The check is not a fatal one because
    // gtest allows those only in functions returning void.
    QWidget* Widget(CWnd* on, int id)
    {
        CWnd* control = Control(on, id);
        EXPECT_NE(control, nullptr) << id;
        return control != nullptr ? control->GetWidget() : nullptr;
    }
    void ClickOn(CWnd* on, int id)
    {
        QWidget* widget = Widget(on, id);
        // The point is 4 pixels in from the left edge at half height, so a control 20 high is hit
        // at (4, 10). Click in the base fixture aims at the centre instead.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
        AfxPumpMessages();
    }
    // A click into the edit, all of its text selected, the new text typed.
    void KeyIn(CWnd* on, int id, const char* text)
    {
        ClickOn(on, id);
        QWidget* edit = Widget(on, id);
        // Ctrl+A makes the first typed character replace the old text. Without it "Taken" would be
        // inserted into "Other" at the cursor.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        AfxPumpMessages();
    }
    void Key(CWnd* on, int id, Qt::Key key)
    {
        // The key goes straight to the control's widget, with no click on it first.
        QTest::keyClick(Widget(on, id), key);
        AfxPumpMessages();
    }
    // A click on the closed box, then on the item of the list that drops down.
    void ClickChoose(CWnd* on, int id, const char* text)
    {
        auto* combo = qobject_cast<QComboBox*>(Widget(on, id));
        // A fatal check in a helper leaves just that helper. The test body that called it runs on,
        // so one failure here can bring further ones after it.
        ASSERT_NE(combo, nullptr) << id;
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
        AfxPumpMessages();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible()) << "the list drops down";
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text;
        const QModelIndex item = combo->model()->index(index, 0);
        // The rectangle of an item that is scrolled out of view lies outside the viewport, and a
        // click there would miss it.
        list->scrollTo(item);
        // The pointer goes over the item, then clicks it (across the middle
        // of the list: the item's rectangle may not follow the list's width yet).
        const QPoint at(list->viewport()->width() / 2, list->visualRect(item).center().y());
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The drop-down list makes the item under the pointer current, and the click then accepts
        // the current item. With no move before it, the click could accept the item that was
        // current when the list opened.
        QApplication::sendEvent(list->viewport(), &move);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        AfxPumpMessages();
        // A closed list shows that the click was taken as a choice. One left open would lie over
        // the page during the next step.
        EXPECT_FALSE(list->isVisible());
    }
    void ClickTab(int index)
    {
        auto* tabs = sheet->GetWidget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        // tabRect returns a null rectangle for an index out of range, and the click would then
        // land in the corner of the bar instead of failing.
        ASSERT_LT(index, tabs->count());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        AfxPumpMessages();
    }
    // A click on the list's row of the stereotype.
    void ClickEntry(Stereotype* stereotype)
    {
        // The entry is found by the Stereotype pointer in its item data, so neither its text nor
        // the sort order matters. List index i is taken as row i of the view. Nothing is scrolled,
        // unlike in ClickChoose, so the entry has to be in view.
        CListBox& list = page->GetList();
        auto* widget = qobject_cast<QAbstractItemView*>(list.GetWidget());
        ASSERT_NE(widget, nullptr);
        for (int i = 0; i < list.GetCount(); ++i)
            if (reinterpret_cast<Stereotype*>(list.GetItemData(i)) == stereotype)
            {
                const QModelIndex row = widget->model()->index(i, 0);
                QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualRect(row).center());
                AfxPumpMessages();
                return;
            }
        FAIL() << "not listed";
    }
    // New, kind "Class" picked and a yellow fill chosen on the class page;
    // the general page is shown again before the timer saw the colour.
    void NewYellowClassStereotype()
    {
        Click(page, Page::kNew);
        Tick();
        ClickChoose(page, Page::kKind, "Class");
        // ClickChoose sends no timer, so the second page has to come from the choice of the kind
        // itself.
        ASSERT_EQ(sheet->GetPageCount(), 2) << "the class page is there at once";
        ClickTab(1);
        Click(sheet->GetPage(1), 1472);
        ClickTab(0);
        Tick();
    }
    Stereotype* Named(const char* name)
    {
        // GetNext moves pos on, which is why the loop header has no step. The first match wins,
        // and null means that no stereotype has the name. Tests use this for entries made with
        // New, to which they hold no pointer.
        for (POSITION pos = manager->GetStereotypes().GetHeadPosition(); pos != nullptr;)
        {
            auto* stereotype = static_cast<Stereotype*>(manager->GetStereotypes().GetNext(pos));
            if (stereotype->GetName() == name)
                return stereotype;
        }
        return nullptr;
    }
    static COLORREF Fill(Stereotype* stereotype)
    {
        // The cast gives null both for a missing record and for a record of another class. RGB
        // leaves the top byte zero, so 0xFFFFFFFF cannot be a real fill.
        auto* record = dynamic_cast<CClassGraphicalInfo*>(stereotype->GetGraphicalInfo());
        return record != nullptr ? COLORREF(record->GetFillColor()) : COLORREF(0xFFFFFFFF);
    }

    // gtest builds a new fixture for each test, so every test starts with Yes whatever the one
    // before it set.
    int answer = IDYES;
};

// Each row makes a stereotype with New, gives it a kind, a fill and a name, ends the name's edit
// in its own way and then presses Exit. With Yes as the answer, all three edits must reach the
// model whichever way was taken.
TEST_F(StereoSheetByHand, WhatIsTypedAndPickedIsKeptHoweverTheEditEnds)
{
    // The "another entry" row needs a second entry to click. Its name is checked after each row,
    // to show that the typed name did not go to the wrong stereotype.
    Stereotype* other = Make(Project(), StereotypeClass, "Other");
    struct Row
    {
        const char* ending;
        // Ends the name's edit; the sheet stays open.
        std::function<void()> end;
        // Whether one question comes up between the edit and the closed sheet. Return and Apply
        // store the edits themselves, so Exit finds nothing pending. For "another entry" the
        // question comes with the change of entry, and Exit adds no second one.
        bool asked;
    };
    const Row rows[] = {
        {"Tab, then Exit", [this] { Key(page, Page::kName, Qt::Key_Tab); }, true},
        {"Return", [this] { Key(page, Page::kName, Qt::Key_Return); }, false},
        {"a click on the description, then Exit", [this] { ClickOn(page, Page::kDescription); },
         true},
        {"another entry", [this, other] { ClickEntry(other); }, true},
        {"Apply", [this] { Click(sheet, int(ID_APPLY_NOW)); }, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.ending);
        // The hook goes on collecting boxes from one sheet to the next, so the count below needs
        // an empty start for each row.
        hook.messageBoxes.clear();
        bool closed = false;
        RunSheet([&] {
            NewYellowClassStereotype();
            KeyIn(page, Page::kName, "Important");
            Tick();
            row.end();
            Tick();
            EXPECT_FALSE(sheet->IsModalEnded());
            Click(sheet, IDCANCEL);
            // Copied out here because RunSheet sets sheet back to null and its CSheetStereo is
            // gone once it returns.
            closed = sheet->IsModalEnded();
        });
        EXPECT_TRUE(closed);
        ASSERT_EQ(hook.messageBoxes.size(), row.asked ? 1u : 0u);
        if (row.asked)
        {
            // The question names the stereotype as stored, not as typed. &row - rows is the row's
            // index: the third row, index 2, asks about "Stereotype2". The number goes up with
            // each New, although the earlier stereotypes were renamed and removed.
            EXPECT_EQ(hook.messageBoxes[0].text, "Apply the changes made to the stereotype Stereotype" +
                                                     std::to_string(&row - rows) + "?");
            // The mask keeps the bits for the set of buttons and drops those for the icon and the
            // default button.
            EXPECT_EQ(hook.messageBoxes[0].nType & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
        }
        Stereotype* kept = Named("Important");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetKind(), StereotypeClass);
        EXPECT_EQ(Fill(kept), kYellow);
        EXPECT_EQ(other->GetName(), "Other");
        // Frees the name. With "Important" still taken, the next row's rename would be refused.
        manager->Remove(kept);
    }
}

// Each field edited by hand alone, then Exit answered Yes: the edit is there.
TEST_F(StereoSheetByHand, EveryFieldEditedByHandIsKeptOnExit)
{
    // A real bitmap file is written because the icon row checks that the stored icon has a handle,
    // which needs a picture that can be loaded.
    const QString icon = QDir(QString::fromStdString(::testing::TempDir())).filePath("kept-icon.bmp");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    ASSERT_TRUE(picture.save(icon, "BMP"));
    // Replaces the fixture's answer so that the font and file dialogs succeed too. It refers to
    // the local icon path, so it must not be called after this test body ends.
    hook.onCommon = [&](CCommonDialog* dialog) -> INT_PTR
    {
        if (auto* chooser = dynamic_cast<CColorDialog*>(dialog))
            chooser->SetCurrentColor(kYellow);
        else if (auto* fonts = dynamic_cast<CFontDialog*>(dialog))
        {
            LOGFONT bold{};
            // A negative height asks for a character height of 15 and not a cell height. 700 is
            // the usual weight for bold.
            bold.lfHeight = -15;
            bold.lfWeight = 700;
            std::strcpy(bold.lfFaceName, "Arial");
            fonts->SetResult(bold, 110, kYellow);
        }
        else if (auto* files = dynamic_cast<CFileDialog*>(dialog))
            files->SetResult({CString(icon.toStdString().c_str())});
        return IDOK;
    };
    auto classRecord = [](Stereotype* s) { return dynamic_cast<CClassGraphicalInfo*>(s->GetGraphicalInfo()); };
    auto labelFont = [](Stereotype* s) {
        LOGFONT font{};
        // Without label info the font stays all zero. Its weight is then 0 and not 700, so the
        // label font row fails before it reads the colour through a null pointer.
        if (s->GetLabelInfo() != nullptr)
            s->GetLabelInfo()->GetFont(&font);
        return font;
    };
    struct Row
    {
        const char* field;
        // Runs while the sheet is open and makes the row's one edit.
        std::function<void()> edit;
        // Runs after the sheet has closed and looks at the stereotype alone, so it sees what was
        // stored and not what the controls show.
        std::function<bool(Stereotype*)> kept;
    };
    const Row rows[] = {
        {"local", [this] { ClickChoose(page, Page::kLocal, "Yes"); }, [](Stereotype* s) { return s->IsLocal(); }},
        {"description", [this] { KeyIn(page, Page::kDescription, "what it means"); },
         [](Stereotype* s) { return s->GetDescription() == "what it means"; }},
        {"kind", [this] { ClickChoose(page, Page::kKind, "Module"); },
         [](Stereotype* s) { return s->GetKind() == StereotypeModule; }},
        {"label font", [this] { Click(page, Page::kFontButton); },
         [labelFont](Stereotype* s) {
             return labelFont(s).lfWeight == 700 && COLORREF(s->GetLabelInfo()->GetColor()) == kYellow;
         }},
        {"icon", [this] { Click(page, Page::kIconButton); },
         [](Stereotype* s) { return s->GetIcon() != nullptr && s->GetIcon()->GetHandle(); }},
        {"border colour", [this] { ClickTab(1); Click(sheet->GetPage(1), 1366); },
         [classRecord](Stereotype* s) {
             // The null test has to come first: it turns a missing class record into a failed row
             // instead of a crash.
             return classRecord(s) != nullptr && COLORREF(classRecord(s)->GetBorderColor()) == kYellow;
         }},
        {"public attributes hidden", [this] { ClickTab(1); ClickChoose(sheet->GetPage(1), 1481, "Hide"); },
         [classRecord](Stereotype* s) { return classRecord(s) != nullptr && classRecord(s)->GetPublicAttributes() == 0; }},
        {"class text font", [this] { ClickTab(1); Click(sheet->GetPage(1), 1477); },
         [classRecord](Stereotype* s) {
             // GetTextFont needs a LOGFONT to fill, and the weight is read through the pointer it
             // returns.
             LOGFONT font{};
             return classRecord(s) != nullptr && classRecord(s)->GetTextFont(&font)->lfWeight == 700 &&
                    COLORREF(classRecord(s)->GetTextColor()) == kYellow;
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.field);
        // Each row gets a new stereotype without edits from the rows before it. It is removed at
        // the end of the row so that the name "Entity" is free again.
        Stereotype* entity = Make(Project(), StereotypeClass, "Entity");
        hook.messageBoxes.clear();
        bool closed = false;
        RunSheet([&] {
            ClickEntry(entity);
            Tick();
            row.edit();
            // No Tick comes between the edit and Exit, so the sheet has to notice the edit without
            // its timer.
            Click(sheet, IDCANCEL);
            closed = sheet->IsModalEnded();
        });
        EXPECT_TRUE(closed);
        ASSERT_EQ(hook.messageBoxes.size(), 1u);
        EXPECT_EQ(hook.messageBoxes[0].text, "Apply the changes made to the stereotype Entity?");
        EXPECT_TRUE(row.kept(entity));
        manager->Remove(entity);
    }
}

// Each row tries its way of leaving twice in one open sheet. Cancel comes first and must change
// nothing, so the same edits are still pending when No is answered.
TEST_F(StereoSheetByHand, LeavingWithEditsPendingAsksNoDropsThemCancelStays)
{
    Stereotype* first = Make(Project(), StereotypeClass, "First");
    Stereotype* second = Make(Project(), StereotypeClass, "Second");
    struct Row
    {
        const char* leaving;
        std::function<void()> leave;
        // Where the sheet is after No.
        bool closedOnNo;
    };
    const Row rows[] = {
        {"Exit", [this] { Click(sheet, IDCANCEL); }, true},
        {"Esc", [this] { Key(page, Page::kName, Qt::Key_Escape); }, true},
        {"the close box", [this] { sheet->SendMessage(WM_CLOSE); }, true},
        {"another entry", [this, second] { ClickEntry(second); }, false},
        {"another filter", [this] { ClickChoose(page, Page::kFilter, "Module"); }, false},
        {"New", [this] { Click(page, Page::kNew); }, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.leaving);
        RunSheet([&] {
            ClickEntry(first);
            Tick();
            KeyIn(page, Page::kName, "Renamed");
            ClickTab(1);
            // The second pending edit sits on the other page, so the question has to cover the
            // whole sheet and not just the page in front.
            Click(sheet->GetPage(1), 1472);
            Tick();
            ClickTab(0);

            // Cancel: still on "First" with the typed name and the chosen colour.
            answer = IDCANCEL;
            hook.messageBoxes.clear();
            row.leave();
            Tick();
            EXPECT_EQ(hook.messageBoxes.size(), 1u);
            EXPECT_FALSE(sheet->IsModalEnded());
            // In the "another entry" row the click was on "Second", so after Cancel the selection
            // has to be back on the entry with the edits.
            EXPECT_EQ(page->GetSelectedStereotype(), first);
            // In the filter row "Module" had been picked in this box, and Cancel has to put "All"
            // back.
            EXPECT_EQ(ComboText(page, Page::kFilter), "All");
            EXPECT_EQ(Text(page, Page::kName), "Renamed");
            EXPECT_TRUE(page->HasPendingEdits());

            // No: the edits go, nothing is applied.
            answer = IDNO;
            row.leave();
            Tick();
            // IsModalEnded gives a BOOL. Comparing it with FALSE makes it a bool that can be
            // matched with closedOnNo.
            EXPECT_EQ(sheet->IsModalEnded() != FALSE, row.closedOnNo);
            if (!row.closedOnNo)
            {
                EXPECT_FALSE(page->HasPendingEdits());
                // This holds for no selection as well, which matters for the "Module" filter,
                // where the class stereotype "First" does not belong.
                EXPECT_NE(page->GetSelectedStereotype(), first);
            }
        });
        EXPECT_EQ(first->GetName(), "First");
        // The chosen colour created no record either. The next row therefore starts from the same
        // untouched stereotype.
        EXPECT_EQ(first->GetGraphicalInfo(), nullptr);
    }
    // Nothing pending: nothing is asked.
    hook.messageBoxes.clear();
    // The answer is still No here, so the empty record of boxes is what shows that no question was
    // put.
    RunSheet([&] {
        ClickEntry(second);
        Tick();
        ClickEntry(first);
        Tick();
        Click(sheet, IDCANCEL);
        EXPECT_TRUE(sheet->IsModalEnded());
    });
    EXPECT_TRUE(hook.messageBoxes.empty());

    // A colour alone, and Exit before the timer saw it: asked, Yes keeps it.
    answer = IDYES;
    RunSheet([&] {
        ClickEntry(second);
        Tick();
        ClickTab(1);
        Click(sheet->GetPage(1), 1472);
        Click(sheet, IDCANCEL);
        EXPECT_TRUE(sheet->IsModalEnded());
    });
    EXPECT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(Fill(second), kYellow);
}

// Exit asks first, and the Yes leads to a rename that the model refuses because "Taken" is in use.
// That makes two boxes, the question and then the refusal, and the sheet stays on the entry with
// its stored name unchanged.
TEST_F(StereoSheetByHand, ARefusedNameOnLeavingKeepsTheSheetOpen)
{
    Make(Project(), StereotypeClass, "Taken");
    Stereotype* other = Make(Project(), StereotypeClass, "Other");
    RunSheet([&] {
        ClickEntry(other);
        Tick();
        KeyIn(page, Page::kName, "Taken");
        Click(sheet, IDCANCEL);
        EXPECT_FALSE(sheet->IsModalEnded());
        EXPECT_EQ(page->GetSelectedStereotype(), other);
    });
    ASSERT_EQ(hook.messageBoxes.size(), 2u);
    EXPECT_EQ(hook.messageBoxes[1].text, "Taken already exists in the current context. Please choose another name");
    EXPECT_EQ(other->GetName(), "Other");
}

// ---- the pages at their first size

// What the user would see wrong on a page as the sheet shows it: controls
// over one another or outside the page, combo boxes hiding their value,
// labels cut short.
void ExpectLaidOut(CWnd* page, const char* name)
{
    QWidget* client = page->GetWidget();
    for (QWidget* control : dialogcheck::VisibleControls(*page))
    {
        // geometry() is relative to the control's parent, so the comparison fits controls that sit
        // directly on the page.
        EXPECT_TRUE(client->rect().contains(control->geometry())) << name << ": " << dialogcheck::Describe(control);
        if (auto* label = qobject_cast<QLabel*>(control))
        {
            // The & that marks a shortcut letter takes no room of its own, so "&Name" is measured
            // as "Name". text() returns a copy, and removing the mark leaves the label as it is.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text().remove('&')), label->width())
                << name << ": " << dialogcheck::Describe(control);
        }
        if (auto* combo = qobject_cast<QComboBox*>(control))
        {
            // This has to be checked before the last call of this function, which clears the
            // selections.
            EXPECT_GE(combo->currentIndex(), 0) << name << ": " << dialogcheck::Describe(control);
            EXPECT_FALSE(combo->view()->isVisible()) << name;
        }
    }
    EXPECT_THAT(dialogcheck::Overlaps(*page), ::testing::IsEmpty()) << name;
    // (This check leaves the combo boxes without selection.)
    EXPECT_THAT(dialogcheck::CombosHidingTheirText(*page), ::testing::IsEmpty()) << name;
}

TEST_F(StereoSheetByHand, EveryPageAtItsFirstSizeShowsItsControlsWithoutOverlap)
{
    // The pictures are there to be looked at and no check reads them. The folder must exist first,
    // since saving a picture does not create it.
    const QString folder = QDir(QString::fromStdString(::testing::TempDir())).filePath("stereotype-pages");
    QDir().mkpath(folder);
    struct Row
    {
        int kind;
        const char* name;
    };
    const Row rows[] = {{1, "module"}, {2, "class"}, {3, "generalization"}, {4, "association"},
                        {5, "association-class"}, {6, "association-constraint"}, {7, "module-use"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Stereotype* stereotype = Make(Project(), row.kind, row.name);
        RunSheet([&] {
            ClickEntry(stereotype);
            Tick();
            // The sheet and its general page are checked once, with the first row. The kind page
            // is checked for every row.
            if (row.kind == 1)
            {
                // The sheet's own: the tabs, the page, and Exit and Apply inside it.
                for (int id : {int(IDCANCEL), int(ID_APPLY_NOW)})
                    EXPECT_TRUE(Widget(sheet, id)->isVisibleTo(sheet->GetWidget())) << id;
                ExpectLaidOut(sheet, "sheet");
                // The value and the picture are taken before ExpectLaidOut, after which the combo
                // boxes have no selection left.
                EXPECT_EQ(ComboText(page, Page::kLocal), "No");
                page->GetWidget()->grab().save(QDir(folder).filePath("general.png"));
                ExpectLaidOut(page, "general");
            }
            ClickTab(1);
            CPropertyPage* kindPage = sheet->GetPage(1);
            kindPage->GetWidget()->grab().save(QDir(folder).filePath(QString(row.name) + ".png"));
            ExpectLaidOut(kindPage, row.name);
        });
    }
}

TEST_F(StereoSheetByHand, TheGeneralPageFollowsALargerSheetAndKeepsItsFirstSizeAsLeast)
{
    Stereotype* entity = Make(Project(), StereotypeClass, "Entity");
    RunSheet([&] {
        ClickEntry(entity);
        Tick();
        // Gives a control's rectangle in the page's own coordinates, so that a change shows the
        // layout at work and not the sheet's place on the screen.
        auto rectOf = [&](int id) {
            CRect r;
            Control(page, id)->GetWindowRect(&r);
            page->ScreenToClient(&r);
            return r;
        };
        struct Row
        {
            int id;
            // Factors for the growth of 60. The description, 0, 0, 1, 1, keeps its corner and gets
            // 60 wider and higher; the font button, 1, 1, 0, 0, moves 60 right and down at its old
            // size.
            int dx, dy, dw, dh; // 1 when it follows the growth
        };
        const Row rows[] = {
            {Page::kList, 0, 0, 0, 1},         {Page::kName, 0, 0, 1, 0},         {Page::kDomain, 0, 0, 1, 0},
            {Page::kDomainButton, 1, 0, 0, 0}, {Page::kDescription, 0, 0, 1, 1}, {Page::kLabel, 0, 1, 1, 0},
            {Page::kIcon, 0, 1, 1, 0},         {Page::kFontButton, 1, 1, 0, 0},  {Page::kIconButton, 1, 1, 0, 0},
            {Page::kPicture, 1, 1, 0, 0},      {Page::kGraphicGroup, 0, 1, 1, 0}, {Page::kFontLabel, 0, 1, 0, 0},
            {Page::kPropertiesGroup, 0, 0, 1, 1}, {Page::kKind, 0, 0, 0, 0},   {Page::kNew, 0, 0, 0, 0},
        };
        // Filled in the order of rows, so index i means the same control in both.
        std::vector<CRect> before;
        for (const Row& row : rows)
            before.push_back(rectOf(row.id));
        CRect first;
        sheet->GetWindowRect(&first);
        const int grow = 60;
        sheet->MoveWindow(first.left, first.top, first.Width() + grow, first.Height() + grow);
        AfxPumpMessages();
        for (std::size_t i = 0; i < std::size(rows); ++i)
        {
            const Row& row = rows[i];
            const CRect now = rectOf(row.id);
            EXPECT_EQ(now.left - before[i].left, row.dx * grow) << row.id;
            EXPECT_EQ(now.top - before[i].top, row.dy * grow) << row.id;
            EXPECT_EQ(now.Width() - before[i].Width(), row.dw * grow) << row.id;
            EXPECT_EQ(now.Height() - before[i].Height(), row.dh * grow) << row.id;
        }
        // The buttons keep to the corner.
        CRect exit;
        Control(sheet, IDCANCEL)->GetWindowRect(&exit);
        sheet->ScreenToClient(&exit);
        CRect client;
        sheet->GetClientRect(&client);
        EXPECT_LE(exit.right, client.right);
        // A loose bound that leaves room for margins and the button beside it: with a client width
        // of 500 the right edge of Exit must lie between 401 and 500.
        EXPECT_GT(exit.right, client.right - 100);
        ExpectLaidOut(page, "general, larger");

        // Smaller than at first it does not get: the layout is the first again.
        sheet->MoveWindow(first.left, first.top, first.Width() - grow, first.Height() - grow);
        AfxPumpMessages();
        CRect least;
        sheet->GetWindowRect(&least);
        EXPECT_EQ(least.Width(), first.Width());
        EXPECT_EQ(least.Height(), first.Height());
        for (std::size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(rectOf(rows[i].id), before[i]) << rows[i].id;
    });
}

} // namespace
