// InventoryDlg.cpp : implementation file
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
// CAboutDlg dialog used for App About

CAboutDlg::CAboutDlg() : CDialog(CAboutDlg::IDD)
{
	//{{AFX_DATA_INIT(CAboutDlg)
	//}}AFX_DATA_INIT
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CAboutDlg)
	//}}AFX_DATA_MAP
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
	//{{AFX_MSG_MAP(CAboutDlg)
		// No message handlers
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CInventoryDlg dialog

CInventoryDlg::CInventoryDlg(CWnd* pParent /*=NULL*/)
	: CDialog(CInventoryDlg::IDD, pParent)
{
	//{{AFX_DATA_INIT(CInventoryDlg)
	m_strName = _T("");
	m_nCount = 0;
	m_bTaxed = FALSE;
	m_strShelf = _T("");
	m_nCondition = -1;
	//}}AFX_DATA_INIT
}

void CInventoryDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CInventoryDlg)
	DDX_Control(pDX, IDC_ITEMS, m_items);
	DDX_Text(pDX, IDC_NAME, m_strName);
	DDV_MaxChars(pDX, m_strName, 40);
	DDX_Text(pDX, IDC_COUNT, m_nCount);
	DDX_Check(pDX, IDC_TAXED, m_bTaxed);
	DDX_CBString(pDX, IDC_SHELF, m_strShelf);
	DDX_Radio(pDX, IDC_RADIO_NEW, m_nCondition);
	//}}AFX_DATA_MAP
}

BEGIN_MESSAGE_MAP(CInventoryDlg, CDialog)
	//{{AFX_MSG_MAP(CInventoryDlg)
	ON_EN_CHANGE(IDC_NAME, OnChangeName)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CInventoryDlg message handlers

BOOL CInventoryDlg::OnInitDialog()
{
	CDialog::OnInitDialog();
	return TRUE;  // return TRUE  unless you set the focus to a control
}

void CInventoryDlg::OnChangeName() 
{
	UpdateData(TRUE);
}
