// The facade's queries and changes of entities by identifier, and what each
// answers for an identifier that names nothing or another kind.

#include "ModelTestSupport.h"

#include "framework/core/Assert.h"

// Calls the kernel's functions that take an identifier on the small model from BuildShop, which
// every test must build first because it supplies shopId, orderId and the others. Some tests
// change an entity directly through Get and read the change back through the kernel; others change
// it through the kernel and look at the entity, its modules or the recorded tree calls. Failures
// come in two forms, a silent empty answer or the same answer with an assertion report, and the
// tests keep them apart by counting reports.
class QueryTest : public ModelTest
{
};

TEST_F(QueryTest, IdentityAndKindOfTheShop)
{
    BuildShop();
    EXPECT_EQ(kernel->GetClassName(orderId), CString("QLMSimpleClass"));
    // IsA also accepts base classes, while GetClassName gives the concrete one.
    EXPECT_TRUE(kernel->IsA(orderId, "QLMClass"));
    EXPECT_FALSE(kernel->IsA(orderId, "QLMModule"));
    EXPECT_EQ(kernel->GetOwner(orderId), shopId);
    EXPECT_EQ(kernel->GetOwner(totalId), orderId);
    EXPECT_EQ(kernel->GetProjectOf(payId), kernel->GetProjectId());
    // The path starts at the project, "P", and includes the root module; the separator is the
    // caller's choice.
    EXPECT_EQ(QLMKernelInterface::GetQualifiedName(kernel->GetEntity(orderId), "::"), CString("P::MainModule::Shop::Order"));
    EXPECT_EQ(QLMKernelInterface::GetQualifiedName(kernel->GetEntity(orderId), "/"), CString("P/MainModule/Shop/Order"));
    EXPECT_TRUE(kernel->HasProperties(orderId));
    EXPECT_FALSE(kernel->IsLibraryEntity(orderId));
    EXPECT_TRUE(kernel->HasDiagramRepresentation(orderId));
    EXPECT_EQ(kernel->GetDisplayText(orderId), CString("Order"));
    // An attribute has no display text, although it is a valid entity.
    EXPECT_EQ(kernel->GetDisplayText(totalId), CString());
    Get<QLMClass>(orderId)->SetAbstract(1);
    EXPECT_EQ(kernel->IsAbstract(orderId), 1);
    EXPECT_EQ(kernel->IsAbstract(shopId), 0);
    Get<QLMModule>(shopId)->SetVisibility(1);
    // For a module the answer follows its visibility, for a class its own interface flag.
    EXPECT_EQ(kernel->IsInterface(shopId), 1);
    EXPECT_EQ(kernel->IsInterface(orderId), 1); // classes start as interface classes
    Get<QLMClass>(orderId)->SetInterface(0);
    EXPECT_EQ(kernel->IsInterface(orderId), 0);
    EXPECT_EQ(kernel->CountUnboundFormalArguments(orderId), 0);
    // The caller owns the returned array, hence the unique_ptr.
    std::unique_ptr<QLMIdArray> contents(kernel->GetContents(shopId));
    ASSERT_NE(contents, nullptr);
    EXPECT_GE(contents->GetSize(), 1);

    CStringArray publicTexts;
    // Null is accepted for the lists the caller does not want.
    kernel->GetAttributeTexts(orderId, &publicTexts, nullptr, nullptr);
    ASSERT_EQ(publicTexts.GetSize(), 1);
    EXPECT_EQ(kernel->GetAttributeIdAt(orderId, 0, TRUE, TRUE, TRUE), totalId);
    // An index past the end answers the class's own identifier, not 0, so a loop over attributes
    // cannot wait for 0 to stop.
    EXPECT_EQ(kernel->GetAttributeIdAt(orderId, 5, TRUE, TRUE, TRUE), orderId);
}

TEST_F(QueryTest, UnknownIdentifiersAnswerTheMissingResult)
{
    BuildShop();
    const QLMKERNELID unknown = 0x00ABCDEF;
    // Must exist before the calls below, as it counts the assertion reports they raise.
    CAssertCapture reports;
    EXPECT_EQ(kernel->GetName(unknown), CString());
    EXPECT_EQ(kernel->GetClassName(unknown), CString());
    EXPECT_FALSE(kernel->IsA(unknown, "QLMProjectEntity"));
    EXPECT_EQ(kernel->GetSignature(unknown), CString());
    EXPECT_EQ(kernel->GetDisplayText(unknown), CString());
    EXPECT_EQ(kernel->IsAbstract(unknown), 0);
    EXPECT_EQ(kernel->IsInterface(unknown), 0);
    EXPECT_EQ(kernel->GetAttributeIdAt(unknown, 0, TRUE, TRUE, TRUE), 0u);
    EXPECT_EQ(kernel->GetMethodIdAt(unknown, 0, TRUE, TRUE, TRUE), 0u);
    EXPECT_EQ(kernel->GetMemberParameterAt(unknown, nullptr, nullptr, 0), 0u);
    EXPECT_EQ(kernel->GetRelationSource(unknown), 0u);
    EXPECT_EQ(kernel->GetRelationTarget(unknown), 0u);
    EXPECT_FALSE(kernel->Rename(unknown, "X"));
    EXPECT_FALSE(kernel->Delete(unknown));
    EXPECT_EQ(kernel->GetCodeFilePath(unknown, TRUE), CString());
    EXPECT_EQ(kernel->FindDiagramDocument(unknown), nullptr);
    CStringArray texts;
    // One array serves for all three lists, so a text added to any of them shows up in the size
    // check.
    kernel->GetAttributeTexts(unknown, &texts, &texts, &texts);
    kernel->GetMethodTexts(unknown, &texts, &texts, &texts);
    kernel->SetDescription(unknown, "text");
    kernel->MoveClass(unknown, shopId);
    EXPECT_EQ(texts.GetSize(), 0);
    // Everything up to here must fail silently; callers may pass identifiers that no longer exist.
    EXPECT_EQ(reports.Count(), 0u);
    // The rows whose callers must pass existing entities report, then answer nothing.
    EXPECT_EQ(kernel->GetOwner(unknown), 0u);
    EXPECT_EQ(kernel->GetProjectOf(unknown), 0u);
    EXPECT_EQ(kernel->GetContents(unknown), nullptr);
    EXPECT_FALSE(kernel->HasProperties(unknown));
    EXPECT_FALSE(kernel->IsLibraryEntity(unknown));
    EXPECT_FALSE(kernel->HasDiagramRepresentation(unknown));
    EXPECT_EQ(kernel->CountUnboundFormalArguments(unknown), 0);
    EXPECT_FALSE(kernel->EditTypeDefinition(unknown));
    // One report for each of the eight calls since the last count.
    EXPECT_EQ(reports.Count(), 8u);
    // Wrong kinds answer the same.
    EXPECT_EQ(kernel->GetAttributeIdAt(shopId, 0, TRUE, TRUE, TRUE), 0u);
    EXPECT_EQ(kernel->GetRelationSource(orderId), 0u);
    EXPECT_FALSE(kernel->Delete(totalId)); // a member is no diagram entity
    EXPECT_NE(kernel->GetEntity(totalId), nullptr);
}

TEST_F(QueryTest, ChangesByIdentifier)
{
    BuildShop();
    kernel->SetDescription(orderId, "An order");
    EXPECT_EQ(Get<QLMClass>(orderId)->GetDescription(), CString("An order"));
    EXPECT_TRUE(kernel->Rename(orderId, "Purchase"));
    EXPECT_EQ(kernel->GetName(orderId), CString("Purchase"));
    // A name may not begin with a digit; the refusal shows in the result.
    EXPECT_FALSE(kernel->Rename(orderId, "2bad"));

    const QLMKERNELID other = kernel->AddTopModule(0);
    // Cleared after the module is added, so only the calls made by the move are compared.
    tree.calls.clear();
    kernel->MoveClass(orderId, other);
    EXPECT_EQ(kernel->GetOwner(orderId), other);
    EXPECT_EQ(Get<QLMBasicModule>(other)->FindClassByName("Purchase"), Get<QLMClass>(orderId));
    // Both modules are asked, since a move must leave the old lookup as well as enter the new one.
    EXPECT_EQ(Get<QLMBasicModule>(shopId)->FindClassByName("Purchase"), nullptr);
    // The move must reach the tree as exactly one update of the class.
    EXPECT_EQ(tree.calls, std::vector<std::string>{"Update " + std::to_string(orderId)});
    // A standard type is not moved, but its item is entered again.
    tree.calls.clear();
    kernel->MoveClass(enumId, other);
    EXPECT_EQ(kernel->GetOwner(enumId), shopId);
    EXPECT_EQ(tree.calls, std::vector<std::string>{"Update " + std::to_string(enumId)});

    // Definition sheets: cancelled, confirmed, and without the dialogs.
    struct Dialogs : IKernelDialogs
    {
        int EditLiterals(QLMEnumeratedType*) override { return answer; }
        int EditRange(QLMSubdomainType*) override { return answer; }
        int answer = 0;
    } dialogs;
    // With no dialogs installed the edit counts as not made.
    EXPECT_FALSE(kernel->EditTypeDefinition(enumId));
    kernel->SetDialogs(&dialogs);
    EXPECT_FALSE(kernel->EditTypeDefinition(enumId));
    // A non-zero answer stands for a confirmed sheet, 0 for a cancelled one.
    dialogs.answer = 1;
    EXPECT_TRUE(kernel->EditTypeDefinition(enumId));
    // The dialogs would still confirm, so the refusal comes from the entity's kind: a class has no
    // definition sheet.
    EXPECT_FALSE(kernel->EditTypeDefinition(orderId));
    // The dialogs object is local to this test while the kernel belongs to the fixture, so the
    // pointer is withdrawn before the object goes.
    kernel->SetDialogs(nullptr);
}
