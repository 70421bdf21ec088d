#pragma once
// What the class diagram's Visual C++ commands call: the class-wizard engine
// and its dialog live above the diagrams, so the program installs them here.
// Without an installation no project counts as attached and the commands do
// nothing.

#include "framework/core/WinTypes.h"

class CGraficDoc;

class IVcProjectCommands
{
public:
    virtual ~IVcProjectCommands() = default;
    // The engine's project folder followed by its ClassWizard file name is
    // not empty.
    virtual BOOL IsProjectAttached() = 0;
    // "&Atach VC project ..." on the class diagram that received it.
    virtual void AttachProject(CGraficDoc* classDiagram) = 0;
    virtual void UpdateCodeFromModel() = 0;
    virtual void ReloadProject() = 0;
    virtual void ChangeProjectPath() = 0;
    // The modal Class Wizard dialog without owner window.
    virtual void RunClassWizard() = 0;
};

IVcProjectCommands* GetVcProjectCommands();
void SetVcProjectCommands(IVcProjectCommands* commands);
