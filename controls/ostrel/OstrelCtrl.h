#pragma once
// The output-window control: a list of text, information, warning and error
// lines with counters and filters, reached through _DOstrel and firing
// Help and Context through _DOstrelEvents.

#include "controls/ostrel/OutputListCtrl.h"
#include "framework/com/ComModule.h"
#include "framework/core/CArray.h"
#include "framework/core/CString.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/OleControl.h"

class CComServerModule;
// The library's class table and lock count.
CComServerModule& OstrelModule();

extern const GUID LIBID_OSTRELLib;
extern const IID IID_DOstrel;
extern const IID IID_DOstrelEvents;
extern const CLSID CLSID_Ostrel;
extern const CLSID CLSID_OstrelPropPage;

// One line of output; kind 0 text, 1 information, 2 warning, 3 error.
struct OutputEntry
{
    LONG kind = 0;
    CString text;
    LONG code = 0;
    LONG id = 0;
};

class COstrelCtrl : public COleControl
{
    DECLARE_DYNAMIC(COstrelCtrl)
public:
    COstrelCtrl();
    ~COstrelCtrl() override;

    // _DOstrel
    BOOL GetShowText() { return m_bShowText; }
    void SetShowText(BOOL bNewValue);
    BOOL GetShowInformations() { return m_bShowInformations; }
    void SetShowInformations(BOOL bNewValue);
    BOOL GetShowWarnnings() { return m_bShowWarnings; }
    void SetShowWarnnings(BOOL bNewValue);
    BOOL GetShowErrors() { return m_bShowErrors; }
    void SetShowErrors(BOOL bNewValue);
    void Clear();
    LONG GetNumberOfErrors();
    LONG GetNumberOfWarnnings();
    void AddText(LPCTSTR strText, LONG nCode, LONG nID);
    void AddInformation(LPCTSTR strInformation, LONG nCode, LONG nID);
    void AddWarnning(LPCTSTR strWarnning, LONG nCode, LONG nID);
    void AddError(LPCTSTR strError, LONG nCode, LONG nID);

    // _DOstrelEvents
    void FireHelp(LONG nCode);
    void FireContext(LONG nCode, LONG nID);

    static const AFX_DISPMAP& DispatchMapTable();
    static const TypeLibInfo& TypeLibrary();
    const AFX_DISPMAP* GetDispatchMap() const override { return &DispatchMapTable(); }

    REFIID GetEventInterfaceId() const override;
    DWORD GetMiscStatus() const override { return 131473; }
    std::vector<CLSID> GetPropPageIDs() const override;
    CResourceModule* GetResourceModule() const override;
    void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;
    void OnResetState() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;

    // The list window (tests and the host read it through the window).
    COutputListCtrl& GetList() { return m_list; }

protected:
    void OnHelp();
    void OnContext();
    void OnHideText();
    void OnHideInformations();
    void OnHideWarnnings();
    void OnHideErrors();
    void OnClear();
    void OnUpdateHideText(CCmdUI* pCmdUI);
    void OnUpdateHideInformations(CCmdUI* pCmdUI);
    void OnUpdateHideWarnnings(CCmdUI* pCmdUI);
    void OnUpdateHideErrors(CCmdUI* pCmdUI);
    LRESULT OnFollowEnd(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Posted by the first line added in a turn of the message loop; brings
    // the end into view once for all the lines of that turn.
    static constexpr UINT kFollowEnd = WM_USER + 1;

    BOOL IsShown(LONG kind) const;
    void Append(LONG kind, LPCTSTR text, LONG nCode, LONG nID);
    void InsertRow(int entryIndex);
    // The last row is (at least partly) in view, or there is nothing to scroll.
    BOOL IsEndInView() const;
    void Refill();
    void Layout();
    // The entry the focused row shows, or -1.
    int FocusedEntry() const;

    BOOL m_bShowText = TRUE;
    BOOL m_bShowInformations = TRUE;
    BOOL m_bShowWarnings = TRUE;
    BOOL m_bShowErrors = TRUE;
    // Lines were added since the message loop last ran; m_bFollow says
    // whether the end was in view before the first of them.
    bool m_bFollowPosted = false;
    BOOL m_bFollow = FALSE;
    COutputListCtrl m_list;
    CArray<OutputEntry, const OutputEntry&> m_entries;
    CImageList m_images;
    std::unique_ptr<CComModuleLock> m_lock; // the library stays loaded while a control lives
};
