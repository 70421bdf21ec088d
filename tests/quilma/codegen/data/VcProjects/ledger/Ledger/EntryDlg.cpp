// EntryDlg.cpp : implementation file
//

#include "stdafx.h"
#include "Ledger.h"
#include "EntryDlg.h"

/////////////////////////////////////////////////////////////////////////////
// CEntryDlg dialog


CEntryDlg::CEntryDlg(CWnd* pParent /*=NULL*/)
	: CDialog(CEntryDlg::IDD, pParent)
{
	//{{AFX_DATA_INIT(CEntryDlg)
	m_dAmount = 0.0;
	m_bCleared = FALSE;
	//}}AFX_DATA_INIT
}


void CEntryDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CEntryDlg)
	DDX_Text(pDX, IDC_AMOUNT, m_dAmount);
	DDX_Check(pDX, IDC_CLEARED, m_bCleared);
	//}}AFX_DATA_MAP
}


BEGIN_MESSAGE_MAP(CEntryDlg, CDialog)
	//{{AFX_MSG_MAP(CEntryDlg)
		// NOTE: the ClassWizard will add message map macros here
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CEntryDlg message handlers
