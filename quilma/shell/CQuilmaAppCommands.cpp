// The application's undo and redo, its folder lists and the search of the
// open diagrams for an element's symbol.

#include "quilma/shell/CQuilmaApp.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CCmdUI.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/dialogs/DLGCommandList.h"
#include "quilma/graphics/COMTClass.h"
#include "framework/core/Assert.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/ShellStrings.h"

namespace
{
// An undo or redo may bring other diagrams forward on its way: the tools
// follow the view that is active once it is done.
void ToolsFollowActiveView(CWnd* main)
{
    auto* frame = dynamic_cast<CMainFrame*>(main);
    CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
    if (CView* view = child != nullptr ? child->GetActiveView() : nullptr)
        frame->SetupToolsForView(view);
}
} // namespace

void CQuilmaApp::OnEditUndo()
{
    // A large step takes a while: the busy cursor and its progress show
    // meanwhile, and the windows repaint.
    BusyWork busy;
    const int done = m_commandManager.Undo();
    ASSERT(done != 0);
    (void)done;
    ToolsFollowActiveView(m_pMainWnd);
}

void CQuilmaApp::OnEditRedo()
{
    // A large step takes a while: the busy cursor and its progress show
    // meanwhile, and the windows repaint.
    BusyWork busy;
    const int done = m_commandManager.Redo();
    ASSERT(done != 0);
    (void)done;
    ToolsFollowActiveView(m_pMainWnd);
}

void CQuilmaApp::OnEditUndoList()
{
    if (m_commandManager.GetUndoCount() == 0)
        return;
    DLGCommandList dialog(0, m_commandManager.GetUndoList(), m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    ASSERT(dialog.GetSelectedCount() != 0);
    BusyWork busy;
    if (dialog.GetSelectedCount() > 0)
        m_commandManager.UndoMultiple(dialog.GetSelectedCount());
    ToolsFollowActiveView(m_pMainWnd);
}

void CQuilmaApp::OnEditRedoList()
{
    if (m_commandManager.GetRedoCount() == 0)
        return;
    DLGCommandList dialog(1, m_commandManager.GetRedoList(), m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    ASSERT(dialog.GetSelectedCount() != 0);
    BusyWork busy;
    if (dialog.GetSelectedCount() > 0)
        m_commandManager.RedoMultiple(dialog.GetSelectedCount());
    ToolsFollowActiveView(m_pMainWnd);
}

void CQuilmaApp::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_commandManager.GetUndoCount() > 0);
}

void CQuilmaApp::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_commandManager.GetRedoCount() > 0);
}

CString CQuilmaApp::GetDirectories(UINT nIDValueName)
{
    CString section, value;
    section.LoadString(IDS_DIRECTORIES_SECTION);
    value.LoadString(nIDValueName);
    // An unwritten value reads as the shipped data's folder of that kind.
    CString fallback;
    if (!m_dataFolder.IsEmpty() && nIDValueName == IDS_LIBRARY_FILES)
        fallback = AfxPathJoin(m_dataFolder, "Libraries");
    else if (!m_dataFolder.IsEmpty() && nIDValueName == IDS_UML_PREDEFINED_TYPES)
        fallback = AfxPathJoin(m_dataFolder, "Libraries/UMLPredefinedTypes");
    else if (!m_dataFolder.IsEmpty() && nIDValueName == IDS_DESIGN_PATTERNS)
        fallback = AfxPathJoin(m_dataFolder, "Libraries/DesignPatterns");
    else if (!m_dataFolder.IsEmpty() && nIDValueName == IDS_MESSAGE_HANDLERS_DATABASE)
        fallback = AfxPathJoin(m_dataFolder, "MessageHandlers");
    return GetProfileString(section, value, fallback);
}

BOOL CQuilmaApp::SetDirectories(UINT nIDValueName, LPCTSTR lpszValue)
{
    CString section, value;
    section.LoadString(IDS_DIRECTORIES_SECTION);
    value.LoadString(nIDValueName);
    return WriteProfileString(section, value, lpszValue != nullptr ? lpszValue : "");
}

CObiectGrafic* CQuilmaApp::FindSymbol(QLMKERNELID id) const
{
    CObiectGrafic* found = nullptr;
    for (CGraficDoc* diagram : GetOpenDiagrams())
        for (CObiectGrafic* symbol : diagram->SymbolsOfEntity(id))
        {
            if (symbol == nullptr)
                continue;
            found = symbol;
            auto* box = dynamic_cast<COMTClass*>(symbol);
            if (box == nullptr || box->IsOwn())
                return symbol;
        }
    return found;
}

int CQuilmaApp::DoPrintDialog(CPrintDialog* pPD)
{
    if (pPD == nullptr)
        return IDCANCEL;
    pPD->SetDeviceName(m_printerDevice);
    *pPD->GetDevMode() = m_printerMode;
    return IDOK;
}
