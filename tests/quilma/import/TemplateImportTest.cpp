// Templates and instantiations: placeholder templates shaped from their
// first use, instantiations found again by key, the question about bases,
// constant arguments, template nodes, void templates renamed, and clashes.

#include "ImportTestSupport.h"

#include "quilma/import/ImportModel.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

namespace
{
using Lines = std::vector<std::string>;

// Gives every test a module "Shop" with the classes CItem and COwner. Some tests call
// ParseTemplateArguments directly between BeginImport and EndImport, with COwner as the class that
// uses the type; the others build a browse tree and run ImportBrowseTree over it. Both then read
// the result back from the kernel by name or id.
class TemplateImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
        itemId = kernel->AddClass(shopId, 0, "CItem");
        // This attribute matters to TemplateNodesAndVoidTemplatesAreRenamed: there the node
        // CItem<T> is reported as already existing, while the memberless placeholders Pair and
        // Triple are replaced.
        kernel->AddAttributeTyped("code", "Integer", itemId);
        ownerId = kernel->AddClass(shopId, 0, "COwner");
    }
    // Keeps the arguments' order, so one comparison checks their count, order and spelling
    // together.
    std::vector<std::string> Formals(QLMKERNELID id)
    {
        std::vector<std::string> out;
        QLMProjectEntity* cls = kernel->GetEntity(id);
        for (int k = 0; k < ImportModel::GetFormalArgumentCount(cls); ++k)
            out.push_back(ImportModel::GetFormalArgumentAt(cls, k)->GetName().GetString());
        return out;
    }
    // Renders each actual as its kernel class and label, for example "QLMSimpleClass CItem", and
    // an empty slot as "null". An id that is no instantiation gives an empty list, so a wrong kind
    // of entity fails the comparison instead of crashing the test.
    std::vector<std::string> Actuals(QLMKERNELID id)
    {
        std::vector<std::string> out;
        auto* instantiation = Get<QLMInstantiatedClass>(id);
        if (instantiation == nullptr)
            return out;
        QLMTypeArray& actuals = instantiation->GetActualArguments();
        for (int k = 0; k < int(actuals.GetSize()); ++k)
            out.push_back(actuals[k] ? std::string(actuals[k]->GetClassName().GetString()) + " " +
                                           actuals[k]->GetLabel().GetString()
                                     : "null");
        return out;
    }
    std::string OwnerName(QLMKERNELID id) { return kernel->GetName(ImportModel::OwnerOf(id)).GetString(); }
    QLMKERNELID itemId = 0;
    QLMKERNELID ownerId = 0;
};

TEST_F(TemplateImportTest, APlaceholderTemplateIsShapedAndItsInstantiationFoundAgain)
{
    ImportContext context;
    ASSERT_TRUE(BeginImport(context));
    const QLMKERNELID first = ParseTemplateArguments(context, "CList<CItem, CItem&>", ownerId, shopId, 0);
    ASSERT_TRUE(kernel->GetEntity(first)->IsA("QLMInstantiatedClass"));
    const QLMKERNELID list = Id("CList");
    EXPECT_TRUE(kernel->GetEntity(list)->IsA("QLMTemplateClass"));
    // Template and instantiation live apart: the unknown template goes to the module of
    // placeholders, its instantiation to the module passed in, here "Shop".
    EXPECT_EQ(OwnerName(list), "ReferredClasses");
    EXPECT_EQ(Formals(list), (std::vector<std::string>{"Unknown1", "Unknown2"}));
    EXPECT_EQ(OwnerName(first), "Shop");
    // The reference in "CItem&" is dropped, so both actuals name the existing class CItem.
    EXPECT_EQ(Actuals(first), (std::vector<std::string>{"QLMSimpleClass CItem", "QLMSimpleClass CItem"}));
    EXPECT_EQ(ParseTemplateArguments(context, "CList<CItem, CItem&>", ownerId, shopId, 0), first);
    // Pointer and reference marks and the blank after the comma are no part of the key: this
    // spelling must find the same instantiation, not make a second one.
    EXPECT_EQ(ParseTemplateArguments(context, "CList<CItem*,CItem>", ownerId, shopId, 0), first);
    EndImport(context);
}

TEST_F(TemplateImportTest, APlaceholderTakesTheArgumentNamesTheTreeGivesItsTemplate)
{
    VxlNode root;
    // Declared only (no members): not imported, but it names the arguments.
    VxlNode* declared = build::Class(&root, "CList<TYPE,ARG_TYPE>", "class CList<TYPE,ARG_TYPE>", "Shop");
    // Without the children flag the node counts as a mere declaration.
    declared->m_flags &= ~VXL_F_CHILDREN;
    // Specialisations name types, not arguments: they name nothing.
    build::Class(&root, "Pair<int,T*>", "struct Pair<int,T*>", "Shop")->m_flags &= ~VXL_F_CHILDREN;
    VxlNode* foo = build::Class(&root, "CFoo", "CFoo", "Shop");
    build::Attribute(foo, "m_items", "CList<CItem, CItem&> m_items");
    build::Attribute(foo, "m_pair", "Pair<CItem, CItem> m_pair");
    build::Attribute(foo, "m_map", "CMap<CItem, CItem> m_map");
    windows.answers = {2, 2, 2};
    ImportBrowseTree(&root);
    EXPECT_EQ(Formals(Id("CList")), (std::vector<std::string>{"TYPE", "ARG_TYPE"}));
    // "T*" and "int" are not argument names, so Pair falls back to generated ones.
    EXPECT_EQ(Formals(Id("Pair")), (std::vector<std::string>{"Unknown1", "Unknown2"}));
    // The numbers run on across templates: CList took its names from the tree and used none, Pair
    // took 1 and 2, which leaves 3 and 4 for CMap.
    EXPECT_EQ(Formals(Id("CMap")), (std::vector<std::string>{"Unknown3", "Unknown4"}));
}

// The templates the members' types show on module diagrams come one symbol
// at a time, each a full layout of the diagram unless held: at 10,000
// classes the diagram was laid out thousands of times.
TEST_F(TemplateImportTest, TemplatesTheMembersShowComeWhileTheDiagramsLayoutsAreHeld)
{
    struct Showings : RecordingApplication
    {
        RecordingWindows* windows = nullptr;
        std::vector<std::pair<std::string, int>> shown; // the template, the holds then
        // The hold count is recorded at the moment of the call, because it is back at 0 once the
        // import returns.
        void ShowTemplateOnModuleDiagram(QLMModule*, QLMTemplateClass* templateClass) override
        {
            shown.emplace_back(templateClass->GetName().GetString(), windows->layoutHolds);
        }
    } application;
    application.windows = &windows;
    // The kernel is given a pointer to a local object, so it must be reset before the test ends.
    kernel->SetApplication(&application);
    VxlNode root;
    for (const char* name : {"CFoo", "CBar"})
    {
        VxlNode* cls = build::Class(&root, name, name, "Shop");
        build::Attribute(cls, "m_items", "CList<CItem, CItem&> m_items");
        // The class name goes into the arguments so that the two classes need different
        // instantiations, CMap<CFoo, CItem> and CMap<CBar, CItem>, while both share one of CList.
        const std::string map = std::string("CMap<") + name + ", CItem> m_map";
        build::Attribute(cls, "m_map", map.c_str());
    }
    windows.answers = {2, 2, 2, 2};
    ImportBrowseTree(&root);
    kernel->SetApplication(nullptr);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(application.shown.empty());
    for (const auto& [name, holds] : application.shown)
        EXPECT_EQ(holds, 1) << name;
    // The hold must be released again, or the diagrams would stay without layout after the import.
    EXPECT_EQ(windows.layoutHolds, 0);
}

TEST_F(TemplateImportTest, AnUnknownBaseArgumentAsksOnceAndConstantsAreIntValues)
{
    VxlNode root;
    // Only the second base has template arguments. CBase is a plain name and raises no question.
    VxlNode* foo = build::Class(&root, "CFoo", "CFoo : public CBase, private CUtil<CThing>", "Shop");
    build::Attribute(foo, "m_map", "CMap<int, CItem> m_map");
    build::Attribute(foo, "m_buffer", "CBuffer<10> m_buffer");
    // The user answers no to the question about CUtil<CThing>.
    windows.yesNo = {0};
    ImportBrowseTree(&root);
    Lines asked;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    for (const std::string& call : windows.calls)
        if (call.rfind("yes/no ", 0) == 0)
            asked.push_back(call);
    // Comparing the whole list also proves that the unknown templates of the members, CMap and
    // CBuffer, raise no question.
    EXPECT_EQ(asked, Lines{"yes/no More information needed about class CUtil!\n Is this class defined as "
                           "CUtil<CThing>?\nYou can get this information by looking at the node details of this "
                           "class or you can avoid \nthis message by exporting class CUtil toghether with the "
                           "classes exported now."});
    auto* cls = Get<QLMClass>(Id("CFoo"));
    ASSERT_NE(cls, nullptr);
    // Stops the test before the index 1 below could reach past the end.
    ASSERT_EQ(cls->GetAttributes().GetSize(), 2);
    // Attribute 1 is m_buffer: the constant 10 becomes a value argument labelled with its text,
    // not a class named "10".
    EXPECT_EQ(Actuals(cls->GetAttributes()[1]->GetType()->GetId()),
              Lines{"QLMNonTypeActualParameter 10"});
}

TEST_F(TemplateImportTest, TemplateNodesAndVoidTemplatesAreRenamed)
{
    {
        // The first import makes the placeholders Pair and Triple. It must be finished before the
        // tree import below starts one of its own.
        ImportContext context;
        ASSERT_TRUE(BeginImport(context));
        ParseTemplateArguments(context, "Pair<COne, CTwo>", ownerId, shopId, 0);
        ParseTemplateArguments(context, "Triple<COne, CTwo, CThree>", ownerId, shopId, 0);
        EndImport(context);
    }
    EXPECT_EQ(Formals(Id("Pair")), (Lines{"Unknown1", "Unknown2"}));
    // Forgets the calls of the first import, so that the checks below see only those of the
    // second.
    windows.calls.clear();
    VxlNode root;
    build::Attribute(build::Class(&root, "Pair<K,V>", "struct Pair<K,V>", "Net"), "first", "K first");
    build::Attribute(build::Class(&root, "Triple<A,B,C>", "struct Triple<A,B,C>", "Net"), "a", "A a");
    build::Attribute(build::Class(&root, "Box<T>", "struct Box<T>", "Net"), "value", "T value");
    build::Attribute(build::Class(&root, "CItem<T>", "struct CItem<T>", "Net"), "value", "T value");
    // Same plain name as Pair<K,V> above but three arguments: the earlier node fills the
    // placeholder and this one is a clash.
    build::Attribute(build::Class(&root, "Pair<X,Y,Z>", "struct Pair<X,Y,Z>", "Net"), "x", "X x");
    ImportBrowseTree(&root);
    EXPECT_EQ(Formals(Id("Pair")), (Lines{"K", "V"}));
    EXPECT_EQ(Formals(Id("Triple")), (Lines{"A", "B", "C"}));
    EXPECT_EQ(Formals(Id("Box")), Lines{"T"});
    auto* box = Get<QLMClass>(Id("Box"));
    ASSERT_EQ(box->GetAttributes().GetSize(), 1);
    // Compares pointers: the member's type must be the template's own argument T, not a
    // placeholder class that happens to be called T.
    EXPECT_EQ(box->GetAttributes()[0]->GetType(), ImportModel::FindFormalArgument(box, "T"));
    Lines boxes;
    for (const std::string& call : windows.calls)
        if (call.rfind("box ", 0) == 0)
            boxes.push_back(call);
    EXPECT_EQ(boxes, Lines{});
    // One box for the clashes and the replacements; the output window names each.
    Lines asked;
    for (const std::string& call : windows.calls)
        if (call.rfind("ok/cancel ", 0) == 0)
            asked.push_back(call);
    // The clashes are CItem<T> and Pair<X,Y,Z>, the replacements Pair and Triple. Box is new and
    // counts as neither.
    EXPECT_EQ(asked, (Lines{"ok/cancel 2 classes of the file already exist in the project and are not imported; 2 "
                            "void classes are replaced with their full versions (the output window lists them).\n"
                            "Import the other classes?"}));
    EXPECT_EQ(windows.output, (Lines{"ClassCItem<T> already exists in the project!",
                                     "ClassPair<X,Y,Z> already exists in the project!",
                                     "Replacing void class with full version:Pair",
                                     "Replacing void class with full version:Triple"}));
}
} // namespace

namespace
{
// The names "Unknown<n>" a placeholder template's arguments take are the
// first the module's types leave free, also when the import took or freed
// some on the way: a base's arguments confirmed by the user free theirs for
// the next placeholder; a type of that name made before the import keeps its
// number taken.
TEST_F(TemplateImportTest, UnknownArgumentNamesAreTheFirstFreeOnesAsTheImportTakesAndFreesThem)
{
    struct Row
    {
        int answer; // to "More information needed about class CUtil!"
        std::vector<std::string> util, holder;
    };
    // Unknown1 is taken in both rows. With answer 1 CUtil's argument becomes Foo, which frees
    // Unknown2 for CHolder; with answer 0 CUtil keeps Unknown2 and CHolder moves on to Unknown3.
    for (const Row& row : {Row{1, {"Foo"}, {"Unknown2"}}, Row{0, {"Unknown2"}, {"Unknown3"}}})
    {
        SCOPED_TRACE(row.answer);
        // Gives each row a fresh project. The framework's own SetUp before and TearDown after the
        // test keep the pairs balanced.
        TearDown();
        SetUp();
        ImportContext made;
        ASSERT_TRUE(BeginImport(made));
        FindOrCreateType(made, "Unknown1", 0); // before the import below
        VxlNode root;
        build::Attribute(build::Class(&root, "A", "A : public CUtil<Foo>", "Net"), "m_x", "int m_x");
        // B must come after A, as its placeholder shows which names are free once the question
        // about CUtil is answered.
        build::Attribute(build::Class(&root, "B", "B", "Net"), "m_h", "CHolder<Bar> m_h");
        windows.yesNo = {row.answer};
        ImportBrowseTree(&root);
        EXPECT_EQ(Formals(Id("CUtil")), row.util);
        EXPECT_EQ(Formals(Id("CHolder")), row.holder);
    }
}
} // namespace
