/*
 * Gives document windows their captions and ties their activation, destruction and closing to the
 * rest of the shell. MakeCaption works from the document alone, and OnUpdateFrameTitle puts its
 * result over the text that the base class set. Activation hands the frame's menu to the add-in
 * manager, and destruction clears the frame from the automation handles. OnClose writes a source
 * text back and hides the window, except for a method's body window, which is closed through its
 * document.
 */
#include "quilma/shell/CChildFrame.h"

#include "framework/ui/CDocument.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/shell/automation/AutomationHandles.h"
#include "quilma/shell/CAddInManager.h"
#include "quilma/shell/CStdioFileDoc.h"
#include "quilma/shell/CStdioFileView.h"
#include "quilma/shell/MainFrameCalls.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

CString CChildFrame::MakeCaption(CDocument* document)
{
    CString caption;
    if (auto* diagram = dynamic_cast<CGraficDoc*>(document))
    {
        CString name = "MainModule";
        // Id 0 keeps the preset "MainModule". A non-zero id that finds no kernel or no entity
        // gives an empty name, so the caption then starts with ": <<".
        if (const QLMKERNELID id = diagram->GetElementId(); id != 0)
        {
            QLMKernelInterface* kernel = GetKernelInterface();
            QLMProjectEntity* entity = kernel != nullptr ? kernel->GetEntity(id) : nullptr;
            name = entity != nullptr ? entity->GetName() : CString();
        }
        caption = name + ": <<" + diagram->GetKindCode() + ">> ";
    }
    // The diagram kinds append to the prefix built above, while a source text replaces the whole
    // caption.
    if (dynamic_cast<CModuleDiagDoc*>(document) != nullptr)
        caption += "module diagram";
    else if (dynamic_cast<CClassDiagDoc*>(document) != nullptr)
        caption += "class diagram";
    else if (dynamic_cast<CStateDiagDoc*>(document) != nullptr)
        caption += "states diagram";
    else if (dynamic_cast<CObjectDiagDoc*>(document) != nullptr)
        caption += "object diagram";
    else if (dynamic_cast<CStdioFileDoc*>(document) != nullptr)
        caption = "Code for " + document->GetTitle();
    return caption;
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The base call comes first because it writes its own caption, which the last line replaces.
    // The main title is refreshed even when the test below returns early.
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    QlmRefreshMainTitle(GetMDIFrame());
    CDocument* document = GetActiveDocument();
    if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle || document == nullptr)
        return;
    SetWindowText(MakeCaption(document));
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    // A class diagram records itself as the project's current one first.
    if (auto* view = dynamic_cast<CClassDiagView*>(GetActiveView()); view != nullptr)
        CAutomationHandles::Get().SetCurrentClassDiagram(CAutomationHandles::Get().NumberOfView(view, this));
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    // The frame's menu is the one the main window shows while it is active.
    if (CMenu* menu = GetSharedMenu(); menu != nullptr)
        CAddInManager::GetInstance()->InstallMenu(menu);
}

void CChildFrame::OnDestroy()
{
    // Clients holding this window's view get "disconnected" from now on.
    CAutomationHandles::Get().ForgetFrame(this);
    CMDIChildWnd::OnDestroy();
}

void CChildFrame::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // The focus moves only when another window holds it; with no focus window at all, nothing is
    // changed here.
    if (CWnd* focus = CWnd::GetFocus(); focus != nullptr && focus != this)
        SetFocus();
    CMDIChildWnd::OnNcLButtonDown(nHitTest, point);
}

void CChildFrame::OnClose()
{
    // A source text's document writes its text back first; a method's body
    // window then closes for good, so that it holds neither the method nor
    // the file once the user closed it.
    if (auto* text = dynamic_cast<CStdioFileView*>(GetActiveView()); text != nullptr)
        if (auto* document = dynamic_cast<CStdioFileDoc*>(text->GetDocument()); document != nullptr)
        {
            if (text->GetKind() == 1 && text->GetMethod() != nullptr)
            {
                // The early return skips both the save and the hiding below.
                document->CloseBodyWindow();
                return;
            }
            document->OnSaveDocument(nullptr);
        }
    if (CMDIFrameWnd* main = GetMDIFrame())
    {
        // The next window is activated while this one is still shown; then this one leaves its
        // maximised or minimised state, so it is hidden at its normal size.
        main->MDINext();
        main->MDIRestore(this);
    }
    // The base OnClose is not called, since it would destroy the window instead of keeping it for
    // later.
    ShowWindow(SW_HIDE);
}
