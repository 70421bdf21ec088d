#pragma once
// The dialog objects of the object scenarios as the framework classes read
// them: a dialog's controls with their resource identifiers, kinds and
// handlers, and the handler lists of the controls.

#include "quilma/codegen/CLWDialogControls.h"

class CLWDialogObjectAccess : public ICLWDialogAccess
{
public:
    // Nothing for an entity that is no dialog object.
    std::vector<CLWDialogControl> GetControls(QLMProjectEntity* dialog) override;
    void RemoveControlHandler(QLMProjectEntity* control, QLMMethod* handler) override;
    QLMMethod* AddControlHandler(QLMProjectEntity* control, const CString& name) override;
};
