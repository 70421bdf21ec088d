#pragma once
// A source text in a window: the text lives in the view's editor; the
// document hands archives to its first view and checks that a save may go.

#include "framework/ui/CDocument.h"

class CStdioFileView;

class CStdioFileDoc : public CDocument
{
    DECLARE_DYNCREATE(CStdioFileDoc)
public:
    CStdioFileDoc() = default;

    void Serialize(CArchive& ar) override;
    // The save checks, then the framework's save to the path (null: the document's own).
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Ctrl+S in a text window: the shown text, not the project.
    void OnSaveText();
    void OnUpdateSaveText(CCmdUI* pCmdUI);
    CStdioFileView* GetTextView();
    // Whether the window holds a text it may save that differs from what the
    // file held when last read or written.
    BOOL HasUnsavedText();
    // A method's body window: its text written back, then the document closed.
    void CloseBodyWindow();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_savedText;
};
