#pragma once
// The class diagram's Visual C++ commands handed to the class-wizard engine
// and its dialog.

#include "quilma/diagrams/VcProjectCommands.h"

class ShellVcProject : public IVcProjectCommands
{
public:
    BOOL IsProjectAttached() override;
    void AttachProject(CGraficDoc* classDiagram) override;
    void UpdateCodeFromModel() override;
    void ReloadProject() override;
    void ChangeProjectPath() override;
    void RunClassWizard() override;
};
