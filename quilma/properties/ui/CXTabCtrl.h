#pragma once
// An owner-drawn tab control: a row of tabs (an optional 16-pixel icon and a
// caption shortened with "..." when space is short) along the top or the
// bottom of a raised display area. It moves between tabs with the keys of
// accelerator table 273 and tells its parent what happens in the system tab
// control's notification codes.

#include "framework/core/CString.h"
#include "framework/gdi/CFont.h"
#include "framework/gdi/CPen.h"
#include "framework/ui/CWnd.h"

#include <functional>
#include <vector>

class CXTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CXTabCtrl)
public:
    // One tab: the string is its caption.
    class CTabItem : public CString
    {
    public:
        CTabItem(CXTabCtrl* owner, const char* caption) : CString(caption), m_owner(owner) {}
        virtual ~CTabItem() = default;

        virtual void GetRect(RECT* rect);
        virtual void SetIcon(HICON icon) { m_icon = icon; }
        virtual BOOL HitTest(int x, int y);
        virtual void DrawCaption(CDC* dc, BOOL selected, BOOL focus);
        // Answers the x where the caption starts.
        virtual int DrawIcon(CDC* dc, BOOL selected);
        virtual void DrawFrame(CDC* dc, BOOL selected);
        virtual int CalcWidth(CDC* dc);
        virtual void Draw(CDC* dc, BOOL selected, BOOL focused);

        int m_data = 0;
        CXTabCtrl* m_owner;
        HICON m_icon = nullptr;
        int m_width = 0;
        int m_left = 0;
    };

    // Tab styles: bit 0 set puts the tabs on top, clear at the bottom.
    static constexpr DWORD kTabsOnTop = 0x0001;
    static constexpr int kMargin = 3;
    static constexpr int kIconSize = 16;

    CXTabCtrl();
    ~CXTabCtrl() override;

    virtual CTabItem* GetItem(int index);
    virtual int GetTabHeight();
    virtual int GetTabStyle() { return m_tabStyle; }
    virtual int GetCurSel() { return m_curSel; }
    virtual int GetItemCount() { return int(m_items.size()); }
    // Width of tab `index` and the tab height; for an invalid index the sum of all widths.
    virtual CSize GetTabsExtent(int index);
    virtual BOOL DeleteItem(int index);
    // Appends a tab; its index, or -1.
    virtual int InsertItem(const char* caption, int data, HICON icon);
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void OnSelChange(int oldSel, int newSel);
    virtual void GetDisplayRect(RECT* rect);
    virtual int HitTest(POINT point);
    virtual void FitTabs(int extent, int width);
    virtual void PrepareDC(CDC* dc);
    virtual void RestoreDC(CDC* dc);
    virtual void RecalcLayout();

    // Nothing for an invalid index or the selected tab.
    void SetCurSel(int index);
    CFont& GetTabFont() { return m_font; }

    // The longest prefix of the caption with "..." behind it that fits the
    // width by the measure; past one character, the shortened text loses
    // characters from its end.
    static CString ShortenCaption(const CString& caption, int width, const std::function<int(const CString&)>& measure);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    UINT OnGetDlgCode() override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

protected:
    // The item InsertItem appends.
    virtual CTabItem* NewItem(const char* caption) { return new CTabItem(this, caption); }
    void Notify(UINT code);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CTabItem*> m_items;
    int m_tabStyle = 0;
    HACCEL m_accelerators = nullptr;
    int m_curSel = -1;
    CFont m_font;
    CFont* m_oldFont = nullptr;
};

// The program's four tab pens (width 1), made once.
CPen& XTabDarkGreyPen();
CPen& XTabLightGreyPen();
CPen& XTabWhitePen();
CPen& XTabBlackPen();

// Tab icons are the program's bitmaps: the handle of a bitmap resource.
HICON XTabIcon(UINT bitmapId);
