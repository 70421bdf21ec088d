// The facade's rows that reach the shell: the output window, the source-text
// windows and the browser tree.

#include "quilma/kernel/QLMKernelInterface.h"

#include "framework/core/PathUtil.h"

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProject.h"

#include <cstdint>

namespace
{
// The document value that stands for a project opened instead of a document.
CDocument* const kProjectOpened = reinterpret_cast<CDocument*>(std::uintptr_t(0xAA));
} // namespace

void QLMKernelInterface::ShowOutput(const CString& text)
{
    if (m_application == nullptr)
        return;
    m_application->ShowOutputBar();
    m_application->AddOutputLine(3, text, 2, 2);
}

CDocument* QLMKernelInterface::OpenTextFile(const CString& path)
{
    if (m_application == nullptr)
        return nullptr;
    // Code files are recorded as generation named them, beside the project.
    const CString folder = GetProjectDir();
    const CString file =
        !path.IsEmpty() && !AfxIsAbsolutePath(path) && !folder.IsEmpty() ? AfxPathJoin(folder, path) : path;
    m_application->SaveAndCloseDocuments(file);
    return m_application->OpenDocumentFile(file);
}

BOOL QLMKernelInterface::OpenClassCode(QLMKERNELID cls, BOOL header)
{
    CDocument* document = OpenTextFile(GetCodeFilePath(cls, header));
    if (!header || document == nullptr || document == kProjectOpened || m_application == nullptr)
        return TRUE;
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(cls) : nullptr;
    if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMClass)))
        m_application->ShowClassHeader(document, static_cast<QLMClass*>(entity));
    return TRUE;
}

void QLMKernelInterface::SelectTreePath(const CStringArray& path)
{
    IProjectList* tree = m_treeLink.GetTree();
    const int count = int(path.GetSize());
    if (tree == nullptr || count == 0)
        return;
    // The top-level item named by the last element.
    QLMTreeItem item = tree->GetRootItem();
    while (item != nullptr && tree->GetItemText(item) != path[count - 1])
        item = tree->GetNextSiblingItem(item);
    if (item == nullptr || !tree->ItemHasChildren(item))
        return;
    tree->Expand(item);
    // Down the path while each element is found; an item without children ends it.
    for (int i = count - 2; i >= 0; --i)
    {
        if (!tree->ItemHasChildren(item))
            break;
        QLMTreeItem child = tree->GetChildItem(item);
        while (child != nullptr && tree->GetItemText(child) != path[i])
            child = tree->GetNextSiblingItem(child);
        if (child == nullptr)
            break;
        item = child;
        if (tree->ItemHasChildren(item))
            tree->Expand(item);
    }
    tree->EnsureVisible(item);
    tree->SelectItem(item);
}

void QLMKernelInterface::ExpandTree(QLMTreeItem item)
{
    IProjectList* tree = m_treeLink.GetTree();
    if (tree == nullptr)
        return;
    if (item == nullptr)
        item = tree->GetRootItem();
    for (; item != nullptr; item = tree->GetNextSiblingItem(item))
    {
        tree->Expand(item);
        if (tree->ItemHasChildren(item))
            ExpandTree(tree->GetChildItem(item));
    }
}
