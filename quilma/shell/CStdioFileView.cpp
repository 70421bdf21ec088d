/*
 * Shows a source file, or one method's body within it, in an editor control. The caller first
 * chooses the subject with SetMethodSource or SetOwnerObject and then reloads the document, which
 * brings SerializeText here to set the editor's file, range and read-only state. For a body,
 * PlaceBody first confirms or corrects the recorded offsets; if it fails, the window falls back to
 * a read-only file view without a method. On storing, the edited body goes into the method before
 * the text goes into the archive.
 */
#include "quilma/shell/CStdioFileView.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "framework/core/PathUtil.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethodBodyEdit.h"
#include "quilma/kernel/QLMMethodBodyPlace.h"
#include "quilma/shell/MainFrameCalls.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/COverview.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

IMPLEMENT_DYNCREATE(CStdioFileView, CView)

BEGIN_MESSAGE_MAP(CStdioFileView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_QLM_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_QLM_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_QLM_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_COPY, OnUpdateAlways)
    ON_COMMAND(ID_QLM_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_CUT, OnUpdateWritable)
    ON_COMMAND(ID_QLM_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_PASTE, OnUpdateWritable)
    ON_COMMAND(ID_QLM_EDIT_FIND, OnEditFind)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_FIND, OnUpdateAlways)
    ON_COMMAND(57640, OnEditRepeat)
    ON_UPDATE_COMMAND_UI(57640, OnUpdateAlways)
    ON_COMMAND(ID_QLM_EDIT_REPLACE, OnEditReplace)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_REPLACE, OnUpdateAlways)
    ON_COMMAND(ID_QLM_FILE_PRINT, OnFilePrint)
    ON_UPDATE_COMMAND_UI(ID_QLM_FILE_PRINT, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_QLM_FILE_PRINT_PREVIEW, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateNever)
END_MESSAGE_MAP()

int CStdioFileView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without the component the window still opens, empty.
    if (m_editor.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0))
        m_editor.SetProperty5(TRUE);
    // Until SetMethodSource says otherwise, the window stands for no method.
    m_nKind = 0;
    m_pMethod = nullptr;
    return 0;
}

void CStdioFileView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // There is no control to size if its creation failed in OnCreate.
    if (m_editor.HasControl())
    {
        m_editor.MoveWindow(0, 0, cx, cy);
        m_editor.Invalidate();
    }
}

void CStdioFileView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate && pActivateView == this)
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->SetupToolsForView(this);
        // The overview shows diagrams only.
        if (COverview* overview = COverview::GetInstance())
        {
            overview->SetView(nullptr);
            if (overview->GetSafeHwnd() != nullptr)
                overview->Invalidate();
        }
    }
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // This follows the base class call, which gives the focus to the view itself; the editor must
    // get it last.
    if (bActivate && pActivateView == this && m_editor.HasControl())
        m_editor.SetFocus();
}

void CStdioFileView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (m_editor.GetSafeHwnd() != nullptr)
        m_editor.SetFocus();
}

void CStdioFileView::OnContextMenu(CWnd*, CPoint pos)
{
    // A position of (-1, -1) means the menu was asked for from the keyboard. It then opens near
    // the view's top left corner, converted to the screen coordinates that TrackPopupMenu takes.
    if (pos.x == -1 && pos.y == -1)
    {
        pos = CPoint(2, 2);
        ClientToScreen(&pos);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_EDIT_POPUP))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup != nullptr)
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, pos.x, pos.y, AfxGetMainWnd());
}

void CStdioFileView::OnEditReplace()
{
    // The command stays enabled for read-only texts through OnUpdateAlways, so the refusal has to
    // happen here.
    if (m_editor.GetReadOnly())
    {
        AfxMessageBox("Sorry,this text is Read-Only");
        return;
    }
    m_editor.Replace();
}

void CStdioFileView::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_editor.CanUndo()); }

void CStdioFileView::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_editor.CanRedo()); }

void CStdioFileView::OnUpdateWritable(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_editor.GetReadOnly()); }

void CStdioFileView::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CStdioFileView::OnUpdateNever(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CStdioFileView::SetMethodSource(QLMMethod* method, short kind)
{
    // Lifts the lock an earlier load may have left; the reload that follows sets it again to suit
    // the new subject.
    m_editor.SetReadOnly(FALSE);
    m_pMethod = method;
    m_nKind = kind;
    // Method and owner exclude each other: CanSave and SerializeText look at the owner only when
    // there is no method.
    m_pOwner = nullptr;
}

void CStdioFileView::SetOwnerObject(QLMProjectEntity* entity)
{
    // This call clears the owner too, so the new one must be set after it.
    SetMethodSource(nullptr, 0);
    m_pOwner = entity;
}

BOOL CStdioFileView::CanGetText() { return m_editor.HasControl() && m_editor.HasLine(0); }

CString CStdioFileView::GetText()
{
    CString text;
    // Lines count from 0 up to the first one missing. They carry their own line ends, so nothing
    // is put between them.
    for (long i = 0; m_editor.HasLine(i); ++i)
        text += m_editor.GetLine(i);
    return text;
}

BOOL CStdioFileView::CanSave()
{
    CDocument* document = GetDocument();
    // The words may stand anywhere in the title; such a document is refused whatever it shows.
    if (document == nullptr || document->GetTitle().Find("Reverse Engineered") >= 0)
        return FALSE;
    if (m_pMethod != nullptr)
        return m_pMethod->GetBodyTextState() != 2 && !m_pMethod->IsLibraryEntity();
    // With neither method nor owner nothing may be saved. This also covers a body window whose
    // method SerializeText dropped because its body was not found.
    return m_pOwner != nullptr && !m_pOwner->IsLibraryEntity();
}

bool CStdioFileView::BodyLiesInAnotherFile(const CString& path) const
{
    // A generated body lies in its class's source (a temporary file holds a
    // method not generated yet).
    if (m_pMethod == nullptr || m_pMethod->GetBodyTextState() == 0)
        return false;
    CString own = m_pMethod->GetBodyFile();
    QLMKernelInterface* kernel = GetKernelInterface();
    // A relative body file is taken from the project directory, since the path it is compared with
    // comes from the opened file.
    if (!own.IsEmpty() && !AfxIsAbsolutePath(own) && kernel != nullptr && !kernel->GetProjectDir().IsEmpty())
        own = AfxPathJoin(kernel->GetProjectDir(), own);
    // The comparison works on the path text alone: "/p/src/../a.cpp" equals "/p/a.cpp", but links
    // are not followed.
    return fs::path(own.GetString()).lexically_normal() != fs::path(path.GetString()).lexically_normal();
}

bool CStdioFileView::PlaceBody(const CString& path)
{
    // For methods outside this check the recorded offsets are used as they are.
    if (!IsCheckedBodyPlace(m_pMethod))
        return true;
    if (BodyLiesInAnotherFile(path))
        return false;
    // Read in binary, so that offsets into this string are byte offsets in the file.
    std::ifstream in(path.GetString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search works on copies of the recorded offsets. They reach the method only on success,
    // so a failed search leaves its record as it was.
    int start = m_pMethod->GetBodyStart();
    int end = m_pMethod->GetBodyEnd();
    if (!FindBodyPlace(m_pMethod, bytes, start, end))
        return false;
    m_pMethod->SetBodyStart(start);
    m_pMethod->SetBodyEnd(end);
    return true;
}

void CStdioFileView::SayBodyNotInFile(const CString& path)
{
    QLMProjectEntity* owner = m_pMethod->GetOwner();
    // Gives the class name, "::" and the declaration; without an owner the name starts at "::".
    const CString name =
        (owner != nullptr ? owner->GetName() : CString()) + "::" + m_pMethod->GetDeclarationText();
    CString text;
    text.Format("The body of %s is not in %s as its code generation wrote it: the window shows the file "
                "read-only, and the method keeps the body it has.",
                name.GetString(), AfxShortenPathForMessage(path).GetString());
    QlmAddOutputError(AfxGetMainWnd(), text, 0, int(m_pMethod->GetId()));
    QlmShowOutput(AfxGetMainWnd());
}

void CStdioFileView::SerializeText(CArchive& ar)
{
    if (!ar.IsStoring())
    {
        CFile* file = ar.GetFile();
        if (file == nullptr)
            return;
        // The length serves as an empty range at the end of the file, used where no body or class
        // is to be shown.
        const long length = long(file->GetLength());
        m_editor.SetFileName(file->GetFilePath());
        if (m_nKind == 1 && m_pMethod != nullptr && !PlaceBody(file->GetFilePath()))
        {
            // A body the generation now writes into another file (its class
            // renamed or moved) is not missing: this file is the one that
            // generation removes, and the window goes with it.
            if (!BodyLiesInAnotherFile(file->GetFilePath()))
                SayBodyNotInFile(file->GetFilePath());
            // The file is shown, and the window edits no method from now on.
            m_pMethod = nullptr;
            // With the method and kind cleared, CanSave refuses and a later store cannot put this
            // file's text into the method.
            m_nKind = 0;
            m_editor.SetRange(length, length);
            m_editor.SetReadOnly(TRUE);
            return;
        }
        if (m_nKind == 1 && m_pMethod != nullptr)
        {
            // Read after PlaceBody, which may have moved the start. Storing writes this value back
            // to the method before the edited body is taken over.
            m_bodyStart = m_pMethod->GetBodyStart();
            m_editor.SetRange(m_pMethod->GetBodyStart(), m_pMethod->GetBodyEnd());
            // States 2 and 4 both end up read-only: the second test can only add the lock, never
            // lift the one set for state 2.
            m_editor.SetReadOnly(m_pMethod->GetBodyTextState() == 2);
            if (m_pMethod->GetBodyTextState() == 4)
                m_editor.SetReadOnly(TRUE);
            return;
        }
        // The cast is null for a missing owner as well as for one that is not a class. A class
        // with header offset 120 gets the range 120 to 121; anything else gets the empty range at
        // the end.
        auto* owner = dynamic_cast<QLMClass*>(m_pOwner);
        if (owner != nullptr)
            m_editor.SetRange(owner->GetHeaderOffset(), owner->GetHeaderOffset() + 1);
        else
            m_editor.SetRange(length, length);
        m_editor.SetReadOnly(TRUE);
        return;
    }
    const CString text = GetText();
    // The class name must match exactly: a method that reports another name has its text written
    // to the file, but no body stored.
    if (m_nKind == 1 && m_pMethod != nullptr && m_pMethod->GetClassName() == "QLMMethod")
    {
        // The body starts where the window found it when it read the file.
        m_pMethod->SetBodyStart(m_bodyStart);
        QLMStoreEditedBody(m_pMethod, text, int(m_editor.GetRangeEnd()));
    }
    // Only the characters are written, with no length in front, so the file stays plain text.
    ar.Write(text.GetString(), UINT(text.GetLength()));
}
