#pragma once
// The manager of plain project containers; it shares the number pool.

#include "framework/core/CString.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/ProjectManagerTemplate.h"

class ProjectManager : public ProjectManagerTemplate<Project>
{
public:
    const CString& GetDefaultName() const { return m_defaultName; }

private:
    CString m_defaultName = "NewProject";
};
