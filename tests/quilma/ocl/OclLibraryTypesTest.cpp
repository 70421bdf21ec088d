// Constraints over a project whose predefined types come from the shipped
// library, as the program makes every new project: the collections and
// OclAny then reach the checks as the library's delegates.

#include "../kernel/LibraryTestSupport.h"
#include "OclModelBuilder.h"

#include "quilma/ocl/OclAnalysis.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/TranslationContext.h"

#include <memory>
#include <string>
#include <vector>
#include "tests/TestPaths.h"

namespace
{

// Builds a small garage model in a project that has loaded the predefined types library, analyses
// constraint texts against it, and compares the status, the result's type and the messages. SetUp
// makes the model afresh for each test, and Analyse passes a text to OclAnalysis::Run with the
// garage as context, so a text can name the garage's members bare or through self. The last test
// leaves the analysis out and asks an instantiated class directly what it takes from its template.
const std::string kShipped = QlmBinaryDir() + "/data/Libraries/UMLPredefinedTypes/UMLPredefinedTypes.prj";

// A garage holding vehicles (0..n, role "vehicles"); a vehicle has wheels
// and a name; the garage knows its first vehicle.
class OclLibraryTypesTest : public LibraryTest
{
protected:
    // The library has to be loaded before the attributes are added, because their types come from
    // GetIntegerType and GetStringType. A fatal assertion here ends SetUp early and the test body
    // is then not run, so the tests use garage and vehicle without checking them.
    void SetUp() override
    {
        LibraryTest::SetUp();
        RegisterOclMessages();
        shell.libraryFiles = (QlmBinaryDir() + "/data/Libraries").c_str();
        NewProject("P");
        ASSERT_TRUE(Project()->LoadPredefinedTypesLibrary(kShipped.c_str()));
        auto* module = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(kernel->AddTopModule(0)));
        ASSERT_NE(module, nullptr);
        garage = OclModel::AddClass(module, "Garage");
        vehicle = OclModel::AddClass(module, "Vehicle");
        OclModel::AddAttribute(vehicle, "wheels", Project()->GetIntegerType(), 0);
        OclModel::AddAttribute(vehicle, "name", Project()->GetStringType(), 0);
        // Access 2 is private, yet the constraints may name first and size because their context
        // is Garage itself. The members of Vehicle are read from outside that class and are
        // public.
        OclModel::AddAttribute(garage, "first", vehicle, 2, true);
        OclModel::AddAttribute(garage, "size", Project()->GetIntegerType(), 2);
        auto* association = dynamic_cast<QLMAssociation*>(
            kernel->GetEntity(kernel->AddAssociation(garage->GetId(), vehicle->GetId()).first));
        ASSERT_NE(association, nullptr);
        QLMRole* role = association->GetServerRole();
        role->Rename("vehicles");
        CString message;
        role->SetMultiplicity("0..n", message);
        role->SetOrdering(1);
    }
    OclAnalysisResult Analyse(const char* text)
    {
        OclAnalysisResult result;
        OclMarkList marks;
        OclAnalysis::Run(text, TranslationContext::ClassInvariant, garage, nullptr, nullptr, "//Header\r\n", &marks,
                         result);
        return result;
    }

    QLMSimpleClass* garage = nullptr;
    QLMSimpleClass* vehicle = nullptr;
};

TEST_F(OclLibraryTypesTest, TheLibrarysCollectionsAndOclAnyServeTheChecks)
{
    // Collecting over the role gives a Bag, since two vehicles may bear the same name.
    const struct
    {
        const char* text;
        const char* type; // the label of the result's type
    } rows[] = {
        {"vehicles->size() > 0", "Boolean"},
        {"vehicles->isEmpty()", "Boolean"},
        {"vehicles->notEmpty()", "Boolean"},
        {"vehicles->includes(self.first)", "Boolean"},
        {"vehicles->count(self.first) = 1", "Boolean"},
        {"vehicles->exists(v | v.wheels > 2)", "Boolean"},
        {"vehicles->forAll(v | v.wheels > 2)", "Boolean"},
        {"vehicles->collect(v | v.wheels)->sum() > 0", "Boolean"},
        {"vehicles->select(v | v.wheels > 2)->size()", "Integer"},
        {"vehicles->collect(v | v.name)", "Bag[String]"},
        {"self.oclIsKindOf(Garage)", "Boolean"},
        {"self.oclAsType(Garage).size > 0", "Boolean"},
        {"first.oclIsTypeOf(Vehicle)", "Boolean"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        const OclAnalysisResult result = Analyse(row.text);
        EXPECT_EQ(result.nStatus, OclAnalysisResult::Translated) << result.strMessages.GetString();
        // The status check above does not end the test, so a failed analysis still gets here and a
        // null type must not be followed.
        EXPECT_STREQ(result.pType != nullptr ? result.pType->GetLabel().GetString() : "<none>", row.type);
    }
}

TEST_F(OclLibraryTypesTest, ASumOfVehiclesIsRefusedAndNoMemberFitsThen)
{
    const OclAnalysisResult result = Analyse("vehicles->sum() > 0");
    EXPECT_EQ(result.nStatus, OclAnalysisResult::CheckFailed);
    const std::string messages = result.strMessages.GetString();
    const std::size_t sum = messages.find("OCL 44");
    const std::size_t none = messages.find("OCL 52");
    EXPECT_NE(sum, std::string::npos) << messages;
    EXPECT_NE(none, std::string::npos) << messages;
    // The order alone would not prove both messages: npos is the largest size_t, so a missing OCL
    // 52 would still compare as later than OCL 44.
    EXPECT_LT(sum, none) << messages;
}

} // namespace

namespace
{

TEST_F(OclLibraryTypesTest, AnInstantiationAnswersItsTemplatesOperationsAndAssociations)
{
    auto* set = dynamic_cast<QLMTemplateClass*>(Project()->GetSetTemplate());
    ASSERT_NE(set, nullptr);
    // Takes over the array it is given: the names are copied out first, then the array is deleted,
    // so no call's result may be used again.
    const auto names = [](QLMMethodArray* methods)
    {
        std::vector<std::string> texts;
        for (INT_PTR i = 0; i < methods->GetSize(); ++i)
            texts.emplace_back((*methods)[i]->GetName().GetString());
        delete methods;
        return texts;
    };
    QLMInstantiatedClass instance;
    EXPECT_TRUE(names(instance.GetOperations()).empty()) << "no template yet";
    instance.SetTemplateClass(set);
    instance.AddActualArgument(vehicle);
    const std::vector<std::string> own = names(set->GetOperations());
    // Without this, two empty lists would satisfy the comparison that follows.
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(names(instance.GetOperations()), own);
    std::unique_ptr<QLMAssociationArray> associations(instance.GetNavigableAssociations());
    std::unique_ptr<QLMAssociationArray> templates(set->GetNavigableAssociations());
    EXPECT_EQ(associations->GetSize(), templates->GetSize());
}

} // namespace
