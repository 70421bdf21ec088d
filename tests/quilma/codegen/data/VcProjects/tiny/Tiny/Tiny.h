// Tiny.h : main header file for the TINY application
//

#if !defined(AFX_TINY_H__INCLUDED_)
#define AFX_TINY_H__INCLUDED_

#include "resource.h"		// main symbols

class CTinyApp : public CWinApp
{
public:
	CTinyApp();

	//{{AFX_VIRTUAL(CTinyApp)
	public:
	virtual BOOL InitInstance();
	//}}AFX_VIRTUAL

	//{{AFX_MSG(CTinyApp)
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};

#endif // !defined(AFX_TINY_H__INCLUDED_)
