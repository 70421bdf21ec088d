// The main frame's model-wide Tools commands and its panes.

#include "quilma/shell/CMainFrame.h"

#include "framework/ui/Cursors.h"
#include "framework/ui/LongWork.h"
#include "framework/ui/ModalHook.h"
#include "quilma/codegen/ProjectCode.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/SCheckResult.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CQuilmaApp.h"

// Also the first step of code generation. It returns nothing, so the generation goes on even after
// a check with errors.
void CMainFrame::OnVerifyModel()
{
    int errors = 0;
    {
        // The block ends the wait cursor before the closing message box opens.
        CWaitCursor wait;
        COstrel* output = GetOutputCtrl();
        if (output != nullptr)
            output->Clear();
        SCheckResultArray results;
        // Without a kernel the results stay empty, and the summary gives 0 errors and 0 warnings.
        if (QLMKernelInterface* kernel = GetKernelInterface())
            kernel->CheckModel(results);
        ShowOutputBar(TRUE);
        int warnings = 0;
        for (int i = 0; i < int(results.GetSize()); ++i)
        {
            const SCheckResult& line = results[i];
            // Counted before the output window is tested, so that the closing box is right even
            // without that window.
            warnings += line.kind == SCheckResult::kindWarning ? 1 : 0;
            errors += line.kind == SCheckResult::kindError ? 1 : 0;
            if (output == nullptr)
                continue;
            const LONG id = LONG(line.entity);
            switch (line.kind)
            {
            case SCheckResult::kindText: output->AddText(line.text, line.code, id); break;
            case SCheckResult::kindInformation: output->AddInformation(line.text, line.code, id); break;
            case SCheckResult::kindWarning: output->AddWarnning(line.text, line.code, id); break;
            case SCheckResult::kindError: output->AddError(line.text, line.code, id); break;
            default: break;
            }
        }
        CString summary;
        summary.Format("   %d Errors   %d Warnnings", errors, warnings);
        if (output != nullptr)
            output->AddText(summary, 0, 0);
        ShowOutputBar(TRUE);
        RecalcLayout();
    }
    // Warnings do not change the box: 0 errors and 5 warnings still give the plain "Model checking
    // ended".
    if (errors > 0)
        AfxMessageBox("Model checking ended with errors", MB_ICONERROR);
    else
        AfxMessageBox("Model checking ended", MB_ICONINFORMATION);
}

void CMainFrame::OnAutomaticCodeGeneration()
{
    CQuilmaApp* app = QlmGetApp();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (app == nullptr || kernel == nullptr)
        return;
    OnVerifyModel();
    if (!app->OnSaveProject())
    {
        AfxMessageBox("You must save project before code generation.");
        return;
    }
    // Opened on the options of the project's last generation (assertion, test
    // build and no MFC before the first), so that OK alone generates as it did.
    kernel->NoteOptionsUsed();
    const int mode = kernel->GetInvariantMode();
    // Stored values are brought into the dialog's range: mode 0 or 2 stays and 5 becomes 1; a
    // build kind of 3 becomes 1.
    DLGCodeGeneration dialog(WORD(mode == 0 || mode == 2 ? mode : 1), WORD(kernel->GetBuildKind() != 0 ? 1 : 0),
                             kernel->IsMfcProject() != 0 ? TRUE : FALSE, this);
    if (dialog.DoModal() != IDOK)
    {
        if (COstrel* output = GetOutputCtrl())
            output->AddText("Code generation aborted at user request", 0, 0);
        return;
    }
    // The project keeps them: it opens with them again, for every user.
    const WORD invariant = dialog.GetInvariantForm();
    app->SetCodeGenOptions(invariant == 1 ? 1 : invariant == 2 ? 2 : 0, dialog.IsMfcProject() ? 1 : 0,
                           dialog.GetVersion() != 0 ? 1 : 0);
    // The files tree lists what the generation writes, then all code files.
    GetProjectBar()->GetFilesTree().RemoveAllFiles();
    CString log;
    int generated = 0;
    {
        // Escape stops it after the file being written (taken from the start).
        AfxStoppableWork stoppable;
        // The hand-off listener's busy test asks BusyWork::IsRunning(), which keeps an analyser
        // file from being imported in the middle of a generation. The block ends both objects
        // before any message box opens.
        BusyWork busy;
        generated = kernel->GenerateCode(log);
    }
    // Read after GenerateCode and tested first: a stopped run gets its own text, whatever
    // GenerateCode returned.
    const ProjectCode::Outcome& outcome = ProjectCode::LastOutcome();
    if (outcome.stopped)
    {
        CString text;
        text.Format("Code generation stopped at user request: %d %s written; the others were left as they were.",
                    outcome.written, outcome.written == 1 ? "file was" : "files were");
        if (COstrel* output = GetOutputCtrl())
            output->AddText(text, 0, 0);
        AfxMessageBox(text, MB_ICONINFORMATION);
    }
    else if (generated != 0)
        AfxMessageBox("Code generation ended. See log for details.", MB_ICONINFORMATION);
    else
        AfxMessageBox("Code generation ended with errors. See log for details.", MB_ICONERROR);
    // The first save came before SetCodeGenOptions, so this one is needed to store the new
    // options. It also runs after a stop or errors.
    app->OnSaveProject();
    if (kernel->GetProject() != nullptr)
        GetProjectBar()->GetFilesTree().AddModuleFiles();
}

// Replaced types can change what the diagrams show, so they are arranged afterwards, whether or
// not a project was open.
void CMainFrame::OnReplaceUndefinedTypes()
{
    CWaitCursor wait;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr && kernel->GetProject() != nullptr)
        kernel->GetProject()->RebindUndefinedTypes();
    if (CQuilmaApp* app = QlmGetApp())
        app->ArrangeAllDiagrams();
}

// The list's order is the order in which panes are stepped through: the framework's own, the
// project bar, the output bar. A hidden bar is left out, so that the focus cannot land on it.
void CMainFrame::GetPanes(std::vector<CWnd*>& panes)
{
    CMDIFrameWnd::GetPanes(panes);
    if (GetProjectBar()->IsWindowVisible())
        panes.push_back(GetProjectBar());
    if (GetOutputBar()->IsWindowVisible())
        panes.push_back(GetOutputBar());
}
