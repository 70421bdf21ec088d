// A member search by name answers the same members whether it makes an array
// or appends to the caller's list, outside a check and inside one (where the
// answer is remembered and asked again).

#include "OclModelSupport.h"

#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using OclMemberSearch = OclModelTest;

// What a caller can tell of a member (an instantiated class hands out fresh
// bound copies outside a check, so objects are compared by what they say).
std::string Describe(QLMMember* member)
{
    if (member == nullptr)
        return "-";
    QLMType* type = member->GetType();
    return std::string(member->GetClassName().GetString()) + " " + member->GetName().GetString() + " a" +
           std::to_string(member->GetAccess()) + " : " +
           (type != nullptr ? type->GetLabel().GetString() : "-");
}

std::vector<std::string> Describe(const std::vector<QLMMember*>& members)
{
    std::vector<std::string> texts;
    for (QLMMember* member : members)
        texts.push_back(Describe(member));
    return texts;
}

TEST_F(OclMemberSearch, AppendingAnswersWhatTheArrayHolds)
{
    auto* setOfItems =
        dynamic_cast<QLMInheritableType*>(OclCollections::CollectionOf(OclCollections::Set, item));
    ASSERT_NE(setOfItems, nullptr);
    struct Row
    {
        QLMInheritableType* type;
        const char* name;
        int all;
    };
    const Row rows[] = {
        {order, "balance", 1},   {order, "items", 1},           {order, "pay", 1}, {order, "nothing", 0},
        {item, "price", 1},      {item, "secret", 1},           {item, "code", 1}, {setOfItems, "select", 1},
        {setOfItems, "size", 1}, {types.oclAny, "oclIsNew", 1},
    };
    // Something already in the caller's list stays first.
    QLMMember* first = total;
    // Each way may be the first asked within a check (and so remember).
    auto expectSame = [&](const std::string& where, bool appendFirst)
    {
        for (const Row& row : rows)
            for (const bool publicOnly : {false, true})
            {
                const std::string what = where + " " + row.name + (publicOnly ? " public" : " all");
                std::vector<QLMMember*> appended{first};
                if (appendFirst)
                    OclTypes::AppendMembersNamed(row.type, row.name, publicOnly, appended);
                std::unique_ptr<QLMMemberArray> array(publicOnly
                                                          ? OclTypes::PublicMembersNamed(row.type, row.name)
                                                          : OclTypes::MembersNamed(row.type, row.name));
                if (!appendFirst)
                    OclTypes::AppendMembersNamed(row.type, row.name, publicOnly, appended);
                std::vector<QLMMember*> expected{first};
                for (INT_PTR i = 0; i < array->GetSize(); ++i)
                    expected.push_back((*array)[i]);
                EXPECT_EQ(Describe(appended), Describe(expected)) << what;
                if (!publicOnly)
                {
                    EXPECT_EQ(int(appended.size()) - 1, row.all) << what;
                }
                for (std::size_t i = 1; publicOnly && i < appended.size(); ++i)
                    EXPECT_EQ(appended[i]->GetAccess(), 0) << what;
            }
    };
    expectSame("outside a check", true);
    {
        OclTypes::Scope scope;
        expectSame("in a check, appended first", true);
        expectSame("in a check, asked again", false);
    }
    {
        OclTypes::Scope scope;
        expectSame("in another check, the array first", false);
        expectSame("in another check, asked again", true);
        // Within a check the very same objects come back.
        std::vector<QLMMember*> once;
        std::vector<QLMMember*> twice;
        OclTypes::AppendMembersNamed(setOfItems, "select", false, once);
        OclTypes::AppendMembersNamed(setOfItems, "select", false, twice);
        EXPECT_EQ(once, twice);
    }
}

} // namespace
