// Ledger.cpp : Defines the class behaviors for the application.
//

#include "stdafx.h"
#include "Ledger.h"
#include "LedgerDlg.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// CLedgerApp

BEGIN_MESSAGE_MAP(CLedgerApp, CWinApp)
	//{{AFX_MSG_MAP(CLedgerApp)
		// NOTE - the ClassWizard will add and remove mapping macros here.
		//    DO NOT EDIT what you see in these blocks of generated code!
	//}}AFX_MSG
	ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CLedgerApp construction

CLedgerApp::CLedgerApp()
{
}

/////////////////////////////////////////////////////////////////////////////
// The one and only CLedgerApp object

CLedgerApp theApp;

/////////////////////////////////////////////////////////////////////////////
// CLedgerApp initialization

BOOL CLedgerApp::InitInstance()
{
	CLedgerDlg dlg;
	m_pMainWnd = &dlg;
	dlg.DoModal();
	return FALSE;
}
