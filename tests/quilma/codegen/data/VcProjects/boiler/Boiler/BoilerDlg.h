// BoilerDlg.h : header file
//

#if !defined(AFX_BOILERDLG_H__B01E4A1F_5C1D_4F1B_9A3E_7C2D0E6F8A11__INCLUDED_)
#define AFX_BOILERDLG_H__B01E4A1F_5C1D_4F1B_9A3E_7C2D0E6F8A11__INCLUDED_

#if _MSC_VER > 1000
#pragma once
#endif // _MSC_VER > 1000

/////////////////////////////////////////////////////////////////////////////
// CBoilerDlg dialog

class CBoilerDlg : public CDialog
{
// Construction
public:
	CBoilerDlg(CWnd* pParent = NULL);	// standard constructor

// Dialog Data
	//{{AFX_DATA(CBoilerDlg)
	enum { IDD = IDD_BOILER_DIALOG };
	CProgressCtrl	m_heating;
	int		m_nMode;
	UINT	m_nDelay;
	//}}AFX_DATA

	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CBoilerDlg)
	protected:
	virtual void DoDataExchange(CDataExchange* pDX);	// DDX/DDV support
	//}}AFX_VIRTUAL

// Implementation
protected:
	HICON m_hIcon;

	// Generated message map functions
	//{{AFX_MSG(CBoilerDlg)
	virtual BOOL OnInitDialog();
	afx_msg void OnSchedule();
	virtual void OnOK();
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

//{{AFX_INSERT_LOCATION}}
// Microsoft Visual C++ will insert additional declarations immediately before the previous line.

#endif // !defined(AFX_BOILERDLG_H__B01E4A1F_5C1D_4F1B_9A3E_7C2D0E6F8A11__INCLUDED_)
