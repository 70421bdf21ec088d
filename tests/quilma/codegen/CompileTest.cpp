// The generated sources compile: g++ -fsyntax-only with the support folder
// on each ".cpp", in a test build with assertions and in a final build with
// exceptions and the MFC option. Any diagnostic fails.

#include "CodeGenTestSupport.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMTemplateClass.h"



// Each test builds the bank model on top of the fixture's own "Shapes" module, sets the options it
// is about, generates, and then passes the sources to g++ one by one. The model is meant to be
// broad rather than realistic: each kind of member or link in it makes the generator write another
// form of code.
class CompileTest : public CodeGenTest
{
protected:
    // Accounts, customers and branches with attributes, methods and bodies,
    // unary, multiple and fixed roles, an association class, a base class and
    // a template (the OCL checks come with the OCL translation).
    void BuildBank()
    {
        const QLMKERNELID bank = kernel->AddTopModule(0);
        Get<QLMModule>(bank)->Rename("Bank");
        const QLMKERNELID account = kernel->AddClass(bank, 0, "Account");
        kernel->AddAttribute("balance", intType, account);
        // The Add calls return ids; Get turns an id into the object whose further properties are
        // set.
        Get<QLMAttribute>(kernel->AddAttribute("limit", intType, account))->GetInitialValue()->SetExpression("100");
        Get<QLMAttribute>(kernel->AddAttributeTyped("owner", "String", account))->SetAccess(2);
        const QLMKERNELID withdraw = kernel->AddMethod("withdraw", voidType, account);
        kernel->AddParameter("amount", intType, withdraw);
        Method(withdraw)->GetBody()->SetExpression("balance = balance - amount;");
        const QLMKERNELID get = kernel->AddMethod("getBalance", intType, account);
        // getBalance, find and limitRef each set a different one of the three flags, so each
        // modifier is compiled on its own.
        Method(get)->SetTypeModifiers(FALSE, FALSE, TRUE);
        Method(get)->GetBody()->SetExpression("return balance;");
        const QLMKERNELID find = kernel->AddMethod("find", intType, account);
        Method(find)->SetTypeModifiers(TRUE, FALSE, FALSE);
        Method(find)->SetVirtual(TRUE);
        Get<QLMParameter>(kernel->AddParameter("key", intType, find))->GetDefaultValue()->SetExpression("0");
        const QLMKERNELID ref = kernel->AddMethod("limitRef", intType, account);
        Method(ref)->SetTypeModifiers(FALSE, TRUE, FALSE);
        Method(ref)->SetAccess(1);
        // A base comes before its derived class in the module.
        const QLMKERNELID person = kernel->AddClass(bank, 0, "Person");
        const QLMKERNELID customer = kernel->AddClass(bank, 0, "Customer");
        // The derived class comes first, the base second.
        kernel->AddInheritance(customer, person);
        Class(customer)->SetDescription("One who holds accounts.");
        Get<QLMAttribute>(kernel->AddAttributeTyped("name", "String", customer))->SetStatic(FALSE);
        auto* total = Get<QLMAttribute>(kernel->AddAttribute("total", intType, customer));
        total->SetDerived(TRUE);
        total->GetBody()->SetExpression("return 0;");
        auto* color = Get<QLMEnumeratedType>(kernel->AddEnumeratedType(bank));
        color->SetName("Kind");
        color->GetLabels().Add("Saving");
        color->GetLabels().Add("Current");
        // The three links use the multiplicities "0..n", "4" and "1" for their server roles, so
        // that a many, a fixed and a single role are all generated.
        Associate(customer, account, "accounts", "0..n", "holder", "1");
        const QLMKERNELID branch = kernel->AddClass(bank, 0, "Branch");
        Associate(branch, account, "slots", "4", "branch", "1")->GetServerRole()->SetSetAccess(1);
        const QLMKERNELID transfer = kernel->AddClass(bank, 0, "Transfer");
        // Account is linked to itself, so only the role names "to" and "from" tell the two ends
        // apart.
        QLMAssociation* link = Associate(account, account, "to", "1", "from", "1");
        kernel->CreateAssociationClass(link, Get<QLMSimpleClass>(transfer), Get<QLMBasicModule>(bank));
        auto* stack = Get<QLMTemplateClass>(kernel->AddClass(bank, 1, "Stack"));
        // Emptied first so that the template has exactly the two arguments added below.
        stack->GetFormalArguments().RemoveAll();
        // T is added without a type, N with the type "int" and the default "4"; the body of size
        // returns N and so needs that argument in scope.
        stack->CreateNamedFormalArgument("T", 0, "", "");
        stack->CreateNamedFormalArgument("N", 1, "int", "4");
        const QLMKERNELID size = kernel->AddMethod("size", intType, stack->GetId());
        Method(size)->GetBody()->SetExpression("return N;");
    }
    QLMAssociation* Associate(QLMKERNELID client, QLMKERNELID supplier, const char* serverName,
                              const char* serverMultiplicity, const char* clientName, const char* clientMultiplicity)
    {
        // The kernel call returns a pair whose first part is the new association's id.
        auto* association = Get<QLMAssociation>(kernel->AddAssociation(client, supplier).first);
        association->GetServerRole()->SetName(serverName);
        association->GetServerRole()->GetMultiplicityInfo()->SetExpression(serverMultiplicity);
        association->GetServerRole()->SetNavigable(1);
        association->GetClientRole()->SetName(clientName);
        association->GetClientRole()->GetMultiplicityInfo()->SetExpression(clientMultiplicity);
        association->GetClientRole()->SetNavigable(1);
        return association;
    }

    // The count guards the loop: if no ".cpp" were written, no compile check would run and the
    // test would pass for nothing. A test that adds classes passes its own number.
    void ExpectAllSourcesCompile(int expected = 6)
    {
        int sources = 0;
        for (auto& [path, bytes] : Snapshot())
        {
            // The length is tested first because subtracting 4 from a shorter unsigned size would
            // wrap.
            if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cpp") != 0)
                continue;
            ++sources;
            // The source's own folder is passed as an include folder, so the header written next
            // to it is found.
            const std::filesystem::path file = std::filesystem::path(folder) / path;
            EXPECT_EQ(CompileGenerated(file.string(), file.parent_path().string()), "") << path;
        }
        EXPECT_EQ(sources, expected);
    }
};

TEST_F(CompileTest, TestBuildWithAssertions)
{
    BuildBank();
    // Replaces the build kind chosen in SetUp; options count as they stand when Generate is
    // called.
    kernel->SetBuildKind(0);
    kernel->SetInvariantMode(1);
    ASSERT_EQ(Generate(), 1);
    ExpectAllSourcesCompile();
}

TEST_F(CompileTest, FinalBuildWithExceptionsAndMfc)
{
    BuildBank();
    kernel->SetBuildKind(1);
    kernel->SetInvariantMode(2);
    kernel->SetMfcProject(1);
    ASSERT_EQ(Generate(), 1);
    ExpectAllSourcesCompile();
}

TEST_F(CompileTest, ABaseAddedAfterItsDerivedClassIsWrittenFirst)
{
    BuildBank();
    // BuildBank keeps its ids to itself, so the module is looked up by name.
    QLMBasicModule* module = dynamic_cast<QLMBasicModule*>(Project()->GetRootModule()->FindSubModuleByName("Bank"));
    ASSERT_NE(module, nullptr);
    // The classes are added in the reverse of the order needed: Savings derives from Deposit and
    // Deposit from Product, so module order alone would put each derived class before its base.
    const QLMKERNELID savings = kernel->AddClass(module->GetId(), 0, "Savings");
    const QLMKERNELID deposit = kernel->AddClass(module->GetId(), 0, "Deposit");
    const QLMKERNELID product = kernel->AddClass(module->GetId(), 0, "Product");
    // A zero id would mean that no inheritance was made, and the order checked below would then
    // prove nothing.
    ASSERT_NE(kernel->AddInheritance(savings, deposit).first, 0u);
    ASSERT_NE(kernel->AddInheritance(deposit, product).first, 0u);
    kernel->SetBuildKind(0);
    ASSERT_EQ(Generate(), 1);
    const std::string header = Read("CodeGen/Bank/Bank.h");
    const std::size_t productAt = header.find("//Class - Product");
    const std::size_t depositAt = header.find("//Class - Deposit");
    const std::size_t savingsAt = header.find("//Class - Savings");
    // Only Savings needs this check. npos is the largest size_t, so a missing Product or Deposit
    // fails one of the comparisons below, while a missing Savings would satisfy the second.
    ASSERT_NE(savingsAt, std::string::npos);
    EXPECT_LT(productAt, depositAt);
    EXPECT_LT(depositAt, savingsAt);
    // The other classes keep their module order.
    EXPECT_LT(header.find("//Class - Account"), header.find("//Class - Person"));
    // Three more classes than in the other tests, hence 9 sources where they expect 6.
    ExpectAllSourcesCompile(9);
}
