// Type names in constraints: what the module of the context class lets it
// see, and which of two types of one name a constraint gets.

#include "OclModelSupport.h"

namespace
{

class OclVisibleTypesTest : public OclModelTest
{
protected:
    void SetUp() override
    {
        OclModelTest::SetUp();
        using namespace OclModel;
        // Stock: an interface module beside the shop, with its own Item and a
        // class it does not export.
        stock = AddBasicModule(project, "Stock");
        crate = AddClass(stock, "Crate");
        QLMSimpleClass* stockItem = AddClass(stock, "Item");
        AddAttribute(stockItem, "weight", types.integer, 0);
        AddAttribute(crate, "pick", stockItem, 2, true);
        AddClass(stock, "Ledger")->SetInterface(0);
        // Vault: an implementation module.
        QLMBasicModule* vault = AddBasicModule(project, "Vault");
        vault->SetVisibility(0);
        safe = AddClass(vault, "Safe");
        // Depot/Inner is visible from the shop; Cellar/Barrel lies inside an
        // implementation module.
        AddClass(AddNested("Depot", "Inner", 1), "Pallet");
        AddClass(AddNested("Cellar", "Keg", 0), "Barrel");
        // Office sees both Items; the shop's was registered first.
        QLMBasicModule* office = AddBasicModule(project, "Office");
        clerk = AddClass(office, "Clerk");
        AddAttribute(clerk, "desk", item, 2, true);
        AddAttribute(clerk, "box", stockItem, 2, true);
    }

    // A composed module under the root holding one basic module.
    QLMBasicModule* AddNested(const char* outer, const char* inner, int visibility)
    {
        QLMComposedModule* root = project->GetRootModule();
        auto* composed = new QLMComposedModule(outer, "", root);
        composed->SetVisibility(visibility);
        root->AddSubModule(composed);
        project->RegisterEntity(composed);
        auto* basic = new QLMBasicModule(inner, "", composed);
        composed->AddSubModule(basic);
        project->RegisterEntity(basic);
        return basic;
    }

    QLMBasicModule* stock = nullptr;
    QLMSimpleClass* crate = nullptr;
    QLMSimpleClass* safe = nullptr;
    QLMSimpleClass* clerk = nullptr;
};

struct VisibilityCase
{
    const char* context; // Order, Crate, Safe or Clerk
    const char* text;
    const char* report; // after the header; empty when the check passes
};

const VisibilityCase kVisibilityCases[] = {
    // Exported classes of visible modules, nested ones included.
    {"Order", "self.oclIsKindOf(Crate)", ""},
    {"Order", "self.oclIsKindOf(Pallet)", ""},
    {"Safe", "self.oclIsKindOf(Crate)", ""},
    // A class without the Interface flag is seen by its own module only.
    {"Order", "self.oclIsKindOf(Ledger)", "OCL 41 - 'Ledger' is not a (visible) type from this context: 'Order'.\r\n"
     "OCL 52 - No member with a matching signature ('oclIsKindOf( <error>)') found in class 'Order'.\r\n"},
    {"Crate", "self.oclIsKindOf(Ledger)", ""},
    // An implementation module hides its types, and those of the modules
    // inside it, from every other module, but not from itself.
    {"Order", "self.oclIsKindOf(Safe)", "OCL 41 - 'Safe' is not a (visible) type from this context: 'Order'.\r\n"
     "OCL 52 - No member with a matching signature ('oclIsKindOf( <error>)') found in class 'Order'.\r\n"},
    {"Crate", "self.oclIsKindOf(Safe)", "OCL 41 - 'Safe' is not a (visible) type from this context: 'Crate'.\r\n"
     "OCL 52 - No member with a matching signature ('oclIsKindOf( <error>)') found in class 'Crate'.\r\n"},
    {"Order", "self.oclIsKindOf(Barrel)", "OCL 41 - 'Barrel' is not a (visible) type from this context: 'Order'.\r\n"
     "OCL 52 - No member with a matching signature ('oclIsKindOf( <error>)') found in class 'Order'.\r\n"},
    {"Safe", "self.oclIsKindOf(Safe)", ""},
    {"Safe", "let n : Integer = 1, n > 0", ""},
    // Two Items (only Stock's has a weight): a class's own module comes
    // first; elsewhere the module registered first.
    {"Order", "let x : Item = self.first, x.price > 0", ""},
    {"Crate", "let x : Item = self.pick, x.weight > 0", ""},
    {"Clerk", "let x : Item = self.desk, x.price > 0", ""},
    {"Clerk", "let x : Item = self.box, x.weight > 0",
     "OCL 22 - 'weight' is not a 'public' member of 'Item'. No object with this name was found in the object "
     "scenarios.\r\n"},
    // The environment of the name does not matter: the context class's view.
    {"Order", "self.first.oclIsKindOf(Crate)", ""},
    // An argument is read where the navigation starts: the message names that environment.
    {"Order", "self.first.oclIsKindOf(Ledger)",
     "OCL 41 - 'Ledger' is not a (visible) type from this context: 'Order'.\r\n"
     "OCL 52 - No member with a matching signature ('oclIsKindOf( <error>)') found in class 'Item'.\r\n"},
};

TEST_F(OclVisibleTypesTest, TypeNamesResolveToWhatTheContextClassSees)
{
    const std::pair<const char*, QLMClass*> contexts[] = {
        {"Order", order}, {"Crate", crate}, {"Safe", safe}, {"Clerk", clerk}};
    for (const VisibilityCase& row : kVisibilityCases)
    {
        QLMClass* context = nullptr;
        for (const auto& [name, cls] : contexts)
            if (std::string(name) == row.context)
                context = cls;
        ASSERT_NE(context, nullptr) << row.context;
        const OclAnalysisResult result = Analyse(row.text, TranslationContext::ClassInvariant, context);
        const std::string report = std::string(row.report);
        EXPECT_EQ(result.nStatus, report.empty() ? OclAnalysisResult::Translated : OclAnalysisResult::CheckFailed)
            << row.context << ": " << row.text << "\n"
            << result.strMessages.GetString();
        EXPECT_EQ(std::string(result.strMessages.GetString()), "//Header\r\n" + report)
            << row.context << ": " << row.text;
    }
}

TEST_F(OclVisibleTypesTest, ATypeMadeVisibleLaterIsFoundByTheNextCheck)
{
    QLMSimpleClass* ledger = dynamic_cast<QLMSimpleClass*>(stock->FindClassByName("Ledger"));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(Analyse("self.oclIsKindOf(Ledger)").nStatus, OclAnalysisResult::CheckFailed);
    ledger->SetInterface(1);
    EXPECT_EQ(Analyse("self.oclIsKindOf(Ledger)").nStatus, OclAnalysisResult::Translated);
}

} // namespace
