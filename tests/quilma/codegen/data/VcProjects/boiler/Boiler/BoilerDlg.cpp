// BoilerDlg.cpp : implementation file
//

#include "stdafx.h"
#include "Boiler.h"
#include "BoilerDlg.h"
#include "ScheduleDlg.h"

#ifdef _DEBUG
#define new DEBUG_NEW
#undef THIS_FILE
static char THIS_FILE[] = __FILE__;
#endif

/////////////////////////////////////////////////////////////////////////////
// CAboutDlg dialog used for App About

class CAboutDlg : public CDialog
{
public:
	CAboutDlg();

// Dialog Data
	//{{AFX_DATA(CAboutDlg)
	enum { IDD = IDD_ABOUTBOX };
	//}}AFX_DATA

	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CAboutDlg)
	protected:
	virtual void DoDataExchange(CDataExchange* pDX);    // DDX/DDV support
	//}}AFX_VIRTUAL

// Implementation
protected:
	//{{AFX_MSG(CAboutDlg)
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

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
// CBoilerDlg dialog

CBoilerDlg::CBoilerDlg(CWnd* pParent /*=NULL*/)
	: CDialog(CBoilerDlg::IDD, pParent)
{
	//{{AFX_DATA_INIT(CBoilerDlg)
	m_nMode = -1;
	m_nDelay = 0;
	//}}AFX_DATA_INIT
	// Note that LoadIcon does not require a subsequent DestroyIcon in Win32
	m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

void CBoilerDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialog::DoDataExchange(pDX);
	//{{AFX_DATA_MAP(CBoilerDlg)
	DDX_Control(pDX, IDC_HEATING, m_heating);
	DDX_Radio(pDX, IDC_MODE_OFF, m_nMode);
	DDX_Text(pDX, IDC_DELAY, m_nDelay);
	DDV_MinMaxUInt(pDX, m_nDelay, 0, 60);
	//}}AFX_DATA_MAP
}

BEGIN_MESSAGE_MAP(CBoilerDlg, CDialog)
	//{{AFX_MSG_MAP(CBoilerDlg)
	ON_BN_CLICKED(IDC_SCHEDULE, OnSchedule)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()

/////////////////////////////////////////////////////////////////////////////
// CBoilerDlg message handlers

BOOL CBoilerDlg::OnInitDialog()
{
	CDialog::OnInitDialog();

	// Set the icon for this dialog.  The framework does this automatically
	//  when the application's main window is not a dialog
	SetIcon(m_hIcon, TRUE);			// Set big icon
	SetIcon(m_hIcon, FALSE);		// Set small icon
	
	m_heating.SetRange(0, 100);
	
	return TRUE;  // return TRUE  unless you set the focus to a control
}

void CBoilerDlg::OnSchedule() 
{
	CScheduleDlg schedule;
	schedule.DoModal();
}

void CBoilerDlg::OnOK() 
{
	if (!UpdateData(TRUE))
		return;
	
	CDialog::OnOK();
}
