CMyDlg::CMyDlg()
{
	//{{AFX_DATA_INIT(CMyDlg)
	m_a = 5;
	m_c = _T("");
	// a remark
	//}}AFX_DATA_INIT
}
