#include "quilma/shell/ProjectLocationDialog.h"

#include "framework/ui/CWinApp.h"
#include "quilma/dialogs/CDLGNewProject.h"
#include "quilma/shell/InterruptedSaveFolder.h"

BOOL QlmAskProjectLocation(CString& name, CString& directory)
{
    // The new-project dialog starts in the user's last parent folder, which
    // it remembers itself.
    CDLGNewProject dialog(AfxGetMainWnd());
    dialog.m_strProjectName = name;
    // A folder that a killed Save As left without its project is taken over.
    dialog.m_prepareFolder = [](const CString& folder, const CString& projectName)
    { QlmClearInterruptedSaveFolder(AfxGetMainWnd(), folder, projectName + ".prj"); };
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = dialog.m_strProjectName;
    directory = dialog.m_strParentFolder;
    return TRUE;
}
