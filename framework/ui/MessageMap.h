#pragma once
// Message maps: the tables that route commands, command-update requests,
// notifications and registered messages to member functions. Window messages
// with handlers of their own (OnPaint, OnLButtonDown ...) go to virtual
// functions of CWnd; their ON_WM_ entries are kept for the code that lists
// them and add nothing.
//
//   BEGIN_MESSAGE_MAP(COstrelCtrl, COleControl)
//       ON_WM_CREATE()
//       ON_COMMAND(ID_HELP, OnHelp)
//       ON_UPDATE_COMMAND_UI(32769, OnUpdateHideText)
//   END_MESSAGE_MAP()

#include "framework/core/CObject.h"
#include "framework/ui/UiTypes.h"

#include <cstring>

class CCmdUI;
class CDC;

using AFX_PMSG = void (CCmdTarget::*)();

enum AfxSig : UINT
{
    AfxSig_end = 0,
    AfxSig_vv, // void ()
    AfxSig_vw, // void (UINT id): command ranges
    AfxSig_cmdui, // void (CCmdUI*)
    AfxSig_cmduiw, // void (CCmdUI*, UINT id): update ranges
    AfxSig_notify, // void (NMHDR*, LRESULT*)
    AfxSig_lwl, // LRESULT (WPARAM, LPARAM)
    AfxSig_bv, // BOOL (): command handlers that may decline (ON_COMMAND_EX style)
    AfxSig_notifyEx, // BOOL (NMHDR*, LRESULT*)
    AfxSig_ctlcolor, // HBRUSH (CDC*, UINT)
    AfxSig_bw, // BOOL (UINT id): command ranges that may decline
    AfxSig_notifyw, // void (UINT id, NMHDR*, LRESULT*): notification ranges
    AfxSig_notifywEx, // BOOL (UINT id, NMHDR*, LRESULT*)
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // WM_COMMAND, WM_NOTIFY or any other message
    UINT nCode; // command code or notification code
    UINT nID; // first control or command id
    UINT nLastID; // last id of a range
    UINT nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget = nullptr;
    AFX_PMSG pmf = nullptr;
};

// Command codes passed to OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Searches the target's message map chain for the command (or the update
// request); runs the handler unless pHandlerInfo asks only whether one exists.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
// Finds an entry for a message (other than commands) in the map chain.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

#define DECLARE_MESSAGE_MAP()                                \
protected:                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();            \
    const AFX_MSGMAP* GetMessageMap() const override;        \
                                                             \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                              \
    {                                                                            \
        using ThisClass [[maybe_unused]] = theClass;                             \
        using TheBaseClass = baseClass;                                          \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                   \
    {0, 0, 0, 0, AfxSig_end, nullptr}};                                                     \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                     \
    }

// Handler pointers are stored as the command target's plain member pointer
// and turned back into their own signature (AfxPmsgAs) when called.
template <class Pmf>
AFX_PMSG AfxPmsgFrom(Pmf pmf)
{
    static_assert(sizeof(Pmf) == sizeof(AFX_PMSG), "member pointers of one representation");
    AFX_PMSG p;
    std::memcpy(static_cast<void*>(&p), static_cast<const void*>(&pmf), sizeof p);
    return p;
}
template <class Pmf>
Pmf AfxPmsgAs(AFX_PMSG p)
{
    static_assert(sizeof(Pmf) == sizeof(AFX_PMSG), "member pointers of one representation");
    Pmf pmf;
    std::memcpy(static_cast<void*>(&pmf), static_cast<const void*>(&p), sizeof p);
    return pmf;
}
#define AFX_MSG_CAST(Ret, Args, memberFxn)                                                        \
    AfxPmsgFrom(static_cast<Ret(CCmdTarget::*) Args>(static_cast<Ret(ThisClass::*) Args>(&ThisClass::memberFxn)))

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(id), AfxSig_vv, AFX_MSG_CAST(void, (), memberFxn)},
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(id), AfxSig_bv, AFX_MSG_CAST(BOOL, (), memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                        \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(idLast), AfxSig_vw,                 \
     AFX_MSG_CAST(void, (UINT), memberFxn)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                     \
    {WM_COMMAND, UINT(CN_COMMAND), UINT(id), UINT(idLast), AfxSig_bw,                   \
     AFX_MSG_CAST(BOOL, (UINT), memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                              \
    {WM_COMMAND, UINT(CN_UPDATE_COMMAND_UI), UINT(id), UINT(id), AfxSig_cmdui,           \
     AFX_MSG_CAST(void, (CCmdUI*), memberFxn)},
// The handler reads the command's id from pCmdUI->m_nID.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                \
    {WM_COMMAND, UINT(CN_UPDATE_COMMAND_UI), UINT(id), UINT(idLast), AfxSig_cmdui,       \
     AFX_MSG_CAST(void, (CCmdUI*), memberFxn)},
// Control notifications sent through WM_COMMAND (BN_CLICKED, EN_CHANGE ...).
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, UINT(code), UINT(id), UINT(id), AfxSig_vv, AFX_MSG_CAST(void, (), memberFxn)},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                     \
    {WM_COMMAND, UINT(code), UINT(id), UINT(idLast), AfxSig_vw, AFX_MSG_CAST(void, (UINT), memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn)                                                   \
    {WM_NOTIFY, UINT(code), UINT(id), UINT(id), AfxSig_notify,                           \
     AFX_MSG_CAST(void, (NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX(code, id, memberFxn)                                                \
    {WM_NOTIFY, UINT(code), UINT(id), UINT(id), AfxSig_notifywEx,                        \
     AFX_MSG_CAST(BOOL, (UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                     \
    {WM_NOTIFY, UINT(code), UINT(id), UINT(idLast), AfxSig_notifyw,                      \
     AFX_MSG_CAST(void, (UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                  \
    {WM_NOTIFY, UINT(code), UINT(id), UINT(idLast), AfxSig_notifywEx,                    \
     AFX_MSG_CAST(BOOL, (UINT, NMHDR*, LRESULT*), memberFxn)},

// Notifications a control handles itself (reflected from its parent, which
// gets them only when the control's handler does not take them: _EX handlers
// answer whether they took it).
constexpr UINT WM_REFLECT_BASE = 0xBC00;
#define ON_NOTIFY_REFLECT(code, memberFxn)                                               \
    {WM_NOTIFY + WM_REFLECT_BASE, UINT(code), 0, 0, AfxSig_notify,                      \
     AFX_MSG_CAST(void, (NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                            \
    {WM_NOTIFY + WM_REFLECT_BASE, UINT(code), 0, 0, AfxSig_notifyEx,                    \
     AFX_MSG_CAST(BOOL, (NMHDR*, LRESULT*), memberFxn)},
#define ON_CONTROL_REFLECT(code, memberFxn)                                              \
    {WM_COMMAND + WM_REFLECT_BASE, UINT(code), 0, 0, AfxSig_vv, AFX_MSG_CAST(void, (), memberFxn)},

// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor): the control's own colours.
#define ON_WM_CTLCOLOR_REFLECT()                                                          \
    {WM_CTLCOLOREDIT + WM_REFLECT_BASE, 0, 0, 0, AfxSig_ctlcolor,                         \
     AFX_MSG_CAST(HBRUSH, (CDC*, UINT), CtlColor)},                                       \
    {WM_CTLCOLORSTATIC + WM_REFLECT_BASE, 0, 0, 0, AfxSig_ctlcolor,                       \
     AFX_MSG_CAST(HBRUSH, (CDC*, UINT), CtlColor)},                                       \
    {WM_CTLCOLORLISTBOX + WM_REFLECT_BASE, 0, 0, 0, AfxSig_ctlcolor,                      \
     AFX_MSG_CAST(HBRUSH, (CDC*, UINT), CtlColor)},
#define ON_WM_CTLCOLOR()

#define ON_MESSAGE(message, memberFxn)                                                   \
    {UINT(message), 0, 0, 0, AfxSig_lwl,                                                 \
     AFX_MSG_CAST(LRESULT, (WPARAM, LPARAM), memberFxn)},

// Window messages whose handlers are virtual functions of CWnd.
#define ON_WM_CREATE()
#define ON_WM_DESTROY()
#define ON_WM_SIZE()
#define ON_WM_MOVE()
#define ON_WM_PAINT()
#define ON_WM_ERASEBKGND()
#define ON_WM_LBUTTONDOWN()
#define ON_WM_LBUTTONUP()
#define ON_WM_LBUTTONDBLCLK()
#define ON_WM_RBUTTONDOWN()
#define ON_WM_RBUTTONUP()
#define ON_WM_RBUTTONDBLCLK()
#define ON_WM_MOUSEMOVE()
#define ON_WM_MOUSEWHEEL()
#define ON_WM_KEYDOWN()
#define ON_WM_KEYUP()
#define ON_WM_CHAR()
#define ON_WM_TIMER()
#define ON_WM_SETCURSOR()
#define ON_WM_SETFOCUS()
#define ON_WM_KILLFOCUS()
#define ON_WM_CONTEXTMENU()
#define ON_WM_GETDLGCODE()
#define ON_WM_INITMENUPOPUP()
#define ON_WM_MENUSELECT()
#define ON_WM_HSCROLL()
#define ON_WM_VSCROLL()
#define ON_WM_CLOSE()
#define ON_WM_SHOWWINDOW()
