// The entity pages filled headless: their rows (label, kind, state, order),
// and each change row going through the real command manager.

#include "PageTestSupport.h"

#include "framework/core/Assert.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <functional>

using Texts = std::vector<std::string>;

namespace
{
// A row is written as label, kind and state with bars between. These four open the page of most
// entities tested here, in this order.
const std::string kBase[] = {"Name|Edit|Enable", "Description|Edit|Enable", "Owner|Link|Enable",
                             "Stereotype|ComboBox|Enable"};

// Puts the rows special to one page behind the four common ones. With({"Type|ComboBox|Enable"})
// gives five rows with "Type" at index 4, which is why tests below count from 4.
Texts With(std::initializer_list<std::string> more)
{
    Texts rows(std::begin(kBase), std::end(kBase));
    rows.insert(rows.end(), more);
    return rows;
}
} // namespace

TEST_F(PageTest, ProjectPageHasNoOwnerAndShowsTheClassWizardRowsBlack)
{
    Show(Project());
    EXPECT_EQ(PageNames(), Texts({"Project properties"}));
    // Written out in full, because With would bring in the "Owner" row that a project lacks.
    EXPECT_EQ(Rows(0), (Texts{"Name|Edit|Enable", "Description|Edit|Enable", "Stereotype|ComboBox|Enable",
                             "CLW path|Edit|Black", "CLW file name|Edit|Black"}));
}

TEST_F(PageTest, ModulePagesListWhatTheModuleUsesAndHolds)
{
    Show(Get<QLMModule>(shopId));
    EXPECT_EQ(PageNames(), Texts({"Module properties"}));
    EXPECT_EQ(Rows(0), With({"Visibility|ComboBox|Enable", "Uses|ComboBox|Enable", "Used by|ComboBox|Enable",
                             "Defined std.types|Edit|Black", "Defined classes|ComboBox|Enable",
                             "Defined inst.classes|Edit|Black"}));
    // Choices are one string joined by backslashes. The first, "<...>", is the resting text of the
    // row and not a class.
    EXPECT_EQ(std::string(Row(0, "Defined classes")->GetChoicesText().GetString()), "<...>\\Order\\Item");
    EXPECT_EQ(std::string(Row(0, "Defined std.types")->GetText().GetString()), "<none>");

    // A use from Shop to Store: Shop lists it under "Uses", Store under "Used by".
    const QLMKERNELID useId = kernel->AddModuleUse(shopId, storeId);
    // The kernel answers 0 when it makes nothing, so the id is checked before it is used.
    ASSERT_NE(useId, 0u);
    // The page is filled once per Show, so it has to be shown again to take in the new use.
    Show(Get<QLMModule>(shopId));
    // "BasicTypes" stands beside "Store" although this test added only the latter: Shop used that
    // module already.
    EXPECT_EQ(std::string(Row(0, "Uses")->GetChoicesText().GetString()), "<...>\\BasicTypes\\Store");
    EXPECT_EQ(std::string(Row(0, "Used by")->GetChoicesText().GetString()), "<none>");
    // Choosing a module shows it and the row springs back to "<...>".
    EXPECT_EQ(Edit(0, "Uses", "Store"), "<...>");
    ASSERT_FALSE(window.refreshed.empty());
    // The window records each entity it is told to show, so the last record is where the choice
    // led.
    EXPECT_EQ(window.refreshed.back(), Get<QLMModule>(storeId));

    // The use is an entity with an id and a page of its own, which links to the modules at both
    // ends.
    Show(Get<QLMProjectEntity>(useId));
    EXPECT_EQ(PageNames(), Texts({"Use properties"}));
    EXPECT_EQ(Rows(0), With({"Client module|Link|Enable", "Server module|Link|Enable"}));
}

TEST_F(PageTest, ClassPagesListOwnMembersAndCreationRows)
{
    Show(Order());
    EXPECT_EQ(PageNames(), Texts({"Class properties", "Attributes", "Methods"}));
    // The row with an empty label is a real row and counts in the order.
    EXPECT_EQ(Rows(0), With({"Abstract|BoolComboBox|Enable", "Visibility|ComboBox|Enable",
                             "Invariants|Button|Enable", "Inherited visibilty|BoolComboBox|Enable", "|Edit|Grayed",
                             "Declaration file (H)|Button|Grayed", "Definition file (CPP)|Button|Grayed"}));
    EXPECT_EQ(std::string(Row(0, "Visibility")->GetChoicesText().GetString()), "Interface\\Implementation");
    const Texts attributes = Rows(1);
    // Checked before the two indexed reads below, which would otherwise run past the end of a
    // short list.
    ASSERT_GE(attributes.size(), 2u);
    // The row that creates a member comes first and the members follow, so the member at index 0
    // has row 1.
    EXPECT_EQ(attributes[0], "<New attribute>|Link|Enable");
    EXPECT_EQ(attributes[1], "total|Link|Enable");
    EXPECT_EQ(std::string(Row(1, "total")->GetText().GetString()), "Integer");
    // An action callback on a member's row stands for its removal; a row without one cannot be
    // used to remove the member.
    EXPECT_NE(Row(1, "total")->GetActionCallback(), nullptr);
    EXPECT_EQ(Rows(2).front(), "<New method>|Link|Enable");
    // The creation row already offers a name for the next method.
    EXPECT_EQ(std::string(Row(2, "<New method>")->GetText().GetString()), "m1");
    // A method is labelled with its parameter names, so rows are looked up by "pay(amount)" and
    // not by "pay".
    EXPECT_NE(Row(2, "pay(amount)"), nullptr) << Dump(2);
}

TEST_F(PageTest, ConstructorsDestructorAndInheritedMembers)
{
    const QLMKERNELID first = kernel->AddMethod("Order", 0, orderId);
    // The parameter makes the label "Order(x)". The second constructor has none and reads
    // "Order()", the same as the default one.
    kernel->AddParameterTyped("x", "Integer", first);
    const QLMKERNELID second = kernel->AddMethod("Order", 0, orderId);
    kernel->AddMethod("~Order", 0, orderId);
    const QLMKERNELID base = kernel->AddClass(shopId, 0, "Base");
    kernel->AddMethod("m", 0, base);
    // The call returns a pair whose first part is the id of the inheritance, 0 if it was refused.
    ASSERT_NE(kernel->AddInheritance(orderId, base).first, 0u);

    Show(Order());
    // The class's own default constructor comes first and cannot be removed;
    // further ones can; the destructor never.
    const Texts methods = Rows(2);
    // Row 0 creates a method, row 1 is the default constructor, and rows 2 to 4 are the three
    // methods in the order they were added above.
    ASSERT_GE(methods.size(), 5u) << Dump(2);
    EXPECT_EQ(methods[1], "Order()|Link|Enable");
    // Read by index and not by label, since rows 1 and 3 are both called "Order()" and a search by
    // label could not tell them apart.
    EXPECT_EQ(properties().GetProperty(2, 1)->GetActionCallback(), nullptr);
    EXPECT_EQ(methods[2], "Order(x)|Link|Enable");
    EXPECT_NE(properties().GetProperty(2, 2)->GetActionCallback(), nullptr);
    // The number of a row identifies the entity behind it. With equal labels it is the only proof
    // that row 2 is the first added constructor and row 3 the second.
    EXPECT_EQ(properties().GetProperty(2, 2)->GetNumber(), Value(Get<QLMProjectEntity>(first)));
    EXPECT_EQ(methods[3], "Order()|Link|Enable");
    EXPECT_EQ(properties().GetProperty(2, 3)->GetNumber(), Value(Get<QLMProjectEntity>(second)));
    EXPECT_EQ(methods[4], "~Order()|Link|Enable");
    EXPECT_EQ(properties().GetProperty(2, 4)->GetActionCallback(), nullptr);
    EXPECT_EQ(Row(2, "Base::m()"), nullptr) << "inherited members hidden by default";

    // Switching "Inherited visibilty" on any class shows them on every class.
    Show(Item());
    EXPECT_EQ(Edit(0, "Inherited visibilty", "True"), "False") << "the refill shows the new value";
    // The setting is read without an object: it belongs to the class type as a whole, so a change
    // made on Item's page also counts for Order.
    EXPECT_EQ(QLMClass::GetInheritedVisibility(), 1);
    Show(Order());
    // An inherited member is labelled with its class in front. It has its own state, UserEnable,
    // and no callback, so it can't be removed from the derived class.
    _QLMPropertyStruct* inherited = Row(2, "Base::m()");
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->GetState(), PropertyState::UserEnable);
    EXPECT_EQ(inherited->GetActionCallback(), nullptr);

    // A constructor's own page: the class's name, Grayed, and no typed rows.
    Show(Get<QLMProjectEntity>(first));
    EXPECT_EQ(std::string(Row(0, "Name")->GetText().GetString()), "Order");
    EXPECT_EQ(Row(0, "Name")->GetState(), PropertyState::Grayed);
    // These rows must be missing altogether, not merely Grayed, so each lookup has to give null.
    for (const char* absent : {"Type", "Constant", "Static", "Virtual", "Pure"})
        EXPECT_EQ(Row(0, absent), nullptr) << absent;
}

TEST_F(PageTest, AttributePagesFollowDerivation)
{
    Show(Total());
    EXPECT_EQ(PageNames(), Texts({"Attribute properties", "Parameters"}));
    EXPECT_EQ(Rows(0), With({"Type|ComboBox|Enable", "Constant|BoolComboBox|Enable", "Pointer|BoolComboBox|Enable",
                             "Reference|BoolComboBox|Enable", "Access|ComboBox|Enable", "Visibility|ComboBox|Enable",
                             "Static|BoolComboBox|Enable", "Graphical visibility|BoolComboBox|Enable",
                             "Default value|Edit|Enable", "Derived|BoolComboBox|Enable", "Body|Button|Grayed",
                             "|Edit|Grayed", "Translate to association|Link|Enable"}));
    // The attribute is not derived yet, so its parameter page exists but the creation row is
    // Grayed, like "Body" above.
    EXPECT_EQ(Rows(1), (Texts{"<New parameter>|Link|Grayed"}));
    EXPECT_EQ(std::string(Row(0, "Type")->GetText().GetString()), "Integer");

    // Set on the entity itself and not through the page, so the page has to be shown again.
    // Derivation swaps the states: "Default value" turns Grayed, while "Body" and "<New
    // parameter>" become usable.
    Total()->SetDerived(TRUE);
    Show(Total());
    EXPECT_EQ(Row(0, "Default value")->GetState(), PropertyState::Grayed);
    EXPECT_EQ(Row(0, "Body")->GetState(), PropertyState::Enable);
    EXPECT_EQ(Rows(1), (Texts{"<New parameter>|Link|Enable"}));
}

TEST_F(PageTest, MethodPagesOfMethodsConstructorsAndDestructors)
{
    Show(Pay());
    EXPECT_EQ(PageNames(), Texts({"Method properties", "Parameters"}));
    const Texts rows = Rows(0);
    // Only the last five rows are compared, those a method has at its end. The subtraction needs a
    // page of at least five rows.
    const Texts tail(rows.end() - 5, rows.end());
    EXPECT_EQ(tail, (Texts{"Virtual|ComboBox|Enable", "Pure|ComboBox|Enable", "Body|Button|Enable",
                          "Precondition|Button|Enable", "Postcondition|Button|Enable"}));
    EXPECT_EQ(std::string(Row(0, "Virtual")->GetChoicesText().GetString()), "Yes\\No");
    EXPECT_EQ(Rows(1), (Texts{"<New parameter>|Link|Enable", "amount|Link|Enable"}));

    // A destructor keeps "Virtual" but has no "Pure" row, and its creation row for parameters
    // stays there Grayed, as it takes none.
    const QLMKERNELID destructor = kernel->AddMethod("~Order", 0, orderId);
    Show(Get<QLMProjectEntity>(destructor));
    EXPECT_EQ(std::string(Row(0, "Name")->GetText().GetString()), "~Order");
    EXPECT_NE(Row(0, "Virtual"), nullptr);
    EXPECT_EQ(Row(0, "Pure"), nullptr);
    EXPECT_EQ(Row(1, "<New parameter>")->GetState(), PropertyState::Grayed);
}

TEST_F(PageTest, ParameterAssociationAndEndPages)
{
    Show(Get<QLMProjectEntity>(amountId));
    EXPECT_EQ(PageNames(), Texts({"Parameter properties"}));
    EXPECT_EQ(Rows(0), With({"Type|ComboBox|Enable", "Constant|BoolComboBox|Enable", "Pointer|BoolComboBox|Enable",
                             "Reference|BoolComboBox|Enable", "Default value|Edit|Enable"}));

    Show(Association());
    EXPECT_EQ(PageNames(), Texts({"Association properties"}));
    EXPECT_EQ(Rows(0), With({"Derived|BoolComboBox|Enable", "Altenative path|Edit|Grayed",
                             "Server role|Link|Enable", "Client role|Link|Enable", "|Edit|Grayed",
                             "Translate as attribute|Link|Enable"}));

    // Each end of the association is an entity with its own page. The title tells server from
    // client, and here the "Towards" text is the same for both.
    Show(Association()->GetServerRole());
    EXPECT_EQ(PageNames(), Texts({"Server role properties", "Qualifiers"}));
    EXPECT_EQ(Rows(0), With({"Towards|Link|Enable", "Navigability|ComboBox|Enable",
                             "Predefined multiplicity|ComboBox|Enable", "User defined multiplicity|Edit|Enable",
                             "Ordering type|ComboBox|Enable", "Aggregation|ComboBox|Enable",
                             "Immutable|ComboBox|Enable", "Scope|ComboBox|Enable", "Get-methods|ComboBox|Enable",
                             "Set-methods|ComboBox|Enable"}));
    EXPECT_EQ(std::string(Row(0, "Navigability")->GetChoicesText().GetString()), "Navigable\\Absent");
    // The first choice, "<user defined>", goes with the separate edit row for a multiplicity that
    // is not in the list.
    EXPECT_EQ(std::string(Row(0, "Predefined multiplicity")->GetChoicesText().GetString()),
              "<user defined>\\1\\0..1\\0..n\\1..n");
    EXPECT_EQ(std::string(Row(0, "Towards")->GetText().GetString()), "Item");
    EXPECT_EQ(Rows(1), (Texts{"<New qualifier>|Link|Enable"}));
    Show(Association()->GetClientRole());
    EXPECT_EQ(PageNames().front(), "Client role properties");
    EXPECT_EQ(std::string(Row(0, "Towards")->GetText().GetString()), "Item");
}

TEST_F(PageTest, TemplatePagesAndTheirDefaultNames)
{
    const QLMKERNELID listId = kernel->AddClass(shopId, 1, "List");
    auto* list = Get<QLMTemplateClass>(listId);
    ASSERT_NE(list, nullptr);
    // The template may come with arguments of its own. They are removed so that the cases below
    // know exactly which names are taken.
    while (list->GetFormalArguments().GetSize() > 0)
        list->RemoveFormalArgumentAt(0);
    struct Case
    {
        std::vector<const char*> names;
        const char* next;
    };
    // The offered name is the first free letter: with T and U taken it is still A, with A, B and C
    // taken it is D.
    for (const Case& c : {Case{{"T", "U"}, "A"}, Case{{"A", "B", "C"}, "D"}})
    {
        // Clears the arguments of the case before, as both cases share one template.
        while (list->GetFormalArguments().GetSize() > 0)
            list->RemoveFormalArgumentAt(0);
        for (const char* name : c.names)
            ASSERT_NE(list->CreateNamedFormalArgument(name, 0, "", ""), nullptr);
        Show(list);
        EXPECT_EQ(PageNames().back(), "Formal arguments");
        EXPECT_EQ(std::string(Row(3, "New formal")->GetText().GetString()), c.next);
    }

    // "New formal" makes the argument; removing the only one is refused.
    Edit(3, "New formal", "D");
    EXPECT_NE(list->FindFormalArgumentByName("D"), nullptr);
    // After the last case the list holds A, B, C and the new D. Removing from the front until one
    // is left keeps D.
    while (list->GetFormalArguments().GetSize() > 1)
        list->RemoveFormalArgumentAt(0);
    Show(list);
    // The row with the empty label is asked to remove its argument. As that is the last one, the
    // list stays at one and the user gets a single message.
    Act(3, "");
    EXPECT_EQ(list->GetFormalArguments().GetSize(), 1);
    ASSERT_EQ(kernelApplication.messages.size(), 1u);
    EXPECT_EQ(kernelApplication.messages[0], "At least one generic argument is required \nby a template class.");

    // A formal argument's page: C++ type decides the other rows' states.
    QLMDummyType* argument = list->GetFormalArguments()[0];
    Show(argument);
    // A formal argument has no owner of its own: "Owner" names its template.
    EXPECT_EQ(Rows(0), (Texts{"Name|Edit|Enable", "Description|Edit|Enable", "Stereotype|ComboBox|Enable",
                              "Owner|Link|Enable", "C++ type|BoolComboBox|Enable", "Type name|ComboBox|Grayed",
                              "Default value|Edit|Grayed"}));
    EXPECT_EQ(std::string(Row(0, "Owner")->GetText().GetString()), "List");
    // Once the argument is marked as a C++ type, "Type name" goes from Grayed to Enable, and only
    // then is a type chosen in it.
    Edit(0, "C++ type", "True");
    Show(argument);
    EXPECT_EQ(Row(0, "Type name")->GetState(), PropertyState::Enable);
    Edit(0, "Type name", "Real");
    EXPECT_EQ(std::string(argument->GetTypeName().GetString()), "Real");
    Show(argument);
    EXPECT_EQ(std::string(Row(0, "Type name")->GetText().GetString()), "Real");
}

TEST_F(PageTest, LibraryEntitiesAreReadOnlyButNavigate)
{
    QLMAssociation* association = Association();
    QLMRole* end = association->GetServerRole();
    // The flag is set on each entity by itself, so every page shown below belongs to an entity
    // that carries it.
    for (QLMProjectEntity* entity : std::initializer_list<QLMProjectEntity*>{Order(), Total(), Pay(), association, end})
        entity->SetLibraryFlag(TRUE);
    // The qualifier is built by hand and given to the end directly, because the page of a library
    // end has no row to make one. It gets a type before its row is shown.
    auto* qualifier = new QLMParameter("k", "", end);
    qualifier->SetType(Project()->GetUndefinedType());
    end->AddParameter(qualifier);

    Show(Order());
    // A library class still has all three pages; only what can be done on them changes.
    ASSERT_EQ(PageNames().size(), 3u) << Dump(1);
    EXPECT_EQ(Row(0, "Name")->GetState(), PropertyState::Grayed);
    EXPECT_EQ(Row(0, "Owner")->GetState(), PropertyState::Enable);
    // Asserted first, because the next line reads the state through this pointer.
    ASSERT_NE(Row(1, "<New attribute>"), nullptr) << Dump(1);
    EXPECT_EQ(Row(1, "<New attribute>")->GetState(), PropertyState::Grayed);
    EXPECT_EQ(Row(1, "total")->GetActionCallback(), nullptr);
    EXPECT_EQ(Row(2, "pay(amount)")->GetActionCallback(), nullptr);
    // "Owner" still navigates.
    Edit(0, "Owner", "Shop");
    ASSERT_FALSE(window.refreshed.empty());
    EXPECT_EQ(window.refreshed.back(), Get<QLMModule>(shopId));

    Show(Total());
    EXPECT_EQ(Row(0, "Type")->GetState(), PropertyState::Grayed);
    // The creation row is missing here, whereas the library class above keeps its own and shows it
    // Grayed.
    EXPECT_EQ(Row(1, "<New parameter>"), nullptr);
    Show(Pay());
    EXPECT_EQ(Row(1, "amount")->GetActionCallback(), nullptr);

    // A library end neither makes nor removes qualifiers.
    Show(end);
    EXPECT_EQ(Row(0, "Navigability")->GetState(), PropertyState::Grayed);
    // The qualifier is the only row: the one that creates further ones is gone, and the next check
    // shows that this one can't be removed.
    EXPECT_EQ(Rows(1), (Texts{"k|Link|Enable"}));
    EXPECT_EQ(Row(1, "k")->GetActionCallback(), nullptr);
}

TEST_F(PageTest, ViewSettingsOnlyWhileDrawn)
{
    Show(Order());
    EXPECT_EQ(PageNames(), Texts({"Class properties", "Attributes", "Methods"}));
    // No symbol is known for the class yet, so the application is not asked for any view settings.
    EXPECT_TRUE(kernelApplication.asked.empty());

    // A made-up address is enough, since the test only compares it with the one handed back.
    auto* symbol = reinterpret_cast<CObiectGrafic*>(0x1000); // never dereferenced by the kernel
    // Class and association share one symbol. The attribute gets no entry, which the last check
    // relies on.
    kernelApplication.symbols[orderId] = symbol;
    kernelApplication.symbols[associationId] = symbol;
    Show(Order());
    EXPECT_EQ(PageNames(), Texts({"Class properties", "Attributes", "Methods", "View settings"}));
    // Showing the class once asks the application once, with the symbol found and the entity it
    // was found for.
    ASSERT_EQ(kernelApplication.asked.size(), 1u);
    EXPECT_EQ(kernelApplication.asked[0].first, symbol);
    EXPECT_EQ(kernelApplication.asked[0].second, Order());
    Show(Association());
    EXPECT_EQ(PageNames().back(), "View settings");
    Show(Total());
    EXPECT_EQ(PageNames().back(), "Parameters") << "members have no settings of their own";
}

TEST_F(PageTest, ThePageTextOfAParameterByteForByte)
{
    Show(Get<QLMProjectEntity>(amountId));
    // The title is followed by "#{#", then each row as label, kind and state joined by backslashes
    // and closed by "#", then "}#". A change to a separator or to the order of rows shows up here.
    EXPECT_EQ(std::string(properties().GetText().GetString()),
              "Parameter properties#{#Name\\Edit\\Enable#Description\\Edit\\Enable#Owner\\Link\\Enable#"
              "Stereotype\\ComboBox\\Enable#Type\\ComboBox\\Enable#Constant\\BoolComboBox\\Enable#"
              "Pointer\\BoolComboBox\\Enable#Reference\\BoolComboBox\\Enable#Default value\\Edit\\Enable#}#");
    EXPECT_EQ(std::string(Row(0, "Stereotype")->GetChoicesText().GetString()), "<none>");
    // The owner of a parameter is its method, given by its bare name and not by the label
    // "pay(amount)" used on the class page.
    EXPECT_EQ(std::string(Row(0, "Owner")->GetText().GetString()), "pay");
}

TEST_F(PageTest, FutureTypeOnlyWhileUndefined)
{
    // Both values are set on the entity directly, which gives an attribute that has only the name
    // of a type to come.
    Total()->SetType(Project()->GetUndefinedType());
    Total()->SetFutureType("Money");
    Show(Total());
    const Texts rows = Rows(0);
    // The rows 4 to 6 are read below, so seven are needed. The common rows take 0 to 3, and
    // "Future type" slips in between "Type" and "Constant".
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[4], "Type|ComboBox|Enable");
    EXPECT_EQ(rows[5], "Future type|Edit|Enable");
    EXPECT_EQ(rows[6], "Constant|BoolComboBox|Enable");
    EXPECT_EQ(std::string(Row(0, "Future type")->GetText().GetString()), "Money");
    // Choosing a real type ends the undefined state, and the row is gone from the next page shown.
    Edit(0, "Type", "Integer");
    Show(Total());
    EXPECT_EQ(Row(0, "Future type"), nullptr);
}

TEST_F(PageTest, AnAssociationWithItsClassNeitherRenamesNorTranslates)
{
    const QLMKERNELID linkClass = kernel->AddClass(shopId, 0, "Line");
    // Joins an existing association with an existing class; an id of 0 would mean that nothing was
    // made.
    ASSERT_NE(kernel->CreateAssociationClass(Association(), Get<QLMSimpleClass>(linkClass), Get<QLMBasicModule>(shopId)),
              0u);
    Show(Association());
    // The two limits show differently: "Name" stays as a Grayed row, while "Translate as
    // attribute" below is left out.
    EXPECT_EQ(Row(0, "Name")->GetState(), PropertyState::Grayed);
    ASSERT_NE(Row(0, "Associated class"), nullptr);
    EXPECT_EQ(std::string(Row(0, "Associated class")->GetText().GetString()), "Line");
    EXPECT_EQ(Row(0, "Translate as attribute"), nullptr);
    // The link shows from both sides: the association names its class, and the class has a row for
    // the association.
    Show(Get<QLMSimpleClass>(linkClass));
    ASSERT_NE(Row(0, "Owned association"), nullptr) << Dump(0);
}

TEST_F(PageTest, GenericPagesOfInheritancesAndInstantiations)
{
    const QLMKERNELID parentId = kernel->AddClass(shopId, 1, "Seq");
    const QLMKERNELID childId = kernel->AddClass(shopId, 1, "List");
    auto* parent = Get<QLMTemplateClass>(parentId);
    auto* child = Get<QLMTemplateClass>(childId);
    // K and V are added to whatever arguments the templates already have, so the test reads the
    // counts and names from them and does not assume a single one.
    ASSERT_NE(parent->CreateNamedFormalArgument("K", 0, "", ""), nullptr);
    ASSERT_NE(child->CreateNamedFormalArgument("V", 0, "", ""), nullptr);
    const QLMKERNELID inheritanceId = kernel->AddInheritance(childId, parentId).first;
    ASSERT_NE(inheritanceId, 0u);
    Show(Get<QLMProjectEntity>(inheritanceId));
    const Texts rows = Rows(0);
    const int formals = int(parent->GetFormalArguments().GetSize());
    // The four common rows come first, so the argument i of the parent has row 4 + i.
    ASSERT_EQ(int(rows.size()), 4 + formals) << Dump(0);
    // One row per parent argument, all offering the child's arguments.
    const CString childChoices = properties().GetProperty(0, 4)->GetChoicesText();
    for (int i = 0; i < formals; ++i)
    {
        EXPECT_EQ(rows[std::size_t(4 + i)],
                  std::string(parent->GetFormalArguments()[i]->GetName().GetString()) + "|ComboBox|Enable");
        EXPECT_EQ(properties().GetProperty(0, 4 + i)->GetChoicesText(), childChoices);
    }
    // Builds the list the rows should offer by joining the names with backslashes in the order of
    // the child's arguments: A and V would give A\V.
    std::string expected;
    for (int i = 0; i < int(child->GetFormalArguments().GetSize()); ++i)
        expected += (i > 0 ? "\\" : "") + std::string(child->GetFormalArguments()[i]->GetName().GetString());
    EXPECT_EQ(std::string(childChoices.GetString()), expected);
    // Binding "K" to "V" is stored, without a command.
    const int undoCount = manager->GetUndoCount();
    Edit(0, "K", "V");
    auto* inheritance = Get<QLMInheritance>(inheritanceId);
    QLMDummyType* bound = nullptr;
    // The bindings map an argument of the parent to one of the child. Lookup answers whether there
    // is an entry and writes it to the last parameter, so a null result here would mean a failed
    // lookup or an empty binding.
    ASSERT_TRUE(inheritance->GetBindings().Lookup(parent->FindFormalArgumentByName("K"), bound));
    EXPECT_EQ(bound, child->FindFormalArgumentByName("V"));
    EXPECT_EQ(manager->GetUndoCount(), undoCount);

    const QLMKERNELID instanceId = kernel->InstantiateTemplate(shopId, parentId).first;
    ASSERT_NE(instanceId, 0u);
    Show(Get<QLMProjectEntity>(instanceId));
    EXPECT_EQ(PageNames(), Texts({"Derived class properties"}));
    const Texts instance = Rows(0);
    // One row more than the inheritance page: "Template class" takes index 4, so the arguments
    // begin at 5.
    ASSERT_EQ(int(instance.size()), 5 + formals) << Dump(0);
    EXPECT_EQ(instance[4], "Template class|Link|Enable");
    EXPECT_EQ(instance[5], std::string(parent->GetFormalArguments()[0]->GetName().GetString()) + "|ComboBox|Enable");
    ASSERT_NE(Row(0, "K"), nullptr);
    // A backslash is put at both ends so that a whole name can be searched for wherever it stands.
    // "\Seq\" then matches only a choice called exactly "Seq", also as the first or the last one.
    const std::string choices = std::string("\\") + Row(0, "K")->GetChoicesText().GetString() + "\\";
    EXPECT_EQ(choices.find("\\Seq\\"), std::string::npos) << "the template itself is no candidate: " << choices;
    EXPECT_NE(choices.find("\\Item\\"), std::string::npos) << choices;
}

TEST_F(PageTest, WithoutASetNoEntityFillsAnything)
{
    // Must exist before the calls below, so that it counts the assertions they raise.
    CAssertCapture capture;
    for (QLMProjectEntity* entity : std::initializer_list<QLMProjectEntity*>{
             Order(), Total(), Pay(), Association(), Association()->GetServerRole(), Get<QLMModule>(shopId)})
        EXPECT_EQ(entity->FillProperties(nullptr), nullptr) << entity->GetName().GetString();
    // Six entities of different kinds are asked, and each must raise exactly one assertion besides
    // returning null.
    EXPECT_EQ(capture.Count(), 6u);
}
