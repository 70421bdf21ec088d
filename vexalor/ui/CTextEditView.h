#pragma once
// The view of a text window: the editor control fills it.

#include "framework/ui/CDocument.h"
#include "vexalor/ui/CCobrix.h"

class CArchive;

class CTextEditView : public CView
{
    DECLARE_DYNCREATE(CTextEditView)
public:
    CTextEditView() = default;

    // Shows the line (0-based) and gives the control the focus.
    void GoToLine(int nLine);
    // Storing: the control's lines into the archive; loading: the control reads the archive's file.
    void SerializeText(CArchive& ar);
    // Whether the control can hand over its text: a control exists and has a line 0
    // (a load that failed leaves none). The text, when it can.
    BOOL CanGetText();
    CString GetText();
    CCobrix& GetEditor() { return m_editor; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {}
    // The window the user brings forward takes the keyboard into its text,
    // and says so when its file was changed on disk (CheckFileSoon).
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Once the events that brought the window forward are done, the document
    // offers to read its file again when another program or window changed it.
    void CheckFileSoon();
    LRESULT OnCheckFile(WPARAM, LPARAM);

    void OnEditCopy() { m_editor.Copy(); }
    void OnEditCut() { m_editor.Cut(); }
    void OnEditFind() { m_editor.Find(); }
    void OnEditPaste() { m_editor.Paste(); }
    void OnEditUndo() { m_editor.Undo(); }

protected:
    DECLARE_MESSAGE_MAP()

private:
    CCobrix m_editor;
    bool m_checkPosted = false;
};
