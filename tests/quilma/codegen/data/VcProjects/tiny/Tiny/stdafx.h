// stdafx.h : include file for standard system include files
//

#if !defined(AFX_STDAFX_H__INCLUDED_)
#define AFX_STDAFX_H__INCLUDED_

#include <afxwin.h>         // MFC core and standard components

#endif // !defined(AFX_STDAFX_H__INCLUDED_)
