/*
 * Keeps the text as last read or written and compares the view's present text with it, so unsaved
 * edits are found without any notice from the editor control. Serialize renews that reference
 * after both loading and storing. Changes on disk are found by file stamp instead, and reading
 * again goes through OnOpenDocument.
 */
#include "vexalor/ui/CTextEditDoc.h"

#include "framework/core/CArchive.h"
#include "framework/ui/ChangedOnDisk.h"
#include "framework/ui/ModalHook.h"
#include "vexalor/ui/CTextEditView.h"

IMPLEMENT_DYNCREATE(CTextEditDoc, CDocument)

CTextEditView* CTextEditDoc::GetTextView()
{
    POSITION pos = GetFirstViewPosition();
    return dynamic_cast<CTextEditView*>(GetNextView(pos));
}

void CTextEditDoc::Serialize(CArchive& ar)
{
    CTextEditView* view = GetTextView();
    if (!view) return;
    view->SerializeText(ar);
    m_savedText = view->GetText();
}

BOOL CTextEditDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    // Writing without the text would replace the file by an empty one.
    CTextEditView* view = GetTextView();
    if (!view || !view->CanGetText()) {
        CString text;
        text.Format("%s was not saved: its text window holds no text to write.", lpszPathName ? lpszPathName : "");
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return CDocument::OnSaveDocument(lpszPathName);
}

BOOL CTextEditDoc::SaveModified()
{
    CTextEditView* view = GetTextView();
    // The comparison can only raise the flag; text that matches leaves it as it was.
    if (view && view->CanGetText() && view->GetText() != m_savedText) SetModifiedFlag(TRUE);
    return CDocument::SaveModified();
}

void CTextEditDoc::OfferToReadChangedFile()
{
    if (m_asking || !IsChangedOnDisk()) return;
    const CString path = GetPathName();
    const CFileStamp now = AfxGetFileStamp(path);
    // A kept stamp silences only that one state of the file: a further change gives a new stamp
    // and asks again.
    if (now == m_kept) return;
    CTextEditView* view = GetTextView();
    const BOOL unsaved = view && view->CanGetText() && view->GetText() != m_savedText;
    m_asking = true;
    const BOOL again = AfxAskReadChangedAgain(path, unsaved);
    m_asking = false;
    if (!again) {
        m_kept = now;
        return;
    }
    if (OnOpenDocument(path)) SetModifiedFlag(FALSE);
}
