#include "quilma/shell/MainFrameCalls.h"

#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/shell/CMainFrame.h"

CString QlmDocumentTitleText(CWnd* mainWnd)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWnd);
    CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
    CDocument* document = child != nullptr ? child->GetActiveDocument() : nullptr;
    if (document == nullptr)
        return CString();
    CString text;
    if (dynamic_cast<CModuleDiagDoc*>(document) != nullptr)
        text = "Module ";
    else if (dynamic_cast<CClassDiagDoc*>(document) != nullptr)
        text = "Classes diagram for ";
    else if (dynamic_cast<CStateDiagDoc*>(document) != nullptr)
        text = "States diagram for ";
    else if (dynamic_cast<CObjectDiagDoc*>(document) != nullptr)
        text = "Object diagram ";
    else if (dynamic_cast<CGraficDoc*>(document) == nullptr)
        return "Code for" + document->GetTitle();
    if (auto* diagram = dynamic_cast<CGraficDoc*>(document))
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        QLMProjectEntity* entity = kernel != nullptr && kernel->GetProject() != nullptr && diagram->GetElementId() != 0
                                       ? kernel->GetEntity(diagram->GetElementId())
                                       : nullptr;
        if (entity != nullptr)
            text += entity->GetName();
    }
    return text;
}

void QlmUpdateMainTitle(CWnd* mainWnd, const CString* projectName)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWnd);
    if (frame == nullptr || !frame->GetSafeHwnd())
        return;
    CString title = "QUILMA";
    if (projectName != nullptr)
        title += " {" + *projectName + "}";
    frame->SetTitle(title);
    if (auto* main = dynamic_cast<CMainFrame*>(frame))
        main->SetProjectName(projectName != nullptr ? projectName->GetString() : nullptr);
    QlmRefreshMainTitle(frame);
}

void QlmRefreshMainTitle(CWnd* mainWnd)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWnd);
    if (frame == nullptr || !frame->GetSafeHwnd())
        return;
    const CString title = frame->GetTitle().IsEmpty() ? CString("QUILMA") : frame->GetTitle();
    BOOL maximised = FALSE;
    CMDIChildWnd* child = frame->MDIGetActive(&maximised);
    const CString text = child != nullptr && !maximised ? QlmDocumentTitleText(frame) : CString();
    frame->SetWindowText(text.IsEmpty() ? title : title + " - " + text);
}

void QlmClearOutput(CWnd*)
{
    // The output window joins with the main frame's bars.
}

void QlmAddOutputInformation(CWnd*, const CString&, int, int)
{
    // The output window joins with the main frame's bars.
}

void QlmCascadeWindows(CWnd* mainWnd)
{
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWnd); frame != nullptr && frame->GetSafeHwnd())
        frame->MDICascade();
}
