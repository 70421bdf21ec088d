#pragma once
// The program's command line, as the framework reads it: each argument is a
// flag (after "-"; "/" starts a path here, never a flag) or a file name, and
// the result says what to do at start-up (new document, open a file, print
// it, nothing). CWinApp::ParseCommandLine fills it from the process's
// arguments; CWinApp::ProcessShellCommand carries it out.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"

class CCommandLineInfo : public CObject
{
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    // One argument: bFlag when it started with "-" (which is removed), bLast for the last one.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    // "-pt file printer driver port".
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// The process's arguments as the program received them (AfxWinMain keeps
// them; tests set their own). The first is the program.
void AfxSetCommandLine(int argc, char** argv);
int AfxGetArgc();
char** AfxGetArgv();
