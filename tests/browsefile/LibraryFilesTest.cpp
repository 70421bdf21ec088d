// The library-entity test of a walk that keeps its files' answers: the very
// answers and in-project flags of the test that works each node out alone,
// and answers that follow the project's folders and modules once forgotten.
#include "BrowseTestSupport.h"

#include "browsefile/LibraryEntity.h"
#include "browsefile/LibraryFiles.h"

#include <string>
#include <vector>

namespace {

using LibraryFiles = BrowseTest;

VxlNode* Put(VxlNode* parent, VxlNode* child, const char* name, const char* file = nullptr)
{
    child->SetString(child->m_name, name);
    if (file != nullptr)
        child->SetFileName(file);
    return parent->AppendChild(child);
}

// Include folders, own module files, namespaces mixing both, a node whose
// answer came with the file, a project kind without folders of its own
// (whose modules count below it only), and entities under no project.
void BuildTree(VxlNode& root)
{
    auto* project = static_cast<VxlProject*>(root.AppendChild(new VxlProject));
    project->AddDirectory("/inc");
    project->AddDirectory("/opt/lib");
    VxlNode* module = Put(project, new VxlModule, "/src/a.cpp");
    Put(project, new VxlModule, "/inc/own.h");
    VxlNode* a = Put(module, new VxlClass, "A", "/src/a.h");
    Put(a, new VxlAttribute, "m", "/src/a.h");
    VxlNode* lib = Put(module, new VxlClass, "L", "/inc/lib.h");
    Put(lib, new VxlMethod, "f", "/inc/lib.h");
    Put(lib, new VxlAttribute, "g", "/opt/lib/deep/x.h");
    Put(module, new VxlClass, "L2", "/inc/lib.h");
    Put(module, new VxlClass, "Own", "/inc/own.h");
    VxlNode* mixed = Put(module, new VxlNameSpace, "N", "/inc/lib.h");
    Put(mixed, new VxlClass, "X", "/src/a.h");
    VxlNode* pure = Put(module, new VxlNameSpace, "M", "/inc/lib.h");
    Put(pure, new VxlClass, "Y", "/inc/lib.h");
    VxlNode* marked = Put(module, new VxlClass, "Marked", "/src/marked.h");
    marked->m_flags |= VXL_F_INPROJECT;
    marked->m_inProject = 1;
    Put(module, new VxlClass, "Empty", "");
    Put(module, new VxlClass, "Vc", "/inc/vc.h");

    VxlNode* vc = Put(project, new VxlNameSpace, "vc");
    vc->m_kind = VXL_K_PROJECT;
    VxlNode* vcModule = Put(vc, new VxlModule, "/x/m.cpp");
    Put(vc, new VxlModule, "/inc/vc.h");
    Put(vcModule, new VxlClass, "Z", "/inc/vc.h");
    Put(vcModule, new VxlClass, "W", "/inc/lib.h");

    VxlNode* loose = Put(&root, new VxlModule, "/loose.cpp");
    Put(loose, new VxlClass, "Q", "/inc/lib.h");
}

std::vector<VxlNode*> AllBelow(VxlNode& root)
{
    std::vector<VxlNode*> nodes;
    for (VxlNode* n = root.GetNextInTree(&root); n != nullptr; n = root.GetNextInTree(n))
        nodes.push_back(n);
    return nodes;
}

VxlNode* ByName(VxlNode& root, const char* name)
{
    for (VxlNode* n : AllBelow(root))
        if (n->GetName() != nullptr && std::string(n->GetName()) == name)
            return n;
    return nullptr;
}

TEST_F(LibraryFiles, AnswerAndFlagEveryNodeAsTheTestOfOneNode)
{
    VxlNode alone, walked;
    BuildTree(alone);
    BuildTree(walked);
    const std::vector<VxlNode*> one = AllBelow(alone), other = AllBelow(walked);
    ASSERT_EQ(one.size(), other.size());
    VxlLibraryFiles files;
    int libraries = 0;
    // Each node, then its parent, as the browser asks for a member.
    for (size_t i = 0; i < one.size(); ++i) {
        for (int parent = 0; parent < 2; ++parent) {
            VxlNode* a = parent ? one[i]->GetParent() : one[i];
            VxlNode* b = parent ? other[i]->GetParent() : other[i];
            const bool library = VxlIsLibraryEntity(a);
            EXPECT_EQ(files.IsLibraryEntity(b), library) << b->GetName();
            EXPECT_EQ(files.IsInOwnModuleFile(b), VxlIsInOwnModuleFile(a)) << b->GetName();
            libraries += library;
        }
    }
    EXPECT_GT(libraries, 0);
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(other[i]->GetFlags(), one[i]->GetFlags()) << one[i]->GetName();
        EXPECT_EQ(other[i]->m_inProject, one[i]->m_inProject) << one[i]->GetName();
    }
    // The cases above, by name.
    const struct {
        const char* name;
        bool library;
    } rows[] = {{"A", false}, {"L", true},  {"f", true},      {"g", true},      {"L2", true}, {"Own", false},
                {"N", false}, {"X", false}, {"M", true},      {"Y", true},      {"Marked", true},
                {"Empty", false}, {"Vc", true}, {"Z", false}, {"W", true},     {"Q", false}};
    for (const auto& row : rows)
        EXPECT_EQ(files.IsLibraryEntity(ByName(walked, row.name)), row.library) << row.name;
}

TEST_F(LibraryFiles, ForgottenAnswersFollowTheProjectsModulesAndFolders)
{
    VxlNode root;
    BuildTree(root);
    auto* project = static_cast<VxlProject*>(root.GetFirstChild());
    VxlNode* module = project->GetFirstChild();
    VxlNode* first = Put(module, new VxlClass, "First", "/opt/new/p.h");
    VxlNode* later = Put(module, new VxlClass, "Later", "/opt/new/p.h");
    VxlLibraryFiles files;
    EXPECT_TRUE(files.IsLibraryEntity(ByName(root, "L")));
    EXPECT_FALSE(files.IsLibraryEntity(first));

    // The library header becomes a module of the project; a new include folder holds p.h.
    Put(project, new VxlModule, "/inc/lib.h");
    project->AddDirectory("/opt/new");
    files.Forget();
    EXPECT_FALSE(files.IsLibraryEntity(ByName(root, "L2")));
    EXPECT_TRUE(files.IsInOwnModuleFile(ByName(root, "L2")));
    EXPECT_TRUE(files.IsLibraryEntity(later));
    // The node asked before keeps the answer it was given, as it does alone.
    EXPECT_FALSE(files.IsLibraryEntity(first));
    EXPECT_FALSE(first->IsInProjectDirectory());
}

} // namespace
