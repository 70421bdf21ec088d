// The change rows of the entity pages through the real command manager: the
// command each builds, the model after it, undo and redo; the removal and
// creation rows; and the faults of qualifiers and page-made parameters.

#include "PageTestSupport.h"

#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <functional>

namespace
{

// Types values into the rows of the property pages and checks the command, the model and the grid
// that result. Show fills the pages for an object, Edit or Act works on one row, the kernel's
// command port passes a command to the manager, and another Show reads the model back. Rows keep
// what they held when filled, so tests call Show again before trusting a row after a change.
// Page-made parameters and qualifiers and the attribute body bypass the undo history, and their
// tests check the undo count or what the next undo reverts.
struct ChangeRow
{
    const char* entity; // which fixture entity shows the page
    int page;
    const char* label;
    const char* input;
    const char* undoText;
};

// The rows run in one test on one model and each ends redone, so an input must differ from what
// the earlier rows left. The first column is a fixture key and not the current name: the first row
// renames the class to Bill, yet later rows still reach it as "Order".
const ChangeRow kChangeRows[] = {
    {"Order", 0, "Name", "Bill", "changing name"},
    {"Order", 0, "Description", "what is bought", "changing description"},
    {"Order", 0, "Abstract", "True", "changing abstract property"},
    {"Order", 0, "Visibility", "Implementation", "changing class' visibility"},
    {"total", 0, "Type", "Undefined", "changing type"},
    {"total", 0, "Constant", "True", "changing const property"},
    {"total", 0, "Pointer", "True", "changing pointer property"},
    {"total", 0, "Reference", "True", "changing reference property"},
    {"total", 0, "Access", "Private", "Member property change"},
    {"total", 0, "Visibility", "Instance", "Member property change"},
    {"total", 0, "Static", "True", "Member property change"},
    {"total", 0, "Graphical visibility", "False", "Member property change"},
    {"total", 0, "Derived", "True", "changing attribute's derived property"},
    {"pay", 0, "Virtual", "Yes", "changing virtual property"},
    {"pay", 0, "Pure", "Yes", "changing pure property"},
    {"association", 0, "Derived", "True", "changing association's derived property"},
    {"server", 0, "Aggregation", "Aggregation", "changing role's aggregation"},
    {"server", 0, "Scope", "Class", "changing role's visibility"},
    {"server", 0, "Get-methods", "Private", "changing role's get visibility"},
    {"server", 0, "Set-methods", "Protected", "changing role's set visibility"},
    {"server", 0, "Predefined multiplicity", "0..n", "changing role's multiplicity property"},
    {"Shop", 0, "Visibility", "Implementation", "changing module's visibility"},
};

} // namespace

class PageChangeTest : public PageTest
{
protected:
    // An unknown key gives null, which the table test asserts on, so a misspelt row stops there
    // instead of crashing.
    CObjectWithProperties* Entity(const std::string& name)
    {
        if (name == "Order")
            return Order();
        if (name == "total")
            return Total();
        if (name == "pay")
            return Pay();
        if (name == "association")
            return Association();
        if (name == "server")
            return Association()->GetServerRole();
        if (name == "Shop")
            return Get<QLMModule>(shopId);
        return nullptr;
    }
    // The row's text as a fresh fill shows it: what the model holds now.
    std::string Shown(CObjectWithProperties* object, int page, const char* label)
    {
        // Refilling first matters because a row left from an earlier Show may hold old text. A
        // missing row comes back as "<no row>", so the comparison fails readably instead of
        // dereferencing null.
        Show(object);
        _QLMPropertyStruct* row = Row(page, label);
        return row != nullptr ? row->GetText().GetString() : "<no row>";
    }
    // Counts how often the shop module refers to the module that owns the undefined type, with 0
    // standing for no entry. Tests compare against a starting value because the fixture may
    // already contain such references.
    DWORD BasicTypesCount()
    {
        DWORD count = 0;
        QLMProjectEntity* basicTypes = Project()->GetUndefinedType()->GetOwner();
        Get<QLMModule>(shopId)->GetReferenceCounts().Lookup(basicTypes->GetId(), count);
        return count;
    }
};

TEST_F(PageChangeTest, EachChangeRowBuildsItsCommandWhichUndoesAndRedoes)
{
    for (const ChangeRow& row : kChangeRows)
    {
        SCOPED_TRACE(std::string(row.entity) + " " + row.label);
        CObjectWithProperties* object = Entity(row.entity);
        ASSERT_NE(object, nullptr);
        const std::string before = Shown(object, row.page, row.label);
        // An input equal to the current text would let the undo and redo checks pass without
        // proving anything.
        ASSERT_NE(before, row.input) << "the case must change something";
        const int undoCount = manager->GetUndoCount();
        Show(object);
        Edit(row.page, row.label, row.input);
        // One edit must make exactly one undo step, so a row that sent two commands would fail
        // here.
        ASSERT_EQ(manager->GetUndoCount(), undoCount + 1);
        EXPECT_EQ(UndoText(), row.undoText);
        EXPECT_EQ(Shown(object, row.page, row.label), row.input);
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Shown(object, row.page, row.label), before);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Shown(object, row.page, row.label), row.input);
    }
}

TEST_F(PageChangeTest, TextRowsOfDefaultValuesAndMultiplicities)
{
    Show(Get<QLMProjectEntity>(amountId));
    Edit(0, "Default value", "2");
    EXPECT_EQ(UndoText(), "changing parameter's default value");
    EXPECT_EQ(Shown(Get<QLMProjectEntity>(amountId), 0, "Default value"), "2");

    QLMRole* end = Association()->GetServerRole();
    // One stored expression is split over two rows: a predefined choice, or "<user defined>"
    // together with the literal text.
    struct Case
    {
        const char* stored;
        const char* predefined;
        const char* userDefined;
    };
    // "1..N" matches the choice "1..n" despite its case, so the text row stays empty. "2..5"
    // matches no choice and shows up in the text row. "0..1" matches as it stands and is the value
    // left for the undo check below.
    for (const Case& c : {Case{"1..N", "1..n", ""}, Case{"2..5", "<user defined>", "2..5"},
                          Case{"0..1", "0..1", ""}})
    {
        // The expression is set straight on the model, so these cases add nothing to the undo
        // history.
        end->GetMultiplicityInfo()->SetExpression(c.stored);
        EXPECT_EQ(Shown(end, 0, "Predefined multiplicity"), c.predefined) << c.stored;
        EXPECT_EQ(Shown(end, 0, "User defined multiplicity"), c.userDefined) << c.stored;
    }
    // "<user defined>" changes nothing; the text row builds the command.
    const int undoCount = manager->GetUndoCount();
    Show(end);
    Edit(0, "Predefined multiplicity", "<user defined>");
    EXPECT_EQ(manager->GetUndoCount(), undoCount);
    Edit(0, "User defined multiplicity", "3..4");
    EXPECT_EQ(UndoText(), "changing role's multiplicity property");
    // The choice made just before left the expression alone, so this command replaced "0..1" and
    // its undo must return to that value.
    EXPECT_EQ(std::string(end->GetMultiplicityInfo()->GetExpression().GetString()), "3..4");
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(std::string(end->GetMultiplicityInfo()->GetExpression().GetString()), "0..1");
}

// A command port whose type changes are refused, as a refusing command answers.
class RefusingTypes : public KernelCommands
{
public:
    using KernelCommands::KernelCommands;
    // Code 6 is the change this test needs refused, and 0 is the refusal. Other codes go to the
    // normal port, so the rest of the page behaves as usual.
    int ChangeValue(QLMProjectEntity* entity, int code, INT_PTR value) override
    {
        return code == 6 ? 0 : KernelCommands::ChangeValue(entity, code, value);
    }
};

TEST_F(PageChangeTest, ARefusedTypePutsTheOldTypeBack)
{
    DeleteCommandFactory factory;
    RefusingTypes refusing(*manager, factory);
    // The kernel keeps a pointer to this local port, so the fixture's own port is put back before
    // the test returns.
    kernel->SetCommands(&refusing);
    Show(Total());
    // Edit returns the text the cell ends up with. After the refusal that is the old type, not the
    // one typed in.
    EXPECT_EQ(Edit(0, "Type", "Undefined"), "Integer");
    EXPECT_EQ(std::string(Row(0, "Type")->GetText().GetString()), "Integer");
    kernel->SetCommands(deletions.get());
}

TEST_F(PageChangeTest, ARefusedNavigabilityPutsTheOldChoiceBack)
{
    QLMRole* server = Association()->GetServerRole();
    QLMRole* client = Association()->GetClientRole();
    // One end navigable, the other not: the navigable one may not go.
    client->SetNavigable(0);
    server->SetNavigable(1);
    Show(server);
    const int undoCount = manager->GetUndoCount();
    // Accepting "Absent" would leave the association with no navigable end, so the cell falls
    // back, the model stays and no undo entry appears.
    EXPECT_EQ(Edit(0, "Navigability", "Absent"), "Navigable");
    EXPECT_EQ(server->IsNavigable(), 1);
    EXPECT_EQ(manager->GetUndoCount(), undoCount);
    ASSERT_FALSE(ports.output.lines.empty());
    EXPECT_EQ(ports.output.lines.back().text, "A navigation must have at least one navigable role ( end).");

    // The opposite change is allowed: a second end may become navigable, and this time a command
    // reaches the history.
    Show(client);
    EXPECT_EQ(Edit(0, "Navigability", "Navigable"), "Navigable");
    EXPECT_EQ(client->IsNavigable(), 1);
    EXPECT_EQ(UndoText(), "changing role's navigable property");
}

TEST_F(PageChangeTest, NewMembersThroughTheCreationRows)
{
    Show(Order());
    Edit(1, "<New attribute>", "a1");
    ASSERT_NE(Order()->FindAttributeByName("a1"), nullptr);
    EXPECT_EQ(UndoText(), "add attribute");
    // The page is filled again because the class has gained an attribute since the last Show.
    Show(Order());
    Edit(2, "<New method>", "m1");
    ASSERT_NE(Order()->FindMethodByName("m1"), nullptr);
    // Only the newest step is undone, which is the method; the attribute was a separate command
    // before it.
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Order()->FindMethodByName("m1"), nullptr);
    ASSERT_TRUE(manager->Redo());
    EXPECT_NE(Order()->FindMethodByName("m1"), nullptr);
}

TEST_F(PageChangeTest, PageMadeParametersTakeTheSmallestFreeNameAndNoUndoEntry)
{
    const int undoCount = manager->GetUndoCount();
    // The counts below are relative to this value, since the fixture's own types may already refer
    // to the same module.
    const DWORD uses = BasicTypesCount();
    for (const char* expected : {"p1", "p2"})
    {
        // The proposed name is worked out when the page is filled, so each round needs a fresh
        // Show: p1 first, then p2 once p1 exists.
        Show(Pay());
        EXPECT_EQ(std::string(Row(1, "<New parameter>")->GetText().GetString()), expected);
        EXPECT_EQ(Edit(1, "<New parameter>", expected), expected) << "the row keeps its text";
        ASSERT_NE(Pay()->FindParameter(expected), nullptr);
        // A page-made parameter starts with the undefined type, and that type's module is the one
        // whose reference count rises.
        EXPECT_EQ(Pay()->FindParameter(expected)->GetType(), Project()->GetUndefinedType());
        ASSERT_FALSE(window.refreshed.empty());
        EXPECT_EQ(window.refreshed.back(), Pay()->FindParameter(expected));
    }
    EXPECT_EQ(manager->GetUndoCount(), undoCount);
    EXPECT_EQ(BasicTypesCount(), uses + 2) << "each counts its type with the class";

    // Removing p1 goes through the deletion command; the next name is p1 again.
    Show(Pay());
    // Acting on an existing parameter's row deletes it. Unlike the creation, this is a command, so
    // the undo count rises by one.
    Act(1, "p1");
    EXPECT_EQ(Pay()->FindParameter("p1"), nullptr);
    EXPECT_EQ(manager->GetUndoCount(), undoCount + 1);
    EXPECT_EQ(BasicTypesCount(), uses + 1);
    Show(Pay());
    // With p2 still there the gap at p1 is filled first; the name is not simply one past the
    // highest number.
    EXPECT_EQ(std::string(Row(1, "<New parameter>")->GetText().GetString()), "p1");
    ASSERT_TRUE(manager->Undo());
    EXPECT_NE(Pay()->FindParameter("p1"), nullptr);
    EXPECT_EQ(BasicTypesCount(), uses + 2);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(BasicTypesCount(), uses + 1);
}

TEST_F(PageChangeTest, TheCursorRuleAfterARemoval)
{
    struct Case
    {
        int left;  // elements of the removed kind the owner has left
        int item;  // the grid's current item
        int count; // items on the current page
        // Each pair is a page and an item the grid was told to select. An empty list means the
        // cursor was left alone.
        std::vector<std::pair<int, int>> selected;
    };
    const Case cases[] = {
        {0, 3, 4, {{2, 0}}},  // none left: item 0
        {2, 3, 4, {{2, 2}}},  // the last item: the one above
        {2, 1, 4, {}},        // elsewhere: the cursor stays
        {1, 0, 1, {}},        // the only item: nothing above it
    };
    for (const Case& c : cases)
    {
        // A page other than 0 shows that the selection goes to the current page and not to a fixed
        // one.
        window.grid.currentPage = 2;
        window.grid.currentItem = SHORT(c.item);
        window.grid.itemCount = c.count;
        window.grid.selections.clear();
        // With 2 left, item 3 of 4 is the last one (3 = 4 - 1), so item 2 is selected. With 1
        // left, item 0 of 1 is also the last, but there is no item above to select.
        PropertyPages::MoveCursorAfterRemoval(c.left);
        EXPECT_EQ(window.grid.selections, c.selected) << c.left << " " << c.item << " " << c.count;
    }
}

TEST_F(PageChangeTest, RemovingTheLastParameterRowMovesTheCursorUp)
{
    kernel->AddParameterTyped("b", "Integer", payId);
    Show(Pay());
    const int last = ItemOf(1, "b");
    // The cursor rule for the last item applies only if the new parameter's row closes the page,
    // so this is asserted first.
    ASSERT_EQ(last, int(Rows(1).size()) - 1);
    window.grid.selections.clear();
    Act(1, "b");
    EXPECT_EQ(Pay()->FindParameter("b"), nullptr);
    ASSERT_FALSE(window.grid.selections.empty());
    // The fixture's own parameter remains, so the rule picks the row above the removed one instead
    // of item 0.
    EXPECT_EQ(window.grid.selections.front(), std::make_pair(1, last - 1));
    EXPECT_EQ(UndoText(), "delete parameter");
}

TEST_F(PageChangeTest, RemovingAttributesAndMethodsFromTheClassPages)
{
    kernel->AddAttributeTyped("second", "Integer", orderId);
    Show(Order());
    Act(1, "second");
    EXPECT_EQ(Order()->FindAttributeByName("second"), nullptr);
    ASSERT_FALSE(window.refreshed.empty());
    EXPECT_EQ(window.refreshed.back(), Order());
    Show(Order());
    // Method rows are labelled with their parameter names, so the bare name "pay" would not find
    // this row.
    Act(2, "pay(amount)");
    EXPECT_EQ(Order()->FindMethodByName("pay"), nullptr);
    // The steps come back in reverse order: the method that was removed last returns first, then
    // the attribute.
    ASSERT_TRUE(manager->Undo());
    EXPECT_NE(Order()->FindMethodByName("pay"), nullptr);
    ASSERT_TRUE(manager->Undo());
    EXPECT_NE(Order()->FindAttributeByName("second"), nullptr);
}

TEST_F(PageChangeTest, QualifiersTakeTheSmallestFreeNameAndComeAndGo)
{
    QLMRole* end = Association()->GetServerRole();
    Show(end);
    Edit(1, "<New qualifier>", "p1");
    ASSERT_EQ(end->GetParameters().GetSize(), 1);
    // Adding the first qualifier also switches the role's qualified flag on.
    EXPECT_EQ(end->IsQualified(), 1);
    QLMParameter* first = end->GetParameters()[0];
    EXPECT_NE(Project()->GetEntity(first->GetId()), nullptr) << "registered as those read from files are";
    // Renaming p1 to p3 frees the lower numbers. With p3 present the page offers p1, then p2, and
    // once p1 to p3 are all taken, p4.
    first->SetName("p3");
    Show(end);
    EXPECT_EQ(std::string(Row(1, "<New qualifier>")->GetText().GetString()), "p1");
    Edit(1, "<New qualifier>", "p1");
    Show(end);
    EXPECT_EQ(std::string(Row(1, "<New qualifier>")->GetText().GetString()), "p2");
    Edit(1, "<New qualifier>", "p2");
    Show(end);
    EXPECT_EQ(std::string(Row(1, "<New qualifier>")->GetText().GetString()), "p4");

    // Removing one of three keeps the flag; removing all clears it.
    Act(1, "p1");
    EXPECT_EQ(end->IsQualified(), 1);
    // The page is filled before each removal because the previous one changed its rows. The flag
    // may drop only when the last qualifier goes.
    for (const char* name : {"p2", "p3"})
    {
        Show(end);
        Act(1, name);
    }
    EXPECT_EQ(end->GetParameters().GetSize(), 0);
    EXPECT_EQ(end->IsQualified(), 0);
}

TEST_F(PageChangeTest, AQualifierRenamedThenRemovedStaysAliveForTheUndo)
{
    QLMRole* end = Association()->GetServerRole();
    Show(end);
    Edit(1, "<New qualifier>", "p1");
    // The pointer is kept because the qualifier can no longer be found through the role or the
    // project after its removal.
    QLMParameter* qualifier = end->GetParameters()[0];
    const QLMKERNELID id = qualifier->GetId();
    Show(qualifier);
    Edit(0, "Name", "key");
    EXPECT_EQ(UndoText(), "changing name");
    Show(end);
    Act(1, "key");
    EXPECT_EQ(end->GetParameters().GetSize(), 0);
    EXPECT_EQ(Project()->GetEntity(id), nullptr) << "unregistered";
    // The rename's undo still reaches the qualifier (the sanitizer sees any freed use).
    ASSERT_TRUE(manager->Undo());
    // The removal left no undo entry of its own, so this undo reverts the rename and the qualifier
    // stays out of the role.
    EXPECT_EQ(std::string(qualifier->GetName().GetString()), "p1");
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(std::string(qualifier->GetName().GetString()), "key");
}

// The text dialog answers OK with `answer`, or Cancel when it is empty.
class ScriptedTextDialog : public IKernelDialogs
{
public:
    int EditLiterals(QLMEnumeratedType*) override { return 0; }
    int EditRange(QLMSubdomainType*) override { return 0; }
    int EditText(BOOL readOnly, const CString& title, CString& text) override
    {
        // The request is recorded before the answer is looked at, so cancelled dialogs appear in
        // the list too. An entry reads like "total body [price]".
        asked.push_back(std::string(title.GetString()) + (readOnly ? " read-only" : "") + " [" + text.GetString() +
                        "]");
        if (answer.empty())
            return 0;
        text = answer.c_str();
        return 1;
    }
    std::string answer;
    std::vector<std::string> asked;
};

TEST_F(PageChangeTest, TheAttributeBodyIsEditedInTheTextDialogWithoutAnUndoEntry)
{
    ScriptedTextDialog dialog;
    // The kernel holds a pointer to this local dialog, so it is set back to null before the test
    // ends.
    kernel->SetDialogs(&dialog);
    // The attribute is made derived and given a body directly on the model, before the undo count
    // is taken.
    Total()->SetDerived(TRUE);
    Total()->GetBody()->SetExpression("price");
    const int undoCount = manager->GetUndoCount();
    Show(Total());
    dialog.answer = "price*2";
    // The cell still returns "price" although the dialog has already changed the model to
    // "price*2"; the new text shows after the next Show.
    EXPECT_EQ(Edit(0, "Body", "price"), "price");
    EXPECT_EQ(std::string(Total()->GetBody()->GetExpression().GetString()), "price*2");
    dialog.answer.clear();
    Show(Total());
    EXPECT_EQ(Edit(0, "Body", "price*2"), "price*2") << "Cancel keeps the text";
    EXPECT_EQ(std::string(Total()->GetBody()->GetExpression().GetString()), "price*2");
    // The second request carries "price*2", which shows that the dialog is opened with the model's
    // current text.
    EXPECT_EQ(dialog.asked, (std::vector<std::string>{"total body [price]", "total body [price*2]"}));
    EXPECT_EQ(manager->GetUndoCount(), undoCount);
    kernel->SetDialogs(nullptr);
}

TEST_F(PageChangeTest, AStereotypeReachesTheCommandAsItself)
{
    StereotypeManager* stereotypes = StereotypeManager::GetInstance();
    auto* stereotype = new Stereotype();
    // The stereotype takes the kind that the manager assigns to classes, so it is offered on this
    // class's page.
    stereotype->SetKind(stereotypes->GetKindOf(Order()));
    stereotype->SetName("entity");
    CObList list;
    list.AddTail(stereotype);
    ASSERT_TRUE(stereotypes->AddStereotypes(&list));
    Show(Order());
    EXPECT_EQ(std::string(Row(0, "Stereotype")->GetChoicesText().GetString()), "<none>\\entity");
    const CString name = "entity";
    Edit(0, "Stereotype", name.GetString());
    ASSERT_NE(Order()->GetStereotype(), nullptr);
    // Comparing pointers shows that the typed name was resolved to the registered object and not
    // to a copy with the same name.
    EXPECT_EQ(Order()->GetStereotype(), stereotype);
    EXPECT_EQ(UndoText(), "changing stereotype");
    Show(Order());
    Edit(0, "Stereotype", "<none>");
    EXPECT_EQ(Order()->GetStereotype(), nullptr);
}

TEST_F(PageChangeTest, TranslationRowsHandTheirCommandsToTheManager)
{
    // A basic type is refused with the command's own message.
    Show(Total());
    const int undoCount = manager->GetUndoCount();
    // This row works as a button: the empty text carries no value and the edit itself starts the
    // translation.
    Edit(0, "Translate to association", "");
    EXPECT_EQ(manager->GetUndoCount(), undoCount);
    ASSERT_FALSE(ports.output.lines.empty());
    EXPECT_EQ(ports.output.lines.back().text, "Can not translate to association to a basic type!");

    // A class-typed attribute becomes an association (no diagram is open:
    // it is made without a line); undo brings the attribute back.
    const QLMKERNELID itemRef = kernel->AddAttributeTyped("item", "Item", orderId);
    Show(Get<QLMProjectEntity>(itemRef));
    Edit(0, "Translate to association", "");
    // The translation is one undo step although it both removes the attribute and makes the
    // association.
    EXPECT_EQ(UndoText(), "attribute as association");
    EXPECT_EQ(Order()->FindAttributeByName("item"), nullptr);
    ASSERT_TRUE(manager->Undo());
    EXPECT_NE(Order()->FindAttributeByName("item"), nullptr);
}
