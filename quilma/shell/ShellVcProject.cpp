#include "quilma/shell/ShellVcProject.h"

#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/ui/CDlgClassWizard.h"

BOOL ShellVcProject::IsProjectAttached()
{
    return CLWManager::HasInstance() && CLWManager::GetInstance()->IsProjectAttached();
}

void ShellVcProject::AttachProject(CGraficDoc* classDiagram)
{
    CLWManager::GetInstance()->AttachProject(classDiagram);
}

void ShellVcProject::UpdateCodeFromModel()
{
    CLWManager::GetInstance()->UpdateCodeFromModel();
}

void ShellVcProject::ReloadProject()
{
    CLWManager::GetInstance()->ReloadProject();
}

void ShellVcProject::ChangeProjectPath()
{
    CLWManager::GetInstance()->ChangeProjectPath();
}

void ShellVcProject::RunClassWizard()
{
    CDlgClassWizard dialog(nullptr);
    dialog.DoModal();
}
