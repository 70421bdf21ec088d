// The model check ("Verify model"): findings in the order of the ownership
// tree, each once however many paths reach it, and the facade's counter.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMRole.h"

#include <string>
#include <vector>

class ModelCheckTest : public ModelTest
{
protected:
    // "kind code entity text" per record.
    std::vector<std::string> Run(int expectedCount = 0)
    {
        SCheckResultArray results;
        EXPECT_EQ(kernel->CheckModel(results), expectedCount);
        std::vector<std::string> lines;
        for (int i = 0; i < results.GetSize(); ++i)
        {
            const SCheckResult& r = results[i];
            lines.push_back(std::to_string(r.kind) + " " + std::to_string(r.code) + " " +
                            (r.entity != 0 ? kernel->GetName(r.entity).GetString() : "-") + " " +
                            r.text.GetString());
        }
        return lines;
    }
    QLMKERNELID Module(const char* name)
    {
        const QLMKERNELID id = kernel->AddTopModule(0);
        Get<QLMModule>(id)->Rename(name);
        return id;
    }
};

TEST_F(ModelCheckTest, AModelWithoutFindingsGivesNoRecordsAndTheCounterIsCleared)
{
    SCheckResultArray none;
    EXPECT_EQ(kernel->CheckModel(none), 0); // no project
    EXPECT_EQ(none.GetSize(), 0);

    NewProject();
    AddBasicTypes();
    const QLMKERNELID shop = Module("Shop");
    // Every class has the destructor "~" and an unnamed constructor, both
    // typed "Undefined": never reported.
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    kernel->AddAttribute("item", kernel->AddClass(shop, 0, "Item"), order);
    Project()->SetValue2(7);
    const std::vector<std::string> lines = Run();
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(Project()->GetValue2(), 0);
}

TEST_F(ModelCheckTest, UndefinedTypesAreErrorsInOwnershipOrderOnceAlsoWhereInherited)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID shop = Module("Shop");
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    const QLMKERNELID special = kernel->AddClass(shop, 0, "Special");
    kernel->AddAttributeTyped("total", "Money", order);
    const QLMKERNELID pay = kernel->AddMethod("pay", order, order);
    kernel->AddParameterTyped("amount", "Money", pay);
    kernel->AddInheritance(special, order);
    Get<QLMClass>(special)->RebuildInheritedMembers();
    const QLMKERNELID other = Module("Other");
    kernel->AddMethodTyped("run", "Later", kernel->AddClass(other, 0, "Job"));

    EXPECT_EQ(Run(), (std::vector<std::string>{
                         "4 0 total Property total contained in Order has an undefined type",
                         "4 0 amount Property amount contained in pay has an undefined type",
                         // Special's inherited members as last rebuilt (copies
                         // of Order's) say nothing new.
                         "4 0 run Property run contained in Job has an undefined type",
                     }));
}

TEST_F(ModelCheckTest, AnAssociationIsCheckedFromEachEndAndFromItsModule)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID shop = Module("Shop");
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    const QLMKERNELID item = kernel->AddClass(shop, 0, "Item");
    auto* association = Get<QLMAssociation>(kernel->AddAssociation(order, item).first);
    ASSERT_NE(association, nullptr);
    association->GetServerRole()->Rename("items");
    association->GetServerRole()->SetType(Project()->GetUndefinedType());
    const std::string finding = "4 0 - Property items contained in " +
                                std::string(association->GetServerRole()->GetOwner() != nullptr
                                                ? association->GetServerRole()->GetOwner()->GetName().GetString()
                                                : "") +
                                " has an undefined type";
    // Reached from the module's relation list, Order's and Item's: said once.
    const std::vector<std::string> lines = Run();
    ASSERT_EQ(lines.size(), 1u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(line.find("Property")), finding.substr(finding.find("Property")));

    // A relation list that leads back to the relation (a damaged file) is
    // not walked again.
    association->AddRelation(association);
    EXPECT_EQ(Run().size(), 1u);
    association->GetRelations().RemoveAll();
}

TEST_F(ModelCheckTest, CycleWarningsStandWhereTheirModuleIsWalked)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID shop = Module("Shop");
    const QLMKERNELID x = kernel->AddClass(shop, 0, "X");
    const QLMKERNELID y = kernel->AddClass(shop, 0, "Y");
    kernel->AddAttribute("y", y, x);
    kernel->AddAttribute("x", x, y);
    kernel->AddAttributeTyped("lost", "Missing", y);
    const std::string warning =
        "3 0 - There are one or more cycles in the expanded client relationship possibly involving the classes:";
    // Found inside the root module's cycle check and again in Shop's own:
    // said once, before Shop's classes are walked.
    EXPECT_EQ(Run(), (std::vector<std::string>{warning, "1 0 X      X", "1 0 Y      Y",
                                               "4 0 lost Property lost contained in Y has an undefined type"}));
}
