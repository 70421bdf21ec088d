// Generated sources with translated OCL checks compile: accounts with a
// pre-condition, a post-condition and an invariant, customers whose
// invariant walks their accounts, in a test build with assertions and in a
// final build with exceptions and the MFC option.

#include "CodeGenTestSupport.h"

#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/ocl/OclMessages.h"

// Builds a Bank model, lets the OCL analysis accept its constraints and compiles each generated
// source by itself. SetUp makes the classes and the one-way role from Customer to Account; a test
// then calls AddConstraints, chooses build kind and invariant mode, generates, and ends with
// ExpectSourcesCompile. The constraints must be added before the generation, or the sources would
// compile without any check in them.
class OclCompileTest : public CodeGenTest
{
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        RegisterOclMessages();
        // A project whose predefined types are those of the shipped library.
        NewProject("Bank");
        PredefinedTypesBuilder(*kernel).AddTypes();
        const QLMKERNELID garbage = kernel->AddTopModule(0);
        Get<QLMModule>(garbage)->SetName("Garbage");
        Get<QLMModule>(garbage)->SetLibraryFlag(TRUE);

        const QLMKERNELID bank = kernel->AddTopModule(0);
        Get<QLMModule>(bank)->Rename("Bank");
        account = Class(kernel->AddClass(bank, 0, "Account"));
        // Customer's invariant reads a.balance from another class, so the visibility of the
        // attribute counts here.
        Get<QLMAttribute>(kernel->AddAttributeTyped("balance", "Integer", account->GetId()))->SetVisibility(0);
        withdraw = Method(kernel->AddMethodTyped("withdraw", "Void", account->GetId()));
        kernel->AddParameterTyped("amount", "Integer", withdraw->GetId());
        withdraw->GetBody()->SetExpression("balance = balance - amount;");
        customer = Class(kernel->AddClass(bank, 0, "Customer"));
        // A method, after which the class invariant is checked.
        Method(kernel->AddMethodTyped("close", "Void", customer->GetId()))->GetBody()->SetExpression("return;");
        auto* accounts = Get<QLMAssociation>(kernel->AddAssociation(customer->GetId(), account->GetId()).first);
        // The server end is Account, so this role becomes the customer's member; the client role
        // is made non-navigable below, and an account does not know its customer.
        QLMRole* role = accounts->GetServerRole();
        ASSERT_TRUE(role->Rename("accounts"));
        CString message;
        ASSERT_NE(role->SetMultiplicity("0..n", message), 0) << message.GetString();
        role->SetOrdering(1);
        accounts->GetClientRole()->SetNavigable(0);
    }

    // The constraints, each accepted by the OCL analysis.
    void AddConstraints()
    {
        CString message;
        CString declarations;
        CString code;
        ASSERT_EQ(account->TranslateInvariant("balance >= 0", message, declarations, 0, nullptr), 1)
            << message.GetString();
        ASSERT_TRUE(withdraw->SetPreconditionText("amount > 0 and amount <= balance", message, code, 0, nullptr))
            << message.GetString();
        // "balance@pre" is the value on entry, so the generated method has to save it before the
        // body changes balance.
        ASSERT_TRUE(withdraw->SetPostconditionText("balance = balance@pre - amount", message, code, 0, nullptr))
            << message.GetString();
        ASSERT_EQ(customer->TranslateInvariant("accounts->forAll(a | a.balance >= 0)", message, declarations, 0,
                                               nullptr),
                  1)
            << message.GetString();
    }

    void ExpectSourcesCompile()
    {
        int sources = 0;
        for (auto& [path, bytes] : Snapshot())
        {
            // The length test comes first because path.size() - 4 would wrap round for a shorter
            // path.
            if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cpp") != 0)
                continue;
            ++sources;
            const std::filesystem::path file = std::filesystem::path(folder) / path;
            // Each source is compiled with its own folder given as well, and any compiler output
            // at all is a failure.
            EXPECT_EQ(CompileGenerated(file.string(), file.parent_path().string()), "") << path << "\n" << bytes;
        }
        // One source for Account and one for Customer. Without this count a generation that wrote
        // no sources would pass the loop unnoticed.
        EXPECT_EQ(sources, 2);
    }

    QLMClass* account = nullptr;
    QLMClass* customer = nullptr;
    QLMMethod* withdraw = nullptr;
};

TEST_F(OclCompileTest, TestBuildWithAssertions)
{
    AddConstraints();
    kernel->SetBuildKind(0);
    kernel->SetInvariantMode(1);
    ASSERT_EQ(Generate(), 1) << log.GetString();
    const std::string source = Read("CodeGen/Bank/Customer.cpp");
    // Shows that the invariant was really translated into a loop and not left as a comment, which
    // would compile just as well.
    EXPECT_NE(source.find("//Operation: forAll"), std::string::npos) << source;
    ExpectSourcesCompile();
}

TEST_F(OclCompileTest, FinalBuildWithExceptionsAndMfc)
{
    AddConstraints();
    kernel->SetBuildKind(1);
    // Mode 2 throws where mode 1 asserts, so the two tests compile different check code from the
    // same constraints.
    kernel->SetInvariantMode(2);
    kernel->SetMfcProject(1);
    ASSERT_EQ(Generate(), 1) << log.GetString();
    ExpectSourcesCompile();
}
