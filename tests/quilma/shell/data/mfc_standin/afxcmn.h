// A stand-in for the application framework's common controls header, just
// enough for a dialog project's sources to be checked for syntax: the
// control classes of a dialog's control variables and the notification
// codes their handlers' map entries name.
#pragma once

#include <afxwin.h>

#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)
#define UDN_DELTAPOS (0U - 722U)
#define TCN_SELCHANGE (0U - 551U)
#define DTN_DATETIMECHANGE (0U - 759U)

class CSliderCtrl : public CWnd
{
public:
    void SetRange(int, int, BOOL = FALSE) {}
    int GetPos() const { return 0; }
};
class CSpinButtonCtrl : public CWnd
{
public:
    void SetRange(short, short) {}
};
class CProgressCtrl : public CWnd
{
public:
    void SetRange(short, short) {}
    int SetPos(int) { return 0; }
};
class CTabCtrl : public CWnd
{
};
class CDateTimeCtrl : public CWnd
{
};
class CMonthCalCtrl : public CWnd
{
};
class CIPAddressCtrl : public CWnd
{
};
class CHotKeyCtrl : public CWnd
{
};
class CAnimateCtrl : public CWnd
{
};
class CRichEditCtrl : public CWnd
{
};
