// ScheduleDlg.cpp : implementation file
//

#include "stdafx.h"
#include "Boiler.h"
#include "ScheduleDlg.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// CScheduleDlg dialog


CScheduleDlg::CScheduleDlg(CWnd* pParent /*=NULL*/)
	: CDialog(CScheduleDlg::IDD, pParent)
{
	//{{AFX_DATA_INIT(CScheduleDlg)
		// NOTE: the ClassWizard will add member initialization here
	//}}AFX_DATA_INIT
}


void CScheduleDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CScheduleDlg)
	DDX_Control(pDX, IDC_START, m_start);
	DDX_Control(pDX, IDC_PERIODS, m_periods);
	//}}AFX_DATA_MAP
}


BEGIN_MESSAGE_MAP(CScheduleDlg, CDialog)
	//{{AFX_MSG_MAP(CScheduleDlg)
	ON_NOTIFY(NM_CLICK, IDC_PERIODS, OnClickPeriods)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CScheduleDlg message handlers

void CScheduleDlg::OnOK() 
{
	UpdateData(TRUE);
	
	CDialog::OnOK();
}

void CScheduleDlg::OnClickPeriods(NMHDR* pNMHDR, LRESULT* pResult) 
{
	// TODO: Add your control notification handler code here
	
	*pResult = 0;
}
