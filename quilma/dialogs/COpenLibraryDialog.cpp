/*
 * Fills the base dialog's list with the projects it found, leaving out the open one and repeated
 * file titles, and opens the chosen one through the LibraryManager. Every row carries its index
 * into GetFoundFiles as item data, which the base uses to show path and description and OnOpen
 * uses to get the path back. OnOpen closes the dialog first and then either reports that the
 * library is already open or opens it.
 */
#include "quilma/dialogs/COpenLibraryDialog.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/ModalHook.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <set>
#include <string>

IMPLEMENT_DYNAMIC(COpenLibraryDialog, CProjectBrowserDialog)

BEGIN_MESSAGE_MAP(COpenLibraryDialog, CProjectBrowserDialog)
    ON_BN_CLICKED(COpenLibraryDialog::kOpen, OnOpen)
    ON_NOTIFY(NM_DBLCLK, CProjectBrowserDialog::kList, OnDblClkList)
END_MESSAGE_MAP()

COpenLibraryDialog::COpenLibraryDialog(const CString& folders, QLMKernelInterface& kernel, LibraryManager& libraries,
                                       CWnd* pParentWnd)
    : CProjectBrowserDialog(IDD, pParentWnd, folders), m_kernel(kernel), m_libraries(libraries)
{
}

BOOL COpenLibraryDialog::OnInitDialog()
{
    CProjectBrowserDialog::OnInitDialog();
    const CString projectDir = m_kernel.GetProjectDir();
    // With no project directory the path stays empty, so no found file is taken for the open
    // project.
    const CString openFile =
        projectDir.IsEmpty() ? CString() : AfxPathJoin(projectDir, m_kernel.GetProjectName() + ".prj");
    std::set<std::string> titles;
    const CStringArray& found = GetFoundFiles();
    for (int j = 0; j < found.GetSize(); ++j)
    {
        if (found[j] == openFile)
            continue;
        Project project(found[j]);
        const CString name = project.GetName();
        if (name.IsEmpty())
            continue;
        // File titles compare exactly, as the file system names them.
        if (!titles.insert(std::string(AfxGetFileName(found[j]).GetString())).second)
        {
            // For /a/x/p.prj and /b/y/p.prj the second insertion fails: the first keeps its row,
            // the second is reported and left out.
            CString message;
            message.Format("Ambiguous open library.\n%s exists more than once in specified directories.",
                           name.GetString());
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            continue;
        }
        const int item = GetList().InsertItem(GetList().GetItemCount(), name, 0);
        // The index j is stored because skipped files make it differ from the row: if found[0] is
        // the open project, found[1] lands in row 0 with data 1.
        GetList().SetItemData(item, DWORD_PTR(j));
    }
    if (GetList().GetItemCount() == 0)
    {
        SetDlgItemText(kDescription, "No libraries available.");
        for (UINT id : {kGraphical, kSourceCode, kOpen})
            if (CWnd* control = GetDlgItem(int(id)))
                control->EnableWindow(FALSE);
    }
    CheckDlgButton(kSourceCode, 1);
    m_resizer.Follow(kGraphical, 0, 1, 0, 0);
    m_resizer.Follow(kSourceCode, 0, 1, 0, 0);
    m_resizer.Follow(kList, 0, 0, 1, 1);
    m_resizer.Follow(kPath, 0, 1, 1, 0);
    m_resizer.Follow(kDescription, 0, 1, 1, 0);
    m_resizer.Follow(CDialogResizer::FindChildWithText(*this, "Description:"), 0, 1, 0, 0);
    m_resizer.Follow(kOpen, 1, 1, 0, 0);
    m_resizer.Follow(IDCANCEL, 1, 1, 0, 0);
    m_resizer.Start(*this);
    return TRUE;
}

void COpenLibraryDialog::OnSize(UINT nType, int cx, int cy)
{
    CProjectBrowserDialog::OnSize(nType, cx, cy);
    m_resizer.OnSize(*this, cx, cy);
}

void COpenLibraryDialog::OnDblClkList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    OnOpen();
}

void COpenLibraryDialog::OnOpen()
{
    const int selected = GetList().GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
    {
        GetList().SetFocus();
        return;
    }
    const CString path = GetFoundFiles()[int(GetList().GetItemData(selected))];
    // Source code (2) is also the choice when neither button is checked.
    const int flags = IsDlgButtonChecked(kGraphical) ? 1 : 2;
    // EndDialog just marks the dialog as finished, so the rest of this method still runs. The
    // dialog's result is IDOK even when the library turns out to be open already or OpenLibrary
    // returns null.
    EndDialog(IDOK);
    const int open = m_libraries.FindByPath(path);
    if (open >= 0)
    {
        CString message;
        message.Format("%s is already opened.", m_libraries.GetAt(open)->GetFileTitle().GetString());
        AfxMessageBox(message, MB_ICONINFORMATION);
        return;
    }
    // This Project has an empty path and is attached to the kernel just for this step; Detach runs
    // before it is destroyed, whether or not a library was opened.
    Project working(CString{});
    working.Attach(&m_kernel);
    if (Library* library = m_libraries.OpenLibrary(path, flags))
        working.GetDelegatedClassesDocument(library);
    working.Detach();
}
