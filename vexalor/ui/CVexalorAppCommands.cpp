// The analyser's commands that the application object handles.
#include "vexalor/ui/CVexalorApp.h"

#include "browsefile/vxlpriv.h"
#include "framework/core/CException.h"
#include "framework/system/RecentFileList.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/LongWork.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/RecentFileMenu.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CAboutDlg.h"
#include "vexalor/ui/CDlgAnalyze.h"
#include "vexalor/ui/CExportDlg.h"
#include "vexalor/ui/CFileDlg.h"
#include "vexalor/ui/CFindEntityDlg.h"
#include "vexalor/ui/CMainFrame.h"
#include "vexalor/engine/ProjectFileReader.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

// Null without a main frame or when the browser gives no node. Callers test the result first, or
// like OnExport rely on CanExport having done so.
VxlNode* SelectedNode(const CVexalorApp& app)
{
    CMainFrame* frame = app.GetMainFrame();
    return frame ? frame->GetBrowser().GetSelectedNode() : nullptr;
}

// A path whose first ".dep" ends it.
bool IsDependencyFile(const CString& path)
{
    // "App.dep" is found at 3 and 3 + 4 is its length, so it matches; "a.dep.dep" is found at 1,
    // and 5 is not 9, so it does not.
    const int at = path.Find(".dep");
    return at >= 0 && at + 4 == path.GetLength();
}

} // namespace

void CVexalorApp::OnNewText()
{
    // A null name asks the template for a new, untitled document instead of opening a file.
    if (m_pTextTemplate) m_pTextTemplate->OpenDocumentFile(nullptr);
}

void CVexalorApp::OnFileOpen() { DoFileOpen(); }

// TRUE when at least one chosen file was taken up. A project file among them decides the result
// alone, since its open returns at once and the paths after it are not handled.
BOOL CVexalorApp::DoFileOpen()
{
    CFileDlg dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                 "C++ Files (.c;.cc;.cpp;.cxx;.h;.hh;.hpp;.hxx;.inl)|*.c;*.cc;*.cpp;*.cxx;*.h;*.hh;*.hpp;*.hxx;*.inl|"
                 "Project Files (.vxl)|*.vxl|Visual C Project Files (.dep)|*.dep|All Files (*.*)|*.*|",
                 m_pMainWnd);
    dlg.m_ofn.Flags |= OFN_ENABLETEMPLATE;
    dlg.m_ofn.lpTemplateName = IDD_FILEDLG;
    dlg.m_ofn.nFilterIndex = m_nOpenFilter;
    dlg.SetProjectOpen(IsProjectOpen());
    const INT_PTR answer = dlg.DoModal();
    // Kept before the answer is looked at, so a cancelled dialog still remembers the filter.
    m_nOpenFilter = dlg.m_ofn.nFilterIndex;
    if (answer != IDOK) return FALSE;
    const int target = dlg.GetTarget();
    BOOL result = FALSE;
    std::vector<CString> paths;
    // The paths are collected first because the progress text needs the total.
    for (POSITION pos = dlg.GetStartPosition(); pos;) paths.push_back(dlg.GetNextPathName(pos));
    // Many files take a while: the busy cursor, and the count in the status
    // line as the window keeps repainting.
    constexpr size_t kManyFiles = 100;
    std::optional<CWaitCursor> wait;
    // 100 files still run without the busy cursor, 101 get it. With 120 files the status line
    // changes at 0, 50 and 100.
    if (paths.size() > kManyFiles) wait.emplace();
    CMainFrame* frame = GetMainFrame();
    for (size_t i = 0; i < paths.size(); ++i) {
        const CString& path = paths[i];
        if (wait && frame && i % 50 == 0) {
            CString text;
            text.Format("Adding files to the project: %zu of %zu ...", i, paths.size());
            frame->SetMessageText(text);
            AfxLetWindowsRepaint();
        }
        if (IsProjectFileName(path)) return OpenProject(path);
        // Dependency files are imported whatever the target is. For the other files 0 opens a text
        // window and 1 adds a module; with another target they are passed over.
        if (IsDependencyFile(path)) {
            ImportDependencyFile(path);
            result = TRUE;
        } else if (target == 0) {
            if (OpenDocumentFile(path)) result = TRUE;
        } else if (target == 1) {
            AddModuleToProject(path);
            result = TRUE;
        }
    }
    if (wait && frame) frame->ShowIdleText();
    return result;
}

void CVexalorApp::OnSaveAll() { SaveAllModified(); }

void CVexalorApp::OnOpenRecentProject(UINT nID)
{
    if (!m_pRecentProjects) return;
    // The menu ids must run on from ID_FILE_MRU_PROJECT1 in list order: that id plus 2 is index 2,
    // the third entry. The menu may offer more ids than the list has entries, hence the size test.
    const int index = int(nID - ID_FILE_MRU_PROJECT1);
    if (index >= m_pRecentProjects->GetSize()) return;
    // Held by value, so the path stays usable even if opening the project reorders the list.
    const CString path = (*m_pRecentProjects)[index];
    if (path.IsEmpty()) return;
    if (!OpenProject(path)) m_pRecentProjects->Remove(index);
}

void CVexalorApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList) return;
    const int index = int(nID - ID_FILE_MRU_FILE1);
    if (index >= m_pRecentFileList->GetSize()) return;
    const CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty()) return;
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
}

void CVexalorApp::OnHideOption(UINT nID)
{
    // Each command id flips its own bit, so the ids must be consecutive from ID_HIDE_DECLARATIONS.
    // From the initial 15, the id one above it flips the 2 and leaves 13. OnUpdateHideOption
    // computes the same bit for the check mark.
    m_nHideOptions ^= 1u << (nID - ID_HIDE_DECLARATIONS);
    if (CMainFrame* frame = GetMainFrame())
        if (m_pRoot) frame->GetBrowser().GetTree().RefreshShown(m_pRoot.get());
}

void CVexalorApp::OnAnalyzeMethodBodies()
{
    m_bMethodBodies = !m_bMethodBodies;
    // The library search is offered only together with method bodies, so switching these off
    // clears it too; otherwise it would stay set behind a disabled menu item.
    if (!m_bMethodBodies) m_bLibraryAnalysis = FALSE;
}

void CVexalorApp::OnSearchInLibraries()
{
    // Switching off needs no question; only switching on costs time.
    if (m_bLibraryAnalysis) {
        m_bLibraryAnalysis = FALSE;
        return;
    }
    if (AfxMessageBox("This option will increase the duration of analysis considerably.\n"
                      "Do you still wish to set this option?",
                      MB_YESNO) == IDYES)
        m_bLibraryAnalysis = TRUE;
}

void CVexalorApp::OnAnalyzeModule()
{
    CMainFrame* frame = GetMainFrame();
    // Tested here as well as in OnUpdateAnalyzeModule, because only one analysis may run and the
    // handler must not depend on the menu state.
    if (!frame || IsAnalysisRunning()) return;
    CString source;
    HTREEITEM hItem = nullptr;
    VxlNode* node = nullptr;
    try {
        if (!frame->GetBrowser().GetModuleToAnalyse(source, hItem, node)) {
            // A module whose file is gone says so instead of doing nothing.
            const VxlNode* selected = SelectedNode(*this);
            if (selected && selected->GetKind() == VXL_K_MODULE && !ModuleFileIsThere(selected->GetName()))
                AfxMessageBox(CString(selected->GetName() ? selected->GetName() : "") + " not found.",
                              MB_ICONWARNING);
            return;
        }
    } catch (const CException& e) {
        // The generated file of a Visual C++ project could not be written.
        e.ReportError(MB_ICONWARNING);
        return;
    }
    CDlgAnalyze dlg(source, m_bMethodBodies, m_bLibraryAnalysis);
    // The macros and folders are read from the bars only after OK, so a cancelled dialog starts
    // nothing and the analysis gets the lists as they are then.
    if (dlg.DoModal() != IDOK) return;
    CString macros, dirs;
    frame->GetMacroBar().GetMacroString(macros, '\x01');
    frame->GetDirBar().GetDirList()->GetDirectoryString(dirs, '\x01', TRUE);
    // The tree handle travels as a plain integer because StartAnalysis takes no tree types.
    StartAnalysis(source, macros, dirs, reinterpret_cast<uintptr_t>(hItem), node);
}

BOOL CVexalorApp::CanExport() const
{
    // An ended worker that has not been reaped yet blocks the export just as a running one does.
    if (!IsProjectOpen() || m_pRunningAnalysis || m_pEndedAnalysis) return FALSE;
    VxlNode* node = SelectedNode(*this);
    // A class may be exported even when it has no children; a node of another kind needs at least
    // one.
    return node && (node->GetKind() == VXL_K_CLASS || node->GetFirstChild());
}

void CVexalorApp::OnExport()
{
    // This test also guarantees that the selected node is not null below.
    if (!CanExport()) return;
    VxlNode* node = SelectedNode(*this);
    if (node->GetKind() == VXL_K_CLASS) {
        // A single class goes into "ReferredClasses" without the dialog.
        CExportDlg::ExportSingleClass(m_pRoot.get(), node, m_nHideOptions);
        return;
    }
    CExportDlg dlg(m_pRoot.get(), node, m_nHideOptions, m_pMainWnd);
    dlg.DoModal();
}

void CVexalorApp::OnFindEntity()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    CBrowserTree& tree = frame->GetBrowser().GetTree();
    CFindEntityDlg dlg(&tree, m_findOptions, tree.GetSelectedItem());
    dlg.DoModal();
}

void CVexalorApp::OnDeleteNode()
{
    if (CMainFrame* frame = GetMainFrame()) frame->GetBrowser().GetTree().DeleteSelected();
}

void CVexalorApp::OnRenameNode()
{
    if (CMainFrame* frame = GetMainFrame()) frame->GetBrowser().GetTree().RenameSelected();
}

void CVexalorApp::OnAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}

void CVexalorApp::OnUpdateProjectOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(IsProjectOpen()); }

void CVexalorApp::OnUpdateRecentProject(CCmdUI* pCmdUI) { AfxUpdateRecentFileMenu(m_pRecentProjects.get(), pCmdUI); }

void CVexalorApp::OnUpdateRecentFile(CCmdUI* pCmdUI) { AfxUpdateRecentFileMenu(m_pRecentFileList.get(), pCmdUI); }

void CVexalorApp::OnUpdateHideOption(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_nHideOptions & (1u << (pCmdUI->m_nID - ID_HIDE_DECLARATIONS))) ? 1 : 0);
}

void CVexalorApp::OnUpdateAnalyzeMethodBodies(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsProjectOpen() && !IsAnalysisRunning());
    pCmdUI->SetCheck(m_bMethodBodies ? 1 : 0);
}

void CVexalorApp::OnUpdateSearchInLibraries(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bMethodBodies && IsProjectOpen() && !IsAnalysisRunning());
    pCmdUI->SetCheck(m_bLibraryAnalysis ? 1 : 0);
}

void CVexalorApp::OnUpdateAnalyzeModule(CCmdUI* pCmdUI)
{
    VxlNode* node = SelectedNode(*this);
    // Besides modules, nodes with the tag "vcp" can be analysed. The tag is read only when the
    // kind is not a module, and must not be null then.
    pCmdUI->Enable(!IsAnalysisRunning() && node &&
                   (node->GetKind() == VXL_K_MODULE || std::strcmp(node->GetTag(), "vcp") == 0));
}

void CVexalorApp::OnStopAnalysis()
{
    // The running test guards the pointer, which is empty when no analysis exists.
    if (IsAnalysisRunning()) m_pRunningAnalysis->Stop();
}

// The running test must stay first, as the two after it go through m_pRunningAnalysis. Once a stop
// was requested the command is disabled, so it is not asked for twice.
void CVexalorApp::OnUpdateStopAnalysis(CCmdUI* pCmdUI)
{
    // Not while the closing box is up: the analysis has ended but for that box.
    pCmdUI->Enable(IsAnalysisRunning() && !m_pRunningAnalysis->IsStopping() && !m_pRunningAnalysis->IsClosing());
}

void CVexalorApp::OnUpdateExport(CCmdUI* pCmdUI) { pCmdUI->Enable(CanExport()); }

void CVexalorApp::OnUpdateDeleteNode(CCmdUI* pCmdUI)
{
    VxlNode* node = SelectedNode(*this);
    // The root's first child is the project itself, which cannot be deleted whatever its kind.
    const bool project = node && m_pRoot && node == m_pRoot->GetFirstChild();
    pCmdUI->Enable(node && !project && ((node->GetKind() & 8) || node->GetKind() == VXL_K_MODULE));
}

void CVexalorApp::OnUpdateRenameNode(CCmdUI* pCmdUI)
{
    VxlNode* node = SelectedNode(*this);
    // Unlike deleting, renaming has no separate case for modules: the kind bit alone decides.
    pCmdUI->Enable(node && (node->GetKind() & 8));
}
