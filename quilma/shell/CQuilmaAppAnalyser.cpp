// The analyser's classes coming into the model: the file of a hand-off
// (32844) and a project file of the analyser chosen by the user (32956).
#include "quilma/shell/CQuilmaApp.h"

#include "browsefile/vxlpriv.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "quilma/import/VxlImport.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/MainFrameCalls.h"

#include <filesystem>
#include <memory>

namespace
{

constexpr uint32_t kClassKind = 0x1003;

// Why a browse file could not be read, for the line shown after the message.
CString ReadFailureReason(const CString& path, int code)
{
    std::error_code error;
    if (!std::filesystem::exists(std::string(path), error))
        return "The file does not exist.";
    if (!std::filesystem::is_regular_file(std::string(path), error))
        return "It is not a regular file (a folder, a pipe, a device or a socket): it is not read.";
    switch (code)
    {
    case VXL_E_SIGNATURE:
        return "It cannot be opened, or it does not begin as a browse file does.";
    case VXL_E_CHECKSUM:
        return "A record's checksum does not match: the file is damaged.";
    case VXL_E_MEMORY:
        return "Memory ran out while reading it.";
    default:
        return "A record is damaged or the file is cut short.";
    }
}

} // namespace

void CQuilmaApp::SetAnalyserFileName(const CString& path)
{
    m_analyserFileName = path;
}

CQuilmaApp::AnalyserImport CQuilmaApp::ImportAnalyserFile(const CString& path, BrowseClasses classes,
                                                           CString* failure)
{
    BusyWork busy;
    VxlNode* read = nullptr;
    const int code = ReadBrowseFile(path, read);
    if (code != 0 || read == nullptr)
    {
        if (failure != nullptr)
            *failure = ReadFailureReason(path, code);
        return AnalyserImport::Unreadable;
    }
    const std::unique_ptr<VxlNode> tree(read);
    // Namespaces alone make no project.
    if (tree->FindFirstByKind(kClassKind) == nullptr)
        return AnalyserImport::NoClasses;
    if (m_kernel->GetProject() == nullptr)
        OnNewProject();
    if (m_kernel->GetProject() == nullptr)
        return AnalyserImport::NoProject;
    ImportBrowseTree(tree.get(), classes);
    // The import changed the model under the commands recorded so far (it
    // removes symbols they may hold): as after opening a project, there is
    // nothing left to undo or redo.
    m_commandManager.Clear();
    m_kernel->GetProject()->BroadcastRefresh();
    SetProjectModified();
    return AnalyserImport::Imported;
}

void CQuilmaApp::OnImportAnalyserFile()
{
    CString failure;
    if (ImportAnalyserFile(m_analyserFileName, BrowseClasses::All, &failure) == AnalyserImport::Unreadable)
        QlmAddOutputError(m_pMainWnd, "Could not read the analyser file " + m_analyserFileName + ". " + failure, 0, 0);
}

void CQuilmaApp::OnOpenAnalyserProject()
{
    CFileDialog dialog(TRUE, "vxl", "*.vxl", OFN_HIDEREADONLY, "Vexalor project files (*.vxl) |*.vxl||", m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // The import itself arranges and lays out the diagrams it made or whose
    // classes it filled; the other diagrams of the project stay as they are.
    // A project is what the user analysed: the libraries' classes stay out.
    CString failure;
    if (ImportAnalyserFile(path, BrowseClasses::Own, &failure) == AnalyserImport::Unreadable)
        AfxMessageBox(path + " is not a Vexalor project file.\n" + failure, MB_OK | MB_ICONEXCLAMATION);
}
