// Boiler.h : main header file for the BOILER application
//

#if !defined(AFX_BOILER_H__B01E4A1D_5C1D_4F1B_9A3E_7C2D0E6F8A11__INCLUDED_)
#define AFX_BOILER_H__B01E4A1D_5C1D_4F1B_9A3E_7C2D0E6F8A11__INCLUDED_

#if _MSC_VER > 1000
#pragma once
#endif // _MSC_VER > 1000

#ifndef __AFXWIN_H__
	#error include 'stdafx.h' before including this file for PCH
#endif

#include "resource.h"		// main symbols

/////////////////////////////////////////////////////////////////////////////
// CBoilerApp:
// See Boiler.cpp for the implementation of this class
//

class CBoilerApp : public CWinApp
{
public:
	CBoilerApp();

// Overrides
	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CBoilerApp)
	public:
	virtual BOOL InitInstance();
	//}}AFX_VIRTUAL

// Implementation

	//{{AFX_MSG(CBoilerApp)
		// NOTE - the ClassWizard will add and remove member functions here.
		//    DO NOT EDIT what you see in these blocks of generated code !
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};


/////////////////////////////////////////////////////////////////////////////

//{{AFX_INSERT_LOCATION}}
// Microsoft Visual C++ will insert additional declarations immediately before the previous line.

#endif // !defined(AFX_BOILER_H__B01E4A1D_5C1D_4F1B_9A3E_7C2D0E6F8A11__INCLUDED_)
