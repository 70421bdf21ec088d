// Renames and moves that other parts of the model must follow: a class's
// conformance to a renamed ancestor, the names an attribute may not take,
// the module uses of members whose types move or come from another module
// through an instantiation's arguments, and a method, constructor or
// destructor renamed to its class's name, which is one constructor then.

#include "ChangeTestSupport.h"
#include "ReadBackSupport.h"

#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdChgProperty.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <filesystem>
#include <unistd.h>

namespace
{

class RenameAndMoveTest : public ChangeTest
{
protected:
    // The module's count of uses of another module.
    DWORD CountOf(QLMKERNELID moduleId, QLMKERNELID serverId)
    {
        DWORD count = 0;
        Get<QLMModule>(moduleId)->GetReferenceCounts().Lookup(serverId, count);
        return count;
    }
    bool Uses(QLMKERNELID moduleId, QLMKERNELID serverId)
    {
        return Get<QLMModule>(moduleId)->FindUseOf(Get<QLMModule>(serverId)) != nullptr;
    }
};

TEST_F(RenameAndMoveTest, DescendantsConformToARenamedAncestorThroughRenameUndoAndRedo)
{
    // Item derives from Order, Gift from Item.
    const QLMKERNELID giftId = kernel->AddClass(shopId, 0, "Gift");
    ASSERT_NE(kernel->AddInheritance(itemId, orderId).first, 0u);
    ASSERT_NE(kernel->AddInheritance(giftId, itemId).first, 0u);
    auto* gift = Get<QLMClass>(giftId);
    struct Case
    {
        const char* what;
        QLMKERNELID renamed;
        const char* name;
    };
    for (const Case c : {Case{"the root", orderId, "Purchase"}, Case{"the middle", itemId, "Article"}})
    {
        SCOPED_TRACE(c.what);
        auto conforming = [&]
        {
            return Item()->ConformsTo(Order()) && gift->ConformsTo(Order()) && gift->ConformsTo(Item()) &&
                   !Order()->ConformsTo(Item());
        };
        ASSERT_TRUE(conforming()) << "the labels are computed before the rename";
        const CString old = kernel->GetEntity(c.renamed)->GetName();
        ASSERT_EQ(manager->Execute(new CmdChgProjectEntity(kernel->GetEntity(c.renamed), 0, CString(c.name))), 1);
        EXPECT_EQ(kernel->GetEntity(c.renamed)->GetName(), CString(c.name));
        EXPECT_TRUE(conforming()) << "after the rename";
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(kernel->GetEntity(c.renamed)->GetName(), old);
        EXPECT_TRUE(conforming()) << "after its undo";
        ASSERT_TRUE(manager->Redo());
        EXPECT_TRUE(conforming()) << "after its redo";
    }
}

// Named as its class, a method becomes a constructor, a constructor stays
// one, and the destructor becomes one and is no longer the destructor: each
// is listed once, the project saved then opens again, and undo gives back
// the bytes from before.
TEST_F(RenameAndMoveTest, AMemberRenamedToItsClassesNameIsOneConstructorAndTheProjectOpensAgain)
{
    const QLMKERNELID constructorId = kernel->AddMethod("Order", 0, orderId);
    const QLMKERNELID destructorId = kernel->AddMethod("~Order", 0, orderId);
    manager->Clear();
    ASSERT_EQ(Order()->GetDestructor(), Get<QLMMethod>(destructorId));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qlm_rename_" + std::to_string(::getpid()) + ".prj");
    for (QLMKERNELID id : {payId, constructorId, destructorId})
    {
        auto* method = Get<QLMMethod>(id);
        SCOPED_TRACE(method->GetName().IsEmpty() ? "a constructor" : method->GetName().GetString());
        const std::vector<BYTE> before = Store();
        ASSERT_EQ(manager->Execute(new CmdChgProjectEntity(method, 0, CString("Order"))), 1);
        int listed = 0;
        for (QLMMethodArray* list : {&Order()->GetMethods(), &Order()->GetConstructors()})
            for (int i = 0; i < list->GetSize(); ++i)
                listed += (*list)[i] == method;
        EXPECT_EQ(listed, 1);
        EXPECT_NE(Order()->GetDestructor(), method);
        EXPECT_EQ(method->GetName(), CString(""));
        const std::vector<BYTE> after = Store();
        EXPECT_EQ(ReadBack(*kernel, after, path), "");
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(StoreAtCounter(Project()->GetSerialCounter()), before) << "undo " << round;
            ASSERT_TRUE(manager->Redo());
            EXPECT_EQ(Store(), after) << "redo " << round;
        }
        ASSERT_TRUE(manager->Undo());
    }
    std::filesystem::remove(path);
}

TEST_F(RenameAndMoveTest, AnAttributeRefusesTheNamesItsClassAlreadyGivesOut)
{
    const QLMKERNELID countId = kernel->AddAttributeTyped("count", "Integer", orderId);
    const CString serverRole = Association()->GetServerRole()->GetName();
    ASSERT_FALSE(serverRole.IsEmpty());
    ASSERT_EQ(Order()->FindAttributeByName(serverRole), nullptr);
    struct Case
    {
        const char* what;
        CString name;
        bool accepted;
    };
    const Case cases[] = {
        {"a project type", "Integer", false},
        {"the server role of an association of its class", serverRole, false},
        {"another attribute", "count", false},
        {"its own name", "total", false},
        {"not an identifier", "2nd", false},
        {"a free name", "sum", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Store();
        EXPECT_EQ(Total()->Rename(c.name) != FALSE, c.accepted);
        EXPECT_EQ(Total()->GetName(), c.accepted ? c.name : CString("total"));
        Total()->SetName("total");
        EXPECT_TRUE(Store() == before);
    }
    // The property change asks the same question and leaves no step behind.
    const int undoCount = manager->GetUndoCount();
    EXPECT_EQ(manager->Execute(new CmdChgProjectEntity(Total(), 0, serverRole)), 0);
    EXPECT_EQ(Total()->GetName(), CString("total"));
    EXPECT_EQ(manager->GetUndoCount(), undoCount);
    EXPECT_NE(countId, 0u);
}

TEST_F(RenameAndMoveTest, MembersTypedByAClassMovedByTheModelCountTheNewModuleOnce)
{
    // Order in Shop holds an attribute and a parameter typed by Item; the
    // association from Order to Item is a third user.
    auto* field = Get<QLMAttribute>(kernel->AddAttributeTyped("item", "Item", orderId));
    ASSERT_NE(field, nullptr);
    field->AttachTypeUses(Order());
    const QLMKERNELID partId = kernel->AddParameterTyped("part", "Item", payId);
    ASSERT_NE(partId, 0u);
    Get<QLMParameter>(partId)->AttachTypeUses(Order());
    ASSERT_EQ(CountOf(shopId, storeId), 0u);

    kernel->MoveClass(itemId, storeId);
    ASSERT_EQ(Item()->GetOwner()->GetId(), storeId);
    EXPECT_EQ(CountOf(shopId, storeId), 3u) << "the association, the attribute and the parameter";
    EXPECT_TRUE(Uses(shopId, storeId));

    // Back to Shop: nothing of Shop uses Store any more.
    kernel->MoveClass(itemId, shopId);
    EXPECT_EQ(CountOf(shopId, storeId), 0u);
    EXPECT_FALSE(Uses(shopId, storeId));
}

TEST_F(RenameAndMoveTest, AnAttributeTypedByAnInstantiationCountsTheModulesOfItsArguments)
{
    // A template of Shop instantiated in Shop with Depot of Store as argument.
    auto* generic = Get<QLMTemplateClass>(kernel->AddClass(shopId, 1, "Bag"));
    ASSERT_NE(generic, nullptr);
    generic->CreateNamedFormalArgument("T", 0, "", "");
    auto* bag = Get<QLMInstantiatedClass>(kernel->InstantiateTemplate(shopId, generic->GetId()).first);
    ASSERT_NE(bag, nullptr);
    bag->GetActualArguments()[0] = Get<QLMType>(depotId);
    ASSERT_EQ(CountOf(shopId, storeId), 0u);

    auto* command = new CmdNewAttribute(Order(), 1);
    ASSERT_EQ(manager->Execute(command), 1);
    auto* attribute = dynamic_cast<QLMAttribute*>(command->GetEntity());
    ASSERT_NE(attribute, nullptr);
    // Identifiers are never issued again: the bytes compare at one counter.
    const int counter = Project()->GetSerialCounter();
    const std::vector<BYTE> untyped = StoreAtCounter(counter);
    ASSERT_EQ(manager->Execute(new CmdChgProperty(attribute, 6, Value(bag))), 1);
    EXPECT_EQ(CountOf(shopId, storeId), 1u);
    EXPECT_TRUE(Uses(shopId, storeId));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(CountOf(shopId, storeId), 0u);
    EXPECT_FALSE(Uses(shopId, storeId));
    EXPECT_TRUE(StoreAtCounter(counter) == untyped) << Difference(StoreAtCounter(counter), untyped);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(CountOf(shopId, storeId), 1u);

    // A member counted as a loaded project counts it, then deleted: the use goes back.
    auto* field = Get<QLMAttribute>(kernel->AddAttributeTyped("held", "Integer", depotId));
    ASSERT_NE(field, nullptr);
    field->SetType(bag);
    Get<QLMClass>(depotId)->RegisterTypeUses();
    EXPECT_EQ(CountOf(storeId, shopId), 1u) << "the instantiation itself lives in Shop";
    ASSERT_EQ(kernel->GetCommands()->DeleteAttribute(field), 1);
    EXPECT_EQ(CountOf(storeId, shopId), 0u);
    EXPECT_EQ(CountOf(shopId, storeId), 1u);

    // Deleting the attribute gives the use back.
    ASSERT_EQ(kernel->GetCommands()->DeleteAttribute(attribute), 1);
    EXPECT_EQ(CountOf(shopId, storeId), 0u);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(CountOf(shopId, storeId), 1u);
}

} // namespace
