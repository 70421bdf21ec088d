// The main frame's browser commands: the browser filter and Find.

#include "quilma/dialogs/CDlgFilterEntities.h"
#include "quilma/dialogs/CDlgFindEntity.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

void CMainFrame::OnBrowserOptions()
{
    CProjectBar* bar = GetProjectBar();
    if (bar == nullptr)
        return;
    CDlgFilterEntities& filter = bar->GetBrowserFilter();
    if (filter.DoModal() == IDOK && filter.IsChanged())
        RebuildBrowserTree(false);
}

void CMainFrame::OnBrowserFind()
{
    // The dialog deletes itself when its window goes.
    auto* dialog = new CDlgFindEntity(nullptr);
    if (dialog->GetSafeHwnd() == nullptr)
    {
        delete dialog;
        return;
    }
    dialog->ShowWindow(SW_SHOW);
}
