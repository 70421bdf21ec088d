// The check a save makes before it writes anything: the project file it
// would write must open again as it is.

#include "quilma/shell/CQuilmaApp.h"

#include "framework/ui/ModalHook.h"
#include "quilma/kernel/QLMProject.h"

BOOL CQuilmaApp::CheckProjectBeforeSave()
{
    QLMProject* project = m_kernel->GetProject();
    ScenarioFault fault;
    if (project == nullptr || !project->FindScenarioFault(fault))
        return TRUE;
    CString text = "Quilma did not save project " + m_kernel->GetProjectName() + ": " + fault.text +
                   ".\nThe files on disk are as they were.";
    ShowSaveFailure(text);
    return FALSE;
}
