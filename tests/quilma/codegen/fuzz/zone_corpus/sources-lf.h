class CMyDlg : public CDialog
{
	//{{AFX_DATA(CMyDlg)
	enum { IDD = IDD_MY_DIALOG };
	CListCtrl	m_list;
	//}}AFX_DATA
	//{{AFX_MSG(CMyDlg)
	afx_msg void OnPaint();
	//}}AFX_MSG

	//{QUILMA BEGIN CMyDlg ATTRIBUTES
	//HANDS OFF! QUILMA teritory. It's for your own good. :)
	int m_count;
	//}QUILMA END CMyDlg ATTRIBUTES


	DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
	//{{AFX_MSG_MAP(CMyDlg)
	//}}AFX_MSG_MAP
END_MESSAGE_MAP()
	//{{AFX_DATA_MAP(CMyDlg)
	DDX_Control(pDX, IDC_LIST1, m_list);
	//}}AFX_DATA_MAP
