// An instantiation that already types members gets or loses a type argument
// through its page or its template: the members' classes count the module of
// each argument exactly once, so a later deletion gives back what was counted.

#include "PageTestSupport.h"

#include "quilma/commands/CmdChgProperty.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

namespace
{

class InstantiationArgumentUseTest : public PageTest
{
protected:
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
    // A template Bag<T> of Shop, instantiated in Shop, and an attribute of
    // Order typed by the instantiation (its argument still undefined).
    void SetUp() override
    {
        PageTest::SetUp();
        generic = Get<QLMTemplateClass>(kernel->AddClass(shopId, 1, "Bag"));
        ASSERT_NE(generic, nullptr);
        generic->CreateNamedFormalArgument("T", 0, "", "");
        bag = Get<QLMInstantiatedClass>(kernel->InstantiateTemplate(shopId, generic->GetId()).first);
        ASSERT_NE(bag, nullptr);
        ASSERT_EQ(bag->GetActualArguments().GetSize(), 1);
        auto* command = new CmdNewAttribute(Order(), 1);
        ASSERT_EQ(manager->Execute(command), 1);
        attribute = dynamic_cast<QLMAttribute*>(command->GetEntity());
        ASSERT_NE(attribute, nullptr);
        ASSERT_EQ(manager->Execute(new CmdChgProperty(attribute, 6, Value(bag))), 1);
        ASSERT_EQ(CountOf(shopId, storeId), 0u);
    }
    // Chooses the type for the argument row T on the instantiation's page.
    void ChooseArgument(const char* label)
    {
        Show(bag);
        _QLMPropertyStruct* row = Row(0, "T");
        ASSERT_NE(row, nullptr) << Dump(0);
        Edit(0, "T", label);
    }

    QLMTemplateClass* generic = nullptr;
    QLMInstantiatedClass* bag = nullptr;
    QLMAttribute* attribute = nullptr;
};

TEST_F(InstantiationArgumentUseTest, ChoosingAnArgumentOnThePageRecountsTheMembersTypedByTheInstantiation)
{
    struct Step
    {
        const char* argument;
        DWORD storeCount; // Shop's count of Store afterwards
    };
    // Another module's type, the same again, a type of Shop itself, back.
    for (const Step step : {Step{"Depot", 1}, Step{"Depot", 1}, Step{"Item", 0}, Step{"Depot", 1}})
    {
        SCOPED_TRACE(step.argument);
        ChooseArgument(step.argument);
        ASSERT_EQ(bag->GetActualArguments()[0]->GetName(), CString(step.argument));
        EXPECT_EQ(CountOf(shopId, storeId), step.storeCount);
        EXPECT_EQ(Uses(shopId, storeId), step.storeCount != 0);
    }
    // The attribute's deletion gives back exactly what it counted.
    ASSERT_EQ(kernel->GetCommands()->DeleteAttribute(attribute), 1);
    EXPECT_EQ(CountOf(shopId, storeId), 0u);
    EXPECT_FALSE(Uses(shopId, storeId));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(CountOf(shopId, storeId), 1u);
    EXPECT_TRUE(Uses(shopId, storeId));
}

TEST_F(InstantiationArgumentUseTest, AnArgumentTheTemplateTakesAwayIsNoLongerCounted)
{
    ChooseArgument("Depot");
    ASSERT_EQ(CountOf(shopId, storeId), 1u);
    // T becomes a C++ value argument: Depot gives way to a constant.
    QLMDummyType* formal = generic->GetFormalArguments()[0];
    formal->SetIsPredefinedType(1);
    generic->SetPendingArgumentIndex(0);
    generic->PropagateFormalArguments();
    EXPECT_EQ(CountOf(shopId, storeId), 0u);
    EXPECT_FALSE(Uses(shopId, storeId));
    ASSERT_EQ(kernel->GetCommands()->DeleteAttribute(attribute), 1);
    EXPECT_EQ(CountOf(shopId, storeId), 0u);
}

} // namespace
