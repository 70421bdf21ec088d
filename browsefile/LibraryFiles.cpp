/*
 * Answers the library-entity questions from a cache kept per project and file text. A question
 * passes through the shared rule to two per-file tests, whose entry AnswersOf finds; the first
 * node to need an answer fills it in through the uncached test. The last entry and the last two
 * parents are tried before any search.
 */
#include "browsefile/LibraryFiles.h"

#include "browsefile/LibraryEntity.h"
#include "browsefile/LibraryEntityRule.h"
#include "browsefile/vxlpriv.h"

bool VxlLibraryFiles::IsLibraryEntity(VxlNode* node)
{
    return vxl::IsLibraryEntityBy(node, [this](VxlNode* n) { return IsLibraryFile(n); });
}

bool VxlLibraryFiles::IsInOwnModuleFile(const VxlNode* node)
{
    const char* file = node != nullptr ? node->GetFile() : nullptr;
    if (file == nullptr || *file == 0)
        return false;
    Answers& answers = AnswersOf(node);
    if (answers.ownModule < 0)
        answers.ownModule = VxlIsInOwnModuleFile(node) ? 1 : 0;
    return answers.ownModule == 1;
}

// m_lastAnswers points into m_projects, so the two must be cleared together. The parents in
// m_above are matched by address alone, and a new node could lie at an old one's address.
void VxlLibraryFiles::Forget()
{
    m_projects.clear();
    m_above[0] = m_above[1] = Above{};
    m_lastProject = nullptr;
    m_lastFile = nullptr;
    m_lastAnswers = nullptr;
}

bool VxlLibraryFiles::IsLibraryFile(VxlNode* node)
{
    return (node->GetKind() & VXL_KIND_POSITION) && IsInProjectDirectory(node) && !IsInOwnModuleFile(node);
}

bool VxlLibraryFiles::IsInProjectDirectory(VxlNode* node)
{
    // A node's own answer, once it has one, is kept whatever the folders are since.
    if (node->GetFlags() & VXL_F_INPROJECT)
        return node->m_inProject == 1;
    const char* file = node->GetFile();
    if (!(node->GetKind() & VXL_KIND_POSITION) || file == nullptr || *file == 0)
        return false;
    Answers& answers = AnswersOf(node);
    // The first node of a file works the answer out itself; those after it are given a copy.
    if (answers.inFolder < 0) {
        answers.inFolder = node->IsInProjectDirectory() ? 1 : 0;
        return answers.inFolder == 1;
    }
    // Kept on the node as the node keeps the answer it works out itself.
    if (node->GetParent() != nullptr) {
        node->m_flags |= VXL_F_INPROJECT;
        node->m_inProject = answers.inFolder;
    }
    return answers.inFolder == 1;
}

VxlLibraryFiles::Answers& VxlLibraryFiles::AnswersOf(const VxlNode* node)
{
    const VxlNode* project = ProjectAbove(node);
    const char* file = node->GetFile();
    // Most entities name the very string of the entity before them.
    if (m_lastAnswers != nullptr && project == m_lastProject && file == m_lastFile)
        return *m_lastAnswers;
    FileAnswers& files = m_projects[project];
    auto found = files.find(std::string_view(file));
    if (found == files.end())
        found = files.emplace(file, Answers{}).first;
    m_lastProject = project;
    m_lastFile = file;
    // Entries of an unordered_map stay in place when it grows, so this pointer holds until the
    // maps are cleared.
    m_lastAnswers = &found->second;
    return found->second;
}

const VxlNode* VxlLibraryFiles::ProjectAbove(const VxlNode* node)
{
    const VxlNode* parent = node->GetParent();
    if (parent == nullptr)
        return nullptr;
    for (const Above& above : m_above)
        if (above.parent == parent)
            return above.project;
    // Folders count for a "prj" record, modules for every kind of project.
    auto isProject = [](const VxlNode* n) {
        const char* tag = n->GetTag();
        return n->GetKind() == VXL_K_PROJECT || (tag[0] == 'p' && tag[1] == 'r' && tag[2] == 'j' && tag[3] == 0);
    };
    const VxlNode* project = parent;
    while (project != nullptr && !isProject(project))
        project = project->GetParent();
    // The two slots are overwritten in turn: after parents A, B and C, C stands in A's place. A
    // null project is kept too, which saves climbing to the root again.
    m_above[m_aboveNext] = Above{parent, project};
    m_aboveNext ^= 1;
    return project;
}
