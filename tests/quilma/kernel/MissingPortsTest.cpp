// The kernel alone, without code generation, OCL analysis or the
// class-wizard engine installed: each call that needs one of them says so
// and changes nothing; none crashes.

#include "ModelTestSupport.h"

#include "framework/core/CException.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <functional>

namespace
{

const CString kNoAnalysis = "OCL analysis is not installed.";
// This text carries its own line end, unlike the analysis message, and the tests compare both as a
// whole.
const CString kNoGeneration = "Code generation is not installed.\r\n";

// Each test starts with the shop model built, the class-wizard engine installed as the base
// fixture left it, and the other two ports proven absent. The engine is saved before the
// assertions, because TearDown also runs when one of them ends SetUp early.
class MissingPortsTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_engine = GetClassWizardEngine();
        ASSERT_EQ(GetCodeGeneration(), nullptr);
        ASSERT_EQ(GetConstraintAnalysis(), nullptr);
        BuildShop();
    }
    // A test may stop at a failed assertion while no engine is installed, so the saved one is put
    // back here before the base fixture cleans up.
    void TearDown() override
    {
        InstallClassWizardEngine(m_engine);
        ModelTest::TearDown();
    }

    IClassWizardEngine* m_engine = nullptr;
};

TEST_F(MissingPortsTest, ConstraintTextsAreRefusedAndWhatIsStoredStays)
{
    auto* order = Get<QLMClass>(orderId);
    auto* pay = Get<QLMMethod>(payId);
    auto* total = Get<QLMAttribute>(totalId);
    auto* amount = Get<QLMParameter>(amountId);
    const QLMIdTuple link = kernel->AddAssociation(orderId, orderId);
    auto* association = Get<QLMAssociation>(link.first);
    ASSERT_NE(association, nullptr);
    // The path code is seeded here because the alternative path has no record in the table. The
    // check after the loop shows that neither of its two calls touched it.
    association->SetPathCode("kept");

    // Each row brings a call with its own signature into one form, text in and message out, with
    // the result as an int. Further outputs such as code or declarations are dropped inside the
    // lambdas.
    struct Row
    {
        const char* call;
        std::function<int(const CString& text, CString& message)> run;
        QLMSemanticInfo* record; // what the call stores; null when it stores elsewhere
        bool emptyTextClears;
    };
    const Row rows[] = {
        {"invariant",
         [&](const CString& text, CString& message)
         {
             CString declarations;
             return order->TranslateInvariant(text, message, declarations, 0, nullptr);
         },
         order->GetInvariant(), true},
        {"precondition",
         [&](const CString& text, CString& message)
         {
             CString code;
             return int(pay->SetPreconditionText(text, message, code, 0, nullptr));
         },
         pay->GetPrecondition(), true},
        {"postcondition",
         [&](const CString& text, CString& message)
         {
             CString code;
             return int(pay->SetPostconditionText(text, message, code, 0, nullptr));
         },
         pay->GetPostcondition(), true},
        {"initial value", [&](const CString& text, CString& message)
         { return int(total->SetInitialValueText(text, message)); },
         total->GetInitialValue(), true},
        {"default value", [&](const CString& text, CString& message)
         { return int(amount->SetDefaultValueText(text, message)); },
         amount->GetDefaultValue(), true},
        {"alternative path", [&](const CString& text, CString& message)
         { return association->CheckAlternativePath(text, message); },
         nullptr, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.call);
        // The seed makes a refused call visible: after "self.total > 0" the record must still read
        // "kept", and only the empty text that follows may clear it.
        if (row.record != nullptr)
            row.record->SetExpression("kept");
        CString message;
        EXPECT_EQ(row.run("self.total > 0", message), 0);
        EXPECT_EQ(message, kNoAnalysis);
        if (row.record != nullptr)
        {
            EXPECT_EQ(row.record->GetExpression(), CString("kept"));
        }
        // An empty text needs no analysis.
        message.Empty();
        // The five calls with a record accept the empty text and return 1. The alternative path
        // returns 0 here as well, so its result does not tell an empty text from a refused one.
        EXPECT_EQ(row.run("", message), row.emptyTextClears ? 1 : 0);
        if (row.record != nullptr)
        {
            EXPECT_EQ(row.record->GetExpression(), CString());
        }
    }
    EXPECT_EQ(association->GetPathCode(), CString("kept"));

    CString message;
    // CheckInvariant stands outside the table because it has no empty-text case here; it must
    // refuse with the same message.
    EXPECT_EQ(order->CheckInvariant("self.total > 0", message), 0);
    EXPECT_EQ(message, kNoAnalysis);
}

// The log is emptied between the calls, so each comparison sees the text of one call alone. The
// declaration and definition calls take no log and show the missing port only by an empty result.
TEST_F(MissingPortsTest, CodeGenerationSaysItIsMissingAndWritesNothing)
{
    CString log;
    EXPECT_EQ(Project()->GenerateCode("/nonexistent/CodeGen", log), 0);
    EXPECT_EQ(log, kNoGeneration);
    log.Empty();
    Get<QLMClass>(orderId)->GenerateCode("/nonexistent/CodeGen", log);
    EXPECT_EQ(log, kNoGeneration);
    log.Empty();
    Get<QLMModule>(shopId)->GenerateCode("/nonexistent/CodeGen", log);
    EXPECT_EQ(log, kNoGeneration);

    CString second;
    EXPECT_EQ(Get<QLMAttribute>(totalId)->GenerateDeclaration(), CString());
    EXPECT_EQ(Get<QLMMethod>(payId)->GenerateDeclaration(), CString());
    EXPECT_EQ(Get<QLMMethod>(payId)->GenerateDefinition(second, 0), CString());
}

// The bytes are stored while the engine is still installed, so the engine's absence is the only
// thing that can make the later load fail.
TEST_F(MissingPortsTest, WithoutTheClassWizardEngineTheProjectFileFailsAsAnUnknownClass)
{
    const std::vector<BYTE> bytes = Store();
    kernel->CloseProject();
    InstallClassWizardEngine(nullptr);
    GarbageCollector::GetInstance()->FreeAll();
    // The count is taken after the closed project has been collected. If the failed load left
    // objects behind that the collector cannot free, the second count would be higher.
    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();

    // The value -1 remains if nothing is thrown, so a load that wrongly succeeds fails the
    // comparison with badClass.
    int cause = -1;
    try
    {
        Load(bytes);
    }
    catch (CArchiveException& e)
    {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    EXPECT_EQ(kernel->GetProject(), nullptr);
    GarbageCollector::GetInstance()->FreeAll();
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned);

    // With the engine back, the same bytes load and store again.
    InstallClassWizardEngine(m_engine);
    ASSERT_TRUE(Load(bytes));
    // Storing needs the engine too. The project stays open through the failed store, and the last
    // check shows that it still gives the same bytes once the engine is back.
    InstallClassWizardEngine(nullptr);
    cause = -1;
    try
    {
        Store();
    }
    catch (CArchiveException& e)
    {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    InstallClassWizardEngine(m_engine);
    EXPECT_EQ(Store(), bytes);
}

} // namespace
