#pragma once
// The view of a source-text window: the editor control fills it. It shows a
// whole file (read-only, optionally at a class) or one method's body inside
// its generated source (editable; saving stores the body in the method).

#include "framework/ui/CDocument.h"
#include "quilma/shell/CCobrix.h"

class CArchive;
class QLMMethod;
class QLMProjectEntity;

class CStdioFileView : public CView
{
    DECLARE_DYNCREATE(CStdioFileView)
public:
    CStdioFileView() = default;

    // Kind 1: the method's body, writable; the caller then reloads the document.
    void SetMethodSource(QLMMethod* method, short kind);
    // A whole file of the entity's code; the caller then reloads the document.
    void SetOwnerObject(QLMProjectEntity* entity);
    QLMMethod* GetMethod() const { return m_pMethod; }
    QLMProjectEntity* GetOwner() const { return m_pOwner; }
    short GetKind() const { return m_nKind; }
    CCobrix& GetEditor() { return m_editor; }

    // Loading: the control reads the archive's file and takes its range;
    // storing: the control's lines, the method's new body and ranges first.
    void SerializeText(CArchive& ar);
    // Whether the text may be saved (no message).
    BOOL CanSave();
    // Whether the control can hand over its text: it exists and has a line 0.
    BOOL CanGetText();
    // The control's lines, each with its own line end.
    CString GetText();

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The keyboard given to the window goes to its editor.
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnDraw(CDC*) override {}
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;

    void OnEditUndo() { m_editor.Undo(); }
    void OnEditRedo() { m_editor.Redo(); }
    void OnEditCopy() { m_editor.Copy(); }
    void OnEditCut() { m_editor.Cut(); }
    void OnEditPaste() { m_editor.Paste(); }
    void OnEditFind() { m_editor.Find(); }
    void OnEditRepeat() { m_editor.Repeat(); }
    void OnEditReplace();
    void OnFilePrint() { m_editor.Print(); }
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateWritable(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnUpdateNever(CCmdUI* pCmdUI);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The method's body in the file read: the recorded place when it still
    // is the method's body there, else where the body is found; FALSE when
    // the file does not hold it (the method keeps its body).
    bool PlaceBody(const CString& path);
    // Whether the method's generated body belongs in a file other than this one.
    bool BodyLiesInAnotherFile(const CString& path) const;
    void SayBodyNotInFile(const CString& path);

    QLMProjectEntity* m_pOwner = nullptr;
    int m_bodyStart = 0;
    QLMMethod* m_pMethod = nullptr;
    short m_nKind = 0;
    CCobrix m_editor;
};
