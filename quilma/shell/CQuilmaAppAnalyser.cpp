// The analyser's classes coming into the model: the file of a hand-off
// (32844) and a project file of the analyser chosen by the user (32956).
#include "quilma/shell/CQuilmaApp.h"

#include "browsefile/vxlpriv.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/ModalHook.h"
#include "quilma/import/VxlImport.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/MainFrameCalls.h"

#include <memory>

namespace
{

constexpr uint32_t kClassKind = 0x1003;

} // namespace

void CQuilmaApp::SetAnalyserFileName(const CString& path)
{
    m_analyserFileName = path;
}

CQuilmaApp::AnalyserImport CQuilmaApp::ImportAnalyserFile(const CString& path)
{
    VxlNode* read = nullptr;
    if (ReadBrowseFile(path, read) != 0 || read == nullptr)
        return AnalyserImport::Unreadable;
    const std::unique_ptr<VxlNode> tree(read);
    // Namespaces alone make no project.
    if (tree->FindFirstByKind(kClassKind) == nullptr)
        return AnalyserImport::NoClasses;
    if (m_kernel->GetProject() == nullptr)
        OnNewProject();
    if (m_kernel->GetProject() == nullptr)
        return AnalyserImport::NoProject;
    ImportBrowseTree(tree.get());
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
    CWaitCursor wait;
    if (ImportAnalyserFile(m_analyserFileName) == AnalyserImport::Unreadable)
        QlmAddOutputError(m_pMainWnd, "Could not read the analyser file " + m_analyserFileName + ".", 0, 0);
}

void CQuilmaApp::OnOpenAnalyserProject()
{
    CFileDialog dialog(TRUE, "vxl", "*.vxl", OFN_HIDEREADONLY, "Vexalor project files (*.vxl) |*.vxl||", m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CWaitCursor wait;
    // The import itself arranges and lays out the diagrams it made or whose
    // classes it filled; the other diagrams of the project stay as they are.
    if (ImportAnalyserFile(path) == AnalyserImport::Unreadable)
        AfxMessageBox(path + " is not a Vexalor project file.", MB_OK | MB_ICONEXCLAMATION);
}
