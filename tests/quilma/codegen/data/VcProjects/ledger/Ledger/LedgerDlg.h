// LedgerDlg.h : header file
//

#if !defined(AFX_LEDGERDLG_H__LEDGER__INCLUDED_)
#define AFX_LEDGERDLG_H__LEDGER__INCLUDED_

/////////////////////////////////////////////////////////////////////////////
// CLedgerDlg dialog

class CLedgerDlg : public CDialog
{
// Construction
public:
	CLedgerDlg(CWnd* pParent = NULL);	// standard constructor

// Dialog Data
	//{{AFX_DATA(CLedgerDlg)
	enum { IDD = IDD_LEDGER_DIALOG };
	CComboBox	m_cbAccount;
	CListBox	m_lbEntries;
	//}}AFX_DATA

	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CLedgerDlg)
	protected:
	virtual void DoDataExchange(CDataExchange* pDX);	// DDX/DDV support
	//}}AFX_VIRTUAL

// Implementation
protected:
	// Generated message map functions
	//{{AFX_MSG(CLedgerDlg)
	afx_msg void OnAdd();
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

#endif // !defined(AFX_LEDGERDLG_H__LEDGER__INCLUDED_)
