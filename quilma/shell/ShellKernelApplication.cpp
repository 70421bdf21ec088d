/*
 * Connects the kernel to the running application: the kernel asks for messages, file choices,
 * diagram updates, output lines and source text windows, and these calls carry them out on the
 * main frame, the open documents and the dialogs. Many targets exist only while the main frame
 * does, so they are looked up on each call and a missing one means no action or a neutral answer.
 * State kept here is small: an optional sink that diverts messages from the screen, and a depth
 * count for nested wait cursors. Changes to drawings run through the command manager or mark the
 * diagram as modified.
 */
#include "quilma/shell/ShellKernelApplication.h"

#include "framework/core/PathUtil.h"
#include "framework/system/HandOffChannel.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/ChildListRows.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/ModalHook.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CmdObjectDiagGesture.h"
#include "quilma/dialogs/CVexalorFoldersDlg.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/CopyGraphicalInfo.h"
#include "quilma/kernel/FilterEntitiesVisitor.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/ShellImportWindows.h"
#include "quilma/shell/MainFrameCalls.h"
#include "quilma/shell/CStdioFileDoc.h"
#include "quilma/shell/CStdioFileView.h"
#include "quilma/shell/ShellConstraintDialog.h"
#include "quilma/shell/ShellStrings.h"
#include "quilma/graphics/SymbolViewSettings.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <strings.h>

ShellKernelApplication::ShellKernelApplication(CQuilmaApp& app) : m_app(app) {}

ShellKernelApplication::~ShellKernelApplication() = default;

CObiectGrafic* ShellKernelApplication::FindSymbol(QLMKERNELID id)
{
    return m_app.FindSymbol(id);
}

void ShellKernelApplication::CopyStereotypeSettings(CObiectGrafic* symbol, Stereotype* stereotype)
{
    if (symbol != nullptr && stereotype != nullptr)
        CopyGraphicalInfo(symbol->GetGraphicalInfo(), stereotype->GetGraphicalInfo());
}

void ShellKernelApplication::UpdateEntityDocuments(QLMKERNELID id)
{
    // Every open diagram is redrawn, but only those that show the entity are marked as modified,
    // so the others are not offered for saving without cause.
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
    {
        if (diagram->FindSymbolOf(id) != nullptr)
            diagram->SetModifiedFlag(TRUE);
        diagram->UpdateAllViews(LPARAM(1));
    }
}

void ShellKernelApplication::SetProgress(int percent)
{
    BusyWork::SetProgress(percent);
}

BOOL ShellKernelApplication::PassesBrowserFilter(QLMProjectEntity* entity)
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    CProjectBar* bar = frame != nullptr ? frame->GetProjectBar() : nullptr;
    // Without a project bar there is no filter to apply, so everything passes.
    if (bar == nullptr)
        return TRUE;
    // The filter is given the address of the bar's own flags, so each call follows the settings as
    // they stand at that moment.
    FilterEntitiesVisitor filter(&bar->GetBrowserFilter().GetFlags());
    return filter.Passes(entity) ? TRUE : FALSE;
}

namespace
{

// The project bar's files tree, or null before the main frame exists.
CProjectFiles* FilesTree(CQuilmaApp& app)
{
    // The tree is handed out only once it has its window, so callers can add rows after a single
    // null test; files reported earlier are dropped.
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    CProjectBar* bar = frame != nullptr ? frame->GetProjectBar() : nullptr;
    return bar != nullptr && bar->GetFilesTree().GetSafeHwnd() != nullptr ? &bar->GetFilesTree() : nullptr;
}

} // namespace

void ShellKernelApplication::ReportHeaderFile(const CString& fileName, QLMProjectEntity* owner)
{
    if (CProjectFiles* files = FilesTree(m_app))
        files->AddHeaderFile(fileName, owner);
}

void ShellKernelApplication::ReportSourceFile(const CString& fileName, QLMProjectEntity* owner)
{
    if (CProjectFiles* files = FilesTree(m_app))
        files->AddSourceFile(fileName, owner);
}

void ShellKernelApplication::ShowMessage(const CString& text)
{
    // The sink is borrowed, not owned: whoever sets it must keep the list alive until it is set
    // back to null. With a sink in place three messages become three entries in order, and no box
    // interrupts the work.
    if (m_messageSink != nullptr)
    {
        m_messageSink->push_back(text);
        return;
    }
    AfxMessageBox(text, MB_OK);
}

// A temporary ShellImportWindows is enough, because the call needs just the application reference
// and neither the layout hold nor the collected messages.
void ShellKernelApplication::ShowTemplateOnModuleDiagram(QLMModule* module, QLMTemplateClass* templateClass)
{
    // The import makes its module diagrams the same way.
    ShellImportWindows(m_app).ShowTemplateOnModuleDiagram(module, templateClass);
}

void ShellKernelApplication::ShowModuleUseOnDiagram(QLMModuleUse* use)
{
    if (use != nullptr)
        CClassDiagView::ShowModuleUseOnDiagram(use->GetId());
}

// Draws a message on a link as a user gesture would: it finds the object diagram of the link's
// owner, runs the gesture as a command and returns the message the model part made. Null means
// there was no link, owner or open diagram, or that the gesture could not be made or carried out.
QLMMessage* ShellKernelApplication::NewDrawnLinkMessage(QLMInstanceLink* link, QLMObject* receiver,
                                                        QLMMethod* operation)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* scenario = link != nullptr ? link->GetOwner() : nullptr;
    auto* document =
        kernel != nullptr && scenario != nullptr
            ? dynamic_cast<CObjectDiagDoc*>(kernel->FindDiagramDocument(scenario->GetId()))
            : nullptr;
    if (document == nullptr)
        return nullptr;
    CmdObjectDiagGesture* gesture = CmdObjectDiagGesture::MakeLinkMessage(document, link, receiver, operation);
    if (gesture == nullptr)
        return nullptr;
    // Fetched before execution, while the gesture is certain to exist: when ExecuteOrFree fails,
    // the gesture is freed.
    CmdCommand* model = gesture->GetModelCommand();
    // After a zero result neither the gesture nor its model command may be touched, so the entity
    // is read only past this point.
    if (m_app.GetCommandManager().ExecuteOrFree(gesture) == 0)
        return nullptr;
    // The unchecked cast relies on MakeLinkMessage building a model command whose entity is a
    // message.
    auto* message = static_cast<QLMMessage*>(model->GetEntity());
    document->UpdateAllViews(0);
    return message;
}

void ShellKernelApplication::ReplaceSymbolAtCentre(QLMKERNELID id)
{
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
    {
        CObiectGrafic* symbol = diagram != nullptr ? diagram->FindSymbolOf(id) : nullptr;
        // The search goes on until a diagram shows the entity; just that first diagram is changed,
        // even if others show it too.
        if (symbol == nullptr)
            continue;
        // Works on a copy, so normalising does not alter the symbol. A rectangle from (10, 20) to
        // (50, 60) has its centre at (30, 40), and those values go to Place.
        CRect bounds = symbol->GetRect();
        bounds.NormalizeRect();
        const CPoint centre = bounds.CenterPoint();
        symbol->Place(centre.x, centre.y);
        diagram->SetModifiedFlag(TRUE);
        diagram->UpdateAllViews(0);
        return;
    }
}

CString ShellKernelApplication::GetDirectories(const CString& valueName)
{
    // The caller names a folder setting by its displayed text, so the name is compared with the
    // loaded resource strings to get back to the id. The match is exact, including case, and an
    // unknown name gives an empty string.
    for (UINT id : {IDS_LIBRARY_FILES, IDS_UML_PREDEFINED_TYPES, IDS_MESSAGE_HANDLERS_DATABASE, IDS_DESIGN_PATTERNS})
    {
        CString name;
        name.LoadString(id);
        if (name == valueName)
            return m_app.GetDirectories(id);
    }
    return CString();
}

void ShellKernelApplication::SetStatusText(const CString& text)
{
    // An empty text gives the status line back to its idle message.
    auto* frame = dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd);
    if (frame == nullptr || !frame->GetSafeHwnd())
        return;
    if (text.IsEmpty())
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        frame->SetMessageText(text);
}

void ShellKernelApplication::BeginWaitCursor()
{
    // Calls nest. For Begin, Begin, End, End the depth runs 1, 2, 1, 0: the cursor is made by the
    // first Begin and released by the last End.
    if (m_waitDepth++ == 0)
        m_wait = std::make_unique<CWaitCursor>();
}

void ShellKernelApplication::EndWaitCursor()
{
    // A surplus End at depth 0 is ignored, which keeps the count from going below zero and
    // spoiling the next Begin. The decrement happens only when the first test fails.
    if (m_waitDepth == 0 || --m_waitDepth > 0)
        return;
    m_wait.reset();
    // Text shown in the status line during the work is replaced by the idle message once the
    // outermost End is reached.
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd); frame != nullptr && frame->GetSafeHwnd())
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}

BOOL ShellKernelApplication::ChooseFiles(const CString& defaultExtension, const CString& fileName,
                                         const CString& filter, BOOL multiple, CStringArray& chosen)
{
    // The user can pick only files that exist, and more than one only if the caller asks for it.
    DWORD flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (multiple)
        flags |= OFN_ALLOWMULTISELECT;
    CFileDialog dialog(TRUE, defaultExtension.IsEmpty() ? nullptr : defaultExtension.GetString(), fileName, flags,
                       filter.IsEmpty() ? nullptr : filter.GetString(), m_app.m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // GetNextPathName moves the position on and makes it null after the last file. Paths are
    // appended, so entries already in the array stay, and a cancelled dialog leaves it untouched.
    for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;)
        chosen.Add(dialog.GetNextPathName(pos));
    return TRUE;
}

void ShellKernelApplication::RemoveDiskFile(QLMKERNELID key)
{
    m_app.RemoveDiskFile(key);
}

void ShellKernelApplication::SetDiskFile(QLMKERNELID key, const CString& path)
{
    // The list keeps names inside the project folder.
    m_app.SetDiskFile(key, AfxGetFileName(path));
}

BOOL ShellKernelApplication::ShowDiagramWindow(QLMKERNELID id)
{
    CView* view = m_app.FindDiagramView(id);
    // An entity with no open view gives FALSE, which tells the caller that no window was shown.
    CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
    if (frame == nullptr)
        return FALSE;
    frame->ShowWindow(SW_SHOW);
    return TRUE;
}

void ShellKernelApplication::ClearPropertiesWindow()
{
    // Checked first so that nothing is done for a properties window that does not exist. The
    // current object is cleared before UpdateNow, so that the update works with none selected.
    if (CPropertiesObject::GetPropertiesWnd() == nullptr)
        return;
    CPropertiesObject& properties = m_app.GetPropertiesObject();
    properties.SetCurrentObject(nullptr);
    properties.UpdateNow();
}

void ShellKernelApplication::ShowStopMessage(const CString& text)
{
    AfxMessageBox(text, MB_ICONSTOP | MB_OK);
}

void ShellKernelApplication::ClearOutput()
{
    QlmClearOutput(m_app.m_pMainWnd);
}

void ShellKernelApplication::ShowOutputBar()
{
    QlmShowOutput(m_app.m_pMainWnd);
}

int ShellKernelApplication::GetOutputLineCount()
{
    COstrel* output = QlmOutputCtrl(m_app.m_pMainWnd);
    // Zero stands both for an empty output list and for no output control.
    return output != nullptr ? AfxChildListRowCount(output->GetSafeHwnd()) : 0;
}

void ShellKernelApplication::ShowOutputLine(int line)
{
    if (COstrel* output = QlmOutputCtrl(m_app.m_pMainWnd))
        AfxShowChildListRow(output->GetSafeHwnd(), line);
}

void ShellKernelApplication::AddOutputLine(int kind, const CString& text, int code, QLMKERNELID id)
{
    COstrel* output = QlmOutputCtrl(m_app.m_pMainWnd);
    if (output == nullptr)
        return;
    // The kind selects the category of the line: 3 adds a warning, 4 an error. A number outside 1
    // to 4 adds nothing. The code and the id go along with the text.
    switch (kind)
    {
    case 1: output->AddText(text, code, LONG(id)); break;
    case 2: output->AddInformation(text, code, LONG(id)); break;
    case 3: output->AddWarnning(text, code, LONG(id)); break;
    case 4: output->AddError(text, code, LONG(id)); break;
    default: break;
    }
}

CDocument* ShellKernelApplication::OpenDocumentFile(const CString& path)
{
    const int length = path.GetLength();
    // The ending is compared without regard to case. For Shop.PRJ the length is 8, so the
    // comparison starts at offset 4; the length test keeps it from starting before the text.
    const bool project = length >= 4 && strcasecmp(path.GetString() + length - 4, ".prj") == 0;
    CDocument* document = m_app.OpenDocumentFile(path);
    if (project)
        return reinterpret_cast<CDocument*>(std::uintptr_t(0xAA));
    // The application can answer that a path was handled without a document. That answer cannot be
    // used as a document, so it becomes null here.
    return CQuilmaApp::IsHandledWithoutDocument(document) ? nullptr : document;
}

void ShellKernelApplication::SaveAndCloseDocuments(const CString& path)
{
    CDocTemplate* docTemplate = m_app.GetBestDocTemplate(path);
    if (docTemplate == nullptr)
        return;
    // The matching documents are collected first, because closing one takes it out of the
    // template's list and could invalidate the position being walked.
    std::vector<CDocument*> open;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos != nullptr;)
        if (CDocument* document = docTemplate->GetNextDoc(pos); document->GetPathName() == path)
            open.push_back(document);
    for (CDocument* document : open)
    {
        // Saving comes before closing, as the document must not be used after OnCloseDocument. The
        // path is compared as exact text above, so another spelling of the same file does not
        // match.
        document->OnSaveDocument(path);
        document->OnCloseDocument();
    }
}

void ShellKernelApplication::ShowClassHeader(CDocument* document, QLMClass* cls)
{
    POSITION pos = document != nullptr ? document->GetFirstViewPosition() : nullptr;
    // Only a document whose first view is a text file view can show a header; otherwise the call
    // does nothing.
    auto* view = dynamic_cast<CStdioFileView*>(pos != nullptr ? document->GetNextView(pos) : nullptr);
    if (view == nullptr)
        return;
    // The class is set before the document is opened again from its own path, so that the view
    // knows its owner while the text is loaded.
    view->SetOwnerObject(cls);
    document->OnOpenDocument(document->GetPathName());
    view->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
}

void ShellKernelApplication::ShowMethodBody(CDocument* document, QLMMethod* method, const CString& title,
                                            BOOL appendToOwnTitle)
{
    POSITION pos = document != nullptr ? document->GetFirstViewPosition() : nullptr;
    auto* view = dynamic_cast<CStdioFileView*>(pos != nullptr ? document->GetNextView(pos) : nullptr);
    if (view == nullptr)
        return;
    // With the flag set, a document titled Shop and a title of .Run give Shop.Run; without it the
    // title is just .Run.
    document->SetTitle(appendToOwnTitle ? document->GetTitle() + title : title);
    // The view is tied to the method before the file is opened again, in the same order as in
    // ShowClassHeader.
    view->SetMethodSource(method, 1);
    document->OnOpenDocument(document->GetPathName());
    view->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
    // The window that opens takes the keyboard: typing goes into the body,
    // not into the diagram behind it.
    if (CFrameWnd* frame = view->GetParentFrame())
        frame->ActivateFrame();
    // Focus is set last, after the frame is activated, so that the activation does not have the
    // final say on where typing goes.
    view->SetFocus();
}

void ShellKernelApplication::CloseMethodBodyWindows(QLMProjectEntity* entity)
{
    // The windows are gathered before any is closed, since closing changes the set of open
    // documents. The test for a null method keeps a null entity from matching text windows that
    // show no method.
    std::vector<CStdioFileDoc*> bodies;
    for (CDocument* document : m_app.GetOpenDocuments())
        if (auto* text = dynamic_cast<CStdioFileDoc*>(document); text != nullptr && text->GetTextView() != nullptr &&
                                                                 text->GetTextView()->GetMethod() != nullptr &&
                                                                 text->GetTextView()->GetMethod() == entity)
            bodies.push_back(text);
    for (CStdioFileDoc* text : bodies)
        text->CloseBodyWindow();
}

BOOL ShellKernelApplication::AskYesNo(const CString& text)
{
    return AfxMessageBox(text, MB_YESNO) == IDYES;
}

void ShellKernelApplication::RunAutomaticCodeGeneration()
{
    // Code generation runs through the same command as the tools menu. SendMessage returns only
    // after the frame has handled it, so the work is over by then unless the handler defers it.
    if (CWnd* frame = m_app.m_pMainWnd)
        frame->SendMessage(WM_COMMAND, ID_TOOLS_CODE_GENERATION, 0);
}

void ShellKernelApplication::AddTemporaryFile(const CString& path)
{
    m_app.AddTemporaryFile(path);
}

CString ShellKernelApplication::GetTemporaryFolder()
{
    return CString(HandOffChannel::Folder());
}

BOOL ShellKernelApplication::ChooseFolder(CString& folder)
{
    CVexalorFoldersDlg dialog(m_app.m_pMainWnd);
    dialog.m_strMovedPath = folder;
    // The folder as it is: confirming it keeps it.
    dialog.m_strNewPath = folder;
    // The caller's folder is written only after OK with a path that is not empty; in the other
    // cases it keeps its value and FALSE is returned.
    if (dialog.DoModal() != IDOK || dialog.m_strNewPath.IsEmpty())
        return FALSE;
    folder = dialog.m_strNewPath;
    return TRUE;
}

std::unique_ptr<IConstraintDialog> ShellKernelApplication::MakeConstraintDialog(BOOL readOnly,
                                                                               QLMProjectEntity* entity, int kind)
{
    // The caller owns the dialog; the main window is its parent.
    return std::make_unique<ShellConstraintDialog>(readOnly, entity, kind, m_app.m_pMainWnd);
}

_QLMPropertiesPage* ShellKernelApplication::AddViewSettingsPage(CObiectGrafic*, QLMProjectEntity* entity,
                                                                _QLMProperties* properties)
{
    // The page depends on the entity's id alone, so the symbol parameter has no name. Without an
    // entity no page is added.
    return entity != nullptr ? FillSymbolViewSettings(entity->GetId(), properties) : nullptr;
}
