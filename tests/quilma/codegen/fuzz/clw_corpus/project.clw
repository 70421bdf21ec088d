; CLW file contains information for the MFC ClassWizard

[General Info]
Version=1

[CLS:CMyDlg]
Type=0
BaseClass=CDialog
HeaderFile=MyDlg.h
ImplementationFile=MyDlg.cpp

[DLG:IDD_MY_DIALOG]
Type=1
Class=CMyDlg

BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
	//{{AFX_MSG_MAP(CMyDlg)
	ON_WM_PAINT()
	ON_BN_CLICKED(IDC_BUTTON1, OnButton1)
	ON_NOTIFY(NM_CLICK, IDC_LIST1, OnClickList1)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()
	//{{AFX_DATA_MAP(CMyDlg)
	DDX_Control(pDX, IDC_LIST1, m_list);
	//}}AFX_DATA_MAP
	//{{AFX_DATA(CMyDlg)
	enum { IDD = IDD_MY_DIALOG };
	CListCtrl	m_list;
	//}}AFX_DATA
