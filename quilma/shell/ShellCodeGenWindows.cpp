/*
 * Serves the code generator's requests with the application's windows. Open source documents are
 * found through their template and handed out as adapters, which this object owns and keeps in
 * m_entries by document, while the documents stay the application's. Messages go to message boxes
 * or to the main frame's output window, and progress and the stop request are passed on to the
 * shared long-work helpers. Placing a class works on a diagram's first class view and then settles
 * the whole diagram.
 */
#include "quilma/shell/ShellCodeGenWindows.h"

#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/LongWork.h"
#include "framework/ui/ModalHook.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CChooseDirectoryDialog.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"

#include <set>

namespace
{

// Positions of the source-text templates in the application's list.
constexpr int kCppTemplate = 4;
constexpr int kHeaderTemplate = 6;

// Forwards to one CDocument without owning it, so an adapter is usable only while its document is
// open.
class CodeDocument : public ICodeDocument
{
public:
    explicit CodeDocument(CDocument* document) : m_document(document) {}
    CString GetPathName() override { return m_document->GetPathName(); }
    CString GetTitle() override { return m_document->GetTitle(); }
    BOOL DoSave(const CString& path) override { return m_document->DoSave(path, TRUE); }
    void OnCloseDocument() override { m_document->OnCloseDocument(); }
    BOOL Reopen(const CString& path) override
    {
        // When the file cannot be read again the views are not told to update, and the caller
        // learns of it from FALSE.
        if (!m_document->OnOpenDocument(path))
            return FALSE;
        m_document->UpdateAllViews(nullptr);
        return TRUE;
    }

private:
    CDocument* m_document;
};

} // namespace

ShellCodeGenWindows::ShellCodeGenWindows(CQuilmaApp& app) : m_app(app) {}

ShellCodeGenWindows::~ShellCodeGenWindows() = default;

void ShellCodeGenWindows::GetOpenDocuments(const CString& extension, CodeDocumentArray& documents)
{
    // Entries of documents no longer open go first.
    const std::vector<CDocument*> open = m_app.GetOpenDocuments();
    const std::set<CDocument*> stillOpen(open.begin(), open.end());
    // Closed documents are recognised by comparing addresses only, so a stale key is never
    // dereferenced. Erasing an entry destroys its adapter, so pointers from an earlier call must
    // not be used for documents closed since.
    std::erase_if(m_entries, [&stillOpen](const auto& entry) { return !stillOpen.contains(entry.first); });

    // ".cpp" selects position 4 and ".h" position 6; other text gives -1, and the caller's array
    // is left as it was.
    const int position = extension == ".cpp" ? kCppTemplate : extension == ".h" ? kHeaderTemplate : -1;
    CDocTemplate* docTemplate = position >= 0 ? m_app.GetDocTemplateAt(position) : nullptr;
    if (docTemplate == nullptr)
        return;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos != nullptr;)
    {
        CDocument* document = docTemplate->GetNextDoc(pos);
        auto& entry = m_entries[document];
        // A document that is still open keeps the adapter it was given first, so pointers from
        // earlier calls stay valid for it.
        if (!entry)
            entry = std::make_unique<CodeDocument>(document);
        documents.Add(entry.get());
    }
}

void ShellCodeGenWindows::MessageBox(const CString& text)
{
    AfxMessageBox(text, MB_OK);
}

void ShellCodeGenWindows::ShowMessage(const CString& text, CodeGenIcon icon)
{
    const UINT iconFlag = icon == CodeGenIcon::Stop          ? MB_ICONSTOP
                          : icon == CodeGenIcon::Exclamation ? MB_ICONEXCLAMATION
                                                             : 0;
    AfxMessageBox(text, MB_OK | iconFlag);
}

void ShellCodeGenWindows::ReportLine(const CString& text, CodeGenIcon icon)
{
    // Without a CMainFrame as main window, or without its output control, the line is dropped
    // silently.
    auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    COstrel* output = frame != nullptr ? frame->GetOutputCtrl() : nullptr;
    if (output == nullptr)
        return;
    switch (icon)
    {
    case CodeGenIcon::Stop: output->AddError(text, 0, 0); break;
    case CodeGenIcon::Exclamation: output->AddWarnning(text, 0, 0); break;
    case CodeGenIcon::None: output->AddInformation(text, 0, 0); break;
    }
}

void ShellCodeGenWindows::SetProgress(int percent)
{
    BusyWork::SetProgress(percent);
}

bool ShellCodeGenWindows::StopAsked()
{
    return AfxStoppableWork::StopAsked();
}

BOOL ShellCodeGenWindows::ChooseDirectory(CString& folder)
{
    CChooseDirectoryDialog dialog(m_app.m_pMainWnd);
    // Accepting the dialog with an empty path counts as a cancel; in both cases the caller's
    // folder is left unchanged.
    if (dialog.DoModal() != IDOK || dialog.GetPath().IsEmpty())
        return FALSE;
    folder = dialog.GetPath();
    return TRUE;
}

BOOL ShellCodeGenWindows::AskYesNo(const CString& text)
{
    return AfxMessageBox(text, MB_YESNO) == IDYES;
}

BOOL ShellCodeGenWindows::PlaceClassEntity(CGraficDoc* document, QLMKERNELID cls, CPoint clientPoint)
{
    if (document == nullptr)
        return FALSE;
    for (POSITION pos = document->GetFirstViewPosition(); pos != nullptr;)
    {
        if (auto* view = dynamic_cast<CClassDiagView*>(document->GetNextView(pos)))
        {
            // Converts the point in place, so the view's PlaceClassEntity receives screen
            // coordinates although this method takes client ones.
            view->ClientToScreen(clientPoint);
            CObiectGrafic* symbol = view->PlaceClassEntity(cls, clientPoint);
            if (symbol == nullptr)
                return FALSE;
            // Placed where it has room, not over the classes placed before.
            PlaceWhereItHasRoom(document->GetObjectArray(), symbol);
            document->SettlePlacement();
            document->UpdateAllViews(0);
            return TRUE;
        }
    }
    return FALSE;
}
