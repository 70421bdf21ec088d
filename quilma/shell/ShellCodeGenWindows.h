#pragma once
// What the code generator reaches of the windows: the open documents of the
// ".cpp" and ".h" source-text templates, the message box of a file it could
// not write, and the output window, which lists what a generation wrote.

#include "quilma/codegen/CodeGenPorts.h"

#include <map>
#include <memory>

class CDocument;
class CQuilmaApp;

class ShellCodeGenWindows : public ICodeGenWindows
{
public:
    explicit ShellCodeGenWindows(CQuilmaApp& app);
    ~ShellCodeGenWindows() override;

    // The documents stay the application's; the entries handed out live
    // until a later call finds their document closed.
    void GetOpenDocuments(const CString& extension, CodeDocumentArray& documents) override;
    void MessageBox(const CString& text) override;
    void ShowMessage(const CString& text, CodeGenIcon icon) override;
    void ReportLine(const CString& text, CodeGenIcon icon) override;
    void SetProgress(int percent) override;
    // Escape during the generation (see AfxStoppableWork).
    bool StopAsked() override;
    BOOL ChooseDirectory(CString& folder) override;
    BOOL AskYesNo(const CString& text) override;
    BOOL PlaceClassEntity(CGraficDoc* document, QLMKERNELID cls, CPoint clientPoint) override;

private:
    CQuilmaApp& m_app;
    std::map<CDocument*, std::unique_ptr<ICodeDocument>> m_entries;
};
