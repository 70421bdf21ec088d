// Association classes in constraints: the ends of the association named from
// its association class, and the association class named from a class at an
// end, with the role names that tell the ends of an association of a class
// with itself apart.

#include "OclModelSupport.h"

#include "quilma/ocl/OclTypes.h"

namespace
{

class OclAssociationClassTest : public OclModelTest
{
protected:
    void SetUp() override
    {
        OclModelTest::SetUp();
        using namespace OclModel;
        QLMKernelInterface* kernel = GetKernelInterface();
        // Line links the shop's Order (role "order", 1) with its items.
        line = AddClass(shop, "Line");
        AddAttribute(line, "quantity", types.integer, 0);
        QLMRole* orderEnd = model.association->GetClientRole();
        orderEnd->Rename("order");
        CString message;
        orderEnd->SetNavigable(1);
        ASSERT_EQ(orderEnd->SetMultiplicity("1", message), 1) << message.GetString();
        ASSERT_EQ(model.association->AttachAssociationClass(line), 1);
        // Tie links a Person with itself: boss (1) and staff (0..n).
        person = AddClass(shop, "Person");
        auto* self = dynamic_cast<QLMAssociation*>(
            kernel->GetEntity(kernel->AddAssociation(person->GetId(), person->GetId()).first));
        ASSERT_NE(self, nullptr);
        self->GetServerRole()->Rename("boss");
        ASSERT_EQ(self->GetServerRole()->SetMultiplicity("1", message), 1) << message.GetString();
        self->GetClientRole()->Rename("staff");
        self->GetClientRole()->SetNavigable(1);
        ASSERT_NE(self->GetClientRole()->SetMultiplicity("0..n", message), 0) << message.GetString();
        self->GetClientRole()->SetOrdering(1);
        tie = AddClass(shop, "Tie");
        ASSERT_EQ(self->AttachAssociationClass(tie), 1);
    }

    QLMClass* Context(const char* name)
    {
        const std::pair<const char*, QLMClass*> contexts[] = {
            {"Order", order}, {"Item", item}, {"Line", line}, {"Person", person}, {"Tie", tie}};
        for (const auto& [key, cls] : contexts)
            if (std::string(key) == name)
                return cls;
        return nullptr;
    }

    QLMSimpleClass* line = nullptr;
    QLMSimpleClass* person = nullptr;
    QLMSimpleClass* tie = nullptr;
};

struct AcceptedCase
{
    const char* context;
    const char* text;
    const char* code;
    const char* type;
};

const AcceptedCase kAccepted[] = {
    // The association class by its name, first letter lowered: the member
    // generated code gives the role of the end, a Set from an end of several
    // links, a pointer from an end of one.
    {"Order", "self.line", "this->line", "Set[Line]"},
    {"Item", "self.line", "this->line", "Line"},
    // Qualified by the role of a multi-valued end: a Set of them.
    {"Order", "self.line[items]", "this->line", "Set[Line]"},
    {"Order", "self.line[order]", "this->line", "Line"},
    // Its members, then navigation on from it.
    {"Item", "self.line.quantity", "this->line->quantity", "Integer"},
    // From the association class: the ends by role name.
    {"Line", "self.items.price", "this->items->price", "Integer"},
    {"Line", "self.order.total() > 0", "this->order->total( ) > 0", "Boolean"},
    {"Tie", "self.boss", "this->boss", "Person"},
    {"Person", "self.tie", "this->tie", "Tie"},
    {"Person", "self.tie[staff]", "this->tie", "Set[Tie]"},
    {"Person", "self.tie[boss]", "this->tie", "Tie"},
    // A role of an association with an association class goes through it,
    // and the loop's element names the association class in turn.
    {"Order", "self.items->exists(i | i.line.quantity > 0)",
     "Boolean _vAux_0 = FALSE; //Operation: exists\r\nfor ( Set< Item* >::iterator _itB_0 = this->line.navigate( "
     "Line::Navig_items()).begin(), _itE_0 = this->line.navigate( Line::Navig_items()).end(); _itB_0 != _itE_0; "
     "++_itB_0)\r\n{\r\n\tItem *i = (*_itB_0); //The current collection element\r\n\tif ( _vAux_0 = _vAux_0 || "
     "(i->line->quantity > 0))\r\n\t\tbreak; //We found an element which verifies the condition. We stop "
     "here.\r\n}\r\n",
     "Boolean"},
    // A class associated with itself: its name and one role name.
    {"Tie", "self.person[staff]", "this->person", "Person"},
    // Reached with "->" from a collection a navigation made, the flag that
    // navigation set stays: the association class is navigated to, and any
    // qualified form is a Set of it, the single-valued end's too.
    {"Order", "self.items->line", "this->line.navigate( Line::Navig_items()).navigate( Line::Navig_line())", "Line"},
    {"Order", "self.items->line[order]",
     "this->line.navigate( Line::Navig_items()).navigate( Line::Navig_order())", "Set[Line]"},
    {"Person", "self.staff->tie[staff]", "this->tie.navigate( Tie::Navig_staff()).navigate( Tie::Navig_staff())",
     "Set[Tie]"},
    {"Person", "self.staff->tie.boss", "this->tie.navigate( Tie::Navig_staff()).navigate( Tie::Navig_tie())->boss",
     "Person"},
    {"Order", "self.items->line.quantity",
     "this->line.navigate( Line::Navig_items()).navigate( Line::Navig_line())->quantity", "Integer"},
};

TEST_F(OclAssociationClassTest, NamesOfAssociationClassesAndTheirEnds)
{
    for (const AcceptedCase& row : kAccepted)
    {
        const OclAnalysisResult result = Analyse(row.text, TranslationContext::ClassInvariant, Context(row.context));
        EXPECT_EQ(result.nStatus, OclAnalysisResult::Translated)
            << row.context << ": " << row.text << "\n"
            << result.strMessages.GetString();
        if (result.nStatus != OclAnalysisResult::Translated)
            continue;
        EXPECT_EQ(std::string(result.strCode.GetString()), row.code) << row.context << ": " << row.text;
        EXPECT_EQ(std::string(OclTypes::TypeName(result.pType).GetString()), row.type)
            << row.context << ": " << row.text;
    }
}

struct RefusedCase
{
    const char* context;
    const char* text;
    const char* report; // after the header
};

const RefusedCase kRefused[] = {
    // A class associated with itself: its name alone says no end; one role
    // name must follow. The search then goes on and finds no member either.
    {"Tie", "self.person",
     "OCL 15 - Class name ' person' used for navigating an auto association. To resolve the ambiguity please "
     "qualify it using the role name.\r\n"
     "OCL 22 - 'person' is not a member of 'Tie'. No object with this name was found in the object "
     "scenarios.\r\n"},
    {"Tie", "self.person[boss, staff]",
     "OCL 16 - The class name 'person' must be qualified with exactly one role name.\r\n"
     "OCL 22 - 'person' is not a member of 'Tie'. No object with this name was found in the object "
     "scenarios.\r\n"},
    {"Tie", "self.person[chief]",
     "OCL 17 - The qualifier 'chief' used for the class name 'person' must be one of the role names.\r\n"
     "OCL 22 - 'person' is not a member of 'Tie'. No object with this name was found in the object "
     "scenarios.\r\n"},
    // An end of an association between two classes takes no qualifier.
    {"Line", "self.items[1]",
     "OCL 14 - 'items' cannot be qualified. Non-qualified role names can be qualified only if belonging to an auto "
     "association.\r\n"
     "OCL 18 -  'items' does not take 1 qualifiers.\r\n"},
    // From an end of several links the association class is a Set.
    {"Order", "self.line.quantity", "OCL 32 - Incorrect call for 'quantity'. Please use '->' instead of '.'.\r\n"},
    // The association class from an end: one qualifier, a role name.
    {"Order", "self.line[nobody]",
     "OCL 17 - The qualifier 'nobody' used for the class name 'line' must be one of the role names.\r\n"
     "OCL 22 - 'line' is not a member of 'Order'. No object with this name was found in the object "
     "scenarios.\r\n"},
    {"Order", "self.line[items, order]",
     "OCL 16 - The class name 'line' must be qualified with exactly one role name.\r\n"
     "OCL 22 - 'line' is not a member of 'Order'. No object with this name was found in the object "
     "scenarios.\r\n"},
    // The association class is no end of its own association.
    {"Line", "self.line",
     "OCL 22 - 'line' is not a member of 'Line'. No object with this name was found in the object "
     "scenarios.\r\n"},
};

TEST_F(OclAssociationClassTest, WrongQualifiersAndAmbiguousClassNames)
{
    for (const RefusedCase& row : kRefused)
    {
        const OclAnalysisResult result = Analyse(row.text, TranslationContext::ClassInvariant, Context(row.context));
        EXPECT_EQ(result.nStatus, OclAnalysisResult::CheckFailed) << row.context << ": " << row.text;
        EXPECT_EQ(std::string(result.strMessages.GetString()), std::string("//Header\r\n") + row.report)
            << row.context << ": " << row.text;
    }
}

} // namespace
