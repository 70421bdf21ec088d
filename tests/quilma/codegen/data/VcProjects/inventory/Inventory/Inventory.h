// Inventory.h : main header file for the INVENTORY application
//

#if !defined(AFX_INVENTORY_H__INVENTORY__INCLUDED_)
#define AFX_INVENTORY_H__INVENTORY__INCLUDED_

#if _MSC_VER > 1000
#pragma once
#endif // _MSC_VER > 1000

#ifndef __AFXWIN_H__
	#error include 'stdafx.h' before including this file for PCH
#endif

#include "resource.h"		// main symbols

/////////////////////////////////////////////////////////////////////////////
// CInventoryApp:
// See Inventory.cpp for the implementation of this class
//

class CInventoryApp : public CWinApp
{
public:
	CInventoryApp();

// Overrides
	// ClassWizard generated virtual function overrides
	//{{AFX_VIRTUAL(CInventoryApp)
	public:
	virtual BOOL InitInstance();
	//}}AFX_VIRTUAL

// Implementation

	//{{AFX_MSG(CInventoryApp)
		// NOTE - the ClassWizard will add and remove member functions here.
		//    DO NOT EDIT what you see in these blocks of generated code !
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

#endif // !defined(AFX_INVENTORY_H__INVENTORY__INCLUDED_)
