// Ledger.h : main header file for the LEDGER application
//

#if !defined(AFX_LEDGER_H__LEDGER__INCLUDED_)
#define AFX_LEDGER_H__LEDGER__INCLUDED_

#if _MSC_VER > 1000
#pragma once
#endif // _MSC_VER > 1000

#ifndef __AFXWIN_H__
	#error include 'stdafx.h' before including this file for PCH
#endif

#include "resource.h"		// main symbols

/////////////////////////////////////////////////////////////////////////////
// CLedgerApp:
// See Ledger.cpp for the implementation of this class
//

class CLedgerApp : public CWinApp
{
public:
	CLedgerApp();

// Overrides
	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CLedgerApp)
	public:
	virtual BOOL InitInstance();
	//}}AFX_VIRTUAL

// Implementation

	//{{AFX_MSG(CLedgerApp)
		// NOTE - the ClassWizard will add and remove member functions here.
		//    DO NOT EDIT what you see in these blocks of generated code !
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

#endif // !defined(AFX_LEDGER_H__LEDGER__INCLUDED_)
