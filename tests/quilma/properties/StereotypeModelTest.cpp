// Stereotype kinds and the stereotypes that fit, for the real model
// elements made through the creation facade.

#include "tests/quilma/kernel/ModelTestSupport.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

class StereotypeModelTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the later steps use the kernel.
        ModelTest::SetUp();
        QLMRegisterPropertiesClasses();
        BuildShop();
        manager = StereotypeManager::GetInstance();
    }
    void TearDown() override
    {
        // The manager goes first, while the stereotypes it lists still exist.
        StereotypeManager::ReleaseInstance();
        ModelTest::TearDown();
    }
    Stereotype* Make(int kind, const char* name)
    {
        auto* stereotype = new Stereotype(Project());
        // The kind is set before the name because SetName tests for a clash among stereotypes of
        // the same kind. Adding comes last, so the new one is not compared with itself.
        stereotype->SetKind(kind);
        EXPECT_TRUE(stereotype->SetName(name)) << name;
        manager->Add(stereotype);
        return stereotype;
    }
    std::vector<std::string> NamesFor(QLMKERNELID id)
    {
        // The caller owns the returned list, and the unique_ptr frees it. Deleting a CObList does
        // not delete its elements, which stay with the manager.
        std::unique_ptr<CObList> list(manager->GetStereotypesFor(kernel->GetEntity(id), 0));
        std::vector<std::string> names;
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
            names.push_back(static_cast<Stereotype*>(list->GetNext(pos))->GetName().GetString());
        return names;
    }

    StereotypeManager* manager = nullptr;
};

TEST_F(StereotypeModelTest, EveryModelElementHasItsKind)
{
    // A second top module, so that the inheritance from Order to Customer crosses a module border.
    // That makes the kernel create a module use too, returned as the second id of the pair.
    const QLMKERNELID other = kernel->AddTopModule(0);
    const QLMKERNELID customer = kernel->AddClass(other, 0, "Customer");
    const QLMKERNELID line = kernel->AddClass(shopId, 0, "Line");
    const QLMKERNELID link = kernel->AddClass(shopId, 0, "Link");
    const QLMKERNELID generic = kernel->AddClass(shopId, 1, "Stack");
    Get<QLMTemplateClass>(generic)->CreateNamedFormalArgument("T", 0, "", "");
    const QLMIdTuple instantiation = kernel->InstantiateTemplate(shopId, generic);
    const QLMIdTuple inheritance = kernel->AddInheritance(orderId, customer);
    const QLMIdTuple lines = kernel->AddAssociation(orderId, line);
    const QLMIdTuple back = kernel->AddAssociation(line, orderId);
    // The constraint joins two associations, so the same two classes are linked once in each
    // direction.
    const QLMKERNELID constraint = kernel->AddAssociationConstraint(lines.first, back.first);
    const QLMKERNELID associationClass = kernel->CreateAssociationClass(
        Get<QLMAssociation>(lines.first), Get<QLMSimpleClass>(link), Get<QLMBasicModule>(shopId));
    // An id of 0 means that nothing was created. Stopping here names the failed step, instead of a
    // lookup failing later in the table.
    ASSERT_NE(instantiation.first, 0u);
    ASSERT_NE(inheritance.second, 0u);
    ASSERT_NE(constraint, 0u);
    ASSERT_NE(associationClass, 0u);

    // The "association" row uses back, because lines has been linked to an association class by
    // now. The last three rows are elements that take no stereotype.
    const struct
    {
        const char* what;
        QLMKERNELID id;
        int kind;
    } cases[] = {
        {"module", shopId, StereotypeModule},
        {"simple class", orderId, StereotypeClass},
        {"template class", generic, StereotypeClass},
        {"instantiated class", instantiation.first, StereotypeClass},
        {"generalisation", inheritance.first, StereotypeGeneralization},
        {"module use", inheritance.second, StereotypeModuleUse},
        {"association", back.first, StereotypeAssociation},
        {"association class link", associationClass, StereotypeAssociationClass},
        {"association constraint", constraint, StereotypeAssociationConstraint},
        {"method", payId, StereotypeMethod},
        {"attribute", totalId, StereotypeAttribute},
        {"parameter", amountId, StereotypeNoKind},
        {"enumerated type", enumId, StereotypeNoKind},
        {"project", kernel->GetProjectId(), StereotypeNoKind},
    };
    for (const auto& c : cases)
    {
        QLMProjectEntity* entity = kernel->GetEntity(c.id);
        ASSERT_NE(entity, nullptr) << c.what;
        EXPECT_EQ(manager->GetKindOf(entity), c.kind) << c.what;
    }
}

TEST_F(StereotypeModelTest, StereotypesFitTheElementAndAnAssociationWithItsClassTakesNone)
{
    const QLMKERNELID line = kernel->AddClass(shopId, 0, "Line");
    const QLMKERNELID link = kernel->AddClass(shopId, 0, "Link");
    // Two associations between the same classes, of which only the second gets an association
    // class, so the first shows that other associations are unaffected.
    const QLMIdTuple plain = kernel->AddAssociation(orderId, line);
    const QLMIdTuple linked = kernel->AddAssociation(line, orderId);
    Make(StereotypeAllKinds, "unkinded"); // fits only a request for every kind
    Make(StereotypeClass, "entity");
    Make(StereotypeAssociation, "owns");
    Make(StereotypeAttribute, "key");
    Make(StereotypeMethod, "query");

    EXPECT_EQ(NamesFor(orderId), std::vector<std::string>{"entity"});
    EXPECT_EQ(NamesFor(totalId), std::vector<std::string>{"key"});
    EXPECT_EQ(NamesFor(payId), std::vector<std::string>{"query"});
    // A parameter has no kind, so its list is empty; the stereotype for all kinds does not slip in
    // either.
    EXPECT_EQ(NamesFor(amountId), std::vector<std::string>{});
    // Checked before the association class exists, so that the empty list below can only come from
    // the link.
    EXPECT_EQ(NamesFor(linked.first), std::vector<std::string>{"owns"});

    kernel->CreateAssociationClass(Get<QLMAssociation>(linked.first), Get<QLMSimpleClass>(link),
                                   Get<QLMBasicModule>(shopId));
    // "owns" is still in the manager, as the plain association shows next; only the linked
    // association stops taking it.
    EXPECT_EQ(NamesFor(linked.first), std::vector<std::string>{});
    EXPECT_EQ(NamesFor(plain.first), std::vector<std::string>{"owns"});
}

} // namespace
