// TinyDlg.cpp : implementation file
//

#include "stdafx.h"
#include "Tiny.h"
#include "TinyDlg.h"

/////////////////////////////////////////////////////////////////////////////
// CTinyDlg dialog

CTinyDlg::CTinyDlg(CWnd* pParent /*=NULL*/)
	: CDialog(CTinyDlg::IDD, pParent)
{
	//{{AFX_DATA_INIT(CTinyDlg)
	m_strName = _T("");
	//}}AFX_DATA_INIT
}

void CTinyDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CTinyDlg)
	DDX_Text(pDX, IDC_EDIT1, m_strName);
	//}}AFX_DATA_MAP
}

BEGIN_MESSAGE_MAP(CTinyDlg, CDialog)
	//{{AFX_MSG_MAP(CTinyDlg)
	ON_BN_CLICKED(IDC_BUTTON1, OnButton1)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CTinyDlg message handlers

void CTinyDlg::OnButton1() 
{
	// TODO: Add your control notification handler code here
}
