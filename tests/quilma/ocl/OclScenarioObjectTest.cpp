// Objects of the scenarios as OCL names: one wins over a member of its name
// while the translation's scenario flag is 0 and comes last when it is set
// (the failed member search leaving no marks); and the navigation paths of
// instance links checked against the classes of their ends.

#include "OclModelSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"

#include <string>

namespace
{

class OclScenarioObjectTest : public OclModelTest
{
protected:
    void SetUp() override
    {
        OclModelTest::SetUp();
        scenario = new QLMObjectScenario("Scenario", "", shop);
        shop->AddObjectScenario(scenario);
        project->RegisterEntity(scenario);
    }
    QLMObject* AddObject(QLMObjectScenario* owner, const char* name, QLMInheritableType* cls)
    {
        auto* object = new QLMObject(name, "", owner);
        object->SetClass(cls);
        owner->AddInstance(object);
        project->RegisterEntity(object);
        return object;
    }
    // The name analysed in Order's invariant with the flag.
    OclAnalysisResult Name(const char* text, int flag)
    {
        marks.clear();
        CppTranslation translation(&marks);
        translation.SetScenarioFlag(flag);
        OclAnalysisResult result;
        OclAnalysis::Run(text, TranslationContext::ClassInvariant, order, order, nullptr, "//Header\r\n",
                         &marks, result, &translation);
        return result;
    }

    QLMObjectScenario* scenario = nullptr;
};

TEST_F(OclScenarioObjectTest, AnObjectBeatsAMemberOfItsNameUnlessTheScenarioFlagIsSet)
{
    AddObject(scenario, "balance", item);
    AddObject(scenario, "courier", order);
    AddObject(scenario, "ghost", nullptr);
    // A namesake in a later scenario comes later in identifier order.
    auto* later = new QLMObjectScenario("Later", "", shop);
    shop->AddObjectScenario(later);
    project->RegisterEntity(later);
    AddObject(later, "courier", item);
    struct Row
    {
        const char* text;
        int flag;
        QLMType* type; // null: refused
        bool marked;   // a mark left behind
    };
    const Row rows[] = {
        {"balance", 0, item, false},  {"balance", 1, types.integer, false},
        {"courier", 0, order, false}, {"courier", 1, order, false},
        {"nobody", 1, nullptr, true}, {"nobody", 0, nullptr, true},
        {"ghost", 0, nullptr, true},  {"courier.balance", 1, types.integer, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " flag " + std::to_string(row.flag));
        OclAnalysisResult result = Name(row.text, row.flag);
        if (row.type == nullptr)
        {
            EXPECT_EQ(result.nStatus, OclAnalysisResult::CheckFailed);
            EXPECT_NE(std::string(result.strMessages.GetString()).find("OCL 22"), std::string::npos)
                << result.strMessages.GetString();
        }
        else
        {
            EXPECT_EQ(result.nStatus, OclAnalysisResult::Translated) << result.strMessages.GetString();
            EXPECT_EQ(result.pType, row.type);
        }
        EXPECT_EQ(!marks.empty(), row.marked);
    }
}

class LinkPathTest : public OclScenarioObjectTest
{
protected:
    void SetUp() override
    {
        OclScenarioObjectTest::SetUp();
        // From Order the path reaches Item, the link's source.
        source = AddObject(scenario, "Object1", item);
        target = AddObject(scenario, "Object2", order);
        link = new QLMInstanceLink("Link1", "", scenario);
        link->SetSource(source);
        link->SetTarget(target);
        source->AddRelation(link);
        target->AddRelation(link);
        scenario->AddLink(link);
        project->RegisterEntity(link);
    }

    QLMObject* source = nullptr;
    QLMObject* target = nullptr;
    QLMInstanceLink* link = nullptr;
};

TEST_F(LinkPathTest, APathMustEndAtTheSourcesClass)
{
    struct Row
    {
        const char* text;
        bool valid;
        const char* begins;
        const char* ends;
    };
    const Row rows[] = {
        {"", true, "", ""},
        {"first", true, "", ""},
        {"items", true, "", ""}, // a Set of Item ends at its elements
        {"other.first", true, "", ""},
        {"balance", false, "Path: This is not a path!\nThe final type has to be :", "Item"},
        {"self", false, "Path: This is not a path!", "Item"},
        {"nowhere", false, "", "This is not a path!"},
        {"first +", false, "Alternative Path: ", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        CString error;
        EXPECT_EQ(link->AnalysePath(row.text, error) != 0, row.valid) << error.GetString();
        const std::string text = error.GetString();
        EXPECT_EQ(text.rfind(row.begins, 0), 0u) << text;
        const std::string ends = row.ends;
        EXPECT_TRUE(text.size() >= ends.size() &&
                    text.compare(text.size() - ends.size(), ends.size(), ends) == 0)
            << text;
    }
    // The other direction starts at Item and must reach an Order.
    CString error;
    EXPECT_FALSE(link->AnalysePath("price", error, TRUE));
    EXPECT_NE(std::string(error.GetString()).find("Order"), std::string::npos);
}

TEST_F(LinkPathTest, AnEndWithoutClassIsReportedAndRefused)
{
    for (QLMObject* end : {source, target})
    {
        QLMInheritableType* cls = end->GetClass();
        end->SetClass(nullptr);
        CAssertCapture capture;
        CString error;
        EXPECT_FALSE(link->AnalysePath("first", error));
        EXPECT_EQ(capture.Count(), 1u);
        // An empty path asks for no class.
        EXPECT_TRUE(link->AnalysePath("", error));
        EXPECT_EQ(capture.Count(), 1u);
        end->SetClass(cls);
    }
}

} // namespace
