/*
 * Fits the editor control to the view and moves text between it and the document's archive. On
 * activation it gives the control the focus and posts itself a message, whose handler has the
 * document check its file. The control may be missing, so sizing and focus test HasControl first.
 */
#include "vexalor/ui/CTextEditView.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "vexalor/ui/CTextEditDoc.h"

namespace {
// Posted to the view: the check of its file, after the activation that asked for it.
constexpr UINT WM_VXL_CHECKFILE = 0x8010;
} // namespace

IMPLEMENT_DYNCREATE(CTextEditView, CView)

BEGIN_MESSAGE_MAP(CTextEditView, CView)
    ON_COMMAND(0xE122, OnEditCopy)
    ON_COMMAND(0xE123, OnEditCut)
    ON_COMMAND(0xE124, OnEditFind)
    ON_COMMAND(0xE125, OnEditPaste)
    ON_COMMAND(0xE12B, OnEditUndo)
    ON_MESSAGE(WM_VXL_CHECKFILE, OnCheckFile)
END_MESSAGE_MAP()

int CTextEditView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    // Without the component the window still opens, empty.
    if (m_editor.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) m_editor.SetReadOnlyFlag(FALSE);
    ModifyStyle(0, WS_CLIPCHILDREN);
    return 0;
}

void CTextEditView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_editor.HasControl()) {
        m_editor.MoveWindow(0, 0, cx, cy);
        m_editor.Invalidate();
    }
}

void CTextEditView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // Only the view coming forward: a view going back leaves the focus where the user put it.
    if (bActivate && pActivateView == this && m_editor.HasControl()) m_editor.SetFocus();
    if (bActivate && pActivateView == this) CheckFileSoon();
}

void CTextEditView::CheckFileSoon()
{
    // One check waits in the queue at a time. If posting fails the flag stays false, and the next
    // activation tries again.
    if (m_checkPosted || !GetSafeHwnd()) return;
    m_checkPosted = PostMessage(WM_VXL_CHECKFILE) != FALSE;
}

LRESULT CTextEditView::OnCheckFile(WPARAM, LPARAM)
{
    // Cleared before the question is shown, so an activation meanwhile can post a new check; the
    // document's m_asking then turns that one away.
    m_checkPosted = false;
    if (auto* doc = dynamic_cast<CTextEditDoc*>(GetDocument())) doc->OfferToReadChangedFile();
    return 0;
}

void CTextEditView::GoToLine(int nLine)
{
    m_editor.GoToLine(nLine);
    if (m_editor.HasControl()) m_editor.SetFocus();
}

void CTextEditView::SerializeText(CArchive& ar)
{
    if (ar.IsStoring()) {
        const CString text = GetText();
        if (!text.IsEmpty()) ar.Write(text.GetString(), UINT(text.GetLength()));
    } else if (CFile* file = ar.GetFile()) {
        // No bytes are read from the archive here; it only supplies the path of the file.
        m_editor.SetFileName(file->GetFilePath());
    }
}

BOOL CTextEditView::CanGetText() { return m_editor.HasControl() && m_editor.HasLine(0); }

CString CTextEditView::GetText()
{
    CString text;
    // Lines are joined with nothing between them, so any line ends in the result come from GetLine
    // itself.
    for (long i = 0; m_editor.HasLine(i); ++i) text += m_editor.GetLine(i);
    return text;
}
