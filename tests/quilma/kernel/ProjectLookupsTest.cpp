// The project's lookups by name over its project libraries and dummy types,
// and its instantiation lookups down the module tree: the answers a walk of
// the lists would give, kept through appends, removals, renames and
// rebindings.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <vector>

namespace
{

class ProjectLookups : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        NewProject();
        AddBasicTypes();
    }
    // The project owns what is added to its lists and frees it.
    QLMDummyType* Dummy(const char* name)
    {
        auto* type = new QLMDummyType(name);
        Project()->AddDummyType(type);
        return type;
    }
    QLMProjectLib* Lib(const char* name)
    {
        auto* lib = new QLMProjectLib(CString(name) + ".prj", nullptr);
        lib->SetName(name);
        Project()->AddProjectLib(lib);
        return lib;
    }
    // The elements of the array (deleted here) in its order.
    template <class T> static std::vector<T*> Take(CArray<T*, T*>* found)
    {
        std::vector<T*> elements;
        for (int i = 0; i < found->GetSize(); ++i)
            elements.push_back((*found)[i]);
        delete found;
        return elements;
    }
    QLMInstantiatedClass* Instantiate(QLMTemplateClass* generic, QLMKERNELID module)
    {
        return Get<QLMInstantiatedClass>(kernel->InstantiateTemplate(module, generic->GetId()).first);
    }
};

TEST_F(ProjectLookups, DummyTypesByNameFollowAppendsRemovalsAndRenames)
{
    const int before = Project()->GetDummyTypeArray().GetSize();
    QLMDummyType* t1 = Dummy("T");
    QLMDummyType* u = Dummy("U");
    QLMDummyType* t2 = Dummy("T");
    struct Row
    {
        const char* name;
        QLMDummyType* first;
        size_t count;
    };
    auto check = [&](const std::vector<Row>& rows, const char* when)
    {
        for (const Row& row : rows)
        {
            EXPECT_EQ(Project()->FindDummyTypeByName(row.name), row.first) << when << " " << row.name;
            EXPECT_EQ(Take(Project()->FindDummyTypesByName(row.name)).size(), row.count) << when << " " << row.name;
        }
    };
    check({{"T", t1, 2}, {"U", u, 1}, {"t", nullptr, 0}, {"", nullptr, 0}}, "built");
    EXPECT_EQ(Take(Project()->FindDummyTypesByName("T")), (std::vector<QLMDummyType*>{t1, t2}));

    // Removal keeps the rest in list order; an append after the index was built is found.
    Project()->RemoveDummyType(t1);
    QLMDummyType* t3 = Dummy("T");
    check({{"T", t2, 2}, {"U", u, 1}}, "after removal");
    EXPECT_EQ(Take(Project()->FindDummyTypesByName("T")), (std::vector<QLMDummyType*>{t2, t3}));

    // A rename files the type under its new name.
    u->SetName("V");
    check({{"U", nullptr, 0}, {"V", u, 1}}, "after rename");
    // An edit of the list in place is noticed.
    Project()->GetDummyTypeArray().RemoveAt(Project()->GetDummyTypeArray().GetSize() - 1);
    check({{"T", t2, 1}}, "after an edit in place");
    Project()->GetDummyTypeArray().Add(t3);
    Project()->AddDummyType(t1);
    EXPECT_EQ(Project()->GetDummyTypeArray().GetSize(), before + 4);
}

TEST_F(ProjectLookups, ProjectLibsByNameAndRemoveTakesEveryOccurrence)
{
    QLMProjectLib* a = Lib("Alpha");
    QLMProjectLib* b = Lib("Beta");
    EXPECT_EQ(Project()->FindProjectLibByName("Alpha"), a);
    EXPECT_EQ(Project()->FindProjectLibByName("Beta"), b);
    EXPECT_EQ(Project()->FindProjectLibByName("alpha"), nullptr);
    Project()->AddProjectLib(a);
    EXPECT_EQ(Take(Project()->FindProjectLibsByName("Alpha")), (std::vector<QLMProjectLib*>{a, a}));
    Project()->RemoveProjectLib(a);
    EXPECT_EQ(Project()->FindProjectLibByName("Alpha"), nullptr);
    EXPECT_EQ(Project()->GetProjectLibs().GetSize(), 1);
    EXPECT_EQ(Project()->GetProjectLibs()[0], b);
    EXPECT_TRUE(Take(Project()->FindProjectLibsByName("Alpha")).empty());
    Project()->AddProjectLib(a);
}

TEST_F(ProjectLookups, InstantiationsAreFoundInModuleTreeOrderByTemplateAndLeadingArguments)
{
    const QLMKERNELID first = kernel->AddTopModule(0);
    const QLMKERNELID second = kernel->AddTopModule(0);
    auto* stack = Get<QLMTemplateClass>(kernel->AddClass(first, 1, "Stack"));
    auto* list = Get<QLMTemplateClass>(kernel->AddClass(first, 1, "List"));
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(list, nullptr);
    stack->CreateNamedFormalArgument("T", 0, "", "");
    list->CreateNamedFormalArgument("T", 0, "", "");
    QLMType* person = Get<QLMType>(kernel->AddClass(first, 0, "Person"));
    QLMType* undefined = Project()->GetUndefinedType();

    QLMInstantiatedClass* inSecond = Instantiate(stack, second);
    QLMInstantiatedClass* ofList = Instantiate(list, first);
    QLMInstantiatedClass* inFirst = Instantiate(stack, first);
    ASSERT_NE(inSecond, nullptr);
    ASSERT_NE(ofList, nullptr);
    ASSERT_NE(inFirst, nullptr);
    inFirst->GetActualArguments()[0] = person;

    QLMTypeArray none;
    QLMTypeArray ofUndefined;
    ofUndefined.Add(undefined);
    QLMTypeArray ofPerson;
    ofPerson.Add(person);
    struct Row
    {
        QLMTemplateClass* generic;
        QLMTypeArray* arguments;
        QLMInstantiatedClass* expected;
    };
    // The first module of the tree answers first; no arguments match any.
    for (const Row& row : {Row{stack, &none, inFirst}, Row{stack, &ofPerson, inFirst},
                           Row{stack, &ofUndefined, inSecond}, Row{list, &ofUndefined, ofList},
                           Row{list, &ofPerson, nullptr}, Row{nullptr, &none, nullptr}})
        EXPECT_EQ(Project()->FindInstantiation(row.generic, *row.arguments), row.expected);

    // A rebinding and a removal are seen by the next lookup.
    inFirst->SetTemplateClass(list);
    EXPECT_EQ(Project()->FindInstantiation(stack, none), inSecond);
    EXPECT_EQ(Project()->FindInstantiation(list, ofPerson), inFirst);
    Get<QLMBasicModule>(second)->RemoveInstantiatedClass(inSecond);
    EXPECT_EQ(Project()->FindInstantiation(stack, none), nullptr);
    Get<QLMBasicModule>(second)->AddInstantiatedClass(inSecond);
    EXPECT_EQ(Project()->FindInstantiation(stack, ofUndefined), inSecond);
    inFirst->SetTemplateClass(stack);

    // The project's refresh reaches every instantiation's label.
    person->SetName("Human");
    Project()->RefreshInstantiations();
    EXPECT_NE(inFirst->GetLabel().Find("Human"), -1) << inFirst->GetLabel().GetString();
}

} // namespace
