// The constraint rows of the property pages: the dialog on the current text,
// the analysis of the text without comments, errors and warnings in the
// output window (one line per report of the analysis, its heading left out,
// other line breaks joined), and the record's state after OK or Cancel.
#include "KernelTestSupport.h"

#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMConstraintPageActions.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTransition.h"

namespace
{

// Drives the property-page handlers with a scripted dialog and a scripted analysis in place of the
// real ones. A test fills this script and calls a handler, which gets its dialog from the
// application, runs it and, on OK, passes the uncommented text to the installed analysis. The
// handler then updates the semantic record and writes any errors or warnings to the output window.
// The application and the analysis log what reaches them, so tests can check the record, the
// output lines and the calls. Both fakes live in the fixture and the analysis is installed
// globally, so it has to be removed again after each test.
struct DialogScript
{
    bool ok = true;
    std::string typed;        // the text as typed
    std::string uncommented;  // the same without comments
    // What the handler did with the dialog.
    std::vector<std::string> shownTexts;
    // One entry per dialog made, in order, so it also counts the openings.
    std::vector<std::pair<BOOL, int>> made; // read-only flag, kind
};

// Plays the user's part: it returns the scripted texts and button, and notes what it was shown. It
// holds only a reference, so the script must outlive the dialog.
class ScriptedDialog : public IConstraintDialog
{
public:
    explicit ScriptedDialog(DialogScript& script) : m_script(script) {}
    void SetExpression(const CString& text) override { m_script.shownTexts.emplace_back(text.GetString()); }
    CString GetExpression() override { return CString(m_script.typed.c_str()); }
    CString GetExpressionWithoutComments() override { return CString(m_script.uncommented.c_str()); }
    BOOL RunModal() override { return m_script.ok; }

private:
    DialogScript& m_script;
};

// Supplies the dialogs and records the output window. The script belongs to the application and
// not to a dialog, so texts shown at successive openings collect in one list.
class DialogApplication : public RecordingApplication
{
public:
    std::unique_ptr<IConstraintDialog> MakeConstraintDialog(BOOL readOnly, QLMProjectEntity*, int kind) override
    {
        script.made.emplace_back(readOnly, kind);
        return std::make_unique<ScriptedDialog>(script);
    }
    void ShowOutputBar() override { ++outputShown; }
    void AddOutputLine(int kind, const CString& text, int code, QLMKERNELID id) override
    {
        // Flattens a line to "kind text code id", the form the expected strings use. In these
        // tests an error reads "4 ... 1 1" and a warning "3 ... 2 2".
        output.push_back(std::to_string(kind) + " " + text.GetString() + " " + std::to_string(code) + " " +
                         std::to_string(id));
    }
    DialogScript script;
    int outputShown = 0;
    std::vector<std::string> output;
};

// Answers by the text: "bad..." fails to parse, "two" fails the check on two
// lines, "warn" passes with a warning, anything else passes.
class ScriptedAnalysis : public IConstraintAnalysis
{
public:
    BOOL Parse(const CString&, CString&) override { return TRUE; }
    // Success stores the text and a translation in the invariant's record and returns 1. Failure
    // fills the message, empties the record and returns 0, so the marker and the rejected text
    // found there afterwards come from the handler.
    int TranslateInvariant(QLMClass* cls, const CString& text, CString& message, CString& declarations,
                           QLMType**) override
    {
        analysed.emplace_back(text.GetString());
        const std::string t = text.GetString();
        // The last line has no closing line break, and "at column 7" does not appear in the
        // expected output. The heading's trailing space plus the space for the joined break give
        // the two spaces in "Class invariant:  OCL 12".
        if (t.rfind("bad", 0) == 0)
            message = "Class invariant: \r\nOCL 12: unexpected end\r\nat column 7";
        else if (t == "two")
            message = "OCL 52: no such operation\r\nin self.a.size\r\n";
        else if (t == "reports")
            message = "//Class invariant analysis results\r\n"
                      "OCL 12 - Cannot use 'a' ('attribute') as a function.\r\n"
                      "OCL 52 - No member with a matching signature ('a( )') found in class 'C'.\r\n";
        else
        {
            // Declarations returned with a success become the warning line; the result is still 1
            // and the record stays valid.
            if (t == "warn")
                declarations = "\r\nint nAux;\r\n";
            cls->GetInvariant()->SetExpression(text);
            cls->GetInvariant()->SetTranslation("check");
            return 1;
        }
        cls->GetInvariant()->SetExpression(CString());
        cls->GetInvariant()->SetTranslation(CString());
        return 0;
    }
    // The reports as shown: the place after each "OCL n - " line.
    CString ShownReport(const CString& report) override
    {
        std::string text = report.GetString();
        std::size_t at = 0;
        // Walks from report to report and puts the place in front of each line break. Searching
        // resumes at the inserted text, which contains no "OCL ", so no report is treated twice.
        while ((at = text.find("OCL ", at)) != std::string::npos)
        {
            const std::size_t end = text.find("\r\n", at);
            // Stops at a report without a closing line break or without " - " on its own line. The
            // message for "two" has a colon after its number and so passes through unchanged.
            if (end == std::string::npos || text.find(" - ", at) > end)
                break;
            text.insert(end, " (line 1, column 6)");
            at = end;
        }
        return CString(text.c_str());
    }
    BOOL TranslateCondition(QLMMethod* method, BOOL post, const CString& text, CString& error, CString& code,
                            QLMType**) override
    {
        analysed.emplace_back(text.GetString());
        QLMSemanticInfo* record = post ? method->GetPostcondition() : method->GetPrecondition();
        // Only the first character decides here, so "bad" fails and "true" passes. An empty text
        // has the terminating zero there and passes as well.
        if (text.GetString()[0] == 'b')
        {
            error = CString(post ? "Postcondition" : "Precondition") + ": \r\nOCL 3: bad\r\nmore";
            return FALSE;
        }
        code = "check";
        record->SetExpression(text);
        record->SetTranslation(code);
        return TRUE;
    }
    // States and transitions: "bad..." fails on two lines, anything else passes.
    BOOL CheckStateConstraint(int kind, QLMClass* cls, QLMProjectEntity* entity, const CString& text,
                              CString& error, QLMType**, CString*) override
    {
        // The text and the context are logged before the verdict, so rejected checks are counted
        // too.
        analysed.emplace_back(text.GetString());
        stateChecks.push_back({kind, cls, entity});
        if (text.Left(3) == "bad")
        {
            // The heading is the same for all three kinds, which is why even the state invariant
            // is expected to report "Precondition:".
            error = "Precondition: \r\nOCL 7: unknown name\r\n";
            return FALSE;
        }
        return TRUE;
    }
    BOOL CheckValue(const CString&, QLMType*, QLMClass*, QLMProjectEntity*, CString&, CString*) override
    {
        return TRUE;
    }
    int CheckAlternativePath(QLMAssociation*, const CString&, CString&) override { return 1; }
    std::vector<std::string> analysed;
    struct StateCheck
    {
        int kind;
        QLMClass* cls;
        QLMProjectEntity* entity;
    };
    std::vector<StateCheck> stateChecks;
};

} // namespace

class ConstraintPageActions : public KernelTest
{
protected:
    // The analysis is installed through a global function and not through the kernel, so it would
    // otherwise stay in place between tests.
    void SetUp() override
    {
        KernelTest::SetUp();
        kernel->SetApplication(&app);
        InstallConstraintAnalysis(&analysis);
    }
    void TearDown() override
    {
        // Removed before the base class tears down and before the fixture's own analysis object is
        // destroyed.
        InstallConstraintAnalysis(nullptr);
        KernelTest::TearDown();
    }
    // Runs the class invariant's handler once with the given text and button, and returns its
    // result, 1 for an accepted text and 0 for a rejected or cancelled one.
    int Edit(QLMSimpleClass& cls, const std::string& typed, bool ok = true)
    {
        app.script.ok = ok;
        app.script.typed = typed;
        const std::size_t comment = typed.find("//");
        // Cuts at the first "//": "self.a > 0 // positive" leaves "self.a > 0 ", with its trailing
        // space. Without a comment find returns npos and substr keeps the whole text, so "bad --
        // x" is unchanged.
        app.script.uncommented = typed.substr(0, comment);
        return EditClassInvariant(&cls, "", 0, nullptr);
    }
    DialogApplication app;
    ScriptedAnalysis analysis;
};

TEST_F(ConstraintPageActions, ARejectedTextIsKeptForTheNextOpeningAndReportedOnOneLine)
{
    QLMSimpleClass cls("C");
    EXPECT_EQ(Edit(cls, "bad -- x"), 0);
    EXPECT_EQ(app.output, std::vector<std::string>{"4 Class invariant:  OCL 12: unexpected end 1 1"});
    EXPECT_EQ(app.outputShown, 1);
    QLMSemanticInfo* record = cls.GetInvariant();
    // After a rejection the record is invalid, its expression is empty and its translation holds a
    // marker. The marker's spelling is compared literally, so it must match the handler's text
    // exactly.
    EXPECT_EQ(record->IsValid(), 0);
    EXPECT_STREQ(record->GetExpression().GetString(), "");
    EXPECT_STREQ(record->GetTranslation().GetString(), "<eroneus expression>");

    // Reopening shows the rejected text; rejecting it again keeps it once.
    EXPECT_EQ(Edit(cls, "bad -- x"), 0);
    // The first opening showed an empty text, the second the rejected one, although the expression
    // itself is empty.
    EXPECT_EQ(app.script.shownTexts, (std::vector<std::string>{"", "bad -- x"}));
    EXPECT_EQ(record->GetHistory().GetSize(), 1);

    // Accepted with a comment: the record keeps the comment, the analysis never sees it.
    EXPECT_EQ(Edit(cls, "self.a > 0 // positive"), 1);
    EXPECT_EQ(analysis.analysed.back(), "self.a > 0 ");
    EXPECT_EQ(record->IsValid(), 1);
    // The analysis stored the text without the comment, so the handler must put the full typed
    // text back after a success.
    EXPECT_STREQ(record->GetExpression().GetString(), "self.a > 0 // positive");
    EXPECT_STREQ(record->GetTranslation().GetString(), "check");
    // Opened and cancelled only to see which text the dialog is given.
    Edit(cls, "x", false);
    EXPECT_EQ(app.script.shownTexts.back(), "self.a > 0 // positive");
}

TEST_F(ConstraintPageActions, OutcomesOfTheAnalysisTable)
{
    struct Row
    {
        const char* typed;
        int result;
        std::vector<std::string> output;
        int valid;
    };
    // Columns are the typed text, the handler's result, the lines expected in the output window
    // and the record's validity. In the first row the line break inside the message becomes a
    // space.
    const Row rows[] = {
        {"two", 0, {"4 OCL 52: no such operation in self.a.size 1 1"}, 0},
        // One line per report, each with its place; the heading is no report.
        {"reports", 0,
         {"4 OCL 12 - Cannot use 'a' ('attribute') as a function. (line 1, column 6) 1 1",
          "4 OCL 52 - No member with a matching signature ('a( )') found in class 'C'. (line 1, column 6) 1 1"},
         0},
        {"warn", 1, {"3 int nAux; 2 2"}, 1},
        {"self.a > 0", 1, {}, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.typed);
        // A new class for each row, so a rejected text or validity from one row cannot affect the
        // next.
        QLMSimpleClass cls("C");
        app.output.clear();
        EXPECT_EQ(Edit(cls, row.typed), row.result);
        EXPECT_EQ(app.output, row.output);
        EXPECT_EQ(cls.GetInvariant()->IsValid(), row.valid);
    }
}

TEST_F(ConstraintPageActions, CancelChangesNothing)
{
    QLMSimpleClass cls("C");
    // Starts from a rejected text, so there is a marker and a kept line that a cancel could
    // wrongly disturb.
    Edit(cls, "bad");
    QLMSemanticInfo* record = cls.GetInvariant();
    const std::size_t analysed = analysis.analysed.size();
    EXPECT_EQ(Edit(cls, "self.a > 0", false), 0);
    // An unchanged count shows that a cancelled text never reaches the analysis.
    EXPECT_EQ(analysis.analysed.size(), analysed);
    EXPECT_EQ(record->IsValid(), 0);
    EXPECT_STREQ(record->GetTranslation().GetString(), "<eroneus expression>");
    EXPECT_STREQ(record->GetLastLine().GetString(), "bad");
}

TEST_F(ConstraintPageActions, MethodConditionsAndLibraryEntities)
{
    QLMSimpleClass cls("C");
    QLMMethod method("m", "", &cls);
    app.script.typed = app.script.uncommented = "bad";
    EXPECT_EQ(EditMethodPrecondition(&method, "", 0, nullptr), 0);
    // The error's last line, "more", has no closing line break and is absent from the output, as
    // with the invariant.
    EXPECT_EQ(app.output.back(), "4 Precondition:  OCL 3: bad 1 1");
    app.script.typed = app.script.uncommented = "true";
    EXPECT_EQ(EditMethodPostcondition(&method, "", 0, nullptr), 1);
    EXPECT_STREQ(method.GetPostcondition()->GetExpression().GetString(), "true");
    // Accepting the postcondition leaves the rejected precondition invalid, since each has its own
    // record.
    EXPECT_EQ(method.GetPrecondition()->IsValid(), 0);

    // The library flag makes the next dialog read-only. The list below shows it: kinds 1 and 2
    // opened for editing, then kind 2 with TRUE.
    method.SetLibraryFlag(TRUE);
    EditMethodPostcondition(&method, "", 0, nullptr);
    EXPECT_EQ(app.script.made,
              (std::vector<std::pair<BOOL, int>>{{FALSE, 1}, {FALSE, 2}, {TRUE, 2}}));
}

// The state's invariant and the transition's conditions go through the
// analysis port in their class's context; the record follows the outcome.
TEST_F(ConstraintPageActions, StateInvariantAndTransitionConditionsRunTheirAnalysis)
{
    QLMSimpleClass cls("Order");
    QLMConcreteState* first = cls.CreateState(0);
    QLMConcreteState* second = cls.CreateState(0);
    QLMTransition* transition = first->CreateTransitionTo(second);
    ASSERT_NE(transition, nullptr);
    using Handler = int (*)(CObjectWithProperties*, const char*, INT_PTR, _QLMProperties*);
    struct Row
    {
        const char* what;
        Handler handler;
        QLMProjectEntity* entity;
        QLMSemanticInfo* record;
        int dialogKind;
        int analysisKind;
    };
    // The dialog and the analysis number the same constraint differently: 3, 4 and 5 for the
    // dialog against 6, 7 and 8 for the analysis.
    const Row rows[] = {
        {"invariant", EditStateInvariant, first, first->GetInvariant(), 3, 6},
        {"precondition", EditTransitionPrecondition, transition, transition->GetPrecondition(), 4, 7},
        {"postcondition", EditTransitionPostcondition, transition, transition->GetPostcondition(), 5, 8},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The handlers take the property-object base, while the analysis is expected to receive
        // the project entity. The row keeps the entity and the cast finds the other base.
        auto* object = dynamic_cast<CObjectWithProperties*>(row.entity);
        ASSERT_NE(object, nullptr);
        app.output.clear();
        // Cleared for each row so that the counts at its end cover just its own two openings.
        app.script.made.clear();
        analysis.stateChecks.clear();

        app.script.typed = "bad x // why";
        app.script.uncommented = "bad x ";
        EXPECT_EQ(row.handler(object, "", 0, nullptr), 0);
        EXPECT_EQ(app.output, std::vector<std::string>{"4 Precondition:  OCL 7: unknown name 1 1"});
        EXPECT_EQ(row.record->IsValid(), 0);
        EXPECT_STREQ(row.record->GetTranslation().GetString(), "<eroneus expression>");
        // The kept line is the text as typed, comment included, so that reopening would not lose
        // it.
        EXPECT_STREQ(row.record->GetLastLine().GetString(), "bad x // why");

        app.script.typed = "ok // fine";
        app.script.uncommented = "ok ";
        EXPECT_EQ(row.handler(object, "", 0, nullptr), 1);
        // Still the one line from the rejection: an accepted text adds nothing.
        EXPECT_EQ(app.output.size(), 1u);
        EXPECT_EQ(row.record->IsValid(), 1);
        EXPECT_STREQ(row.record->GetExpression().GetString(), "ok // fine");
        EXPECT_EQ(analysis.analysed.back(), "ok ");

        EXPECT_EQ(app.script.made, (std::vector<std::pair<BOOL, int>>{{FALSE, row.dialogKind}, {FALSE, row.dialogKind}}));
        ASSERT_EQ(analysis.stateChecks.size(), 2u);
        // The rejected and the accepted check must both carry the owning class and the very state
        // or transition being edited.
        for (const ScriptedAnalysis::StateCheck& check : analysis.stateChecks)
        {
            EXPECT_EQ(check.kind, row.analysisKind);
            EXPECT_EQ(check.cls, &cls);
            EXPECT_EQ(check.entity, row.entity);
        }
    }
}
