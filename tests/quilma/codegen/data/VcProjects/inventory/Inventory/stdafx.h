// stdafx.h : include file for standard system include files,
//  or project specific include files that are used frequently, but
//      are changed infrequently
//

#if !defined(AFX_STDAFX_H__INVENTORY__INCLUDED_)
#define AFX_STDAFX_H__INVENTORY__INCLUDED_

#include <afxwin.h>         // MFC core and standard components

#endif // !defined(AFX_STDAFX_H__INVENTORY__INCLUDED_)
