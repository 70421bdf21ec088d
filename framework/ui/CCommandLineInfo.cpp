/*
 * Turns the process's arguments into a start-up command and carries it out. AfxSetCommandLine must
 * come first; ParseCommandLine then feeds each argument after the program name to ParseParam, and
 * ProcessShellCommand acts on the collected result. With no arguments ParseParam is not called at
 * all, so the defaults of CCommandLineInfo stand and a new document is made.
 */
#include "framework/ui/CCommandLineInfo.h"

#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CWinApp.h"

#include <strings.h>

namespace {

int g_argc = 0;
char** g_argv = nullptr;

} // namespace

void AfxSetCommandLine(int argc, char** argv)
{
    // A null array forces the count to 0, so the parsing loop never reads it. Only the pointer is
    // kept: the array must outlive its use.
    g_argc = argv ? argc : 0;
    g_argv = argv;
}

int AfxGetArgc() { return g_argc; }
char** AfxGetArgv() { return g_argv; }

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (!pszParam) pszParam = "";
    if (bFlag) ParseParamFlag(pszParam);
    else ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

// Flags compare without regard to case and unknown ones are ignored. Of several command flags the
// last wins.
void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    if (strcasecmp(pszParam, "pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (strcasecmp(pszParam, "p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (strcasecmp(pszParam, "Unregister") == 0 || strcasecmp(pszParam, "Unregserver") == 0) {
        m_nShellCommand = AppUnregister;
    } else if (strcasecmp(pszParam, "dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (strcasecmp(pszParam, "Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (strcasecmp(pszParam, "Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    // Plain arguments fill the fields in order, and the printer fields only once "-pt" has been
    // seen: "-pt a.txt lp1 drv" gives file "a.txt", printer "lp1", driver "drv" and no port.
    // Further arguments are dropped.
    if (m_strFileName.IsEmpty()) m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast) return;
    // Decided only after the last argument, so that a file name turns the default into FileOpen
    // but leaves a print command from a flag in place.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

// ---- the application's side ---------------------------------------------------------------------

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    for (int i = 1; i < g_argc; ++i) {
        const char* param = g_argv[i] ? g_argv[i] : "";
        // Only "-" marks a flag: "/" begins an absolute path.
        BOOL bFlag = param[0] == '-' && param[1] != '\0';
        // One dash is removed. A lone "-" keeps it and counts as a plain argument.
        if (bFlag) ++param;
        rCmdInfo.ParseParam(param, bFlag, i == g_argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The application's own New command when it has one, else the framework's.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        // Success is judged by whether a main window exists afterwards, since neither way of
        // making the document reports a result here.
        if (!m_pMainWnd) bResult = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) bResult = FALSE;
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // Prints the document and ends the program.
        if (OpenDocumentFile(rCmdInfo.m_strFileName) && m_pMainWnd)
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        // FALSE even after printing went well: the caller learns that the program should not go on
        // running.
        bResult = FALSE;
        break;
    case CCommandLineInfo::AppUnregister:
        // Nothing is registered at start-up here: the program just ends.
        bResult = FALSE;
        break;
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileNothing:
    default:
        break;
    }
    return bResult;
}
