// Inventory.cpp : Defines the class behaviors for the application.
//

#include "stdafx.h"
#include "Inventory.h"
#include "InventoryDlg.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// CInventoryApp

BEGIN_MESSAGE_MAP(CInventoryApp, CWinApp)
	//{{AFX_MSG_MAP(CInventoryApp)
		// NOTE - the ClassWizard will add and remove mapping macros here.
		//    DO NOT EDIT what you see in these blocks of generated code!
	//}}AFX_MSG
	ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CInventoryApp construction

CInventoryApp::CInventoryApp()
{
}

/////////////////////////////////////////////////////////////////////////////
// The one and only CInventoryApp object

CInventoryApp theApp;

/////////////////////////////////////////////////////////////////////////////
// CInventoryApp initialization

BOOL CInventoryApp::InitInstance()
{
	CInventoryDlg dlg;
	m_pMainWnd = &dlg;
	dlg.DoModal();
	return FALSE;
}
