// TinyDlg.h : header file
//

#if !defined(AFX_TINYDLG_H__INCLUDED_)
#define AFX_TINYDLG_H__INCLUDED_

/////////////////////////////////////////////////////////////////////////////
// CTinyDlg dialog

class CTinyDlg : public CDialog
{
// Construction
public:
	CTinyDlg(CWnd* pParent = NULL);	// standard constructor

// Dialog Data
	//{{AFX_DATA(CTinyDlg)
	enum { IDD = IDD_TINY_DIALOG };
	CString	m_strName;
	//}}AFX_DATA

	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CTinyDlg)
	protected:
	virtual void DoDataExchange(CDataExchange* pDX);	// DDX/DDV support
	//}}AFX_VIRTUAL

// Implementation
protected:
	// Generated message map functions
	//{{AFX_MSG(CTinyDlg)
	afx_msg void OnButton1();
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

#endif // !defined(AFX_TINYDLG_H__INCLUDED_)
