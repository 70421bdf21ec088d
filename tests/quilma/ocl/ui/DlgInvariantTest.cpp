// The constraint editor, driven as a user drives it: typing into the OCL
// editor, Check, the automatic-check box, the history box, the "&Delete"
// menu and OK, on the shop's Order class and its methods.

#include "../OclModelSupport.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/core/Assert.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"
#include "quilma/dialogs/controls/CSXButton.h"
#include "framework/core/StringTable.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/ocl/OclConstraintAnalysis.h"
#include "quilma/ocl/ui/DlgInvariant.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Everything here hangs on function-local statics, so the application and the resources are set up
// on the first call and later calls change nothing. SetUp calls it before each test, because no
// widget can be made without a QApplication.
void EnsureApplication()
{
    // QApplication takes argc by reference and keeps using argv, so both must live as long as it
    // does; as plain locals they would be gone once this function returned.
    static int argc = 1;
    static char name[] = "test_quilma_ocl_ui";
    static char* argv[] = {name, nullptr};
    // The platform plugin is picked while QApplication is constructed, so the variable has to be
    // set before that. A value already in the environment wins, which lets the tests run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never deleted: one application serves all the tests of the process.
    static QApplication* app = new QApplication(argc, argv);
    // The initialiser runs once, so the frame's resources are not added again for each test.
    static bool resources = [] {
        QlmAddFrameResources(*AfxGetAppResources());
        return true;
    }();
    (void)app;
    (void)resources;
}

// Runs the real dialog modally under a script and gathers assertion reports on the side. A test
// that provokes a report on purpose must clear the list before it ends, or TearDown fails it.
class ConstraintEditor : public OclModelTest
{
protected:
    // The order matters: the application comes before any window, and the registry path is moved
    // before the server registers, so that the registration goes to this test's own file.
    void SetUp() override
    {
        EnsureApplication();
        OclModelTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // directory. The directory is emptied first, in case an earlier process had the same id.
        dir = fs::temp_directory_path() / ("constraint-editor-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
        // The handler captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed. It keeps just the expression of a report, which is what the
        // failure message prints.
        AfxSetAssertHandler([this](const AssertReport& report) { reports.push_back(report.expression); });
        previousHook = AfxSetModalHook(&hook);
        // Some of the dialog's state, such as its last size, outlives a dialog object. Without the
        // reset a test would depend on the tests run before it.
        DlgInvariant::ResetSharedState();
    }
    // Hook and handler are put back before the check, so neither can reach into this fixture
    // afterwards, whatever the check finds.
    void TearDown() override
    {
        AfxSetModalHook(previousHook);
        AfxSetAssertHandler({});
        // The streamed part is evaluated on failure alone, so front() is not called on an empty
        // list.
        EXPECT_TRUE(reports.empty()) << reports.front();
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
        OclModelTest::TearDown();
    }

    // Runs the dialog modally; the script acts on it while it is shown and
    // answers the button that ends it.
    INT_PTR Run(DlgInvariant& dialog, std::function<INT_PTR(DlgInvariant&)> script)
    {
        // The lambda holds the script and the dialog by reference. That works because DoModal
        // returns before either goes out of scope, and the hook is emptied right after so that no
        // later dialog runs this script.
        hook.onDialog = [&](CDialog*) -> INT_PTR { return script(dialog); };
        const INT_PTR answer = dialog.DoModal();
        hook.onDialog = nullptr;
        return answer;
    }
    static QWidget* Widget(CWnd* window) { return CWnd::WidgetOf(window->GetSafeHwnd()); }
    // A real mouse click on the control's widget, followed by a pump, so that messages the click
    // has queued are handled before the script reads any result.
    static void Click(DlgInvariant& dialog, UINT id)
    {
        QTest::mouseClick(Widget(dialog.GetDlgItem(id)), Qt::LeftButton);
        AfxPumpMessages();
    }
    // The keys are sent to the expression editor's own widget, not to whichever widget has the
    // focus. Typing goes in at the caret, or replaces the selection if there is one.
    static void Type(DlgInvariant& dialog, const char* keys)
    {
        QTest::keyClicks(Widget(&dialog.GetExpressionEditor()), keys);
        AfxPumpMessages();
    }
    static CString Text(DlgInvariant& dialog, UINT id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    // Reads the texts the box hands out for its items. For an expression of several lines these
    // differ from what the list displays, which the two-line test below relies on.
    static std::vector<std::string> HistoryBox(DlgInvariant& dialog)
    {
        std::vector<std::string> items;
        for (int i = 0; i < dialog.GetHistoryBox().GetCount(); ++i)
        {
            CString text;
            dialog.GetHistoryBox().GetLBText(i, text);
            items.emplace_back(text.GetString());
        }
        return items;
    }

    fs::path dir;
    CScriptedModalHook hook;
    // Kept so that TearDown restores what was installed before, not simply no hook.
    CModalHook* previousHook = nullptr;
    std::vector<std::string> reports;
};

} // namespace

// Each character from the slashes to the line end becomes one blank, so what follows keeps its
// index: in the second row the 8 characters of "// note" and the blank before it turn into 8
// blanks, and b stays at index 11. Quotes give no protection: in the third row the slashes inside
// the string start a comment and the closing quote is blanked too.
TEST(StripComments, BlanksLineCommentsAndKeepsEveryIndex)
{
    struct Row
    {
        const char* text;
        const char* stripped;
    };
    const Row rows[] = {
        {"a / b / c", "a / b / c"},
        {"a // note\r\nb > 0", "a        \r\nb > 0"},
        {"x = 'a//b'\r\ny", "x = 'a    \r\ny"},
        {"a /// three\r\nb", "a          \r\nb"},
        {"a // no line end", "a             "},
        {"", ""},
    };
    for (const Row& row : rows)
    {
        const CString stripped = DlgInvariant::StripComments(row.text);
        EXPECT_EQ(stripped, CString(row.stripped)) << row.text;
        // The equal length matters for texts with a further line, where a lost character would
        // shift every mark below the comment. Texts without a line end are compared by content
        // alone.
        if (CString(row.text).Find('\r') >= 0)
        {
            EXPECT_EQ(stripped.GetLength(), CString(row.text).GetLength()) << row.text;
        }
    }
}

// One dialog goes through both outcomes, so the second Check also shows that the error text and
// the "unable" type of the first are replaced.
TEST_F(ConstraintEditor, CheckShowsTheTranslationOrTheErrorAndTheType)
{
    DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
    CString caption, afterError, typeAfterError, afterSuccess, typeAfterSuccess;
    Run(dialog, [&](DlgInvariant& d) {
        d.GetWindowText(caption);
        Type(d, "self.balance >");
        Click(d, DlgInvariant::kCheck);
        afterError = d.GetTranslationEditor().GetText();
        typeAfterError = Text(d, DlgInvariant::kType);
        // Continues at the caret the first typing left, making the text "self.balance > 0". A
        // Check that moved the caret or changed the text would spoil this second half.
        Type(d, " 0");
        Click(d, DlgInvariant::kCheck);
        afterSuccess = d.GetTranslationEditor().GetText();
        typeAfterSuccess = Text(d, DlgInvariant::kType);
        return IDCANCEL;
    });
    EXPECT_EQ(caption, CString("Order class invariant"));
    EXPECT_NE(afterError.Find("syntax error"), -1) << afterError.GetString();
    EXPECT_EQ(typeAfterError, CString("<Unable to achieve>"));
    // The class's invariant holds the text although the script answered IDCANCEL: cancelling does
    // not take back what was stored while the dialog was open.
    EXPECT_EQ(order->GetInvariant()->GetExpression(), CString("self.balance > 0"));
    EXPECT_NE(afterSuccess.Find("bClassInvariant = this->balance > 0;"), -1) << afterSuccess.GetString();
    // The type field shows the C++ label of the result type in angle brackets, the same form as
    // the "unable" text above.
    EXPECT_EQ(typeAfterSuccess, "<" + types.boolean->GetCppLabel() + ">");
}

// No Check button is pressed here, so a translation in the pane can come from nothing but the edit
// itself.
TEST_F(ConstraintEditor, EveryEditChecksOnlyWhileAutomaticCheckingIsOn)
{
    DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
    CString whileOff, whileOn;
    UINT boxAtStart = 0;
    Run(dialog, [&](DlgInvariant& d) {
        // The box is worded as a refusal: checked means automatic checking is off, and that is how
        // the dialog starts after the shared state is reset.
        boxAtStart = d.IsDlgButtonChecked(DlgInvariant::kDisableCheck);
        Type(d, "self.balance > 1");
        whileOff = d.GetTranslationEditor().GetText();
        Click(d, DlgInvariant::kDisableCheck);
        // The digit turns "> 1" into "> 10". Looking for 10 in the translation shows that this
        // very keystroke led to a check, not just the click on the box.
        Type(d, "0");
        whileOn = d.GetTranslationEditor().GetText();
        return IDCANCEL;
    });
    EXPECT_EQ(boxAtStart, UINT(BST_CHECKED));
    EXPECT_EQ(whileOff, CString("Press <Check> to verify the expression."));
    EXPECT_NE(whileOn.Find("this->balance > 10"), -1) << whileOn.GetString();
}

// The record outlives both dialogs. It starts with two texts, the first round confirms the preset
// one unchanged and adds nothing, and the second adds the typed one: 2 + 0 + 1 = 3.
TEST_F(ConstraintEditor, OkKeepsTheTextWithCommentsAndAddsItToTheHistoryOnce)
{
    QLMSemanticInfo* record = pay->GetPrecondition();
    record->SetText("amount > 1");
    record->SetText("amount > 2");
    for (const char* typed : {"", "amount > 3 // three"})
    {
        DlgInvariant dialog(FALSE, pay, DlgInvariant::precondition);
        // Set before DoModal, as the dialog's creator does; after OK the same member carries the
        // result back.
        dialog.m_expression = "amount > 2";
        std::vector<std::string> box;
        int selected = -1;
        EXPECT_EQ(Run(dialog,
                      [&](DlgInvariant& d) {
                          box = HistoryBox(d);
                          selected = d.GetHistoryBox().GetCurSel();
                          Type(d, typed);
                          return IDOK;
                      }),
                  IDOK);
        // The box lists the newest text first, while the record appends at the end. The second
        // round still finds "amount > 2" on top, since its new text is stored after the box was
        // read.
        EXPECT_EQ(box[0], "amount > 2") << "the last expression first";
        EXPECT_EQ(selected, 0);
        // The text the creator set comes selected: typing replaces it.
        EXPECT_EQ(dialog.m_expression, CString(*typed != 0 ? typed : "amount > 2"));
    }
    // The unchanged text was listed already; the new one was not.
    ASSERT_EQ(record->GetHistory().GetSize(), 3);
    // The comment after the slashes is kept in the stored text; it is blanked for the analysis,
    // not for the record.
    EXPECT_EQ(record->GetLastLine(), CString("amount > 3 // three"));
}

// The keys go to the widget that has the focus, because the point is how Escape travels from
// inside the editor up to the dialog.
TEST_F(ConstraintEditor, EscapeInTheExpressionCancelsTheDialog)
{
    DlgInvariant dialog(FALSE, pay, DlgInvariant::precondition);
    dialog.m_expression = "amount > 2";
    std::string typed;
    const INT_PTR answer = Run(dialog, [&](DlgInvariant& d) {
        // A widget gets the keyboard focus only in an active window, so the window is activated
        // before setFocus; otherwise focusWidget could return null.
        d.GetWidget()->activateWindow();
        QApplication::setActiveWindow(d.GetWidget());
        Widget(&d.GetExpressionEditor())->setFocus();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        // The focus may sit on the editor's widget or on a child inside it. Both are asked for,
        // since a widget does not count as its own ancestor.
        EXPECT_TRUE(focus != nullptr && Widget(&d.GetExpressionEditor())->isAncestorOf(focus) ||
                    focus == Widget(&d.GetExpressionEditor()))
            << "the keyboard is in the expression";
        // The preset text is selected when the dialog opens, so this one key replaces all of it
        // and the editor is left with just "x".
        QTest::keyClicks(focus, "x");
        typed = d.GetExpressionEditor().GetText().GetString();
        QTest::keyClick(focus, Qt::Key_Escape);
        AfxPumpMessages();
        // Had Escape not ended it, the dialog would end with OK.
        return IDOK;
    });
    EXPECT_EQ(typed, "x") << "the keys went into the expression";
    EXPECT_EQ(answer, IDCANCEL);
    // Cancel leaves the creator's text alone: the "x" in the editor is not copied back.
    EXPECT_EQ(dialog.m_expression, CString("amount > 2"));
}

// The rows build on each other through the record. The first starts from a, b, c and removes c;
// the second starts from the a, b that are left and empties the list.
TEST_F(ConstraintEditor, TheDeleteMenuRemovesTheCurrentOrEveryExpression)
{
    QLMSemanticInfo* record = order->GetInvariant();
    for (const char* text : {"a", "b", "c"})
        record->SetText(text);
    struct Row
    {
        UINT command;
        std::vector<std::string> history;
        const char* editor;
    };
    // After "current" is deleted the editor still shows the deleted text, but after "all" it falls
    // back to the placeholder.
    const Row rows[] = {
        {DlgInvariant::kDeleteCurrent, {"a", "b"}, "c"},
        {DlgInvariant::kDeleteAll, {}, "<none>"},
    };
    for (const Row& row : rows)
    {
        DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
        // The hook answers the popup menu in the user's place with the row's command, so the click
        // on the button below returns without waiting for a choice.
        hook.onMenu = [&](const CMenuTrackRequest&) { return row.command; };
        CString editor;
        std::vector<std::string> box;
        Run(dialog, [&](DlgInvariant& d) {
            // "Current" means the text in the editor. In the first row it is the record's newest
            // entry; in the second it is no longer listed, and deleting all does not depend on it.
            d.GetExpressionEditor().SetText("c");
            // The button carries its picture (a missing one would leave it blank).
            auto* button = dynamic_cast<CSXButton*>(d.GetDlgItem(DlgInvariant::kDelete));
            EXPECT_TRUE(button != nullptr && button->GetImageSize() == CSize(12, 12));
            Click(d, DlgInvariant::kDelete);
            editor = d.GetExpressionEditor().GetText();
            box = HistoryBox(d);
            return IDCANCEL;
        });
        // The record is read from oldest to newest, the opposite order to the box, so the box is
        // compared by its number of items.
        std::vector<std::string> history;
        for (INT_PTR i = 0; i < record->GetHistory().GetSize(); ++i)
            history.emplace_back(record->GetHistory()[i].GetString());
        EXPECT_EQ(history, row.history) << row.command;
        EXPECT_EQ(box.size(), row.history.size()) << row.command;
        EXPECT_EQ(editor, CString(row.editor)) << row.command;
    }
}

// "&Delete" (the history's button) and "&Disable automatic check" share
// Alt+D: each press moves the keyboard to the other, pressing neither.
TEST_F(ConstraintEditor, AltDMovesBetweenTheTwoControlsThatUnderlineDAndPressesNeither)
{
    DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
    bool menuShown = false;
    // Answers 0, meaning no command was chosen, so that a menu opened by mistake is noticed
    // without changing the history.
    hook.onMenu = [&](const CMenuTrackRequest&) -> UINT {
        menuShown = true;
        return 0;
    };
    std::vector<UINT> focused;
    int checked = -1;
    int before = -1;
    Run(dialog, [&](DlgInvariant& d) {
        // The script needs a visible, active window here: the key presses go to the focused
        // widget, and without an active window there is none.
        d.ShowWindow(SW_SHOW);
        d.GetWidget()->activateWindow();
        QApplication::setActiveWindow(d.GetWidget());
        AfxPumpMessages();
        before = int(d.IsDlgButtonChecked(DlgInvariant::kDisableCheck));
        // Three presses are the fewest that show a cycle of two: the first and second must differ,
        // and the third must be back at the first. Which of the two controls comes first is left
        // open.
        for (int press = 0; press < 3; ++press)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            AfxPumpMessages();
            CWnd* focus = CWnd::GetFocus();
            // Without a focused window 0 is noted, which matches neither control and so fails the
            // check on the ids.
            focused.push_back(focus != nullptr ? UINT(focus->GetDlgCtrlID()) : 0);
        }
        checked = int(d.IsDlgButtonChecked(DlgInvariant::kDisableCheck));
        return IDCANCEL;
    });
    ASSERT_EQ(focused.size(), 3u);
    EXPECT_NE(focused[0], focused[1]);
    EXPECT_EQ(focused[0], focused[2]);
    for (UINT id : focused)
        EXPECT_TRUE(id == DlgInvariant::kDelete || id == DlgInvariant::kDisableCheck) << id;
    EXPECT_FALSE(menuShown) << "the Delete button was not pressed";
    EXPECT_EQ(checked, before) << "the box was not ticked";
}

// The newest text stands first, so index 1 is "self.balance > 5", the one set first. Its
// translation appears with automatic checking still off and no click on Check.
TEST_F(ConstraintEditor, ChoosingAHistoryItemPutsItInTheEditorAndChecksIt)
{
    order->GetInvariant()->SetText("self.balance > 5");
    order->GetInvariant()->SetText("self.nosuch");
    DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
    CString editor, report;
    Run(dialog, [&](DlgInvariant& d) {
        d.GetHistoryBox().SetCurSel(1);
        // Setting the selection from code sends no notification, so the message a user's choice
        // would cause is sent by hand: control id and notification code in wParam, the box's
        // handle in lParam.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(DlgInvariant::kHistory, CBN_SELCHANGE),
                      LPARAM(d.GetHistoryBox().GetSafeHwnd()));
        AfxPumpMessages();
        editor = d.GetExpressionEditor().GetText();
        report = d.GetTranslationEditor().GetText();
        return IDCANCEL;
    });
    EXPECT_EQ(editor, CString("self.balance > 5"));
    EXPECT_NE(report.Find("this->balance > 5"), -1) << report.GetString();
}

// Compares the three forms of one entry: what the list displays, what the box hands out, and what
// reaches the editor.
TEST_F(ConstraintEditor, AnExpressionOfTwoLinesShowsOnOneLineAndComesBackWhole)
{
    const char* twoLines = "self.balance > 1\r\nand self.a";
    order->GetInvariant()->SetText(twoLines);
    order->GetInvariant()->SetText("self.balance > 5");
    DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
    QStringList shown;
    std::vector<std::string> texts;
    CString editor;
    Run(dialog, [&](DlgInvariant& d) {
        auto* box = qobject_cast<QComboBox*>(Widget(&d.GetHistoryBox()));
        if (box == nullptr)
            return IDCANCEL;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        texts = HistoryBox(d);
        // The second item chosen with the keyboard, as a user does.
        box->setFocus();
        // The box opens on item 0, so one press of Down moves to item 1, the two-line text, and
        // the box sends its own notification this time.
        QTest::keyClick(box, Qt::Key_Down);
        AfxPumpMessages();
        editor = d.GetExpressionEditor().GetText();
        return IDOK;
    });
    // Each of the two characters of the line end is shown as a blank, hence the two blanks before
    // "and". The text handed out just below still has its real line end.
    EXPECT_EQ(shown, (QStringList{"self.balance > 5", "self.balance > 1  and self.a"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"self.balance > 5", twoLines}));
    EXPECT_EQ(editor, CString(twoLines));
    // Listed already, whole: OK adds nothing.
    EXPECT_EQ(order->GetInvariant()->GetHistory().GetSize(), 2);
}

// A mark counts lines from 1 and its offset from the start of the whole text; a place has its
// column and row counted from 0.
TEST_F(ConstraintEditor, MarksLandOnTheirRowAndNameAndOnesOutsideAreReported)
{
    const CString text = "self.balance > 0 and\r\nself.nosuch";
    Analyse(text);
    ASSERT_FALSE(marks.empty());
    std::vector<CPoint> places = DlgInvariant::MarkPlaces(text, marks);
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places[0].y, 1);
    EXPECT_EQ(places[0].x, 5) << "the column of \"nosuch\" in \"self.nosuch\"";
    EXPECT_TRUE(reports.empty());

    // Hand-made marks on "ab\r\n(cd": just past a name moves back onto it.
    struct Row
    {
        int line, offset;
        long column, row;
    };
    // The second line starts at offset 4, after a, b and the two characters of the line end, so
    // offset 5 is column 1. Offsets 2 and 6 both fall on column 2 with a letter before them and
    // come back one column, to 1; offset 4 stays at column 0.
    const Row rows[] = {{1, 0, 0, 0}, {1, 2, 1, 0}, {2, 4, 0, 1}, {2, 6, 1, 1}, {2, 5, 1, 1}};
    for (const Row& row : rows)
    {
        const std::vector<CPoint> at = DlgInvariant::MarkPlaces("ab\r\n(cd", {OclMark{1, row.line, row.offset, 1, ""}});
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(long(at[0].x), row.column) << row.line << ":" << row.offset;
        EXPECT_EQ(long(at[0].y), row.row) << row.line << ":" << row.offset;
    }

    // A mark without a source position has no place and is no fault; one
    // past the last line is.
    OclMarkList outside = {OclMark{1, -1, -1, 0, "no place"}, OclMark{1, 3, 40, 1, "past the end"}, marks[0]};
    places = DlgInvariant::MarkPlaces(text, outside);
    EXPECT_EQ(places.size(), 1u);
    EXPECT_EQ(reports.size(), 1u);
    // This report was expected; left in the list it would make TearDown fail the test.
    reports.clear();
}

// Refused forms whose error lies at "true", "false" or an empty collection
// (nodes the grammar gives no place in the text), typed and checked: the
// report names the error, and no internal check fires.
TEST_F(ConstraintEditor, ErrorsAtNodesWithoutAPlaceAreReportedWithoutAnInternalCheck)
{
    struct Row
    {
        const char* typed;
        const char* error;
    };
    const Row rows[] = {
        {"1 + true", "OCL 30 - Right operand is not of numeric type but of type 'Boolean'."},
        {"-true", "OCL 42 - Unary minus applied to a wrong type: 'Boolean'."},
        {"true + 1", "OCL 29 - Left operand is not of numeric type"},
        {"a and Set{}", "OCL 2 - Right operand is not of boolean type: 'Set[Undefined]'."},
        {"not Set{}", "OCL 3 - Boolean <not> applied to wrong type: 'Set[Undefined]'."},
        {"Set{true..2}", "OCL 26 - The bounds of the interval must be numbers."},
    };
    for (const Row& row : rows)
    {
        // Typed on one line, and put on the second line of a text.
        for (const char* before : {"", "a and\r\n"})
        {
            SCOPED_TRACE(std::string(before) + row.typed);
            DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
            CString report;
            Run(dialog, [&](DlgInvariant& d) {
                // The single line is typed key by key, while the text with a line end is set in
                // one go. The second form moves the faulty node off the first line, so a place
                // guessed from the wrong line would show.
                if (*before == '\0')
                    Type(d, row.typed);
                else
                    d.GetExpressionEditor().SetText(CString(before) + row.typed);
                Click(d, DlgInvariant::kCheck);
                report = d.GetTranslationEditor().GetText();
                return IDCANCEL;
            });
            EXPECT_NE(report.Find(row.error), -1) << report.GetString();
            // Compared with an empty list, not just tested for emptiness, so that a failure prints
            // the expressions that fired. Clearing afterwards keeps one row's reports from being
            // blamed on the next.
            EXPECT_EQ(reports, std::vector<std::string>{});
            reports.clear();
        }
    }
}

TEST_F(ConstraintEditor, ANewDialogTakesTheSizeThePreviousOneWasGiven)
{
    // The first dialog lives in its own block so that it is destroyed before the second is built;
    // the size has to survive outside any dialog object.
    CSize first;
    {
        DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
        Run(dialog, [&](DlgInvariant& d) {
            CRect window;
            d.GetWindowRect(&window);
            d.SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 31, SWP_NOMOVE | SWP_NOZORDER);
            AfxPumpMessages();
            d.GetWindowRect(&window);
            // The size is read back after the resize instead of being computed from the request,
            // so the comparison uses what the window really became.
            first = CSize(window.Width(), window.Height());
            return IDCANCEL;
        });
    }
    EXPECT_EQ(DlgInvariant::GetLastSize(), first);
    DlgInvariant again(FALSE, order, DlgInvariant::classInvariant);
    CSize second;
    Run(again, [&](DlgInvariant& d) {
        CRect window;
        d.GetWindowRect(&window);
        second = CSize(window.Width(), window.Height());
        return IDCANCEL;
    });
    EXPECT_EQ(second, first);
}

// The dialog opens at its template's size: its lowest control stands as far
// above the client area's bottom as the template places it, with no band
// below the buttons, and no control is left beyond the right edge either.
TEST_F(ConstraintEditor, TheDialogOpensAtItsTemplatesSizeWithNoBandBelowItsButtons)
{
    const DialogResource* dialogTemplate = AfxGetResourceHandle()->FindDialog(DlgInvariant::IDD);
    ASSERT_NE(dialogTemplate, nullptr);
    DlgInvariant dialog(FALSE, order, DlgInvariant::classInvariant);
    Run(dialog, [&](DlgInvariant& d) {
        // Templates are laid out in dialog units. MapDialogRect turns them into pixels for this
        // dialog's font, which makes them comparable with the client area.
        CRect templateSize(0, 0, dialogTemplate->cx, dialogTemplate->cy);
        d.MapDialogRect(&templateSize);
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(client.Width(), templateSize.Width());
        EXPECT_EQ(client.Height(), templateSize.Height());
        // The lowest control's distance from the bottom and the rightmost's
        // from the right edge, drawn against the template's.
        int drawnBottom = 0, drawnRight = 0, placedBottom = 0, placedRight = 0;
        for (const DialogItemResource& item : dialogTemplate->items)
        {
            // Items with id 0 or -1 cannot be told apart by GetDlgItem, so they are left out of
            // both the placed and the drawn side.
            CWnd* control = item.nID != 0 && item.nID != UINT(-1) ? d.GetDlgItem(int(item.nID)) : nullptr;
            if (control == nullptr)
                continue;
            CRect placed(item.x, item.y, item.x + item.cx, item.y + item.cy);
            d.MapDialogRect(&placed);
            CRect drawn;
            control->GetWindowRect(&drawn);
            // Window rectangles are in screen coordinates; converting them gives the same origin
            // as the mapped template rectangles.
            d.ScreenToClient(&drawn);
            placedBottom = std::max(placedBottom, int(placed.bottom));
            placedRight = std::max(placedRight, int(placed.right));
            drawnBottom = std::max(drawnBottom, int(drawn.bottom));
            drawnRight = std::max(drawnRight, int(drawn.right));
        }
        // Guards the two checks below: had no control been found, all four extremes would be 0 and
        // the margins would agree without saying anything.
        EXPECT_GT(placedBottom, 0);
        EXPECT_EQ(client.bottom - drawnBottom, templateSize.bottom - placedBottom);
        EXPECT_EQ(client.right - drawnRight, templateSize.right - placedRight);
        return IDCANCEL;
    });
}

// The first constructor argument is what makes the dialog read-only. Both values start at -1, so a
// script that never ran fails too.
TEST_F(ConstraintEditor, ALibraryConstraintIsShownReadOnly)
{
    LONG expressionReadOnly = -1, translationReadOnly = -1;
    DlgInvariant dialog(TRUE, order, DlgInvariant::classInvariant);
    Run(dialog, [&](DlgInvariant& d) {
        expressionReadOnly = d.GetExpressionEditor().GetReadOnly();
        translationReadOnly = d.GetTranslationEditor().GetReadOnly();
        return IDCANCEL;
    });
    EXPECT_EQ(expressionReadOnly, 1);
    EXPECT_EQ(translationReadOnly, 1);
}

namespace
{

// A fleet as a new user builds it: Person (name: String, age: Integer,
// older(years: Integer): Boolean) and Car (plate: String, drive(km:
// Integer)), Car's chart Parked (variable level: Integer) to Driving by
// drive. The string table holds what the program's start-up registers and
// nothing else, so every report text must come with the analysis.
class ConstraintReports : public ConstraintEditor
{
protected:
    // The table is emptied after the base class has filled it and before the analysis registers
    // its own texts. A report text that the registration forgets is then missing here instead of
    // being covered by the model's set-up.
    void SetUp() override
    {
        ConstraintEditor::SetUp();
        AfxResetStringTable();
        QLMRegisterOclAnalysis();
        QLMBasicModule* fleet = OclModel::AddBasicModule(project, "Fleet");
        person = OclModel::AddClass(fleet, "Person");
        OclModel::AddAttribute(person, "name", types.string);
        OclModel::AddAttribute(person, "age", types.integer);
        QLMMethod* older = OclModel::AddMethod(person, "older", types.boolean);
        OclModel::AddParameter(older, "years", types.integer);
        car = OclModel::AddClass(fleet, "Car");
        OclModel::AddAttribute(car, "plate", types.string);
        QLMMethod* drive = OclModel::AddMethod(car, "drive", types.voidType);
        OclModel::AddParameter(drive, "km", types.integer);
        parked = car->CreateState(0);
        project->RegisterEntity(parked);
        QLMConcreteState* driving = car->CreateState(0);
        project->RegisterEntity(driving);
        auto* level = new QLMStateVariable("level", "", parked);
        level->SetType(types.integer);
        parked->AddVariable(level);
        project->RegisterEntity(level);
        transition = parked->CreateTransitionTo(driving);
        project->RegisterEntity(transition);
        // The transition's operation is what brings km into its guard; the rows that use km depend
        // on this line.
        transition->SetOperation(drive);
    }
    // SetUp emptied a table shared by the whole process, so the messages are registered again for
    // the tests that follow.
    void TearDown() override
    {
        ConstraintEditor::TearDown();
        RegisterOclMessages();
    }
    // Types the text as a user does ("\n" is the Return key).
    static void TypeLines(DlgInvariant& dialog, const std::string& text)
    {
        QWidget* editor = Widget(&dialog.GetExpressionEditor());
        std::size_t from = 0;
        // Types each piece up to a line feed and then presses Return; what follows the last line
        // feed is typed after the loop. A text without one skips the loop and is typed in a single
        // go.
        for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        {
            QTest::keyClicks(editor, QString::fromStdString(text.substr(from, end - from)));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QTest::keyClicks(editor, QString::fromStdString(text.substr(from)));
        AfxPumpMessages();
    }

    // The pane's text with its lines joined again (the pane wraps long ones at blanks).
    static CString Unwrapped(const CString& text)
    {
        std::string joined = text.GetString();
        // The blank put in holds no line end, so every round removes one and the loop ends.
        // Callers join the expected text the same way, so its own line ends do not matter.
        for (std::size_t at; (at = joined.find("\r\n")) != std::string::npos;)
            joined.replace(at, 2, " ");
        return CString(joined.c_str());
    }
    // The width of a character of the editors' fixed font.
    static int CharWidth(CWnd& editor)
    {
        CClientDC dc(&editor);
        // The old font goes back into the device context before it is released, provided the
        // selection succeeded.
        CGdiObject* old = dc.SelectStockObject(ANSI_FIXED_FONT);
        const int width = dc.GetTextExtent("x", 1).cx;
        if (old != nullptr)
            dc.SelectObject(old);
        return width;
    }

    QLMSimpleClass* person = nullptr;
    QLMSimpleClass* car = nullptr;
    QLMConcreteState* parked = nullptr;
    QLMTransition* transition = nullptr;
};

} // namespace

TEST_F(ConstraintReports, CheckShowsEachReportWithItsPlaceAndTheType)
{
    struct Row
    {
        const char* what;
        int mode;
        const char* typed;
        const char* pane; // held by the pane after Check
        const char* type;
    };
    const char* const invariant = "//Class invariant analysis results\r\n";
    // Columns count from 1. In "self.name = 1" the mark is on the right operand, the 13th
    // character; "self.age > 0 and" has 16 characters, so its error lies one past them, at column
    // 17.
    const Row rows[] = {
        {"unknown member", DlgInvariant::classInvariant, "self.agee > 0",
         "OCL 22 - 'agee' is not a member of 'Person'. No object with this name was found in the object scenarios."
         " (line 1, column 6)",
         "<Unable to achieve>"},
        {"unknown operation", DlgInvariant::classInvariant, "self.grow() > 0",
         "OCL 52 - No member with a matching signature ('grow( )') found in class 'Person'. (line 1, column 6)",
         "<Unable to achieve>"},
        // No candidate takes two arguments, so none checks them: they have no type.
        {"wrong argument count", DlgInvariant::classInvariant, "self.older(1, 2)",
         "OCL 52 - No member with a matching signature ('older( <error>, <error>)') found in class 'Person'."
         " (line 1, column 6)",
         "<Unable to achieve>"},
        {"type mismatch", DlgInvariant::classInvariant, "self.name = 1",
         "OCL 4 - Left and right operands are not comparable: 'String' and 'Integer'. (line 1, column 13)",
         "<Unable to achieve>"},
        {"not Boolean", DlgInvariant::classInvariant, "self.age and true",
         "OCL 1 - Left operand is not of Boolean type: 'Integer'.", "<Unable to achieve>"},
        {"error on the second line", DlgInvariant::classInvariant, "self.age > 0 and\nself.agee > 1",
         "OCL 22 - 'agee' is not a member of 'Person'. No object with this name was found in the object scenarios."
         " (line 2, column 6)",
         "<Unable to achieve>"},
        {"syntax error at the end", DlgInvariant::classInvariant, "self.age > 0 and",
         "Class invariant: \r\nsyntax error: unexpected end of text at line 1, column 17", "<Unable to achieve>"},
        {"accepted invariant", DlgInvariant::classInvariant, "self.age >= 0", "bClassInvariant = this->age >= 0;",
         "<Boolean>"},
        {"method parameter in a guard", DlgInvariant::transitionPrecondition, "km > 0",
         "//Transition precondition analysis results\r\nkm > 0", "<Boolean>"},
        {"member of the class in a guard", DlgInvariant::transitionPrecondition, "self.plate.size() > 0",
         "//Transition precondition analysis results\r\nSIZE( this->plate) > 0", "<Boolean>"},
        {"unknown name in a guard", DlgInvariant::transitionPrecondition, "kms > 0",
         "//Transition precondition analysis results\r\nOCL 22 - 'kms' is not a member of 'Car'. No object with "
         "this name was found in the object scenarios. (line 1, column 1)",
         "<Unable to achieve>"},
        {"a guard that is no condition", DlgInvariant::transitionPrecondition, "km + 1",
         "Precondition: not a boolean expression", "<Integer>"},
        {"state variable in a state invariant", DlgInvariant::stateInvariant, "level > 0",
         "//State invariant analysis results\r\nlevel > 0", "<Boolean>"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The mode decides what the constraint hangs on: guards need the transition, state
        // invariants the state, and the remaining rows use the class Person.
        QLMProjectEntity* element = person;
        if (row.mode == DlgInvariant::transitionPrecondition)
            element = transition;
        else if (row.mode == DlgInvariant::stateInvariant)
            element = parked;
        DlgInvariant dialog(FALSE, element, row.mode);
        CString pane, type, typed;
        Run(dialog, [&](DlgInvariant& d) {
            TypeLines(d, row.typed);
            Click(d, DlgInvariant::kCheck);
            pane = d.GetTranslationEditor().GetText();
            type = Text(d, DlgInvariant::kType);
            // Read back from the editor because its line ends are not the bare line feeds of the
            // row; marks are offsets into this text.
            typed = d.GetExpressionEditor().GetText();
            return IDCANCEL;
        });
        EXPECT_NE(Unwrapped(pane).Find(Unwrapped(row.pane)), -1) << pane.GetString();
        EXPECT_EQ(type, CString(row.type));
        // Rows that expect a syntax error begin with other words and are left out, as their report
        // does not open with this heading.
        if (row.mode == DlgInvariant::classInvariant && CString(row.pane).Left(4) == "OCL ")
        {
            // The report opens with the analysis's heading.
            EXPECT_EQ(pane.Left(int(std::strlen(invariant))), CString(invariant));
        }
        // The red mark lands where the text says.
        const CString shown = Unwrapped(pane);
        // Takes the part from the first " (line " onwards. Rows whose report names no place in
        // this form, such as the syntax error, give an empty string and skip the comparison.
        const CString placed = shown.Find(" (line ") >= 0 ? shown.Mid(shown.Find(" (line ")) : CString();
        if (!placed.IsEmpty())
        {
            CString result, warnings, translation;
            OclMarkList marks;
            QLMType* found = nullptr;
            // Repeats the analysis outside the dialog to get the marks themselves. It runs on the
            // text with its comments blanked, yet the marks fit the typed text, since blanking
            // keeps the indices.
            ASSERT_TRUE(OclConstraintAnalysis::CheckConstraint(row.mode, element, DlgInvariant::StripComments(typed),
                                                               result, warnings, translation, marks, found));
            const std::vector<CPoint> places = DlgInvariant::MarkPlaces(typed, marks);
            ASSERT_FALSE(places.empty());
            CString expected;
            expected.Format(" (line %d, column %d)", int(places[0].y) + 1, int(places[0].x) + 1);
            EXPECT_EQ(placed.Left(expected.GetLength()), expected);
        }
    }
}

TEST_F(ConstraintReports, TheReportPaneWrapsAndShowsItsStartAndTheMarkStandsOverTheName)
{
    // A report longer than the pane is wide, and a translation taller than it is high.
    std::string longInvariant = "self.age >= 0";
    for (int i = 1; i < 40; ++i)
        longInvariant += " and self.age <> " + std::to_string(i);
    // The -1 defaults are values no successful run leaves behind, so a measurement that was never
    // made fails its check.
    struct Seen
    {
        CString pane;
        int vertical = -1, horizontal = -1, columns = 0, width = 0, markLeft = -1;
    };
    auto check = [&](const std::string& typed) {
        Seen seen;
        DlgInvariant dialog(FALSE, person, DlgInvariant::classInvariant);
        Run(dialog, [&](DlgInvariant& d) {
            TypeLines(d, typed);
            Click(d, DlgInvariant::kCheck);
            seen.pane = d.GetTranslationEditor().GetText();
            seen.vertical = d.GetTranslationEditor().GetScrollPos(SB_VERT);
            seen.horizontal = d.GetTranslationEditor().GetScrollPos(SB_HORZ);
            CRect client;
            d.GetTranslationEditor().GetClientRect(&client);
            seen.width = CharWidth(d.GetExpressionEditor());
            seen.columns = seen.width > 0 ? client.Width() / seen.width : 0;
            // The red triangle on the top edge of the first line.
            const QImage image = Widget(&d.GetExpressionEditor())->grab().toImage();
            // Scans from left to right and stops at the first reddish pixel in the top five rows,
            // which is the triangle's left edge. The inner break leaves one column; the condition
            // on markLeft then ends the outer loop.
            for (int x = 0; x < image.width() && seen.markLeft < 0; ++x)
                for (int y = 0; y < 5 && y < image.height(); ++y)
                {
                    const QColor colour = image.pixelColor(x, y);
                    if (colour.red() > 100 && colour.green() < 60 && colour.blue() < 60)
                    {
                        seen.markLeft = x;
                        break;
                    }
                }
            return IDCANCEL;
        });
        return seen;
    };
    auto lines = [](const CString& pane, int columns) {
        int count = 0;
        const std::string text = pane.GetString();
        // Steps over the two characters of each line end. The last piece sets end to the size, so
        // from passes it and the loop stops: "ab", line end, "cd" has size 6, gives pieces at 0
        // and 4, and counts 2.
        for (std::size_t from = 0, end; from <= text.size(); from = end + 2, ++count)
        {
            end = text.find("\r\n", from);
            if (end == std::string::npos)
                end = text.size();
            // Strictly shorter than the pane, so a line never fills the last column.
            EXPECT_LT(int(end - from), columns) << text.substr(from, end - from);
        }
        return count;
    };

    const Seen error = check("self.agee > 0");
    ASSERT_GT(error.columns, 20);
    EXPECT_GT(lines(error.pane, error.columns), 2) << error.pane.GetString();
    EXPECT_NE(Unwrapped(error.pane).Find("OCL 22 - 'agee' is not a member of 'Person'. No object with this name was "
                                         "found in the object scenarios. (line 1, column 6)"),
              -1)
        << error.pane.GetString();
    EXPECT_EQ(error.vertical, 0);
    EXPECT_EQ(error.horizontal, 0);
    // Over "agee" (the sixth character), not over the "." before it.
    ASSERT_GT(error.width, 0);
    // Five characters precede the name, so the mark belongs at 5 widths, with one pixel of slack
    // to the left and half a character to the right. At a width of 8 that allows 39 to 43, while
    // the dot's cell starts at 32.
    EXPECT_GE(error.markLeft, 5 * error.width - 1) << "mark at x " << error.markLeft << ", characters "
                                                   << error.width << " wide";
    EXPECT_LT(error.markLeft, 5 * error.width + error.width / 2)
        << "mark at x " << error.markLeft << ", characters " << error.width << " wide";

    // The translation's start stays in view.
    const Seen accepted = check(longInvariant);
    EXPECT_GT(lines(accepted.pane, accepted.columns), 12) << accepted.pane.GetString();
    // These 24 characters open the translation; together with scroll positions of 0 they show that
    // filling the pane with a long text does not leave it at the end.
    EXPECT_EQ(accepted.pane.Left(24), CString("Boolean bClassInvariant ")) << accepted.pane.GetString();
    EXPECT_EQ(accepted.vertical, 0);
    EXPECT_EQ(accepted.horizontal, 0);
}

// A line may be exactly as long as the width: "aa bb" fits in 5, and the blank at the break is
// dropped. A word longer than the width is cut at it, as in "abcd" and "efgh" for 4. Line ends
// already present start a new count, and a width of 0 leaves the text unchanged.
TEST(WrapLines, BreaksLongLinesAtTheirLastBlankThatFits)
{
    EXPECT_EQ(DlgInvariant::WrapLines("aa bb cc dd", 5), CString("aa bb\r\ncc dd"));
    EXPECT_EQ(DlgInvariant::WrapLines("abcdefgh ij", 4), CString("abcd\r\nefgh\r\nij"));
    EXPECT_EQ(DlgInvariant::WrapLines("short\r\nlines stay", 10), CString("short\r\nlines stay"));
    EXPECT_EQ(DlgInvariant::WrapLines("any width", 0), CString("any width"));
}
