// Stereotypes as a user works them: the manager's sheet from the Tools menu
// defines "Entity" with a red fill, the class's "Stereotype" row takes it and
// the box turns red, blue in the sheet repaints it; a method's "create" is
// hidden through the class's popup and comes back with Ctrl+Z; "Entity" is
// exported, and a new project imports it.

#include "RoadTestSupport.h"
#include "tests/PipeWatchdog.h"

#include "framework/ui/CComboBox.h"
#include "framework/ui/CListBox.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CDlgSelectEntity.h"
#include "quilma/dialogs/CDlgShowStereotypedMembers.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/properties/ui/CDlgStereoFilter.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/properties/ui/CSheetStereo.h"
#include "quilma/properties/ui/CStereoGeneralPage.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <map>

namespace
{

using Page = CStereoGeneralPage;

// Each test runs a menu command, which opens a modal sheet or dialog, and a callback stored in
// hook plays the user while that window is open. A callback therefore has to be in place before
// the click or menu choice that opens the window, and checks on the outcome come after that call
// returns. Callbacks stay installed until replaced or cleared, and some later steps rely on that.
// A fatal ASSERT in a helper leaves only that helper, so the test itself runs on.
class StereotypeRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        // The base set-up must have run by now: its handler for common dialogs is copied here,
        // before a test replaces hook.onCommon, so that the replacements can still pass file
        // dialogs on to it.
        files = hook.onCommon;
        OpenShop();
    }
    // Fills module, document and view for the current project. It is called again once a test has
    // started a new project, because the old id and pointers belong to the project that was
    // closed.
    void OpenShop()
    {
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
        view = OpenClassDiagram(module, &document);
        ASSERT_NE(document, nullptr);
        ASSERT_NE(view, nullptr);
    }
    // The number of pixels of exactly the colour in what the view shows.
    int PixelsOf(COLORREF colour)
    {
        // Events are pumped first, so that a repaint asked for with Invalidate has reached the
        // backing image before the pixels are read.
        AfxPumpMessages();
        // A missing image is recorded as a failure but does not stop the count: the loop is
        // skipped and 0 comes back. ASSERT cannot be used here, since it needs a function that
        // returns void.
        const QImage* image = AfxGetBackingImage(view);
        EXPECT_NE(image, nullptr);
        int count = 0;
        // COLORREF keeps red in its lowest byte and QRgb in its third, so the colour is rebuilt
        // from its parts: RGB(255, 0, 0) is 0x0000FF and becomes 0xFFFF0000. The comparison masks
        // the alpha byte off both sides, leaving 0xFF0000. Blended edge pixels differ from the
        // exact colour and are not counted.
        const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        for (int y = 0; image != nullptr && y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                count += (image->pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
        return count;
    }

    // ---- the sheet's controls
    void Tick(CSheetStereo* sheet)
    {
        // The timer message is sent by hand, so the sheet does its periodic work now and the test
        // need not wait for real time.
        sheet->SendMessage(WM_TIMER, 1);
        AfxPumpMessages();
    }
    void Press(CWnd* on, int id)
    {
        CWnd* control = on->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        // The click goes to the middle of the control, in the control's own coordinates. If the
        // button opens a modal dialog, the hook answers it inside this call, so the answer has to
        // be prepared beforehand.
        CRect r;
        control->GetClientRect(&r);
        QTest::mouseClick(control->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Width() / 2, r.Height() / 2));
        AfxPumpMessages();
    }
    void Pick(CWnd* on, int id, const char* text)
    {
        auto* combo = dynamic_cast<CComboBox*>(on->GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        const int index = combo->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << text;
        auto* widget = static_cast<QComboBox*>(combo->GetWidget());
        // Setting the index from code does not make Qt emit activated, which is kept for a choice
        // by the user. It is emitted by hand so that whatever listens for a user's choice runs
        // too.
        widget->setCurrentIndex(index);
        emit widget->activated(index);
        AfxPumpMessages();
    }
    void Type(CWnd* on, int id, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(on->GetDlgItem(id)->GetWidget());
        ASSERT_NE(edit, nullptr);
        // With the old text selected, the first typed key replaces it; otherwise the new name
        // would be added to the one already there.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        AfxPumpMessages();
    }
    void SelectNamed(CStereoGeneralPage* page, const char* name)
    {
        // Without a match the selection stays as it was, and with several equal names the last one
        // wins, because the loop does not stop at a hit. The recolouring step follows this with
        // Tick before it touches the fill.
        CListBox& list = page->GetList();
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CString text;
            list.GetText(i, text);
            if (text == name)
                list.SetCurSel(i);
        }
    }
    // The sheet from Tools > Stereotypes; the body acts while it is open.
    void InSheet(const std::function<void(CSheetStereo*, CStereoGeneralPage*)>& body)
    {
        // Choose runs the menu command, the sheet it opens calls this lambda, and the lambda hands
        // the open sheet to body. Another kind of sheet is just cancelled and body never runs, so
        // tests check a result afterwards. The lambda holds body by reference, which is why the
        // hook is cleared before InSheet returns.
        hook.onSheet = [&](CPropertySheet* opened) -> INT_PTR
        {
            auto* sheet = dynamic_cast<CSheetStereo*>(opened);
            if (sheet != nullptr)
            {
                // One timer round comes before body, so that body starts on a sheet that has
                // already done its first periodic update.
                Tick(sheet);
                body(sheet, sheet->GetGeneralPage());
            }
            // The sheet's modal call ends with IDCANCEL whatever body did, so changes that should
            // last have to be applied within body, by Apply or by answering Yes on Exit.
            return IDCANCEL;
        };
        Choose("&Tools", "Stereotypes", "Stereotype manager ...");
        hook.onSheet = nullptr;
    }
    // The colour dialog answers the colour; file dialogs answer as the fixture's do.
    void ColourAnswer(COLORREF colour)
    {
        // The colour is copied into the lambda, since the handler stays installed after this
        // function has returned. A dialog that is not a colour chooser goes on to the handler
        // saved in SetUp.
        hook.onCommon = [this, colour](CCommonDialog* dialog) -> INT_PTR
        {
            auto* chooser = dynamic_cast<CColorDialog*>(dialog);
            if (chooser == nullptr)
                return files(dialog);
            chooser->SetCurrentColor(colour);
            return IDOK;
        };
    }
    // The class page's fill, chosen and applied.
    void ApplyFill(CSheetStereo* sheet, COLORREF colour)
    {
        // The answer is installed first because pressing the fill button opens the colour dialog
        // at once, and Press returns only when that dialog has been answered.
        ColourAnswer(colour);
        // The page at index 1 is used below, so a sheet without it stops the helper here. Callers
        // first pick the kind "Class" or select a stereotype of that kind.
        ASSERT_EQ(sheet->GetPageCount(), 2);
        sheet->SetActivePage(1);
        AfxPumpMessages();
        Press(sheet->GetPage(1), 1472);
        Tick(sheet);
        // The Apply button belongs to the sheet, not to a page, hence the different first
        // argument.
        Press(sheet, int(ID_APPLY_NOW));
    }
    // The "Stereotype" row's list, once the properties window's refresh has fired.
    QComboBox* StereotypeRow()
    {
        RefreshProperties();
        return ComboRow("Stereotype");
    }
    void PickInGrid(QComboBox* combo, const char* choice)
    {
        ASSERT_NE(combo, nullptr);
        // The click opens the list first, because the keys below go to the list's view rather than
        // to the closed box.
        QTest::mouseClick(combo, Qt::LeftButton);
        AfxPumpMessages();
        const int index = combo->findText(choice);
        ASSERT_GE(index, 0) << choice;
        QAbstractItemView* list = combo->view();
        // The walk sends one arrow key for each row between the current item and the wanted one:
        // from row 1 to row 4 it sends Down three times, from row 2 to row 0 Up twice. With no
        // current item the row is -1, so reaching row 0 takes one Down. Return then confirms the
        // choice.
        for (int row = list->currentIndex().row(); row != index; row += row < index ? 1 : -1)
            QTest::keyClick(list, row < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        AfxPumpMessages();
    }
    // ---- keys and clicks only
    QWidget* Widget(CWnd* on, int id)
    {
        // Returns a value, so a missing control can only be recorded with EXPECT; the caller then
        // receives null.
        CWnd* control = on->GetDlgItem(id);
        EXPECT_NE(control, nullptr) << id;
        return control != nullptr ? control->GetWidget() : nullptr;
    }
    CString Text(CWnd* on, int id)
    {
        CString text;
        on->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    void ClickInto(CWnd* on, int id)
    {
        QWidget* widget = Widget(on, id);
        // The click lands four pixels from the left edge at half height, inside the field where
        // its text begins.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
        AfxPumpMessages();
    }
    void KeyIn(CWnd* on, int id, const char* text)
    {
        // Unlike Type, which selects the text from code, this takes the user's way: a click into
        // the field, then Ctrl+A, so that the typed text replaces the old.
        ClickInto(on, id);
        QTest::keyClick(Widget(on, id), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Widget(on, id), text);
        AfxPumpMessages();
    }
    void Key(CWnd* on, int id, Qt::Key key)
    {
        // No click comes first, so the caret and selection left by earlier steps still hold when
        // the key arrives.
        QTest::keyClick(Widget(on, id), key);
        AfxPumpMessages();
    }
    // A click on the closed box, then on the item of its dropped list.
    void ClickChoose(CWnd* on, int id, const char* text)
    {
        auto* combo = qobject_cast<QComboBox*>(Widget(on, id));
        ASSERT_NE(combo, nullptr) << id;
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
        AfxPumpMessages();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible()) << "the list drops down";
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text;
        const QModelIndex item = combo->model()->index(index, 0);
        // An item further down may lie outside the visible part of the list. Scrolling brings it
        // into the viewport, so that the row position computed next can be clicked.
        list->scrollTo(item);
        // The pointer goes over the item, then clicks it (across the middle
        // of the list: the item's rectangle may not follow the list's width yet).
        const QPoint at(list->viewport()->width() / 2, list->visualRect(item).center().y());
        // The move carries no pressed button, so the list sees a pointer hovering over the item
        // and not a drag.
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        AfxPumpMessages();
    }
    void ClickTab(CSheetStereo* sheet, int index)
    {
        // Takes the first tab bar found below the sheet's widget. Tab 0 is the general page and
        // tab 1 the class page, the same numbering as GetPage uses.
        auto* tabs = sheet->GetWidget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_LT(index, tabs->count());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        AfxPumpMessages();
    }

    int MethodLines(COMTClass* box)
    {
        // The three flags start as TRUE and are passed by address, but their values afterwards are
        // ignored: only the number of lines the box returns matters to the tests.
        BOOL a = TRUE, b = TRUE, c = TRUE;
        CStringArray lines;
        box->GetMethodLines(&a, &b, &c, &lines);
        return int(lines.GetSize());
    }

    // The fixture's own handler for common dialogs, saved in SetUp and called by the handlers that
    // tests put in its place.
    std::function<INT_PTR(CCommonDialog*)> files;
    // Set by OpenShop. The id can still be used after a project has been saved and reopened,
    // whereas document and view point into the open project and have to be fetched again.
    QLMKERNELID module = 0;
    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = nullptr;
};

// The steps build on one another: the stereotype made in the first sheet is attached, recoloured,
// exported and finally imported, so a failure early on makes the later checks meaningless. That is
// why the objects later steps depend on are checked with ASSERT.
TEST_F(StereotypeRoad, DefineAttachRecolourHideMembersExportAndImport)
{
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    // A class drawn with the tool.
    const CPoint centre(200, 150);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(view, centre);
    COMTClass* box = nullptr;
    // Keeps the first class box found; once box is set, later objects leave it alone.
    for (CObiectGrafic* object : document->GetObjectArray())
        box = box != nullptr ? box : dynamic_cast<COMTClass*>(object);
    ASSERT_NE(box, nullptr);
    auto* cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(box->GetEntityId()));
    ASSERT_NE(cls, nullptr);
    // The view may already show some pure red, so the check on the fill compares with this count
    // instead of with zero.
    const int redBefore = PixelsOf(red);

    // Tools > Stereotypes > "Stereotype manager ...": New, "Entity", kind "Class", red fill, Apply.
    InSheet([&](CSheetStereo* sheet, CStereoGeneralPage* page) {
        // Tick follows New so that the sheet has taken up the new stereotype before its name and
        // kind are entered.
        Press(page, Page::kNew);
        Tick(sheet);
        Type(page, Page::kName, "Entity");
        Pick(page, Page::kKind, "Class");
        ApplyFill(sheet, red);
    });
    Stereotype* entity = nullptr;
    // GetNext returns the element at pos and moves pos on, so it must be called exactly once a
    // round; pos becomes null after the last element.
    for (POSITION pos = StereotypeManager::GetInstance()->GetStereotypes().GetHeadPosition(); pos != nullptr;)
    {
        auto* s = static_cast<Stereotype*>(StereotypeManager::GetInstance()->GetStereotypes().GetNext(pos));
        if (s->GetName() == "Entity")
            entity = s;
    }
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetKind(), StereotypeClass);

    // The class picked in the diagram; its "Stereotype" row takes "Entity".
    ClickAt(view, centre);
    // The click above selects the box, and StereotypeRow refreshes the properties window before it
    // looks for the row. Without that selection the row would not belong to this class.
    PickInGrid(StereotypeRow(), "Entity");
    EXPECT_EQ(cls->GetStereotype(), entity);
    view->Invalidate();
    const int redFilled = PixelsOf(red);
    EXPECT_GT(redFilled, redBefore + 100) << "the box is filled red";

    // Blue in the sheet, applied: the box repaints blue.
    InSheet([&](CSheetStereo* sheet, CStereoGeneralPage* page) {
        // The sheet is opened afresh, so the list is first narrowed to class stereotypes and
        // "Entity" selected in it; the fill is then applied to that one.
        Pick(page, Page::kFilter, "Class");
        SelectNamed(page, "Entity");
        Tick(sheet);
        ApplyFill(sheet, blue);
    });
    view->Invalidate();
    // The label stays in its own colour; the fill is blue now.
    EXPECT_LT(PixelsOf(red), redFilled / 2);
    EXPECT_GT(PixelsOf(blue), 100);

    // A method given "create" is hidden through the class's popup; Ctrl+Z brings it back.
    const QLMKERNELID methodId = Kernel().AddMethod("make", 0, box->GetEntityId());
    Stereotype* create = nullptr;
    // The caller owns the returned list, which the unique_ptr deletes. Deleting a CObList does not
    // delete its elements, so the stereotype found in it can still be used afterwards.
    std::unique_ptr<CObList> forMethods(
        StereotypeManager::GetInstance()->GetStereotypesFor(Kernel().GetEntity(methodId), 0));
    for (POSITION pos = forMethods->GetHeadPosition(); pos != nullptr;)
    {
        auto* s = static_cast<Stereotype*>(forMethods->GetNext(pos));
        if (s->GetName() == "create")
            create = s;
    }
    ASSERT_NE(create, nullptr);
    Kernel().GetEntity(methodId)->SetStereotype(create);
    document->UpdateAllViews(1);
    AfxPumpMessages();
    const int shownLines = MethodLines(box);
    ASSERT_GE(shownLines, 1);
    // The popup is not really shown: the hook returns the command the user would have picked from
    // it.
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_CLASS_STEREOTYPED_MEMBERS; };
    hook.onDialog = [](CDialog* dialog) -> INT_PTR
    {
        auto* members = dynamic_cast<CDlgShowStereotypedMembers*>(dialog);
        // Only one method carries a stereotype, so exactly one entry is expected. With any other
        // number the dialog is cancelled, nothing is hidden, and the undo count checked below
        // gives it away.
        if (members == nullptr || members->GetMethodList().GetCount() != 1)
            return IDCANCEL;
        members->GetMethodList().SetCheck(0, 0);
        return IDOK;
    };
    // Read just before the right click, so the difference of one covers the hiding alone and not
    // the earlier steps.
    const int undo = app->GetCommandManager().GetUndoCount();
    ClickAt(view, centre, Qt::RightButton);
    hook.onMenu = nullptr;
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo + 1);
    EXPECT_FALSE(static_cast<QLMMethod*>(Kernel().GetEntity(methodId))->IsShownInDiagram());
    EXPECT_EQ(MethodLines(box), shownLines - 1);
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_TRUE(static_cast<QLMMethod*>(Kernel().GetEntity(methodId))->IsShownInDiagram());
    // The flag and the drawn lines are checked separately: with one line at first, hiding gives 0
    // lines and undoing gives 1 again.
    EXPECT_EQ(MethodLines(box), shownLines);

    // Tools > Stereotypes > "Export...": "Entity" alone is offered, chosen with ">>".
    const fs::path file = dir / "entity.sei";
    std::vector<std::string> offered;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* filter = dynamic_cast<CDlgStereoFilter*>(dialog);
        if (filter == nullptr)
            return IDCANCEL;
        // The offered names are collected before ">>" is pressed, while the tree still shows the
        // untouched offer.
        for (HTREEITEM item = filter->GetTree().GetChildItem(filter->GetGroup(2)); item != nullptr;
             item = filter->GetTree().GetNextSiblingItem(item))
            offered.emplace_back(filter->GetTree().GetItemText(item).GetString());
        Press(filter, CDlgStereoFilter::kAddAll);
        return IDOK;
    };
    // The handler from ColourAnswer is still installed here; it passes the file dialog on to
    // files, so the path queued here is the answer.
    chosenPaths = {file.string()};
    Choose("&Tools", "Stereotypes", "Export...");
    // The whole list is compared, so a predefined stereotype offered next to "Entity" would fail
    // the test as well.
    EXPECT_EQ(offered, std::vector<std::string>{"Entity"});
    ASSERT_TRUE(fs::exists(file));

    // A new project imports it through Tools > Stereotypes > "Import ...".
    answers = {IDNO};
    // From here on box, cls, entity and create belong to a closed project and must not be used
    // again; OpenShop below renews the members.
    ASSERT_TRUE(app->CloseProject());
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    // The Tools menu of a diagram holds the stereotype commands.
    OpenShop();
    // The dialog hook set for the export is still active. The import raises the same kind of
    // filter dialog, so ">>" takes over everything the file offers.
    chosenPaths = {file.string()};
    Choose("&Tools", "Stereotypes", "Import ...");
    std::vector<std::string> listed;
    InSheet([&](CSheetStereo*, CStereoGeneralPage* page) {
        Pick(page, page->kFilter, "Class");
        for (int i = 0; i < page->GetList().GetCount(); ++i)
        {
            CString text;
            page->GetList().GetText(i, text);
            listed.emplace_back(text.GetString());
        }
    });
    // Only the presence of "Entity" is checked, because the list may hold other class stereotypes
    // too.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Entity"), listed.end());
}

// The walk of a new user, by keys and clicks only: "Important" defined in the
// sheet with a yellow fill, a blue border, a green label and an icon, then
// Exit; Person's "Stereotype" row offers it at once and Person's box takes
// all four; Ctrl+Z gives the plain box back, Ctrl+Y the stereotyped one; a
// saved and reopened project keeps the stereotype and its use.
TEST_F(StereotypeRoad, AStereotypeTypedAndClickedInTheSheetDrawsPersonThroughUndoRedoAndReopen)
{
    // Each colour stands for one part of the drawing: yellow for the fill, blue for the border,
    // green for the label and magenta for the icon. They have to differ, or one part could hide
    // that another is missing.
    const COLORREF yellow = RGB(255, 255, 0);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF green = RGB(0, 160, 0);
    const COLORREF magenta = RGB(255, 0, 255);
    const fs::path icon = dir / "important.bmp";
    // A plain square of 256 magenta pixels, so the icon can be recognised in the view by its
    // colour alone.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(icon.string()), "BMP"));

    const CPoint centre(200, 150);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(view, centre);
    COMTClass* box = nullptr;
    for (CObiectGrafic* object : document->GetObjectArray())
        box = box != nullptr ? box : dynamic_cast<COMTClass*>(object);
    ASSERT_NE(box, nullptr);
    const QLMKERNELID person = box->GetEntityId();
    ASSERT_TRUE(Kernel().GetEntity(person)->Rename("Person"));
    // Person picked: the properties window shows it while the sheet is open
    // (a user takes longer than its refresh delay to reach the sheet).
    ClickAt(view, centre);
    RefreshProperties();
    ASSERT_EQ(PropertiesWindow().GetObject(), dynamic_cast<CObjectWithProperties*>(Kernel().GetEntity(person)));
    // Counts taken before the stereotype exists; expectDrawn compares with them, so colours the
    // plain view already shows do not distort the result.
    std::map<COLORREF, int> plain;
    for (COLORREF colour : {yellow, blue, green, magenta})
        plain[colour] = PixelsOf(colour);

    // Handed out from the front, one to each colour dialog: the first gets yellow, the second
    // blue. The fill button must therefore be pressed before the border button, and a third dialog
    // would be cancelled.
    std::vector<COLORREF> colours = {yellow, blue};
    hook.onCommon = [&](CCommonDialog* dialog) -> INT_PTR
    {
        if (auto* chooser = dynamic_cast<CColorDialog*>(dialog))
        {
            if (colours.empty())
                return IDCANCEL;
            chooser->SetCurrentColor(colours.front());
            colours.erase(colours.begin());
            return IDOK;
        }
        if (auto* fonts = dynamic_cast<CFontDialog*>(dialog))
        {
            LOGFONT bold{};
            // A negative height asks for a character height of 13 instead of a cell height, and
            // weight 700 is bold. The label's colour, green, comes back from the same dialog as
            // the font.
            bold.lfHeight = -13;
            bold.lfWeight = 700;
            std::strcpy(bold.lfFaceName, "Arial");
            fonts->SetResult(bold, 100, green);
            return IDOK;
        }
        return files(dialog);
    };
    // Queued before the sheet opens, as the question comes up while the sheet is still open, when
    // Exit is pressed with changes pending.
    answers = {IDYES};
    bool closed = false;
    InSheet([&](CSheetStereo* sheet, CStereoGeneralPage* page) {
        Press(page, Page::kNew);
        Tick(sheet);
        // The name typed, Tab; back into it, Return applies it.
        KeyIn(page, Page::kName, "Important");
        Key(page, Page::kName, Qt::Key_Tab);
        ClickInto(page, Page::kName);
        Key(page, Page::kName, Qt::Key_Return);
        // Return in the name field may only apply the name. If it closed the sheet as a default
        // button would, the following steps would have no sheet to work on.
        EXPECT_FALSE(sheet->IsModalEnded());
        Tick(sheet);
        EXPECT_EQ(Text(page, Page::kName), "Important");
        // The kind from its list, the label's font and the icon.
        ClickChoose(page, Page::kKind, "Class");
        // Choosing the kind "Class" brings the class page. A failure here leaves the lambda early,
        // closed stays false, and the check after InSheet reports it.
        ASSERT_EQ(sheet->GetPageCount(), 2);
        Press(page, Page::kFontButton);
        chosenPaths = {icon.string()};
        Press(page, Page::kIconButton);
        // The class page: fill and border from the colour dialog.
        ClickTab(sheet, 1);
        // Fill first, then border: this order decides which of the queued colours each of them
        // gets.
        Press(sheet->GetPage(1), 1472);
        Press(sheet->GetPage(1), 1366);
        Tick(sheet);
        ClickTab(sheet, 0);
        Press(sheet, IDCANCEL);
        // Recorded inside the lambda, because the sheet is at hand only while it is open.
        closed = sheet->IsModalEnded() != FALSE;
    });
    EXPECT_TRUE(closed);
    // Exactly one question may come. It already names "Important" because Return applied the name
    // earlier; the kind, font, icon and colours were still waiting.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Apply the changes made to the stereotype Important?"});
    Stereotype* important = nullptr;
    for (POSITION pos = StereotypeManager::GetInstance()->GetStereotypes().GetHeadPosition(); pos != nullptr;)
    {
        auto* s = static_cast<Stereotype*>(StereotypeManager::GetInstance()->GetStereotypes().GetNext(pos));
        if (s->GetName() == "Important")
            important = s;
    }
    ASSERT_NE(important, nullptr);
    EXPECT_EQ(important->GetKind(), StereotypeClass);

    // The row's list, dropped down, offers it at once among the predefined ones.
    QComboBox* row = StereotypeRow();
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    AfxPumpMessages();
    EXPECT_TRUE(row->view()->isVisible());
    EXPECT_GE(row->findText("Important"), 0);
    EXPECT_GE(row->findText("metaclass"), 0);
    // Escape closes the list without a choice, so the undo count read next is not touched by this
    // look at the list.
    QTest::keyClick(row->view(), Qt::Key_Escape);
    AfxPumpMessages();
    const int undo = app->GetCommandManager().GetUndoCount();
    PickInGrid(row, "Important");
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo + 1);
    EXPECT_EQ(Kernel().GetEntity(person)->GetStereotype(), important);
    // Stereotyped, each colour must exceed its plain count by more than 20 pixels: with 5 before,
    // at least 26 now. Otherwise the count must match the plain one exactly, so nothing may be
    // left behind after undo. The lambda reads the member view when it is called, so it draws on
    // the new view after the project has been reopened.
    auto expectDrawn = [&](bool stereotyped, const char* when) {
        view->Invalidate();
        for (COLORREF colour : {yellow, blue, green, magenta})
        {
            const int now = PixelsOf(colour);
            if (stereotyped)
            {
                EXPECT_GT(now, plain[colour] + 20) << when << " " << std::hex << colour;
            }
            else
            {
                EXPECT_EQ(now, plain[colour]) << when << " " << std::hex << colour;
            }
        }
    };
    expectDrawn(true, "applied");

    // The keys go to the diagram's widget, since Ctrl+Z and Ctrl+Y are to work there as a user
    // would press them after returning from the properties window.
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(Kernel().GetEntity(person)->GetStereotype(), nullptr);
    expectDrawn(false, "undone");
    QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(Kernel().GetEntity(person)->GetStereotype(), important);
    expectDrawn(true, "redone");

    // Saved, closed and reopened: the stereotype, its use and the drawing.
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Road";
    ASSERT_TRUE(fs::exists(folder / "Road.prj"));
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "Road.prj").string().c_str()));
    // The old view went with the closed project. Only ids carry over, so the view is looked up
    // through module and the class through person.
    view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
    ASSERT_NE(view, nullptr);
    // Loading creates new objects, so the stereotype is recognised by its name and kind and not by
    // comparing it with the earlier pointer.
    Stereotype* reopened = Kernel().GetEntity(person)->GetStereotype();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetName(), "Important");
    EXPECT_EQ(reopened->GetKind(), StereotypeClass);
    auto* record = dynamic_cast<CClassGraphicalInfo*>(reopened->GetGraphicalInfo());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(COLORREF(record->GetFillColor()), yellow);
    expectDrawn(true, "reopened");
}

TEST_F(StereotypeRoad, ABadFileGivesTheErrorLineAndAClashTheInformationLine)
{
    // Collects the first column of the top-level rows from every tree widget in the output bar, so
    // it does not matter which of its lists receives the message.
    auto lines = [&] {
        std::vector<std::string> texts;
        for (QTreeWidget* list : frame->GetOutputBar()->GetWidget()->findChildren<QTreeWidget*>())
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        return texts;
    };
    StereotypeManager* manager = StereotypeManager::GetInstance();
    const int count = int(manager->GetStereotypes().GetCount());
    const fs::path bad = dir / "bad.sei";
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end. The 12 bytes are two little-endian numbers, 1 and 5, and four letters: a
    // file that claims five stereotypes but has only "junk" to follow.
    WriteBytes(bad, std::string("\x01\0\0\0\x05\0\0\0junk", 12));
    chosenPaths = {bad.string()};
    Choose("&Tools", "Stereotypes", "Import ...");
    std::vector<std::string> after = lines();
    EXPECT_NE(std::find(after.begin(), after.end(), "Could not import stereotypes! Wrong file format."), after.end());
    EXPECT_EQ(int(manager->GetStereotypes().GetCount()), count);

    // A file holding a class stereotype whose name the project has already.
    auto* mine = new Stereotype(nullptr);
    mine->SetKind(StereotypeClass);
    ASSERT_TRUE(mine->SetName("Entity"));
    // From here on the manager holds the object, so the test does not delete it.
    manager->Add(mine);
    CObList exported(10);
    exported.AddTail(mine);
    const fs::path same = dir / "same.sei";
    // The file is written by a direct call, without the menu, so no dialog takes part. The
    // stereotype stays in the project and is bound to clash with its own copy on import.
    manager->Export(same.string().c_str(), &exported);
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* filter = dynamic_cast<CDlgStereoFilter*>(dialog);
        if (filter == nullptr)
            return IDCANCEL;
        Press(filter, CDlgStereoFilter::kAddAll);
        return IDOK;
    };
    chosenPaths = {same.string()};
    Choose("&Tools", "Stereotypes", "Import ...");
    after = lines();
    EXPECT_NE(std::find(after.begin(), after.end(),
                        "There were some name clashes. Existing stereotypes were prefered in this case."),
              after.end());
    // The one extra entry is the stereotype added above: if there were 20 before, Add makes 21 and
    // the import has to leave it at 21.
    EXPECT_EQ(int(manager->GetStereotypes().GetCount()), count + 1);
    // Searches by address, so it also fails if the existing stereotype was replaced by an equal
    // one from the file.
    EXPECT_NE(manager->GetStereotypes().Find(mine), nullptr);

    // Cancelled, or nothing chosen: nothing changes.
    for (INT_PTR answer : {INT_PTR(IDCANCEL), INT_PTR(IDOK)})
    {
        hook.onDialog = [answer](CDialog*) -> INT_PTR { return answer; };
        chosenPaths = {same.string()};
        Choose("&Tools", "Stereotypes", "Import ...");
        EXPECT_EQ(int(manager->GetStereotypes().GetCount()), count + 1);
    }
}

// Damaged exchange files chosen in Tools > Stereotypes > "Import ...": one box
// and the output window name the file and say what is wrong; nothing of the
// file is imported and no filter dialog comes.
TEST_F(StereotypeRoad, ADamagedExchangeFileIsReportedByNameWithItsReason)
{
    StereotypeManager* manager = StereotypeManager::GetInstance();
    // This stereotype serves only to produce a well-formed file. It is never added to the manager,
    // so the test deletes it itself after the export.
    auto* mine = new Stereotype(nullptr);
    mine->SetKind(StereotypeClass);
    ASSERT_TRUE(mine->SetName("Sound"));
    CObList exported(10);
    exported.AddTail(mine);
    const fs::path sound = dir / "sound.sei";
    manager->Export(sound.string().c_str(), &exported);
    delete mine;
    const std::string good = ReadBytes(sound);
    // Guards the cuts made below, which take the first 6 bytes, drop the last 5 or skip the first
    // 8, and need a file clearly longer than that.
    ASSERT_GT(good.size(), 40u);
    // Writes a number as four bytes, lowest first: 300 is 0x12C and gives 2C 01 00 00.
    const auto dword = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // A record whose name claims more bytes than any name may have.
    std::string longName = dword(1) + dword(1) + dword(0) + dword(StereotypeClass) + dword(0) + dword(300) +
                           std::string(300, 'n') + dword(0) + dword(0) + dword(0) + dword(0);

    // The name of a damaged file, its content, and the part of the message that tells what is
    // wrong with it.
    struct Row
    {
        const char* file;
        std::string bytes;
        std::string reason;
    };
    // The second number of a file is its count of stereotypes, and most rows bend that number or
    // the bytes behind it. "huge.sei" replaces only the count and keeps the size, so the message
    // names the size of the good file. In "negative.sei" all bits of the count are set, and it
    // must be read as 4294967295 and not as -1. Six bytes in "short.sei" do not even hold the two
    // numbers of the header.
    const Row rows[] = {
        {"empty.sei", "", "the file is empty"},
        {"short.sei", good.substr(0, 6), "the file is too short to hold a stereotype exchange file"},
        {"cut.sei", good.substr(0, good.size() - 5), "the file ends inside stereotype 1 of 1"},
        {"none.sei", dword(1) + dword(0), "the file holds no stereotypes"},
        {"huge.sei", dword(1) + dword(0x7FFFFFFF) + good.substr(8),
         "the file claims 2147483647 stereotypes, more than its " + std::to_string(good.size()) + " bytes can hold"},
        {"negative.sei", dword(1) + dword(0xFFFFFFFF), "the file claims 4294967295 stereotypes, more than its 8 bytes "
                                                       "can hold"},
        {"long-name.sei", longName,
         "stereotype 1 of 1 is damaged: its name is 300 bytes long, more than the 255 allowed"},
    };
    // Stays true once a filter dialog has come up, so rows after the one that raised it fail as
    // well; the first failing row is the one to look at.
    bool filterShown = false;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        filterShown = filterShown || dynamic_cast<CDlgStereoFilter*>(dialog) != nullptr;
        return IDCANCEL;
    };
    const int count = int(manager->GetStereotypes().GetCount());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        const fs::path path = dir / row.file;
        WriteBytes(path, row.bytes);
        // Cleared for each row, so that the comparison below sees the boxes of this import alone.
        hook.messageBoxes.clear();
        chosenPaths = {path.string()};
        Choose("&Tools", "Stereotypes", "Import ...");
        // The box and the output window must carry the same text. The output window is not cleared
        // between rows, but the path in the text makes each row's line its own.
        const std::string expected =
            "Could not import stereotypes from " + path.string() + ": " + row.reason + ". Nothing was imported.";
        EXPECT_EQ(Messages(), std::vector<std::string>{expected});
        const std::vector<std::string> lines = OutputLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
        EXPECT_FALSE(filterShown);
        EXPECT_EQ(int(manager->GetStereotypes().GetCount()), count);
    }

    // A pipe in place of the file is refused by name, and the command does not wait.
    PipeWatchdog pipe(dir / "pipe.sei");
    ASSERT_TRUE(pipe.Made());
    hook.messageBoxes.clear();
    chosenPaths = {(dir / "pipe.sei").string()};
    Choose("&Tools", "Stereotypes", "Import ...");
    // Stop is called after the command has returned; true would mean that the import had been
    // waiting on the pipe.
    EXPECT_FALSE(pipe.Stop()) << "the import waited for a writer of the pipe";
    EXPECT_EQ(Messages(), std::vector<std::string>{(dir / "pipe.sei").string() +
                                                   " is not a regular file (a pipe, a device or a socket): it is "
                                                   "not read."});
}

TEST_F(StereotypeRoad, TheMembersDialogShowsOneStateAStereotypeAndOkIsOneStep)
{
    const CPoint centre(200, 150);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(view, centre);
    QLMKERNELID classId = 0;
    for (CObiectGrafic* object : document->GetObjectArray())
        if (dynamic_cast<COMTClass*>(object) != nullptr)
            classId = object->GetEntityId();
    ASSERT_NE(classId, 0u);
    StereotypeManager* manager = StereotypeManager::GetInstance();
    // Makes a stereotype and hands it to the manager, so the pointers returned here are only
    // borrowed and the test never deletes them.
    auto make = [&](int kind, const char* name) {
        auto* stereotype = new Stereotype(nullptr);
        stereotype->SetKind(kind);
        EXPECT_TRUE(stereotype->SetName(name));
        manager->Add(stereotype);
        return stereotype;
    };
    Stereotype* event = make(StereotypeMethod, "event");
    Stereotype* key = make(StereotypeAttribute, "key");
    struct Member
    {
        const char* name;
        bool method;
        Stereotype* stereotype;
        bool shown;
    };
    // "event" is carried by a method first, then by an attribute.
    const Member made[] = {
        {"m1", true, event, true},
        {"m2", true, event, false},
        {"a1", false, key, false},
        {"a2", false, event, true},
        {"a3", false, nullptr, false},
    };
    // Filled in the order of made, so an index stands for the same member in both: members[2] is
    // "a1".
    std::vector<QLMMember*> members;
    for (const Member& m : made)
    {
        const QLMKERNELID id = m.method ? Kernel().AddMethod(m.name, 0, classId)
                                        : Kernel().AddAttribute(m.name, 0, classId);
        auto* member = dynamic_cast<QLMMember*>(Kernel().GetEntity(id));
        ASSERT_NE(member, nullptr);
        member->SetStereotype(m.stereotype);
        member->SetShownInDiagram(m.shown);
        members.push_back(member);
    }
    // One line of a check list as read from the dialog. The state is 0 for unticked, 1 for ticked
    // and 2 for indeterminate, and the defaulted comparison lets whole lists be compared at once.
    struct Entry
    {
        std::string name;
        int state;
        bool operator==(const Entry&) const = default;
    };
    auto entries = [](CCheckListBox& list) {
        std::vector<Entry> found;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CString text;
            list.GetText(i, text);
            found.push_back({text.GetString(), list.GetCheck(i)});
        }
        return found;
    };
    // Written anew each time the dialog comes up, which the last check of this test depends on.
    std::vector<Entry> methods, attributes;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* shown = dynamic_cast<CDlgShowStereotypedMembers*>(dialog);
        if (shown == nullptr)
            return IDCANCEL;
        // Both lists are read before a tick is changed, so they hold the state the dialog opened
        // with.
        methods = entries(shown->GetMethodList());
        attributes = entries(shown->GetAttributeList());
        // "key" shown; "event" left indeterminate.
        for (int i = 0; i < shown->GetAttributeList().GetCount(); ++i)
            shown->GetAttributeList().SetCheck(i, 1);
        return IDOK;
    };
    // The diagram's popup, on empty space: every class of the module.
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_DIAGRAM_STEREOTYPED_MEMBERS; };
    const int undo = app->GetCommandManager().GetUndoCount();
    ClickAt(view, CPoint(380, 320), Qt::RightButton);
    hook.onMenu = nullptr;
    // "event" is carried by m1 (shown), m2 (hidden) and a2 (shown), so its state is mixed, 2. It
    // appears once, among the methods, although an attribute carries it too. "key" has only the
    // hidden a1 and gives 0, and a3 without a stereotype appears nowhere.
    EXPECT_EQ(methods, (std::vector<Entry>{{"event", 2}}));
    EXPECT_EQ(attributes, (std::vector<Entry>{{"key", 0}}));
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo + 1);
    EXPECT_EQ(app->GetCommandManager().GetUndoList().GetTail()->GetDescription(), "Stereotyped members visibility");
    // Ticking "key" shows a1. The indeterminate "event" leaves its members as they were, so m1 and
    // a2 stay shown and m2 stays hidden; a3 is not touched.
    const bool expected[] = {true, false, true, true, false};
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(members[i]->IsShownInDiagram() != FALSE, expected[i]) << made[i].name;
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    // Of the five members only a1 was changed by OK, so it is the one that shows whether undo
    // worked.
    EXPECT_FALSE(members[2]->IsShownInDiagram());

    // Without a stereotyped member OK adds no undo step.
    for (QLMMember* member : members)
        member->SetStereotype(nullptr);
    const int before = app->GetCommandManager().GetUndoCount();
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_DIAGRAM_STEREOTYPED_MEMBERS; };
    ClickAt(view, CPoint(380, 320), Qt::RightButton);
    hook.onMenu = nullptr;
    // The dialog hook from before is still installed and refills both lists. Empty lists therefore
    // also prove that the dialog came up: otherwise they would still hold "event" and "key".
    EXPECT_TRUE(methods.empty() && attributes.empty());
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), before);
}

TEST_F(StereotypeRoad, AnEmptyExportChoiceWritesNoFile)
{
    auto* mine = new Stereotype(nullptr);
    mine->SetKind(StereotypeClass);
    ASSERT_TRUE(mine->SetName("Entity"));
    // With a stereotype of its own in the project there is something to export, so a missing file
    // is due to the empty choice and not to an empty project.
    StereotypeManager::GetInstance()->Add(mine);
    const fs::path file = dir / "none.sei";
    // OK is answered without pressing ">>", so nothing has been chosen; Cancel is the second way
    // to leave without a choice.
    for (INT_PTR answer : {INT_PTR(IDOK), INT_PTR(IDCANCEL)})
    {
        hook.onDialog = [answer](CDialog*) -> INT_PTR { return answer; };
        chosenPaths = {file.string()};
        Choose("&Tools", "Stereotypes", "Export...");
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(StereotypeRoad, TheDomainButtonChoosesTheDomainInTheEntitySelection)
{
    ClickTool(ID_TOOL_CLASS);
    ClickAt(view, CPoint(200, 150));
    COMTClass* box = nullptr;
    for (CObiectGrafic* object : document->GetObjectArray())
        box = box != nullptr ? box : dynamic_cast<COMTClass*>(object);
    ASSERT_NE(box, nullptr);
    const QLMKERNELID cls = box->GetEntityId();
    bool listed = false;
    // Opened from within the sheet: the domain button raises this dialog while the sheet's own
    // hook is still running. OK is answered only if the class was found, so a tree without it
    // leaves the domain unset.
    hook.onDialog = [&](CDialog* shown) -> INT_PTR
    {
        auto* select = dynamic_cast<CDlgSelectEntity*>(shown);
        if (select == nullptr)
            return IDCANCEL;
        CTreeCtrl& tree = select->GetTree();
        // Walks the tree with a stack of its own instead of recursion. The sibling is pushed
        // before the child, so the child is taken first and a branch is finished before its
        // neighbour. Null handles may be pushed freely, as they are dropped when taken.
        std::vector<HTREEITEM> pending{tree.GetRootItem()};
        while (!pending.empty())
        {
            HTREEITEM item = pending.back();
            pending.pop_back();
            if (item == nullptr)
                continue;
            // The item data of the tree holds the entity's id, so the class is found by id and not
            // by its displayed name.
            if (QLMKERNELID(tree.GetItemData(item)) == cls)
            {
                listed = true;
                tree.SelectItem(item);
            }
            pending.push_back(tree.GetNextSiblingItem(item));
            pending.push_back(tree.GetChildItem(item));
        }
        return listed ? IDOK : IDCANCEL;
    };
    CString domain;
    InSheet([&](CSheetStereo* sheet, CStereoGeneralPage* page) {
        Press(page, Page::kNew);
        Tick(sheet);
        Type(page, Page::kName, "Scoped");
        Pick(page, Page::kKind, "Class");
        Tick(sheet);
        CWnd* button = page->GetDlgItem(Page::kDomainButton);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsWindowEnabled()) << "the program installs the entity selection";
        Press(page, Page::kDomainButton);
        // Press has returned, so the selection dialog is closed and the field already shows the
        // chosen domain.
        page->GetDlgItemText(Page::kDomain, domain);
        // Exit asks; Yes keeps the domain.
        answers = {IDYES};
        Press(sheet, IDCANCEL);
    });
    EXPECT_TRUE(listed);
    EXPECT_EQ(domain, Kernel().GetEntity(cls)->GetName());
    // The name was typed but never confirmed with Return, so the question still uses the name the
    // stereotype got from New. "Scoped" takes effect only with the Yes, as the search below
    // confirms.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Apply the changes made to the stereotype Stereotype0?"});
    Stereotype* scoped = nullptr;
    for (POSITION pos = StereotypeManager::GetInstance()->GetStereotypes().GetHeadPosition(); pos != nullptr;)
    {
        auto* s = static_cast<Stereotype*>(StereotypeManager::GetInstance()->GetStereotypes().GetNext(pos));
        if (s->GetName() == "Scoped")
            scoped = s;
    }
    ASSERT_NE(scoped, nullptr);
    // The two calls may return pointers of different types, so both are turned into plain
    // addresses to check that the owner is this very class and not just one of the same name.
    EXPECT_EQ(static_cast<void*>(scoped->GetOwner()), static_cast<void*>(Kernel().GetEntity(cls)));
}

} // namespace
