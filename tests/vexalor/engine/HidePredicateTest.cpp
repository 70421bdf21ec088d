// The hide test over a walk: what keeps each entity out of sight is the same
// whether a member's class was judged with it or found shown before.
#include "vexalor/engine/CHidePredicate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

VxlNode* AddEntity(VxlNode* parent, VxlNode* child, const char* name, const char* full, const char* file = nullptr,
             const char* second = nullptr)
{
    child->SetString(child->m_name, name);
    child->SetFullName(full);
    if (file != nullptr)
        child->SetFileName(file);
    if (second != nullptr)
        child->SetString(child->m_secondName, second);
    return parent->AppendChild(child);
}

// A class of each kind the options judge, each with a method, an attribute
// and an operator; a namespace's functions; a C alias.
class HidePredicateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project.AddDirectory("/usr/include/lib");
        m_module = AddEntity(&m_project, new VxlPrivModule, "/src/a.cpp", "/src/a.cpp");
        const struct
        {
            const char* name;
            const char* file;
            const char* second;
        } classes[] = {
            {"CLib", "/usr/include/lib/lib.h", "class"},
            {"COwn", "/src/a.cpp", "class"},
            {"SPlain", "/src/a.cpp", "struct"},
            {"UPlain", "/usr/include/lib/lib.h", "union"},
            {"TBox<int>", "/src/a.cpp", "struct"},
        };
        for (const auto& c : classes) {
            VxlNode* cls = AddEntity(m_module, new VxlPrivClass, c.name, (std::string(c.second) + " " + c.name).c_str(),
                               c.file, c.second);
            AddEntity(cls, new VxlPrivMethod, "f", "void f()", c.file);
            AddEntity(cls, new VxlAttribute, "x", "int x", c.file);
            AddEntity(cls, new VxlPrivMethod, "operator=", "void operator=(int)", c.file);
            VxlNode* inner = AddEntity(cls, new VxlPrivClass, "Inner", "class Inner", "/src/a.cpp", "class");
            AddEntity(inner, new VxlPrivMethod, "g", "void g()", "/src/a.cpp");
        }
        AddEntity(m_module, new VxlPrivClass, "CDeclared", "class CDeclared", "/src/a.cpp", "class");
        VxlNode* ns = AddEntity(m_module, new VxlNameSpace, "ns", "namespace ns", "/src/a.cpp");
        AddEntity(ns, new VxlPrivMethod, "h", "void ns::h()", "/usr/include/lib/lib.h");
        AddEntity(ns, new VxlPrivMethod, "k", "bool ns::operator<(A, A)", "/src/a.cpp");
        VxlNode* alias = AddEntity(m_module, new VxlAlias, "S", "typedef struct S S", "/src/a.cpp");
        AddEntity(alias, new VxlAttribute, "y", "int y", "/src/a.cpp");
    }

    // Each entity in tree order with what keeps it out of sight, every one
    // judged in full by its own predicate.
    std::vector<std::pair<VxlNode*, int>> JudgedInFull(unsigned options)
    {
        std::vector<std::pair<VxlNode*, int>> out;
        const CHidePredicate hide(options);
        auto walk = [&](auto& self, VxlNode* node, int by) -> void {
            for (VxlNode* c = node->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
                const int own = by >= 0 ? by : hide.HidingOption(c);
                out.emplace_back(c, own);
                self(self, c, own);
            }
        };
        walk(walk, m_module, -1);
        return out;
    }

    VxlProject m_project;
    VxlNode* m_module = nullptr;
};

TEST_F(HidePredicateTest, AWalkJudgesEachEntityAsAFullTestDoes)
{
    for (unsigned options = 0; options < 16; ++options) {
        SCOPED_TRACE(options);
        const std::vector<std::pair<VxlNode*, int>> expected = JudgedInFull(options);
        std::vector<std::pair<VxlNode*, int>> walked;
        CHidePredicate::VisitBelow(m_module, options, [&](VxlNode* node, int by) { walked.emplace_back(node, by); });
        EXPECT_EQ(walked, expected);

        CHidePredicate::EntityCounts counts = CHidePredicate::CountEntities(m_module, options);
        size_t shown = 0;
        for (const auto& judged : expected)
            shown += judged.second < 0 ? 1 : 0;
        EXPECT_EQ(counts.found, expected.size());
        EXPECT_EQ(counts.shown, shown);
    }
}

// Under a class found shown, a member's answer is the full test's.
TEST_F(HidePredicateTest, AMemberOfAShownClassIsJudgedAsInAFullTest)
{
    int compared = 0;
    for (unsigned options = 0; options < 16; ++options) {
        const CHidePredicate hide(options);
        for (VxlNode* cls = m_module->GetFirstChild(); cls != nullptr; cls = cls->GetNextSibling()) {
            if (hide.HidingOption(cls) >= 0)
                continue;
            for (VxlNode* member = cls->GetFirstChild(); member != nullptr; member = member->GetNextSibling()) {
                SCOPED_TRACE(std::to_string(options) + " " + member->GetFullName());
                EXPECT_EQ(hide.HidingOptionUnderShown(member), hide.HidingOption(member));
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);
}

// What a class's own answers would hide its members by: C structures and
// library classes take their members out of sight with them.
TEST_F(HidePredicateTest, AHiddenClassHidesItsMembersByItsOwnOption)
{
    const struct
    {
        unsigned options;
        const char* cls;
        int by;
    } cases[] = {
        {CHidePredicate::HIDE_LIBRARY_ENTITIES, "CLib", 1},
        {CHidePredicate::HIDE_C_ENTITIES, "SPlain", 2},
        {CHidePredicate::HIDE_C_ENTITIES | CHidePredicate::HIDE_LIBRARY_ENTITIES, "UPlain", 1},
        {CHidePredicate::HIDE_C_ENTITIES, "TBox<int>", -1},
        {CHidePredicate::HIDE_C_ENTITIES, "COwn", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        for (const auto& [node, by] : JudgedInFull(c.options)) {
            VxlNode* parent = node->GetParent();
            if (parent != nullptr && parent->GetName() != nullptr && std::string(parent->GetName()) == c.cls &&
                node->GetKind() == VXL_K_ATTRIBUTE)
                EXPECT_EQ(by, c.by);
        }
    }
}

} // namespace
