/*
 * Loads and saves a source text that lives in the document's first view. Serialize passes the
 * archive to that view and then keeps a copy of the text in m_savedText; comparing the shown text
 * with this copy is how the document knows of edits. OnSaveDocument runs its checks before the
 * framework opens the file, and after a save it reports a rewritten generated file and marks the
 * affected diagram as changed.
 */
#include "quilma/shell/CStdioFileDoc.h"

#include "framework/core/CArchive.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/ModalHook.h"
#include "quilma/codegen/GeneratedFiles.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CStdioFileView.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/shell/CQuilmaApp.h"

#include <fstream>
#include <iterator>

namespace
{
bool ReadWholeFile(const CString& path, std::string& bytes)
{
    // Binary mode keeps the line ends as they are on disk, so the bytes before and after a save
    // compare exactly.
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
} // namespace

IMPLEMENT_DYNCREATE(CStdioFileDoc, CDocument)

BEGIN_MESSAGE_MAP(CStdioFileDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE_PROJECT, OnSaveText)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT, OnUpdateSaveText)
END_MESSAGE_MAP()

CStdioFileView* CStdioFileDoc::GetTextView()
{
    POSITION pos = GetFirstViewPosition();
    return dynamic_cast<CStdioFileView*>(GetNextView(pos));
}

void CStdioFileDoc::Serialize(CArchive& ar)
{
    CStdioFileView* view = GetTextView();
    if (view == nullptr)
        return;
    view->SerializeText(ar);
    // Taken after the transfer, so that a load records the new text and not the one shown before.
    // A view that can give no text leaves an empty copy.
    m_savedText = view->CanGetText() ? view->GetText() : CString();
}

BOOL CStdioFileDoc::HasUnsavedText()
{
    CStdioFileView* view = GetTextView();
    return view != nullptr && view->CanGetText() && view->GetText() != m_savedText && view->CanSave();
}

BOOL CStdioFileDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString path = lpszPathName != nullptr && *lpszPathName != '\0' ? CString(lpszPathName) : GetPathName();
    CStdioFileView* view = GetTextView();
    if (view == nullptr || !view->CanSave())
        return FALSE;
    // Writing without the text would replace the file by an empty one.
    if (!view->CanGetText())
    {
        CString text;
        text.Format("%s was not saved: its text window holds no text to write.", path.GetString());
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A body window rewrites a generated file: the program's own write.
    const bool body = view->GetKind() == 1 && view->GetMethod() != nullptr;
    // Untouched since it was read or written, it has nothing to write back:
    // the generator's text it shows never becomes the method's body.
    if (body && view->GetText() == m_savedText)
        return TRUE;
    // The old bytes must be read before the framework's save, which overwrites them.
    std::string before;
    if (body)
        ReadWholeFile(path, before);
    if (!CDocument::OnSaveDocument(path))
        return FALSE;
    if (body)
    {
        std::string after;
        QLMKernelInterface* kernel = GetKernelInterface();
        // If the file cannot be read back, no write is noted. An unreadable old file still is,
        // with empty old bytes.
        if (kernel != nullptr && ReadWholeFile(path, after))
            GeneratedFiles::NoteOwnWrite(kernel->GetProjectDir(), path, before, after);
    }
    // The diagrams that show the method's class have changed with it.
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    // A window without a method, or a method without an owner, has no symbol to mark.
    QLMProjectEntity* owner = view->GetMethod() != nullptr ? view->GetMethod()->GetOwner() : nullptr;
    if (view->GetKind() == 1 && app != nullptr && owner != nullptr)
        if (CObiectGrafic* symbol = app->FindSymbol(owner->GetId()); symbol != nullptr && symbol->GetDocument())
            symbol->GetDocument()->SetModifiedFlag(TRUE);
    return TRUE;
}

void CStdioFileDoc::CloseBodyWindow()
{
    // The save comes first because the text lives in the view, which goes when the document
    // closes.
    OnSaveDocument(nullptr);
    OnCloseDocument();
}

void CStdioFileDoc::OnSaveText() { OnSaveDocument(nullptr); }

// Enabled even for a text that may not be saved: OnSaveDocument decides that when the command
// runs.
void CStdioFileDoc::OnUpdateSaveText(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
