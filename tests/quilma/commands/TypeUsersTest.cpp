// Each type's list of the properties typed with it against a scan of the whole
// project, after every edit of a table, after each undo and redo of them all,
// and after the project is stored and loaded again.

#include "DeletionTestSupport.h"

#include "quilma/commands/CmdChgProperty.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProperty.h"
#include "tests/quilma/kernel/KernelTestSupport.h"

#include <functional>

namespace
{

// Checks the lists behind QLMProperty::TypedWith against an independent count made from the
// identifier list of the project. The test runs a table of edits in order, then undoes and redoes
// them, and finally stores and loads the project, comparing after each step. Later edits use
// identifiers that earlier ones filled in, so the order of the table matters.
class TypeUsersTest : public DeletionTest
{
protected:
    // Registered properties by type, found by a walk of every identifier.
    std::map<QLMType*, std::set<QLMProperty*>> Scan()
    {
        // A type without users gets no entry, so a caller has to read a missing key as an empty
        // set.
        std::map<QLMType*, std::set<QLMProperty*>> users;
        QLMIdArray& ids = Project()->GetIdList();
        for (int i = 0; i < int(ids.GetSize()); ++i)
        {
            auto* property = dynamic_cast<QLMProperty*>(Project()->GetEntity(ids[i]));
            if (property != nullptr && property->GetType() != nullptr)
                users[property->GetType()].insert(property);
        }
        return users;
    }
    bool Registered(QLMProjectEntity* entity)
    {
        // Comparing the address as well as the identifier rules out a deleted entity that still
        // carries its old number.
        return entity->GetId() != 0 && Project()->GetEntity(entity->GetId()) == entity;
    }
    // Every type's list names exactly the registered properties the scan
    // finds for it, and whatever else it names (a deleted member kept for
    // undo) is still typed with it.
    void ExpectListsMatchTheScan(const std::string& step)
    {
        const std::map<QLMType*, std::set<QLMProperty*>> scanned = Scan();
        std::set<QLMType*> types;
        for (const auto& [type, users] : scanned)
            types.insert(type);
        // Adds the registered types that no property uses. Without them, a list that still names a
        // user after its last one has gone would not be looked at.
        QLMIdArray& ids = Project()->GetIdList();
        for (int i = 0; i < int(ids.GetSize()); ++i)
        {
            if (auto* type = dynamic_cast<QLMType*>(Project()->GetEntity(ids[i])))
                types.insert(type);
        }
        for (QLMType* type : types)
        {
            std::set<QLMProperty*> listed;
            for (QLMProperty* user : QLMProperty::TypedWith(type))
            {
                // Holds for unregistered users too, while only registered ones go into the set
                // that is compared with the scan.
                EXPECT_EQ(user->GetType(), type) << step << ": " << type->GetName().GetString() << " lists "
                                                 << user->GetName().GetString();
                if (Registered(user))
                {
                    EXPECT_TRUE(listed.insert(user).second) << step << ": listed twice";
                }
            }
            const auto found = scanned.find(type);
            const std::set<QLMProperty*> expected = found != scanned.end() ? found->second : std::set<QLMProperty*>();
            EXPECT_EQ(listed, expected) << step << ": users of " << type->GetName().GetString();
        }
    }
};

TEST_F(TypeUsersTest, EveryTypesUsersMatchAScanAfterEditsUndoRedoAndLoad)
{
    const QLMKERNELID undefinedId = Project()->GetUndefinedType()->GetId();
    const QLMKERNELID orderId = kernel->AddClass(shopId, 0, "Order");
    const QLMKERNELID itemId = kernel->AddClass(shopId, 0, "Item");
    const QLMKERNELID stockId = kernel->AddClass(shopId, 0, "Stock");
    // Filled in by the edits through capture by reference, and zero until then.
    QLMKERNELID itemAttribute = 0, stockAttribute = 0, find = 0, key = 0;
    struct Edit
    {
        const char* name;
        std::function<void()> run;
    };
    // Followed for Item: the first three edits give it four users, namely two attributes, the
    // method and its parameter. The two type changes move one attribute to Order and the parameter
    // to Stock, which leaves two. Deleting the other attribute leaves the method alone, and that
    // is the user that turns Undefined when Item is deleted.
    const Edit edits[] = {
        {"an attribute typed with a class", [&] { itemAttribute = kernel->AddAttribute("item", itemId, orderId); }},
        {"a second user of the class", [&] { stockAttribute = kernel->AddAttribute("stock", itemId, stockId); }},
        {"a method returning it with a parameter of it",
         [&]
         {
             find = kernel->AddMethod("find", itemId, stockId);
             key = kernel->AddParameterTyped("key", "Item", find);
         }},
        {"a type changed by its command",
         [&]
         {
             ASSERT_TRUE(manager->Execute(
                 new CmdChgProperty(Get<QLMAttribute>(stockAttribute), 6, INT_PTR(Get<QLMType>(orderId)))));
         }},
        {"a parameter's type changed", [&]
         { ASSERT_TRUE(manager->Execute(new CmdChgProperty(Get<QLMParameter>(key), 6, INT_PTR(Get<QLMType>(stockId))))); }},
        {"an attribute deleted", [&] { ASSERT_TRUE(Get<QLMAttribute>(itemAttribute)->Delete()); }},
        {"a used class deleted: its users turn Undefined",
         [&]
         {
             ASSERT_TRUE(Get<QLMSimpleClass>(itemId)->Delete());
             EXPECT_EQ(Get<QLMMethod>(find)->GetType()->GetId(), undefinedId);
         }},
        {"a method deleted with its parameter", [&] { ASSERT_TRUE(Get<QLMMethod>(find)->Delete()); }},
        {"a class deleted whose attribute's type others use", [&] { ASSERT_TRUE(Get<QLMSimpleClass>(orderId)->Delete()); }},
    };
    for (const Edit& edit : edits)
    {
        // A failed ASSERT inside an edit leaves only that lambda, so the comparison and the
        // remaining edits still run.
        edit.run();
        ExpectListsMatchTheScan(edit.name);
    }
    for (int step = 0; manager->GetUndoCount() > 0; ++step)
    {
        ASSERT_TRUE(manager->Undo());
        ExpectListsMatchTheScan("undo " + std::to_string(step));
    }
    // The additions made through the kernel are not undone: with the undo list empty the attribute
    // still exists, and it has the type it was created with, Item, instead of Order.
    EXPECT_EQ(Get<QLMAttribute>(stockAttribute)->GetType()->GetId(), itemId);
    for (int step = 0; manager->GetRedoCount() > 0; ++step)
    {
        ASSERT_TRUE(manager->Redo());
        ExpectListsMatchTheScan("redo " + std::to_string(step));
    }
    // Undone halfway, then stored and loaded into a fresh kernel's project.
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(manager->Undo());
    ExpectListsMatchTheScan("undone halfway");
    const std::vector<BYTE> bytes = Store();
    // The commands refer to entities of the project as it was before the load, so they are dropped
    // first.
    manager->Clear();
    EXPECT_TRUE(LoadFrom(bytes, [&](CArchive& ar) { ASSERT_TRUE(kernel->LoadProject(ar)); }));
    ExpectListsMatchTheScan("loaded");
    // A project that came back empty would pass the comparison, as scan and lists would both be
    // empty. The method, deleted by the last but one edit and given back by the undos, proves that
    // there was something to compare. It is looked up by identifier, since loading builds new
    // objects.
    ASSERT_NE(Get<QLMMethod>(find), nullptr);
    EXPECT_FALSE(QLMProperty::TypedWith(Get<QLMMethod>(find)->GetType()).empty());
}

} // namespace
