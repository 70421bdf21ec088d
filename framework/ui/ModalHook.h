#pragma once
// Every modal loop of the window layer (message boxes, modal dialogs, popup
// menus) goes through one hook. Without a hook the user answers; tests
// install a hook that scripts the answers and records what was asked.

#include "framework/core/CString.h"
#include "framework/ui/UiTypes.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;
class CDialog;
class CMenu;
class CPropertySheet;
class CCommonDialog;

struct CMenuTrackRequest
{
    CMenu* pMenu = nullptr; // states already updated through CCmdUI
    CWnd* pOwner = nullptr;
    CPoint point; // screen coordinates
    UINT nFlags = 0;
    // Highlights an item as the pointer would (the owner shows its prompt).
    std::function<void(UINT nID)> highlight;
};

class CModalHook
{
public:
    virtual ~CModalHook() = default;
    // Answers the button (IDOK, IDYES ...).
    virtual int MessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) = 0;
    // The dialog's window exists and OnInitDialog has run. Answers the button
    // to press (IDOK runs OnOK, IDCANCEL OnCancel, any other value ends the
    // dialog with it); the hook may also end the dialog itself.
    virtual INT_PTR DoModal(CDialog* pDialog) = 0;
    // A property sheet's window exists with its first page active; the answer
    // is pressed as DoModal's is (IDOK runs the pages' OK, IDCANCEL cancels).
    virtual INT_PTR DoModalSheet(CPropertySheet* pSheet) = 0;
    // A file, colour or font dialog: the hook sets the answer on it (SetResult)
    // and answers IDOK, or answers IDCANCEL.
    virtual INT_PTR DoModalCommon(CCommonDialog* pDialog) = 0;
    // Answers the chosen command id, or 0 to close the menu without a choice.
    virtual UINT TrackPopupMenu(const CMenuTrackRequest& request) = 0;
};

// Counts a modal loop (message box, dialog, property sheet, common dialog,
// popup menu) for as long as it runs, answered by the user or by the hook.
// Inside long work that shows the busy cursor, the loop shows the arrow: it
// waits for the user.
class CModalLoopScope
{
public:
    CModalLoopScope();
    ~CModalLoopScope();
    CModalLoopScope(const CModalLoopScope&) = delete;
    CModalLoopScope& operator=(const CModalLoopScope&) = delete;

private:
    bool m_arrow = false;
};
// How many modal loops run now, over the whole process.
int AfxGetModalDepth();

// Installs the hook for the whole process (a component library's windows use
// the host's hook) and returns the previous one. Null removes it.
CModalHook* AfxSetModalHook(CModalHook* pHook);
CModalHook* AfxGetModalHook();

// A hook for tests: each kind of question goes to a function, and every
// message box is recorded. Unscripted message boxes answer IDOK, dialogs
// IDCANCEL and menus 0.
class CScriptedModalHook : public CModalHook
{
public:
    struct MessageBoxRecord
    {
        std::string text;
        std::string caption;
        UINT nType = 0;
    };

    CScriptedModalHook() { m_pPrevious = AfxSetModalHook(this); }
    ~CScriptedModalHook() override { AfxSetModalHook(m_pPrevious); }

    int MessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) override;
    INT_PTR DoModal(CDialog* pDialog) override { return onDialog ? onDialog(pDialog) : IDCANCEL; }
    INT_PTR DoModalSheet(CPropertySheet* pSheet) override { return onSheet ? onSheet(pSheet) : IDCANCEL; }
    INT_PTR DoModalCommon(CCommonDialog* pDialog) override { return onCommon ? onCommon(pDialog) : IDCANCEL; }
    UINT TrackPopupMenu(const CMenuTrackRequest& request) override { return onMenu ? onMenu(request) : 0; }

    std::function<int(const MessageBoxRecord&)> onMessageBox;
    std::function<INT_PTR(CDialog*)> onDialog;
    std::function<INT_PTR(CPropertySheet*)> onSheet;
    std::function<INT_PTR(CCommonDialog*)> onCommon;
    std::function<UINT(const CMenuTrackRequest&)> onMenu;
    std::vector<MessageBoxRecord> messageBoxes;

private:
    CModalHook* m_pPrevious = nullptr;
};

// Message boxes with the application's title as caption (AfxSetAppTitle).
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
void AfxSetAppTitle(LPCTSTR lpszTitle);
CString AfxGetAppTitle();
