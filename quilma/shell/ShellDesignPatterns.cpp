/*
 * Forwards each request of the design patterns to the application object and keeps no state beyond
 * the reference to it.
 */
#include "quilma/shell/ShellDesignPatterns.h"

#include "framework/ui/ModalHook.h"
#include "quilma/shell/CQuilmaApp.h"

CString ShellDesignPatterns::GetDirectories(UINT valueNameId)
{
    return m_app.GetDirectories(valueNameId);
}

void ShellDesignPatterns::MessageBox(const CString& text)
{
    AfxMessageBox(text);
}

LibraryManager* ShellDesignPatterns::GetLibraryManager()
{
    return &m_app.GetLibraryManager();
}

std::vector<CGraficDoc*> ShellDesignPatterns::GetOpenDiagrams()
{
    return m_app.GetOpenDiagrams();
}

BOOL ShellDesignPatterns::ExecuteCommand(CmdCommand* command)
{
    // Narrows the command manager's result to TRUE or FALSE, whatever its nonzero value.
    return m_app.GetCommandManager().Execute(command) != 0 ? TRUE : FALSE;
}
