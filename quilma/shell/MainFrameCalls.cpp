/*
 * Drives the main window's title, output bar and child window layout through a plain CWnd pointer,
 * finding out by dynamic_cast what kind of frame it is. A CMainFrame composes its own title in
 * OnUpdateFrameTitle; for another CMDIFrameWnd the title is built here, from the text stored with
 * SetTitle and the active document's text. The output calls need a CMainFrame and go through
 * QlmOutputCtrl, while the cascade works on any MDI frame. A null pointer, an unsuitable frame or
 * one without a window handle makes the title, output and cascade calls do nothing.
 */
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
#include "quilma/dialogs/COstrel.h"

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
    // A CGraficDoc of none of the kinds above gets no prefix, so its text is the entity's name
    // alone.
    if (auto* diagram = dynamic_cast<CGraficDoc*>(document))
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        // The lookup runs only with a kernel, an open project and a non-zero element id; without
        // an entity the text stays at its prefix, such as "Module ".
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
    if (auto* main = dynamic_cast<CMainFrame*>(frame))
    {
        main->OnUpdateFrameTitle(TRUE, projectName != nullptr ? projectName->GetString() : nullptr);
        return;
    }
    // The name "UNTITLED" gives "QUILMA {UNTITLED}", a null pointer gives "QUILMA", and an empty
    // name still gets its braces.
    CString title = "QUILMA";
    if (projectName != nullptr)
        title += " {" + *projectName + "}";
    // Stored before the refresh, which reads it back with GetTitle; in the other order the window
    // would show the previous project.
    frame->SetTitle(title);
    QlmRefreshMainTitle(frame);
}

void QlmRefreshMainTitle(CWnd* mainWnd)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWnd);
    if (frame == nullptr || !frame->GetSafeHwnd())
        return;
    if (auto* main = dynamic_cast<CMainFrame*>(frame))
    {
        main->OnUpdateFrameTitle(TRUE);
        return;
    }
    const CString title = frame->GetTitle().IsEmpty() ? CString("QUILMA") : frame->GetTitle();
    BOOL maximised = FALSE;
    CMDIChildWnd* child = frame->MDIGetActive(&maximised);
    const CString text = child != nullptr && !maximised ? QlmDocumentTitleText(frame) : CString();
    frame->SetWindowText(text.IsEmpty() ? title : title + " - " + text);
}

COstrel* QlmOutputCtrl(CWnd* mainWnd)
{
    auto* main = dynamic_cast<CMainFrame*>(mainWnd);
    return main != nullptr && main->GetSafeHwnd() ? main->GetOutputCtrl() : nullptr;
}

void QlmClearOutput(CWnd* mainWnd)
{
    if (COstrel* output = QlmOutputCtrl(mainWnd))
        output->Clear();
}

void QlmAddOutputInformation(CWnd* mainWnd, const CString& text, int code, int id)
{
    COstrel* output = QlmOutputCtrl(mainWnd);
    if (output == nullptr)
        return;
    // The cast needs no check of its own: QlmOutputCtrl returns non-null only after its
    // dynamic_cast to CMainFrame succeeded.
    static_cast<CMainFrame*>(mainWnd)->ShowOutputBar(TRUE);
    output->AddInformation(text, code, id);
}

void QlmAddOutputError(CWnd* mainWnd, const CString& text, int code, int id)
{
    COstrel* output = QlmOutputCtrl(mainWnd);
    if (output == nullptr)
        return;
    static_cast<CMainFrame*>(mainWnd)->ShowOutputBar(TRUE);
    output->AddError(text, code, id);
}

void QlmShowOutput(CWnd* mainWnd)
{
    if (auto* main = dynamic_cast<CMainFrame*>(mainWnd); main != nullptr && main->GetSafeHwnd())
        main->ShowOutputBar(TRUE);
}

void QlmCascadeWindows(CWnd* mainWnd)
{
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWnd); frame != nullptr && frame->GetSafeHwnd())
        frame->MDICascade();
}
