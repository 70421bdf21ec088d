#pragma once
// A C++ source file in a text window. The text lives in the view's editor
// control; the document only hands the archive to its first view.

#include "framework/core/CString.h"
#include "framework/ui/CDocument.h"

class CTextEditView;

class CTextEditDoc : public CDocument
{
    DECLARE_DYNCREATE(CTextEditDoc)
public:
    CTextEditDoc() = default;
    void Serialize(CArchive& ar) override;
    // A save that cannot obtain the text refuses, naming the file, and leaves the file as it was.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Text that differs from what the file held when last read or written asks the save question.
    BOOL SaveModified() override;
    // When another program or window changed the file on disk since the
    // window read or wrote it, says so and offers to read it again; a change
    // the user chose to keep the window's text over is not asked about again.
    void OfferToReadChangedFile();

private:
    CTextEditView* GetTextView();
    CString m_savedText; // the text as last read or written
    CFileStamp m_kept;   // the file as it was when the user kept the window's text
    bool m_asking = false;
};
