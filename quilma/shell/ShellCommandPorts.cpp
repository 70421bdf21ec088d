/*
 * Carries out what the undo commands ask of the windows, mostly by forwarding to the application
 * object, its properties object or the main window. Requests that need a particular kind of window
 * or document find it with a dynamic_cast and do nothing, or return null, when it is absent.
 * Entity changes are spread over the open diagrams, which are marked modified only when they show
 * the entity. The one state kept here is the stack of busy periods, on which each BeginWaitCursor
 * expects a matching EndWaitCursor.
 */
#include "quilma/shell/ShellCommandPorts.h"
#include "quilma/shell/COverview.h"

#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/ModalHook.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/MainFrameCalls.h"

namespace
{

CView* AsView(IGraficView* view)
{
    // A cross-cast between two unrelated bases of the view object; it gives null for a null view
    // and for one that is not a CView, so callers test the result.
    return dynamic_cast<CView*>(view);
}

} // namespace

void ShellCommandPorts::ShowOutputBar()
{
    QlmShowOutput(m_app.m_pMainWnd);
}

void ShellCommandPorts::AddError(const CString& text, int code, QLMKERNELID id)
{
    QlmAddOutputError(m_app.m_pMainWnd, text, code, int(id));
}

void ShellCommandPorts::AddInformation(const CString& text, int code, QLMKERNELID id)
{
    QlmAddOutputInformation(m_app.m_pMainWnd, text, code, int(id));
}

void ShellCommandPorts::RecalcLayout()
{
    // The layout is redone only when the main window is a frame whose window exists, since
    // commands may also run without one.
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd); frame != nullptr && frame->GetSafeHwnd())
        frame->RecalcLayout(TRUE);
}

void ShellCommandPorts::Lock()
{
    m_app.GetPropertiesObject().Lock(TRUE);
}

void ShellCommandPorts::Unlock()
{
    m_app.GetPropertiesObject().Unlock();
}

void ShellCommandPorts::Refresh(CObjectWithProperties* object)
{
    m_app.GetPropertiesObject().Refresh(object);
}

void ShellCommandPorts::SuspendLock()
{
    m_app.GetPropertiesObject().SuspendLock();
}

void ShellCommandPorts::ResumeLock()
{
    m_app.GetPropertiesObject().ResumeLock();
}

void ShellCommandPorts::ShowViewFrame(IGraficView* view, int showCommand)
{
    CView* window = AsView(view);
    // The frame is looked up only for a real window; a view without a parent frame is left alone.
    if (CFrameWnd* frame = window != nullptr ? window->GetParentFrame() : nullptr)
        frame->ShowWindow(showCommand);
}

void ShellCommandPorts::MDINext()
{
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(m_app.m_pMainWnd); frame != nullptr && frame->GetSafeHwnd())
        frame->MDINext();
}

BOOL ShellCommandPorts::LockWindowUpdate()
{
    return TRUE; // the views paint from their own images: nothing flickers
}

void ShellCommandPorts::UnlockWindowUpdate()
{
}

void ShellCommandPorts::InvalidateView(IGraficView* view)
{
    if (CView* window = AsView(view); window != nullptr && window->GetSafeHwnd())
        window->Invalidate(TRUE);
}

int ShellCommandPorts::GetDocTemplateCount()
{
    int count = 0;
    // GetNextDocTemplate moves pos forward and its result is not needed; the loop header does the
    // counting, so an empty list gives 0.
    for (POSITION pos = m_app.GetFirstDocTemplatePosition(); pos != nullptr; ++count)
        m_app.GetNextDocTemplate(pos);
    return count;
}

std::vector<CDocument*> ShellCommandPorts::GetDocuments(int templateIndex)
{
    std::vector<CDocument*> documents;
    CDocTemplate* docTemplate = m_app.GetDocTemplateAt(templateIndex);
    // An index without a template starts the loop at null, and the result is an empty list.
    for (POSITION pos = docTemplate != nullptr ? docTemplate->GetFirstDocPosition() : nullptr; pos != nullptr;)
        documents.push_back(docTemplate->GetNextDoc(pos));
    return documents;
}

IGraficView* ShellCommandPorts::GetFirstView(CDocument* document)
{
    POSITION pos = document != nullptr ? document->GetFirstViewPosition() : nullptr;
    // Only the first view is considered: if that one is not an IGraficView the result is null,
    // even when later views would be.
    return pos != nullptr ? dynamic_cast<IGraficView*>(document->GetNextView(pos)) : nullptr;
}

void ShellCommandPorts::InvalidateOverview()
{
    COverview* overview = COverview::GetInstance();
    if (overview != nullptr && overview->GetSafeHwnd() != nullptr)
        overview->Invalidate();
}

CObiectGrafic* ShellCommandPorts::FindSymbol(QLMKERNELID id)
{
    return m_app.FindSymbol(id);
}

void ShellCommandPorts::UpdateEntityDocuments(QLMKERNELID id)
{
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
    {
        // Every open diagram has its views updated, but only one that holds a symbol of the entity
        // is marked as needing a save.
        if (diagram->FindSymbolOf(id) != nullptr)
            diagram->SetModifiedFlag(TRUE);
        diagram->UpdateAllViews(LPARAM(1));
    }
}

void ShellCommandPorts::UpdateEntitiesDocuments(const std::vector<QLMKERNELID>& ids)
{
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
    {
        // Each diagram lays out again what shows the changed entities (the
        // whole diagram when it shows none of them: a text elsewhere in it
        // may name one); the windows repaint between two.
        BusyWork::Breathe();
        // Collects the ids this diagram has a symbol for. With ids 5 and 9 and a diagram showing
        // only 9, shown becomes {9}, and the diagram is marked modified and lays out just that
        // entity's symbols.
        std::vector<QLMKERNELID> shown;
        for (QLMKERNELID id : ids)
            if (diagram->FindSymbolOf(id) != nullptr)
                shown.push_back(id);
        if (shown.empty())
        {
            diagram->UpdateAllViews(LPARAM(1));
            continue;
        }
        diagram->SetModifiedFlag(TRUE);
        diagram->RelayoutSymbolsOf(shown);
    }
}

void ShellCommandPorts::SelectEntityInActiveDiagram(QLMProjectEntity* entity)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(m_app.m_pMainWnd);
    // Goes from the main frame to the active child, its active view and that view's document; a
    // gap anywhere on the way leaves diagram null and the selection unchanged.
    CMDIChildWnd* child = frame != nullptr && frame->GetSafeHwnd() ? frame->MDIGetActive() : nullptr;
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    auto* diagram = view != nullptr ? dynamic_cast<CGraficDoc*>(view->GetDocument()) : nullptr;
    if (diagram != nullptr && entity != nullptr)
        diagram->SetCurrentEntity(entity->GetId());
}

int ShellCommandPorts::MessageBox(const CString& text, UINT type)
{
    return AfxMessageBox(text, type);
}

ShellCommandPorts::ShellCommandPorts(CQuilmaApp& app) : m_app(app) {}

ShellCommandPorts::~ShellCommandPorts() = default;

void ShellCommandPorts::BeginWaitCursor()
{
    // Calls may nest: each pushes its own BusyWork, which lasts until the matching EndWaitCursor
    // destroys it.
    m_busy.push_back(std::make_unique<BusyWork>());
}

void ShellCommandPorts::EndWaitCursor()
{
    // Ends the period begun last. A surplus call finds the stack empty and has no effect.
    if (!m_busy.empty())
        m_busy.pop_back();
}

void ShellCommandPorts::ShowProgress(int percent)
{
    BusyWork::SetProgress(percent);
}

void ShellCommandPorts::SetProjectModified()
{
    m_app.SetProjectModified();
}
