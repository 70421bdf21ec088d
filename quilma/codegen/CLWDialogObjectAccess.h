#pragma once
// The dialog objects of the object scenarios as the framework classes and the
// class-wizard engine use them: a dialog's controls with their resource
// identifiers, kinds and handlers, the handler lists of the controls, and the
// resource script's dialogs made, refreshed and found as dialog objects with
// their mock-ups in the scenario's object diagram.

#include "quilma/codegen/CLWDialogControls.h"

class CLWDialogObjectAccess : public ICLWDialogAccess
{
public:
    // Nothing for an entity that is no dialog object.
    std::vector<CLWDialogControl> GetControls(QLMProjectEntity* dialog) override;
    void RemoveControlHandler(QLMProjectEntity* control, QLMMethod* handler) override;
    QLMMethod* AddControlHandler(QLMProjectEntity* control, const CString& name) override;

    // Each template a dialog object named by its caption, with a control
    // object per control named by its identifier, and its mock-up placed at
    // the template's centre. Nothing without a scenario of that id.
    void AddDialogObjects(CGraficDoc* objectDiagram, DWORD scenarioId,
                          std::vector<RCDialogTemplate>& dialogs) override;
    // Kept dialogs keep their objects, place and the controls whose
    // identifier stays (with their handlers and links); their mock-ups take
    // the script's size, caption and control rectangles. Controls gone are
    // deleted; new dialogs are stacked from the origin; dialogs gone are
    // deleted with their mock-ups.
    std::vector<CString> RefreshDialogObjects(CGraficDoc* objectDiagram, DWORD scenarioId,
                              std::vector<RCDialogTemplate>& dialogs) override;
    QLMProjectEntity* FindDialogObject(DWORD scenarioId, const CString& resourceText) override;
};
