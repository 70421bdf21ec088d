CMyDlg:OnButton1
#include "stdafx.h"
#define X(a) \
  { a }
CMyApp theApp;
namespace ns {
class CMyDlg : public CDialog
{
	void Run() { /* } */ char c = '{'; }
};
}
BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
END_MESSAGE_MAP()
void CMyDlg::OnButton1() 
{
	const char* s = "}\"";
}
