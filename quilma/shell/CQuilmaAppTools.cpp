// The application's File, Tools, Options and Help commands: project and Petal import,
// the Options sheet, the user directory, the About box.

#include "quilma/shell/CQuilmaApp.h"

#include "framework/core/CException.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CDirectoryPropertyPage.h"
#include "quilma/dialogs/CNewDirDialog.h"
#include "quilma/dialogs/COpenLibraryDialog.h"
#include "quilma/dialogs/DLGGeneralOptions.h"
#include "quilma/import/ImportExport.h"
#include "quilma/kernel/CQLMKernelInterfaceImport.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/CAboutQuilmaDlg.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CAddInsPropertyPage.h"
#include "quilma/shell/ShellStrings.h"

#include <exception>

void CQuilmaApp::OnImportProject()
{
    if (m_kernel->GetProject() == nullptr)
        return;
    CQLMKernelInterfaceImport importer(m_kernel.get(), nullptr);
    const int librariesBefore = int(m_kernel->GetProject()->GetProjectLibs().GetSize());
    bool failed = false;
    CString failure;
    try
    {
        importer.Run(nullptr);
    }
    catch (CException& e)
    {
        failed = true;
        failure = e.GetErrorMessage();
    }
    catch (std::exception&)
    {
        failed = true;
    }
    if (failed)
    {
        // The files before the damaged one stay imported; what the damaged
        // one had built went with its reader. The message names the file.
        const CString* file = importer.GetFileInProgress();
        const CString name = file != nullptr ? *file : CString();
        if (failure.IsEmpty() || (!name.IsEmpty() && failure.Find(name) < 0))
            failure = CArchiveException(CArchiveException::generic, name).GetErrorMessage();
        AfxMessageBox(failure, MB_ICONERROR);
    }
    // The libraries taken in are saved with the project.
    if (m_kernel->GetProject() != nullptr &&
        int(m_kernel->GetProject()->GetProjectLibs().GetSize()) != librariesBefore)
        SetProjectModified();
    ArrangeAllDiagrams();
}

void CQuilmaApp::OnImportPetal()
{
    if (!CloseProject())
        return;
    CFileDialog dialog(TRUE, nullptr, "*.ptl", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    if (m_kernel->GetProject() == nullptr)
        OnNewProject();
    if (m_kernel->GetProject() == nullptr)
        return;
    const int entitiesBefore = int(m_kernel->GetProject()->GetIdList().GetSize());
    {
        // The import tells its progress; the window repaints meanwhile.
        BusyWork busy;
        ImportPetalFile(m_kernel.get(), dialog.GetPathName(), 1);
    }
    // What the file brought is saved with the project.
    if (m_kernel->GetProject() != nullptr && int(m_kernel->GetProject()->GetIdList().GetSize()) != entitiesBefore)
        SetProjectModified();
}

void CQuilmaApp::OnAppAbout()
{
    CAboutQuilmaDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

void CQuilmaApp::OnToolsOptions()
{
    CPropertySheet sheet("Options", m_pMainWnd);
    CDirectoryPropertyPage directories;
    for (UINT category : {IDS_LIBRARY_FILES, IDS_UML_PREDEFINED_TYPES, IDS_MESSAGE_HANDLERS_DATABASE,
                          IDS_DESIGN_PATTERNS})
        directories.AddCategory(category, GetDirectories(category));
    DLGGeneralOptions general([this] { ArrangeAllDiagrams(); });
    CAddInsPropertyPage addIns;
    sheet.AddPage(&directories);
    sheet.AddPage(&addIns);
    sheet.AddPage(&general);
    sheet.DoModal();
}

void CQuilmaApp::OnChangeUserDirectory()
{
    CNewDirDialog dialog(m_pMainWnd);
    dialog.DoModal();
}

void CQuilmaApp::OnOpenLibrary()
{
    if (m_kernel->GetProject() == nullptr)
        return;
    COpenLibraryDialog dialog(GetDirectories(IDS_LIBRARY_FILES), *m_kernel, m_libraryManager, m_pMainWnd);
    dialog.GetImageList().Add(AfxLoadIconResource(COpenLibraryDialog::kLibraryIcon));
    dialog.DoModal();
}
