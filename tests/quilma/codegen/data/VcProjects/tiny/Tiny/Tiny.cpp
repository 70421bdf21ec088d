// Tiny.cpp : Defines the class behaviors for the application.
//

#include "stdafx.h"
#include "Tiny.h"
#include "TinyDlg.h"

BEGIN_MESSAGE_MAP(CTinyApp, CWinApp)
	//{{AFX_MSG_MAP(CTinyApp)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

CTinyApp::CTinyApp()
{
}

CTinyApp theApp;

BOOL CTinyApp::InitInstance()
{
	CTinyDlg dlg;
	m_pMainWnd = &dlg;
	dlg.DoModal();
	return FALSE;
}
