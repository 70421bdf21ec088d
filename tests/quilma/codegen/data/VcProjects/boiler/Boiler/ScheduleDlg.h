#if !defined(AFX_SCHEDULEDLG_H__3C9F0D52_8E4A_4B7D_A1F6_2E5B9C0D7A34__INCLUDED_)
#define AFX_SCHEDULEDLG_H__3C9F0D52_8E4A_4B7D_A1F6_2E5B9C0D7A34__INCLUDED_

#if _MSC_VER > 1000
#pragma once
#endif // _MSC_VER > 1000
// ScheduleDlg.h : header file
//

/////////////////////////////////////////////////////////////////////////////
// CScheduleDlg dialog

class CScheduleDlg : public CDialog
{
// Construction
public:
	CScheduleDlg(CWnd* pParent = NULL);   // standard constructor

// Dialog Data
	//{{AFX_DATA(CScheduleDlg)
	enum { IDD = IDD_SCHEDULE };
	CDateTimeCtrl	m_start;
	CListCtrl	m_periods;


// Overrides
	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CScheduleDlg)
	protected:
	virtual void DoDataExchange(CDataExchange* pDX);    // DDX/DDV support
	//}}AFX_VIRTUAL

// Implementation
protected:

	// Generated message map functions
	//{{AFX_MSG(CScheduleDlg)
	virtual void OnOK();
	afx_msg void OnClickPeriods(NMHDR* pNMHDR, LRESULT* pResult);
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

//{{AFX_INSERT_LOCATION}}
// Microsoft Visual C++ will insert additional declarations immediately before the previous line.

#endif // !defined(AFX_SCHEDULEDLG_H__3C9F0D52_8E4A_4B7D_A1F6_2E5B9C0D7A34__INCLUDED_)
