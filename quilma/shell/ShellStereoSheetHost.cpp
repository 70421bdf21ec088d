/*
 * Runs the entity selection dialog modally and sets the caller's pointer only when it ends with
 * IDOK.
 */
#include "quilma/shell/ShellStereoSheetHost.h"

#include "quilma/dialogs/CDlgSelectEntity.h"

BOOL ShellStereoSheetHost::SelectEntity(CWnd* parent, QLMProjectEntity*& chosen)
{
    CDlgSelectEntity dialog(parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    chosen = dialog.GetEntity();
    return TRUE;
}
