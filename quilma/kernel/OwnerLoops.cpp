/*
 * Detects owner references that run in a circle and turns what a project read noticed into an
 * exception. Constructing a watch makes it the current one of its thread and destroying it puts
 * the outer one back, so the static notes reach the innermost read. A note only sets a flag;
 * Refuse joins the flags with a check of the registered entities and throws.
 */
#include "quilma/kernel/OwnerLoops.h"

#include "quilma/kernel/QLMProject.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace
{
// The read being watched on this thread (project reads run on one thread).
thread_local ProjectFileWatch* t_watch = nullptr;
} // namespace

CProjectFileException::CProjectFileException(const CString& fileName, const CString& reason)
    : CArchiveException(CArchiveException::genericException, fileName), m_reason(reason)
{
}

BOOL CProjectFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    const CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    const CString text = name + " is damaged: " + m_reason;
    // Leaves room for the terminator: with nMaxError 10 at most 9 characters are copied, and the
    // zero lands at index 9 or earlier.
    const std::size_t n = std::min<std::size_t>(std::size_t(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, text.GetString(), n);
    lpszError[n] = '\0';
    return TRUE;
}

bool OwnersLoop(QLMProjectEntity* entity)
{
    // One walker takes two steps for the other's one: they meet only on a circle.
    QLMProjectEntity* slow = entity;
    QLMProjectEntity* fast = entity;
    // slow needs no null check because it only follows where fast has been. With A owned by B and
    // B by A, the walkers stand at B and A after one round and both at A after the second.
    while (fast != nullptr && fast->GetOwner() != nullptr)
    {
        slow = slow->GetOwner();
        fast = fast->GetOwner()->GetOwner();
        if (slow == fast)
            return true;
    }
    return false;
}

bool HasOwnerLoop(QLMProject* project)
{
    if (project == nullptr)
        return false;
    // Entities whose owners are known to end (at the project or nowhere).
    std::unordered_set<QLMProjectEntity*> settled;
    std::unordered_set<QLMProjectEntity*> onWalk;
    std::vector<QLMProjectEntity*> walk;
    QLMIdArray& ids = project->GetIdList();
    settled.reserve(std::size_t(ids.GetSize()));
    for (int i = 0; i < int(ids.GetSize()); ++i)
    {
        onWalk.clear();
        walk.clear();
        for (QLMProjectEntity* at = project->GetEntity(ids[i]); at != nullptr && settled.count(at) == 0;
             at = at->GetOwner())
        {
            // Only this walk's entities are in onWalk, so meeting one again proves a circle;
            // reaching a settled one just ends the walk.
            if (!onWalk.insert(at).second)
                return true;
            walk.push_back(at);
        }
        settled.insert(walk.begin(), walk.end());
    }
    return false;
}

ProjectFileWatch::ProjectFileWatch() : m_outer(t_watch)
{
    t_watch = this;
}

ProjectFileWatch::~ProjectFileWatch()
{
    t_watch = m_outer;
}

bool ProjectFileWatch::NoteUnplaced(QLMProjectEntity* entity)
{
    if (!OwnersLoop(entity))
        return false;
    if (t_watch != nullptr)
        t_watch->m_found = true;
    return true;
}

void ProjectFileWatch::NoteSharedId()
{
    if (t_watch != nullptr)
        t_watch->m_sharedId = true;
}

void ProjectFileWatch::Refuse(QLMProject* project, const CString& fileName) const
{
    // The flag is tested first, which spares the walk over all identifiers; a loop is reported
    // before a shared identifier when a file has both.
    if (m_found || HasOwnerLoop(project))
        throw CProjectFileException(fileName, "the owners of its model elements form a loop.");
    if (m_sharedId)
        throw CProjectFileException(fileName, "two of its model elements have the same identifier.");
}
