// A stand-in for the application framework's main header, just enough for a
// dialog project's sources to be checked for syntax: the classes a dialog
// class uses, the data exchange functions and the message map macros. The
// message map entries take the address of each handler, so a handler that
// is missing from its class, or of the wrong kind, fails to compile.
#pragma once

typedef int BOOL;
typedef unsigned int UINT;
typedef long LRESULT;
#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL 0
#endif
// Leaves the literal narrow, so _T("x") fits the const char* parameters of CString and
// AfxMessageBox; a wide literal would match neither.
#define _T(text) text
#define afx_msg
#define IDOK 1
#define IDCANCEL 2

struct NMHDR
{
    UINT code;
};

// Keeps no text. The constructor from const char* is not explicit, so a literal can be passed
// where a const CString& is wanted, as in DDV_MaxChars.
class CString
{
public:
    CString() {}
    CString(const char*) {}
    CString& operator=(const char*) { return *this; }
};

typedef void* HICON;
// Needed ahead of CWnd, whose scroll handlers name the type in their parameters, while the class
// itself derives from CWnd and so can only be defined after it.
class CScrollBar;

class CObject
{
public:
    virtual ~CObject() {}
};

class CCmdTarget : public CObject
{
};

class CWnd : public CCmdTarget
{
public:
    CWnd* m_pMainWnd = nullptr;
    BOOL UpdateData(BOOL = TRUE) { return TRUE; }
    HICON SetIcon(HICON icon, BOOL) { return icon; }
    // The window messages' handlers are members of the window classes only.
    afx_msg void OnTimer(UINT) {}
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
    afx_msg void OnVScroll(UINT, UINT, CScrollBar*) {}
};

class CDataExchange
{
};

class CDialog : public CWnd
{
public:
    // There is no default constructor, so a derived dialog has to pass its template's id in its
    // own initialiser list.
    explicit CDialog(UINT, CWnd* = NULL) {}
    virtual int DoModal() { return 0; }
    virtual BOOL OnInitDialog() { return TRUE; }
    // Called for IDOK and IDCANCEL without an entry in the derived class's map.
    virtual void OnOK() {}
    virtual void OnCancel() {}

protected:
    virtual void DoDataExchange(CDataExchange*) {}
};

class CButton : public CWnd
{
};
class CEdit : public CWnd
{
};
class CStatic : public CWnd
{
};
class CComboBox : public CWnd
{
};
class CListBox : public CWnd
{
};
class CScrollBar : public CWnd
{
};
class CListCtrl : public CWnd
{
};
class CTreeCtrl : public CWnd
{
};

#define __AFXWIN_H__
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget
{
public:
    virtual BOOL InitInstance() { return TRUE; }
    // Takes nothing and returns void, the shape ON_COMMAND asks for, so an application's map can
    // name it for ID_HELP without declaring a handler of its own.
    void OnHelp() {}
    HICON LoadIcon(UINT) const { return nullptr; }
    CWnd* m_pMainWnd = nullptr;
};
CWinApp* AfxGetApp();

// The exchange functions are declared without bodies, which is enough for a syntax check but not
// for linking. The non-const references make the variable's type count: a BOOL member binds to
// int& because BOOL is int, while a bool or short member is refused.
void DDX_Control(CDataExchange*, int, CWnd&);
void DDX_Text(CDataExchange*, int, CString&);
void DDX_Text(CDataExchange*, int, int&);
void DDX_Text(CDataExchange*, int, UINT&);
void DDX_Text(CDataExchange*, int, double&);
void DDX_Check(CDataExchange*, int, int&);
void DDX_Radio(CDataExchange*, int, int&);
void DDX_CBIndex(CDataExchange*, int, int&);
void DDX_CBString(CDataExchange*, int, CString&);
void DDX_LBIndex(CDataExchange*, int, int&);
void DDX_LBString(CDataExchange*, int, CString&);
void DDX_Slider(CDataExchange*, int, int&);
void DDV_MaxChars(CDataExchange*, const CString&, int);
void DDV_MinMaxInt(CDataExchange*, int, int, int);
void DDV_MinMaxUInt(CDataExchange*, UINT, UINT, UINT);
int AfxMessageBox(const char*, UINT = 0);

// The one type that map entries store. A handler of a derived class has to be cast to it, because
// a pointer to a derived class's member does not convert to a base class's by itself.
typedef void (CCmdTarget::*AFX_PMSG)();
struct AFX_MSGMAP_ENTRY
{
    UINT code;
    UINT id;
    AFX_PMSG handler;
};

// Switches the access to protected and leaves it so: members declared after the macro are
// protected unless the class names another access.
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP_ENTRY* GetMessageEntries();

// Opens a member function and an array inside it, and leaves both open for the entries, so
// END_MESSAGE_MAP must follow. ThisClass gives the entry macros the class name without an
// argument. Being inside a member function, the entries may also name protected and private
// handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP_ENTRY* theClass::GetMessageEntries()                                                              \
    {                                                                                                                  \
        typedef theClass ThisClass;                                                                                    \
        static const AFX_MSGMAP_ENTRY entries[] = {
// Each entry macro ends with a comma, so this zero entry both completes the list and keeps a map
// without entries valid.
#define END_MESSAGE_MAP()                                                                                              \
    {0, 0, nullptr}                                                                                                    \
    }                                                                                                                  \
    ;                                                                                                                  \
    return entries;                                                                                                    \
    }

// The inner cast accepts only a handler that takes nothing and returns void, choosing it among
// overloads. The outer cast goes from ThisClass to CCmdTarget, so the class must derive from it.
#define ON_CONTROL_HANDLER(code, id, memberFxn)                                                                        \
    {UINT(code), UINT(id), static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(&ThisClass::memberFxn))},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL_HANDLER(0, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL_HANDLER(5, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL_HANDLER(0x300, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL_HANDLER(0x100, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL_HANDLER(0x200, id, memberFxn)
// OnTimer takes a UINT, so a static_cast to the plain handler type would not compile. The name is
// looked up in ThisClass: a window class finds at least CWnd's handler, while a CWinApp class has
// to declare one.
#define ON_WM_TIMER() {0x113, 0, static_cast<AFX_PMSG>(reinterpret_cast<void (CCmdTarget::*)()>(&ThisClass::OnTimer))},
// The static_cast to the exact type does the checking, and it must come first, since the
// reinterpret_cast that drops the parameters would accept any member function. The commas within
// the type stand in parentheses, so the macro still sees one argument.
#define ON_WINDOW_HANDLER(message, type, memberFxn)                                                                    \
    {UINT(message), 0, reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::memberFxn))},
#define ON_WM_HSCROLL() ON_WINDOW_HANDLER(0x114, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() ON_WINDOW_HANDLER(0x115, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnVScroll)
// A notification's handler takes the notification header and the result.
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    {UINT(code), UINT(id),                                                                                             \
     reinterpret_cast<AFX_PMSG>(static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
#define ON_COMMAND(id, memberFxn) ON_CONTROL_HANDLER(0, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL_HANDLER(2, id, memberFxn)
// The same code as ON_CBN_SELCHANGE; notification codes are numbered per kind of control, so the
// id tells such entries apart.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL_HANDLER(1, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL_HANDLER(1, id, memberFxn)
