// LedgerDlg.cpp : implementation file
//

#include "stdafx.h"
#include "Ledger.h"
#include "LedgerDlg.h"
#include "EntryDlg.h"

/////////////////////////////////////////////////////////////////////////////
// CLedgerDlg dialog

CLedgerDlg::CLedgerDlg(CWnd* pParent /*=NULL*/)
	: CDialog(CLedgerDlg::IDD, pParent)
{
	//{{AFX_DATA_INIT(CLedgerDlg)
	//}}AFX_DATA_INIT
}

void CLedgerDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CLedgerDlg)
	DDX_Control(pDX, IDC_ACCOUNT, m_cbAccount);
	DDX_Control(pDX, IDC_ENTRIES, m_lbEntries);
	//}}AFX_DATA_MAP
}

BEGIN_MESSAGE_MAP(CLedgerDlg, CDialog)
	//{{AFX_MSG_MAP(CLedgerDlg)
	ON_BN_CLICKED(IDC_ADD, OnAdd)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CLedgerDlg message handlers

void CLedgerDlg::OnAdd() 
{
	CEntryDlg entry;
	entry.DoModal();
}
