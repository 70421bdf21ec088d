// The model's constraint members run the analysis end to end and store
// what it accepts.

#include "OclModelSupport.h"

namespace
{

using OclConstraintMembers = OclModelTest;

TEST_F(OclConstraintMembers, AnInvariantIsStoredWithItsCheck)
{
    // Both texts start with something in them, so that a call that clears or fills them can be
    // told from one that leaves them alone.
    CString message = "m", declarations = "d";
    QLMType* type = nullptr;
    EXPECT_EQ(order->TranslateInvariant("self.balance >= 0", message, declarations, 0, &type), 1);
    EXPECT_EQ(type, types.boolean);
    EXPECT_EQ(order->GetInvariant()->GetExpression(), CString("self.balance >= 0"));
    // The translation is a block that sets a result variable which starts as FALSE. Code that uses
    // it has to read bClassInvariant after the block.
    EXPECT_EQ(order->GetInvariant()->GetTranslation(),
              CString("Boolean bClassInvariant = FALSE;\r\n{\r\nbClassInvariant = this->balance >= 0;\r\n}\r\n"));

    // Let definitions bring their own head.
    EXPECT_EQ(order->TranslateInvariant("let x = 1, x > balance", message, declarations, 0, nullptr), 1);
    // The definition of x goes inside the block and before the assignment that reads it. Declared
    // outside, x could clash with names around the block.
    EXPECT_EQ(order->GetInvariant()->GetTranslation(),
              CString("Boolean bClassInvariant = FALSE;\r\n{\r\nInteger x = 1;\r\n\r\nbClassInvariant = x > balance;\r\n}\r\n"));

    // An empty text empties both texts and leaves the rest alone.
    message = "m";
    // Empty text is a valid input that removes the constraint, so the result is 1 and not a
    // refusal.
    EXPECT_EQ(order->TranslateInvariant("", message, declarations, 0, &type), 1);
    EXPECT_EQ(order->GetInvariant()->GetExpression(), CString());
    EXPECT_EQ(order->GetInvariant()->GetTranslation(), CString());
    EXPECT_EQ(message, CString("m"));
}

TEST_F(OclConstraintMembers, ARefusedInvariantLeavesNothingStored)
{
    struct Row
    {
        const char* text;
        const char* message;
    };
    // The rows fail at three different stages, and each has its own form of message. balance is
    // well formed but an Integer, a ? b does not parse, and not 5 is refused by the check, whose
    // findings follow a results header.
    const Row rows[] = {
        {"balance", "Class invariant: not a boolean expression"},
        {"a ? b", "Class invariant: \r\nsyntax error: unexpected '?' at line 1, column 3"},
        {"not 5", "//Class invariant analysis results\r\nOCL 3 - Boolean <not> applied to wrong type: 'Integer'.\r\n"},
    };
    for (const Row& row : rows)
    {
        CString message, declarations;
        // Stores a valid invariant first. Without it the empty texts expected below would prove
        // nothing, because there would have been nothing to remove.
        order->TranslateInvariant("a", message, declarations, 0, nullptr);
        EXPECT_EQ(order->TranslateInvariant(row.text, message, declarations, 0, nullptr), 0) << row.text;
        EXPECT_EQ(message, CString(row.message)) << row.text;
        EXPECT_EQ(order->GetInvariant()->GetExpression(), CString()) << row.text;
        EXPECT_EQ(order->GetInvariant()->GetTranslation(), CString()) << row.text;
    }
    CString message, declarations;
    EXPECT_EQ(order->TranslateInvariant("balance = ratio", message, declarations, 0, nullptr), 1);
    // The report as the message words it; its place comes where it is shown.
    EXPECT_EQ(declarations, CString("OCL 1 - An automatic conversion from 'Real' to 'Integer' will be performed.\r\n"));
    // The place is added only when the report is shown, and the stored text stays as worded. In
    // balance = ratio the operand that is converted, ratio, starts at column 11.
    EXPECT_EQ(GetConstraintAnalysis()->ShownReport(declarations),
              CString("OCL 1 - An automatic conversion from 'Real' to 'Integer' will be performed."
                      " (line 1, column 11)\r\n"));
    // After another analysis the places of its findings do not land on that report.
    CString other;
    // A new analysis replaces the places of the previous one. The old conversion warning is then
    // shown without a place, while the new report gets its own, column 5 for the 5 in not 5.
    EXPECT_EQ(order->TranslateInvariant("not 5", other, declarations, 0, nullptr), 0);
    EXPECT_EQ(GetConstraintAnalysis()->ShownReport(
                  "OCL 1 - An automatic conversion from 'Real' to 'Integer' will be performed.\r\n"),
              CString("OCL 1 - An automatic conversion from 'Real' to 'Integer' will be performed.\r\n"));
    EXPECT_EQ(GetConstraintAnalysis()->ShownReport(other),
              CString("//Class invariant analysis results\r\n"
                      "OCL 3 - Boolean <not> applied to wrong type: 'Integer'. (line 1, column 5)\r\n"));
}

TEST_F(OclConstraintMembers, CheckingAnInvariantOnlyParses)
{
    CString message;
    EXPECT_EQ(order->CheckInvariant("", message), 1);
    // The text parses, yet the result is 0 and the message is the bare header without the OCL 3
    // finding. A caller cannot take 0 as a sign of a syntax error; only the message tells the two
    // cases apart.
    EXPECT_EQ(order->CheckInvariant("not 5", message), 0);
    EXPECT_EQ(message, CString("//Class invariant analysis results\r\n"));
    EXPECT_EQ(order->CheckInvariant("a ?", message), 0);
    EXPECT_EQ(message, CString("Class invariant: \r\nsyntax error: unexpected '?' at line 1, column 3"));
    EXPECT_EQ(order->GetInvariant()->GetExpression(), CString());
}

TEST_F(OclConstraintMembers, InitialAndDefaultValuesMustConformToTheirType)
{
    auto* balance = order->FindAttributeByName("balance");
    CString error;
    EXPECT_TRUE(balance->SetInitialValueText("1 + 2", error));
    EXPECT_EQ(balance->GetInitialValue()->GetExpression(), CString("1 + 2"));
    // Unlike a refused invariant, a refused initial value keeps the one stored before, so 1 + 2 is
    // still there after the String was turned down.
    EXPECT_FALSE(balance->SetInitialValueText("'x'", error));
    EXPECT_EQ(error, CString("Parameter Mesage: not a compatible type"));
    EXPECT_EQ(balance->GetInitialValue()->GetExpression(), CString("1 + 2"));
    // The text has three characters, so its end is reported at column 4, one past the last.
    EXPECT_FALSE(balance->SetInitialValueText("1 +", error));
    EXPECT_EQ(error, CString("Message Parameter: syntax error: unexpected end of text at line 1, column 4"));
    EXPECT_FALSE(balance->SetInitialValueText("nothing", error));
    EXPECT_EQ(error.Find("//Message Parameter analysis results\r\nOCL 22 - 'nothing'"), 0);
    EXPECT_TRUE(balance->SetInitialValueText("", error));
    EXPECT_EQ(balance->GetInitialValue()->GetExpression(), CString());

    QLMParameter* amount = pay->FindParameter("amount");
    // A default value is read in the context of the class that owns the method, so self is an
    // Order here. The Boolean a is found just as well but refused for its type.
    EXPECT_TRUE(amount->SetDefaultValueText("self.balance", error));
    EXPECT_EQ(amount->GetDefaultValue()->GetExpression(), CString("self.balance"));
    EXPECT_FALSE(amount->SetDefaultValueText("a", error));
    EXPECT_EQ(error, CString("Parameter Mesage: not a compatible type"));
}

// A value whose translation needs statements before it is accepted after
// a message box has shown their declarations; one that needs none shows none.
TEST_F(OclConstraintMembers, AValueThatNeedsDeclarationsShowsThemBeforeItIsKept)
{
    struct Row
    {
        const char* text;
        const char* shown; // in the message box; null: no box
    };
    const Row rows[] = {
        {"Set{1, 2}->exists(x | x > 1)", "//Operation: exists"},
        {"a and b", nullptr},
    };
    auto* a = order->FindAttributeByName("a");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        // The application's list of boxes grows over the whole test, so it is emptied for each row
        // to make the count below belong to this row alone.
        application.messages.clear();
        CString error;
        EXPECT_TRUE(a->SetInitialValueText(row.text, error)) << error.GetString();
        EXPECT_EQ(a->GetInitialValue()->GetExpression(), CString(row.text));
        // Ends the test on a wrong count, because the check below reads the first message and
        // would be out of range on an empty list.
        ASSERT_EQ(application.messages.size(), row.shown != nullptr ? 1u : 0u);
        if (row.shown != nullptr)
        {
            EXPECT_NE(application.messages[0].find(row.shown), std::string::npos) << application.messages[0];
        }
    }
    // A default value likewise; a refused one shows nothing.
    QLMParameter* amount = pay->FindParameter("amount");
    application.messages.clear();
    CString error;
    EXPECT_TRUE(amount->SetDefaultValueText("Set{1, 2}->iterate(x; s : Integer = 0 | s + x)", error))
        << error.GetString();
    ASSERT_EQ(application.messages.size(), 1u);
    EXPECT_NE(application.messages[0].find("//Operation: iterate"), std::string::npos) << application.messages[0];
    // exists gives a Boolean, which does not fit amount. Its translation does need statements, but
    // the type is refused before they are shown, so the count stays at the one box of the accepted
    // value.
    EXPECT_FALSE(amount->SetDefaultValueText("Set{1, 2}->exists(x | x > 1)", error));
    EXPECT_EQ(application.messages.size(), 1u);
}

TEST_F(OclConstraintMembers, ConditionsOfMethods)
{
    CString error, code;
    QLMType* type = nullptr;
    // Several definitions are translated in the order they are written, each before the condition,
    // so a later one may build on an earlier one.
    EXPECT_TRUE(pay->SetPreconditionText("let x = 1, let y : Real = 2.5, amount > x", error, code, 0, &type));
    EXPECT_EQ(code, CString("Boolean bPrecondition = FALSE;\r\n{\r\nInteger x = 1;\r\n\r\nReal y = 2.5;\r\n\r\n"
                            "bPrecondition = amount > x;\r\n}\r\n"));
    EXPECT_EQ(pay->GetPrecondition()->GetTranslation(), code);
    EXPECT_EQ(type, types.boolean);
    EXPECT_FALSE(pay->SetPreconditionText("amount", error, code, 0, &type));
    EXPECT_EQ(error, CString("Precondition: not a boolean expression"));
    // As with invariants, a refused condition removes the one that was accepted before it.
    EXPECT_EQ(pay->GetPrecondition()->GetExpression(), CString());
    EXPECT_FALSE(pay->SetPreconditionText("amount >", error, code, 0, nullptr));
    EXPECT_EQ(error, CString("Precondition: \r\nsyntax error: unexpected end of text at line 1, column 9"));

    // A post-condition starts with no captures; a refused one leaves none.
    EXPECT_TRUE(pay->SetPostconditionText("self.ratio@pre < ratio", error, code, 0, nullptr));
    EXPECT_EQ(pay->GetSnapshotDeclarations().GetSize(), 1);
    EXPECT_EQ(code, CString("Boolean bPostcondition = FALSE;\r\n{\r\nbPostcondition = _pre0 < ratio;\r\n}\r\n"));
    // Setting the same text again must not add to the captures of the first call: the count stays
    // 1 and does not become 2. The names therefore start again at _pre0.
    EXPECT_TRUE(pay->SetPostconditionText("self.ratio@pre < ratio", error, code, 0, nullptr));
    EXPECT_EQ(pay->GetSnapshotDeclarations().GetSize(), 1);
    // The expression is a Real and is refused, but only after @pre has been met in it. The capture
    // has to be dropped with the refusal, or the method would keep a declaration that no condition
    // uses.
    EXPECT_FALSE(pay->SetPostconditionText("self.ratio@pre", error, code, 0, nullptr));
    EXPECT_EQ(pay->GetSnapshotDeclarations().GetSize(), 0);
    EXPECT_TRUE(pay->SetPostconditionText("", error, code, 0, nullptr));
    EXPECT_EQ(pay->GetPostcondition()->GetExpression(), CString());
}

TEST_F(OclConstraintMembers, DeepButAcceptedTreesCheckWithoutTrouble)
{
    std::string sum = "balance";
    // Adds 200 operators to one expression, giving a tree that is about as deep on one side. The
    // second text nests 200 negations; the loop below expects both to be accepted and translated.
    for (int i = 0; i < 200; ++i)
        sum += " + 1";
    std::string nots;
    for (int i = 0; i < 200; ++i)
        nots += "not ";
    for (const std::string& text : {sum + " > 0", nots + "a"})
    {
        CString message, declarations;
        EXPECT_EQ(order->TranslateInvariant(text.c_str(), message, declarations, 0, nullptr), 1)
            << message.GetString();
    }
    std::string deep;
    // Opens 100000 brackets and closes none. The depth limit must be what is reported, and not the
    // unexpected end of text, so parsing has to stop long before the end.
    for (int i = 0; i < 100000; ++i)
        deep += "(";
    CString message, declarations;
    EXPECT_EQ(order->TranslateInvariant(deep.c_str(), message, declarations, 0, nullptr), 0);
    EXPECT_EQ(message, CString("Class invariant: \r\nexpression too deeply nested"));
}

} // namespace
