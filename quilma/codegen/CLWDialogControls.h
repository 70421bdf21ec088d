#pragma once
// What a framework class reads of the dialog object it is bound to: the
// dialog's controls in order, each with its resource identifier, its kind and
// its message handlers, and the removal of one handler from its control. The
// dialog objects belong to the object scenarios; they install the
// implementation. Without one a dialog shows no controls.

#include "framework/core/CString.h"

#include <vector>

class CGraficDoc;
class QLMMethod;
class QLMProjectEntity;
struct RCDialogTemplate;

struct CLWDialogControl
{
    QLMProjectEntity* control = nullptr;
    CString resourceId;
    CString kind;
    std::vector<QLMMethod*> handlers;
};

class ICLWDialogAccess
{
public:
    virtual ~ICLWDialogAccess() = default;
    virtual std::vector<CLWDialogControl> GetControls(QLMProjectEntity* dialog) = 0;
    // Takes the handler out of its control's list.
    virtual void RemoveControlHandler(QLMProjectEntity* control, QLMMethod* handler) = 0;
    // A new registered handler of the control, or null when it handles the
    // notification already.
    virtual QLMMethod* AddControlHandler(QLMProjectEntity* control, const CString& name) = 0;

    // The resource script's dialogs as dialog and control objects of the
    // scenario, their mock-ups drawn in its object diagram at the templates'
    // places. Without an implementation nothing is made.
    virtual void AddDialogObjects(CGraficDoc* objectDiagram, DWORD scenarioId,
                                  std::vector<RCDialogTemplate>& dialogs)
    {
        (void)objectDiagram;
        (void)scenarioId;
        (void)dialogs;
    }
    // The scenario's dialogs brought in step with the script's: kept ones
    // take the new size, caption and controls, new ones are added, gone ones
    // deleted with their mock-ups. One line for each dialog or control
    // added or removed.
    virtual std::vector<CString> RefreshDialogObjects(CGraficDoc* objectDiagram, DWORD scenarioId,
                                                      std::vector<RCDialogTemplate>& dialogs)
    {
        (void)objectDiagram;
        (void)scenarioId;
        (void)dialogs;
        return {};
    }
    // The scenario's dialog object of that resource identifier, or null.
    virtual QLMProjectEntity* FindDialogObject(DWORD scenarioId, const CString& resourceText)
    {
        (void)scenarioId;
        (void)resourceText;
        return nullptr;
    }
};

ICLWDialogAccess* GetCLWDialogAccess();
void SetCLWDialogAccess(ICLWDialogAccess* access);
// The controls of the dialog through the installed access; none without it
// or without a dialog.
std::vector<CLWDialogControl> CLWDialogControls(QLMProjectEntity* dialog);
