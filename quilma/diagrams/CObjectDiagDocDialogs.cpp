// The object diagram's dialog mock-ups, read from the user's resource script.

#include "framework/core/CFile.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/ResourceScriptDialogs.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/diagrams/DiagramFileDialogs.h"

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
    const std::vector<CDialogObject*> dialogs = ReadResourceDialogs(lines);
    for (CDialogObject* dialog : dialogs)
        AddObject(dialog);
    StackDialogMockups(dialogs);
    UpdateAllViews(0);
    return TRUE;
}
