/*
 * Brackets the read of a second project with state saved on entry and put back on exit. The
 * constructor records the collector's mark, the facade's version text and the manager's
 * stereotypes; ReadVersion and ReadProject then take their parts from the archive in that order.
 * The destructor restores the version in either case and undoes the rest unless Succeeded was
 * called, so an exception thrown by a reader rolls the read back by unwinding alone.
 */
#include "quilma/kernel/SideProjectRead.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "quilma/kernel/DeepArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/OwnerLoops.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/StereotypeManager.h"

#include <algorithm>

namespace
{
int g_depth = 0;
}

SideProjectRead::SideProjectRead()
{
    ++g_depth;
    m_mark = GarbageCollector::GetInstance()->Mark();
    if (QLMKernelInterface* kernel = GetKernelInterface())
        m_version = kernel->GetVersion();
    if (StereotypeManager::HasInstance())
    {
        CObList& stereotypes = StereotypeManager::GetInstance()->GetStereotypes();
        for (POSITION pos = stereotypes.GetHeadPosition(); pos != nullptr;)
            m_stereotypes.push_back(stereotypes.GetNext(pos));
    }
    QLMProject::BeginSideRead();
}

SideProjectRead::~SideProjectRead()
{
    QLMProject::EndSideRead();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr)
        kernel->SetVersion(m_version);
    if (!m_succeeded)
    {
        if (StereotypeManager::HasInstance())
        {
            CObList& stereotypes = StereotypeManager::GetInstance()->GetStereotypes();
            for (POSITION pos = stereotypes.GetHeadPosition(); pos != nullptr;)
            {
                // GetNext moves on before the removal, because RemoveAt makes the position it is
                // given unusable.
                POSITION here = pos;
                CObject* stereotype = stereotypes.GetNext(pos);
                if (std::find(m_stereotypes.begin(), m_stereotypes.end(), stereotype) == m_stereotypes.end())
                    stereotypes.RemoveAt(here);
            }
        }
        if (kernel != nullptr && QLMProject::GetReadNesting() == 0)
            kernel->ClearLoadedEntities();
        // Freed only after the list is pruned, so the manager keeps no pointer to a stereotype
        // this read made.
        GarbageCollector::GetInstance()->FreeSince(m_mark);
    }
    --g_depth;
}

CString SideProjectRead::ReadVersion(CArchive& ar)
{
    // The count includes this object: the sixteenth nested read passes, the seventeenth throws
    // before it takes anything from the archive.
    if (g_depth > kMaxDepth)
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    CString version;
    ar >> version;
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->SetVersion(version);
    return version;
}

QLMProject* SideProjectRead::ReadProject(CArchive& ar)
{
    QLMProject* project = nullptr;
    ProjectFileWatch loops;
    DeepArchive::Run(ar, [&] { project = static_cast<QLMProject*>(ar.ReadObject(RUNTIME_CLASS(QLMProject))); });
    if (project == nullptr)
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    loops.Refuse(project, ar.m_strFileName);
    return project;
}
