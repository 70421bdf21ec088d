// The object diagram's dialog mock-ups, read from the user's resource script.

#include "framework/core/CFile.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CmdInsertDialogs.h"
#include "quilma/diagrams/ResourceScriptDialogs.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/diagrams/DiagramFileDialogs.h"

// A missing shell or an empty path ends the command silently, so the stop message appears only
// when InsertDialogsFrom reports that the file did not open.
void CObjectDiagDoc::OnInsertDialogs()
{
    IDiagramFileDialogs* shell = GetDiagramFileDialogs();
    if (shell == nullptr)
        return;
    const CString path =
        shell->AskOpenFileName("*.rc", "Resource files (*.rc) | *.rc |  All Files (*.*) | *.* ||");
    if (path.IsEmpty())
        return;
    if (!InsertDialogsFrom(path))
        shell->ShowStopMessage("Could not open resource file");
}

// FALSE stands for a failed open and nothing else: the caller turns it into its message, so a
// command that was not executed still gives TRUE.
BOOL CObjectDiagDoc::InsertDialogsFrom(const CString& path)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    std::vector<CString> lines;
    CString line;
    while (file.ReadString(line))
        lines.push_back(line);
    file.Close();
    // One step for the command manager: Ctrl+Z takes the mock-ups away.
    auto* command = new CmdInsertDialogs(this, ReadResourceDialogs(lines));
    IDiagramShell* shell = GetDiagramShell();
    // Without a shell, or when the shell turns the command down, nobody else has taken it over, so
    // it is handed to the collector here.
    if (shell == nullptr || !shell->ExecuteCommand(command))
        GarbageCollector::GetInstance()->Free(command);
    return TRUE;
}
