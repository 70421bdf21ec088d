#include "quilma/shell/ProjectLocationDialog.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CommonDialogs.h"

BOOL QlmAskProjectLocation(CString& name, CString& directory)
{
    // The "Save As" file dialog stands for the new-project dialog: the chosen
    // path names the folder and, by its title, the project.
    CFileDialog dialog(FALSE, nullptr, AfxPathJoin(directory, name), OFN_HIDEREADONLY, nullptr, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    CString title = AfxGetFileName(path);
    if (title.GetLength() > 4 && title.Right(4) == ".prj")
        title = title.Left(title.GetLength() - 4);
    name = title;
    directory = AfxGetFolder(path);
    return TRUE;
}
