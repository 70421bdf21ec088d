// MyApp.h : main header file for the MYAPP application
//

class CMyApp : public CWinApp
{
public:
	CMyApp();

	//{{AFX_VIRTUAL(CMyApp)
	public:
	virtual BOOL InitInstance();
	//}}AFX_VIRTUAL

	//{{AFX_MSG(CMyApp)
	//}}AFX_MSG
	DECLARE_MESSAGE_MAP()
};
