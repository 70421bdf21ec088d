// The facade's rows of association ends, association classes, constraints
// and templates, the rows of kinds the model does not hold, and the rows
// that reach the shell (output, text windows, browser paths).

#include "FacadeTestSupport.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <cstring>
#include <memory>

namespace
{

// Each test starts with a new project holding module Shop, classes A and B in it, and an
// association from A to B. The kernel's application is replaced by one that records what is sent
// to it, so calls that end in the shell can be checked as texts.
class FacadeRowsTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it provides the kernel used on the next line.
        ModelTest::SetUp();
        kernel->SetApplication(&shell);
        NewProject();
        AddBasicTypes();
        shop = kernel->AddTopModule(0);
        Get<QLMModule>(shop)->Rename("Shop");
        a = kernel->AddClass(shop, 0, "A");
        b = kernel->AddClass(shop, 0, "B");
        association = kernel->AddAssociation(a, b).first;
    }
    void TearDown() override
    {
        // shell is a member of this class and is destroyed before the base class's members, the
        // kernel among them. Putting the base's application back keeps the kernel from holding a
        // pointer to a destroyed object.
        kernel->SetApplication(&application);
        ModelTest::TearDown();
    }
    static std::string Text(const CString& text) { return text.GetString(); }

    OutputApplication shell;
    QLMKERNELID shop = 0, a = 0, b = 0, association = 0;
};

TEST_F(FacadeRowsTest, AssociationEndsReadAndApplyTheirRecords)
{
    auto* link = Get<QLMAssociation>(association);
    QLMRole* server = link->GetServerRole();
    server->Rename("owner");
    server->SetAggregation(2);
    server->SetNavigable(1);
    server->SetOrdering(1);
    server->GetMultiplicityInfo()->SetExpression("1..n");
    // The record gathers in one struct what the role keeps in several places; the multiplicity,
    // for example, comes from the expression of a separate object.
    const RoleInfo read = kernel->GetServerRole(association);
    EXPECT_EQ(Text(read.name), "owner");
    EXPECT_EQ(Text(read.multiplicity), "1..n");
    EXPECT_EQ(read.aggregation, 2);
    EXPECT_EQ(read.navigable, 1);
    EXPECT_EQ(read.ordering, 1);
    EXPECT_EQ(read.spare, 0);

    // Another kind or an unknown identifier: empty texts and ordering 3.
    for (QLMKERNELID id : {a, shop, QLMKERNELID(0xBEEF)})
    {
        // A class, a module and an unknown identifier all give the same empty record. Its ordering
        // is 3 and not 0, so callers cannot take it for a zeroed struct.
        const RoleInfo empty = kernel->GetClientRole(id);
        EXPECT_TRUE(empty.name.IsEmpty() && empty.multiplicity.IsEmpty() && empty.qualifiers.IsEmpty());
        EXPECT_EQ(empty.aggregation, 0);
        EXPECT_EQ(empty.navigable, 0);
        EXPECT_EQ(empty.ordering, 3);
    }

    // A refused name keeps the old one; the other fields still apply.
    QLMRole* client = link->GetClientRole();
    const CString before = client->GetName();
    RoleInfo info;
    // The name is refused on its own and not the record with it. A caller gets no result from the
    // setter and has to read the name back to learn whether it was taken.
    info.name = "1 bad";
    info.multiplicity = "5";
    info.aggregation = 1;
    info.navigable = 1;
    info.ordering = 2;
    info.qualifiers = "int key";
    kernel->SetClientRole(association, info);
    EXPECT_EQ(client->GetName(), before);
    EXPECT_EQ(Text(client->GetMultiplicityInfo()->GetExpression()), "5");
    EXPECT_EQ(client->GetAggregation(), 1);
    EXPECT_EQ(client->IsNavigable(), 1);
    EXPECT_EQ(client->GetOrdering(), 2);
    EXPECT_EQ(client->GetParameters().GetSize(), 0); // qualifiers are not applied
    // The same record with a valid name, applied to the other end, now renames owner to items.
    info.name = "items";
    kernel->SetServerRole(association, info);
    EXPECT_EQ(Text(server->GetName()), "items");
    kernel->SetServerRole(a, info); // another kind: nothing
}

TEST_F(FacadeRowsTest, AssociationClassesConstraintsAndDerivedFlags)
{
    const QLMKERNELID extra = kernel->AddClass(shop, 0, "Extra");
    // A class is not an association, so there is nothing to attach to and the answer is 0. The
    // next line has a valid association but offers one of its own ends, which is refused as well.
    EXPECT_EQ(kernel->AttachAssociationClass(a, extra), 0);
    EXPECT_EQ(kernel->AttachAssociationClass(association, a), 0); // an end of the association
    EXPECT_NE(kernel->AttachAssociationClass(association, extra), 0);
    EXPECT_EQ(Get<QLMAssociation>(association)->GetAssociationClass(), Get<QLMSimpleClass>(extra));
    EXPECT_NE(kernel->DetachAssociationClass(association), 0);
    EXPECT_EQ(Get<QLMAssociation>(association)->GetAssociationClass(), nullptr);
    // Detaching answers 0 for an identifier of another kind, as attaching does.
    EXPECT_EQ(kernel->DetachAssociationClass(a), 0);

    EXPECT_EQ(kernel->IsDerivedAssociation(association), 0);
    Get<QLMAssociation>(association)->SetDerived(1);
    EXPECT_EQ(kernel->IsDerivedAssociation(association), 1);
    EXPECT_EQ(kernel->IsDerivedAssociation(a), 0);

    // The constraint joins two associations, so a second one is needed. It runs from B to A, the
    // other way round from the fixture's.
    const QLMKERNELID second = kernel->AddAssociation(b, a).first;
    const QLMKERNELID constraint = kernel->AddAssociationConstraint(association, second);
    ASSERT_NE(constraint, 0u);
    kernel->SetConstraintTexts(constraint, "self.x > 0", "self.y > 0");
    auto* made = Get<QLMAssociationConstraint>(constraint);
    EXPECT_EQ(Text(made->GetFirstText()->GetExpression()), "self.x > 0");
    EXPECT_EQ(Text(made->GetSecondText()->GetExpression()), "self.y > 0");
    kernel->SetConstraintTexts(association, "x", "y"); // another kind: nothing
}

TEST_F(FacadeRowsTest, TemplateRows)
{
    // The second argument selects the kind of class: 1 makes a template, while the fixture's plain
    // classes pass 0.
    const QLMKERNELID list = kernel->AddClass(shop, 1, "List");
    auto* generic = Get<QLMTemplateClass>(list);
    QLMProjectEntity* first = kernel->AddFormalArgument(list);
    ASSERT_NE(first, nullptr);
    // A new formal argument is also registered with the project, so it can be found there and not
    // just in the template's list.
    EXPECT_NE(Project()->FindRegistered(first), 0u);
    kernel->AddFormalArgument(list);
    EXPECT_EQ(Text(kernel->GetFormalArgumentsText(list)), Text(generic->GetFormalArgumentsText()));
    EXPECT_EQ(kernel->AddFormalArgument(a), nullptr);
    EXPECT_TRUE(kernel->GetFormalArgumentsText(a).IsEmpty());

    const QLMKERNELID made = kernel->InstantiateTemplate(shop, list).first;
    EXPECT_EQ(kernel->GetInstantiatedTemplate(made), list);
    // The lookup goes from the instantiated class to its template. The template itself was made
    // from nothing, so it gives 0.
    EXPECT_EQ(kernel->GetInstantiatedTemplate(list), 0u);
    // An instantiated class is an interface as its template is.
    EXPECT_EQ(kernel->IsInterface(made), 1);
    // Changing the template afterwards changes the answer for the class made from it. The flag is
    // looked up through the template and not copied when the class is made.
    generic->SetInterface(0);
    EXPECT_EQ(kernel->IsInterface(made), 0);

    // Finding the argument at a position depends on text widths, so the call needs a device
    // context and a font.
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    LOGFONT font{};
    font.lfHeight = 12;
    std::strcpy(font.lfFaceName, "Arial");
    EXPECT_EQ(kernel->GetTemplateArgumentAt(list, &dc, &font, 0), 0);
    // The list has two arguments, so the last has index 1. A position far to the right of the text
    // is not a miss.
    EXPECT_EQ(kernel->GetTemplateArgumentAt(list, &dc, &font, 100000), 1); // none reaches: the last
    const QLMKERNELID empty = kernel->AddClass(shop, 1, "Empty");
    // -1 means a template without arguments. A class that is no template and a null font both give
    // 0, the same value as the first argument, so callers must check the kind before they use the
    // result as an index.
    EXPECT_EQ(kernel->GetTemplateArgumentAt(empty, &dc, &font, 0), -1);
    EXPECT_EQ(kernel->GetTemplateArgumentAt(a, &dc, &font, 0), 0);
    EXPECT_EQ(kernel->GetTemplateArgumentAt(list, &dc, nullptr, 0), 0);
}

TEST_F(FacadeRowsTest, RowsOfKindsNotHeldAnswerTheOtherKind)
{
    QLMIdArray messages;
    kernel->GetLinkMessages(a, messages);
    EXPECT_EQ(messages.GetSize(), 0);
    EXPECT_TRUE(kernel->GetObjectClassName(a).IsEmpty());
    EXPECT_EQ(kernel->FindInstanceLink(a, b), 0u);
    // The five rows share one signature, so a loop over member pointers covers them. The call goes
    // through kernel.get() because a smart pointer has no ->* operator of its own.
    for (auto row : {&QLMKernelInterface::GetStateEntryTexts, &QLMKernelInterface::GetStateExitTexts,
                     &QLMKernelInterface::GetStateVariableTexts, &QLMKernelInterface::GetStateAllowedMessageTexts,
                     &QLMKernelInterface::GetStateInvariantTexts})
        EXPECT_EQ((kernel.get()->*row)(a), nullptr);
    EXPECT_EQ(kernel->IsTopState(a), 0);
    EXPECT_EQ(kernel->GetFrameworkItemId(a, 0), 0u);
    {
        // Exactly the three calls in this block report an assertion, one each. The rows above
        // simply give their empty answers, so they stay outside the capture.
        CAssertCapture capture;
        EXPECT_EQ(kernel->GetMessageObject(a), 0u);
        // Unknown identifiers here, and known ones of another kind on the next line: both are
        // reported and answered with 0.
        EXPECT_EQ(kernel->MoveStateToRegion(0xBEEF, 0xBEEF, 1), 0);
        EXPECT_EQ(kernel->MoveStateToRegion(a, b, 1), 0);
        EXPECT_EQ(capture.Count(), 3u);
    }
    // The state-chart check clears the output window and finds nothing to check.
    EXPECT_EQ(kernel->VerifyStateMachine(a), 0);
    EXPECT_EQ(shell.lines, std::vector<std::string>{"clear"});
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(FacadeRowsTest, OutputAndTextWindows)
{
    kernel->ShowOutput("Watch out");
    EXPECT_EQ(shell.lines, (std::vector<std::string>{"show", "3 Watch out 2 2"}));

    auto* cls = Get<QLMClass>(a);
    cls->SetHeaderFileName("A.h");
    cls->SetSourceFileName("A.cpp");
    // Not a real document. The address is handed back by the recording application and only
    // compared.
    CDocument* document = reinterpret_cast<CDocument*>(std::uintptr_t(0x1000));
    shell.openResult = document;
    EXPECT_EQ(kernel->OpenTextFile("/tmp/notes.txt"), document);
    // FALSE opens the source file and TRUE the header, as the recorded names A.cpp and A.h show.
    EXPECT_TRUE(kernel->OpenClassCode(a, FALSE));
    EXPECT_TRUE(kernel->OpenClassCode(a, TRUE));
    // A project opened instead of a document shows no header.
    shell.openResult = reinterpret_cast<CDocument*>(std::uintptr_t(0xAA));
    EXPECT_TRUE(kernel->OpenClassCode(a, TRUE));
    // The record runs over all four calls. Each open comes after a save and close of the same
    // file, and the order counts. Only the third call adds "header of A"; the fourth opens A.h as
    // well, but ends there.
    EXPECT_EQ(shell.windows,
              (std::vector<std::string>{"save and close /tmp/notes.txt", "open /tmp/notes.txt", "save and close A.cpp",
                                        "open A.cpp", "save and close A.h", "open A.h", "header of A",
                                        "save and close A.h", "open A.h"}));
}

TEST_F(FacadeRowsTest, AMovedClassTakesItsRelationsAndTheirModuleUses)
{
    auto module = [&](const char* name)
    {
        const QLMKERNELID id = kernel->AddTopModule(0);
        Get<QLMModule>(id)->Rename(name);
        return id;
    };
    const QLMKERNELID ma = module("MA");
    const QLMKERNELID mb = module("MB");
    const QLMKERNELID mz = module("MZ");
    const QLMKERNELID moved = kernel->AddClass(ma, 0, "Moved");
    const QLMKERNELID stay = kernel->AddClass(ma, 0, "Stay");
    const QLMKERNELID there = kernel->AddClass(mb, 0, "There");
    const QLMKERNELID far = kernel->AddClass(mz, 0, "Far");
    const QLMKERNELID user = kernel->AddClass(mz, 0, "User");
    const QLMKERNELID toThere = kernel->AddInheritance(moved, there).first;
    kernel->AddAssociation(moved, far);
    kernel->AddAssociation(moved, stay);
    kernel->AddInheritance(user, moved);
    // Lookup leaves its output alone when the key is absent, so n must start at 0 for an unused
    // module to count as none.
    auto count = [&](QLMKERNELID client, QLMKERNELID server)
    {
        DWORD n = 0;
        Get<QLMModule>(client)->GetReferenceCounts().Lookup(server, n);
        return n;
    };
    // Starting values: Moved's inheritance gives MA a use of MB, its association with Far one of
    // MZ, and User's inheritance gives MZ one of MA. The association with Stay lies within MA and
    // adds none. Checked first, so that a later 0 must come from the move.
    ASSERT_EQ(count(ma, mb), 1u);
    ASSERT_EQ(count(ma, mz), 1u);
    ASSERT_EQ(count(mz, ma), 1u);

    kernel->MoveClass(moved, mb);
    EXPECT_EQ(kernel->GetOwner(moved), mb);
    // Its relations went with it; the uses follow where the ends now lie.
    EXPECT_EQ(Get<QLMBasicModule>(ma)->GetTypeRelations().GetSize(), 0);
    // A relation is kept in the module of its client end. The three that start at Moved change
    // lists, while User's inheritance starts in MZ and stays there.
    EXPECT_EQ(Get<QLMBasicModule>(mb)->GetTypeRelations().GetSize(), 3);
    EXPECT_EQ(kernel->GetOwner(toThere), mb);
    // There is now a neighbour in MB, so that use disappears. The opposite happens with Stay: it
    // was inside the module and now makes MB use MA.
    EXPECT_EQ(count(ma, mb), 0u);
    EXPECT_EQ(count(ma, mz), 0u);
    EXPECT_EQ(count(mb, mz), 1u);
    EXPECT_EQ(count(mb, ma), 1u);
    EXPECT_EQ(count(mz, ma), 0u);
    EXPECT_EQ(count(mz, mb), 1u);
    // When a count falls to zero, the use relation between the modules goes too; a first count
    // creates one.
    EXPECT_EQ(Get<QLMModule>(ma)->FindUseOf(Get<QLMModule>(mb)), nullptr);
    EXPECT_NE(Get<QLMModule>(mb)->FindUseOf(Get<QLMModule>(ma)), nullptr);
    EXPECT_NE(Get<QLMModule>(mz)->FindUseOf(Get<QLMModule>(mb)), nullptr);

    // An instantiated class moves between the instantiated-class lists.
    const QLMKERNELID list = kernel->AddClass(ma, 1, "List");
    const QLMKERNELID made = kernel->InstantiateTemplate(ma, list).first;
    // This class is kept in a separate list from the plain ones, so the move has to take it out of
    // one module's list and put it in the matching list of the other.
    kernel->MoveClass(made, mz);
    EXPECT_EQ(kernel->GetOwner(made), mz);
    EXPECT_EQ(Get<QLMBasicModule>(ma)->GetInstantiatedClasses().GetSize(), 0);
    EXPECT_EQ(Get<QLMBasicModule>(mz)->GetInstantiatedClasses().GetSize(), 1);
}

TEST_F(FacadeRowsTest, AMovedClassCountsItsMembersUsesFromItsNewModule)
{
    auto module = [&](const char* name)
    {
        const QLMKERNELID id = kernel->AddTopModule(0);
        Get<QLMModule>(id)->Rename(name);
        return id;
    };
    const QLMKERNELID ma = module("MA");
    const QLMKERNELID mb = module("MB");
    const QLMKERNELID mz = module("MZ");
    const QLMKERNELID moved = kernel->AddClass(ma, 0, "Moved");
    const QLMKERNELID stay = kernel->AddClass(ma, 0, "Stay");
    const QLMKERNELID there = kernel->AddClass(mb, 0, "There");
    const QLMKERNELID far = kernel->AddClass(mz, 0, "Far");
    // These uses come from member types and not from relations: the attribute's type lies in MB,
    // the method's return type in MZ, and the parameter's type in MA itself, which counts as no
    // use until the class moves.
    kernel->AddAttribute("there", there, moved);
    kernel->AddParameter("stay", stay, kernel->AddMethod("run", far, moved));
    // Every use counted as the commands count them.
    Project()->BroadcastRefresh();
    auto count = [&](QLMKERNELID client, QLMKERNELID server)
    {
        DWORD n = 0;
        Get<QLMModule>(client)->GetReferenceCounts().Lookup(server, n);
        return n;
    };
    const DWORD basicFromA = count(ma, basicTypesId);
    const DWORD basicFromB = count(mb, basicTypesId);
    ASSERT_EQ(count(ma, mb), 1u);
    ASSERT_EQ(count(ma, mz), 1u);

    kernel->MoveClass(moved, mb);
    EXPECT_EQ(count(ma, mb), 0u);
    EXPECT_EQ(count(ma, mz), 0u);
    EXPECT_EQ(count(mb, mz), 1u);
    EXPECT_EQ(count(mb, ma), 1u); // the parameter's Stay stayed behind
    EXPECT_EQ(Get<QLMModule>(ma)->FindUseOf(Get<QLMModule>(mb)), nullptr);
    EXPECT_EQ(Get<QLMModule>(ma)->FindUseOf(Get<QLMModule>(mz)), nullptr);
    EXPECT_NE(Get<QLMModule>(mb)->FindUseOf(Get<QLMModule>(mz)), nullptr);
    EXPECT_NE(Get<QLMModule>(mb)->FindUseOf(Get<QLMModule>(ma)), nullptr);
    // The constructor and destructor ("Undefined") move their uses as well.
    EXPECT_EQ(count(ma, basicTypesId) + count(mb, basicTypesId), basicFromA + basicFromB);
    // The sum above would also hold if nothing had moved. This shows that some of the uses really
    // left MA.
    EXPECT_LT(count(ma, basicTypesId), basicFromA);

    // What a refresh counts from scratch is what the move left.
    std::vector<DWORD> before;
    // Twelve counts, three clients by four servers, taken in a fixed order so that the two lists
    // can be compared directly. The move adjusts counts step by step, and a full recount must find
    // nothing to correct.
    for (QLMKERNELID client : {ma, mb, mz})
        for (QLMKERNELID server : {ma, mb, mz, basicTypesId})
            before.push_back(count(client, server));
    Project()->BroadcastRefresh();
    std::vector<DWORD> after;
    for (QLMKERNELID client : {ma, mb, mz})
        for (QLMKERNELID server : {ma, mb, mz, basicTypesId})
            after.push_back(count(client, server));
    EXPECT_EQ(before, after);
}

// A browser tree of texts: handles are the nodes.
class TextTree : public RecordingTree
{
public:
    // Children are owned and the parent is a plain pointer back. Nodes live on the heap, so a
    // handle stays valid when the list that holds its node grows.
    struct Node
    {
        std::string text;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    Node* Add(Node* parent, const std::string& text)
    {
        auto node = std::make_unique<Node>();
        node->text = text;
        node->parent = parent;
        // Taken before the move below, which empties the unique_ptr.
        Node* made = node.get();
        (parent != nullptr ? parent->children : top).push_back(std::move(node));
        return made;
    }
    static Node* N(QLMTreeItem item) { return static_cast<Node*>(item); }
    // Top-level nodes have no parent, and their siblings are in top.
    std::vector<std::unique_ptr<Node>>& Siblings(Node* node) { return node->parent != nullptr ? node->parent->children : top; }

    QLMTreeItem GetRootItem() override { return top.empty() ? nullptr : top.front().get(); }
    QLMTreeItem GetChildItem(QLMTreeItem item) override
    {
        return N(item)->children.empty() ? nullptr : N(item)->children.front().get();
    }
    QLMTreeItem GetNextSiblingItem(QLMTreeItem item) override
    {
        auto& list = Siblings(N(item));
        // Stops one short of the end, so that list[i + 1] exists. The last item falls through to
        // null. Writing i + 1 < size also avoids the wrap that size - 1 would have on an empty
        // list.
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
        {
            if (list[i].get() == item)
                return list[i + 1].get();
        }
        return nullptr;
    }
    BOOL ItemHasChildren(QLMTreeItem item) override { return N(item)->children.empty() ? FALSE : TRUE; }
    CString GetItemText(QLMTreeItem item) override { return N(item)->text.c_str(); }
    void Expand(QLMTreeItem item) override { done.push_back("expand " + N(item)->text); }
    void EnsureVisible(QLMTreeItem item) override { done.push_back("show " + N(item)->text); }
    void SelectItem(QLMTreeItem item) override { done.push_back("select " + N(item)->text); }

    std::vector<std::unique_ptr<Node>> top;
    std::vector<std::string> done;
};

TEST_F(FacadeRowsTest, BrowserPathsAreSelectedAndTreesExpanded)
{
    TextTree textTree;
    kernel->SetTreeLink(&textTree);
    TextTree::Node* project = textTree.Add(nullptr, "P");
    TextTree::Node* main = textTree.Add(project, "MainModule");
    TextTree::Node* shopItem = textTree.Add(main, "Shop");
    textTree.Add(shopItem, "Order");
    textTree.Add(nullptr, "Lonely");
    struct Row
    {
        std::vector<const char*> path; // innermost first
        std::vector<std::string> done;
    };
    // The path is followed from its last element inward. For the first row, P, MainModule and Shop
    // are expanded on the way, and Order, the end of the path, is shown and selected without being
    // expanded.
    const Row rows[] = {
        {{"Order", "Shop", "MainModule", "P"},
         {"expand P", "expand MainModule", "expand Shop", "show Order", "select Order"}},
        // A missing element: the last item found is selected.
        {{"Nothing", "MainModule", "P"}, {"expand P", "expand MainModule", "show MainModule", "select MainModule"}},
        // A top-level item without children, or none of that name: nothing.
        {{"Lonely"}, {}},
        {{"Q"}, {}},
    };
    for (const Row& row : rows)
    {
        CStringArray path;
        for (const char* text : row.path)
            path.Add(text);
        // Rows share the tree, so the record of the previous row has to go first.
        textTree.done.clear();
        kernel->SelectTreePath(path);
        EXPECT_EQ(textTree.done, row.done) << row.path.front();
    }
    textTree.done.clear();
    // With no item given, the walk covers the whole tree: a parent before its children, then on to
    // the next top-level item. Items without children, Order and Lonely, are expanded too.
    kernel->ExpandTree(nullptr);
    EXPECT_EQ(textTree.done, (std::vector<std::string>{"expand P", "expand MainModule", "expand Shop", "expand Order",
                                                   "expand Lonely"}));
    // The tree is local to this test, so the kernel gets the fixture's tree back before this one
    // is destroyed.
    kernel->SetTreeLink(&tree);
}

} // namespace
