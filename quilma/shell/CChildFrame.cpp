#include "quilma/shell/CChildFrame.h"

#include "framework/ui/CDocument.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"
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
        if (const QLMKERNELID id = diagram->GetElementId(); id != 0)
        {
            QLMKernelInterface* kernel = GetKernelInterface();
            QLMProjectEntity* entity = kernel != nullptr ? kernel->GetEntity(id) : nullptr;
            name = entity != nullptr ? entity->GetName() : CString();
        }
        caption = name + ": <<" + diagram->GetKindCode() + ">> ";
    }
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
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    QlmRefreshMainTitle(GetMDIFrame());
    CDocument* document = GetActiveDocument();
    if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle || document == nullptr)
        return;
    SetWindowText(MakeCaption(document));
}

void CChildFrame::OnClose()
{
    // A source text's document writes its text back first.
    if (auto* text = dynamic_cast<CStdioFileView*>(GetActiveView()); text != nullptr)
        if (auto* document = dynamic_cast<CStdioFileDoc*>(text->GetDocument()); document != nullptr)
            document->OnSaveDocument(nullptr);
    if (CMDIFrameWnd* main = GetMDIFrame())
    {
        main->MDINext();
        main->MDIRestore(this);
    }
    ShowWindow(SW_HIDE);
}
