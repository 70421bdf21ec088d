// Which members of another class a constraint reaches: those whose "Access"
// is public, through a parameter, a role or a navigation; a private or
// protected one is refused with OCL 22. The row's text is a precondition of
// Order::ship(parcel : Item) (an object, not a pointer) or, without a
// parameter in it, an invariant of Order.

#include "OclModelSupport.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMMethod.h"

namespace
{

struct AccessCase
{
    const char* text;
    const char* found; // the C++ text that must appear, or null when refused
    const char* report; // the refusal after the header, or null when accepted
    const char* then = nullptr; // the report that follows it, if any
};

const char* const kNotFound = " No object with this name was found in the object scenarios.\r\n";

const AccessCase kAccess[] = {
    // A parameter's public attribute, and one whose "Visibility" is "Instance".
    {"parcel.price > 0", "parcel.price", nullptr},
    {"parcel.weight > 0", "parcel.weight", nullptr},
    // A private and a protected one, seen from another class.
    {"parcel.secret > 0", nullptr, "OCL 22 - 'secret' is not a 'public' member of 'Item'."},
    {"parcel.code > 0", nullptr, "OCL 22 - 'code' is not a 'public' member of 'Item'."},
    // A public attribute through a navigation (a pointer attribute) and through a role.
    {"self.first.price > 0", "first->price", nullptr},
    {"self.items->forAll( i | i.price > 0)", "price", nullptr},
    {"self.items->size() > 0", "items", nullptr},
    {"self.first.code > 0", nullptr, "OCL 22 - 'code' is not a 'public' member of 'Item'."},
    // The same private and protected ones through an iterator's variable;
    // the iterating call then finds no operation for its refused argument.
    {"self.items->forAll( i | i.secret > 0)", nullptr, "OCL 22 - 'secret' is not a 'public' member of 'Item'.",
     "OCL 52 - No member with a matching signature ('forAll( <error>)') found in class 'Set[Item]'.\r\n"},
    {"self.items->exists( i | i.code > 0)", nullptr, "OCL 22 - 'code' is not a 'public' member of 'Item'.",
     "OCL 52 - No member with a matching signature ('exists( <error>)') found in class 'Set[Item]'.\r\n"},
    {"self.items->select( i | i.price > i.code)->isEmpty()", nullptr,
     "OCL 22 - 'code' is not a 'public' member of 'Item'.",
     "OCL 52 - No member with a matching signature ('select( <error>)') found in class 'Set[Item]'.\r\n"},
};

class OclAccess : public OclModelTest, public ::testing::WithParamInterface<AccessCase>
{
protected:
    void SetUp() override
    {
        OclModelTest::SetUp();
        // The page's "Visibility" ("Instance" or "Class") does not decide what others reach.
        OclModel::AddAttribute(item, "weight", types.integer, 0)->SetVisibility(0);
        ship = OclModel::AddMethod(order, "ship", types.boolean, 0, false);
        OclModel::AddParameter(ship, "parcel", item);
    }
    QLMMethod* ship = nullptr;
};

TEST_P(OclAccess, PublicMembersAreReachedOthersRefused)
{
    const AccessCase& row = GetParam();
    const bool precondition = std::string(row.text).find("parcel") != std::string::npos;
    const OclAnalysisResult result = Analyse(row.text, precondition ? TranslationContext::Precondition
                                                                    : TranslationContext::ClassInvariant,
                                             nullptr, precondition ? ship : nullptr);
    if (row.report == nullptr)
    {
        ASSERT_EQ(result.nStatus, OclAnalysisResult::Translated) << row.text << result.strMessages.GetString();
        const std::string code = std::string(result.strCode.GetString()) + result.strValue.GetString();
        EXPECT_NE(code.find(row.found), std::string::npos) << row.text << "\n" << code;
        return;
    }
    ASSERT_EQ(result.nStatus, OclAnalysisResult::CheckFailed) << row.text;
    EXPECT_EQ(std::string(result.strMessages.GetString()),
              std::string("//Header\r\n") + row.report + kNotFound + (row.then != nullptr ? row.then : ""))
        << row.text;
}

INSTANTIATE_TEST_SUITE_P(Table, OclAccess, ::testing::ValuesIn(kAccess));

} // namespace
