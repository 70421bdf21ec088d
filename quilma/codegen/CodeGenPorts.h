#pragma once
// What the code generator calls of the windows: the open source-text
// documents of ".cpp" and ".h" files, the message box that reports a file
// it could not write and the output window's report of what a generation
// wrote. The application installs the implementation; tests install
// recording fakes. Without one, no document is open and messages go nowhere.

#include "framework/core/Collections.h"
#include "framework/core/WinTypes.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

class CGraficDoc;

// An open source-text document (CStdioFileDoc).
class ICodeDocument
{
public:
    virtual ~ICodeDocument() = default;
    virtual CString GetPathName() = 0;
    virtual CString GetTitle() = 0;
    // Saves to the path; a document titled "Reverse Engineered" refuses.
    virtual BOOL DoSave(const CString& path) = 0;
    // Closes the document (the object goes with it).
    virtual void OnCloseDocument() = 0;
    // Reads the document again from the path.
    virtual BOOL Reopen(const CString& path) = 0;
};

// The icon of a message box.
enum class CodeGenIcon
{
    None,
    Stop,
    Exclamation
};

using CodeDocumentArray = CArray<ICodeDocument*, ICodeDocument*>;

class ICodeGenWindows
{
public:
    virtual ~ICodeGenWindows() = default;
    // The open documents of the template the application uses for the
    // extension (".cpp" or ".h"), in the template's order.
    virtual void GetOpenDocuments(const CString& extension, CodeDocumentArray& documents) = 0;
    // A message box with an OK button.
    virtual void MessageBox(const CString& text) = 0;
    // A message box with an OK button and the icon.
    virtual void ShowMessage(const CString& text, CodeGenIcon icon)
    {
        (void)icon;
        MessageBox(text);
    }
    // A line of the generation's report in the output window: a file written
    // (no icon), a file or element left out and why (an error, Stop), or a
    // warning (Exclamation).
    virtual void ReportLine(const CString& text, CodeGenIcon icon)
    {
        (void)text;
        (void)icon;
    }
    // How far a generation of the whole project is, 0 to 100 (100 ends it).
    virtual void SetProgress(int percent) { (void)percent; }
    // Whether the user asked the generation of the whole project to stop.
    virtual bool StopAsked() { return false; }

    // ---- what the Visual C++ project synchronisation asks
    // "Choose Directory" preset with the folder: FALSE on Cancel, else TRUE
    // with the chosen folder.
    virtual BOOL ChooseDirectory(CString& folder)
    {
        (void)folder;
        return FALSE;
    }
    // A message box with Yes and No buttons; TRUE for Yes.
    virtual BOOL AskYesNo(const CString& text)
    {
        (void)text;
        return FALSE;
    }
    // Puts the class on the document's first class-diagram view at the
    // client point, as a drop from the browser does; FALSE without a view.
    virtual BOOL PlaceClassEntity(CGraficDoc* document, QLMKERNELID cls, CPoint clientPoint)
    {
        (void)document;
        (void)cls;
        (void)clientPoint;
        return FALSE;
    }
};

// The installed windows (null: none).
ICodeGenWindows* GetCodeGenWindows();
void SetCodeGenWindows(ICodeGenWindows* windows);
// Shows the message through the installed windows (nowhere without them).
void CodeGenMessage(const CString& text, CodeGenIcon icon = CodeGenIcon::None);
// Adds the line to the output window's report (nowhere without windows).
void CodeGenReport(const CString& text, CodeGenIcon icon = CodeGenIcon::None);
