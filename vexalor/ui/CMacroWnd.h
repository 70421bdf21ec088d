#pragma once
// The "Predefined Macros" bar: the macro list under a small toolbar (Insert,
// Delete, Move Up, Move Down). It starts each run from the built-in table;
// the analysis takes its rows as one string.

#include "vexalor/ui/CEToolBarCtrl.h"
#include "vexalor/ui/CMacroList.h"
#include "vexalor/ui/CSizeControlBar.h"

class CMacroWnd : public CSizeControlBar
{
    DECLARE_DYNAMIC(CMacroWnd)
public:
    CMacroWnd();

    // Each row with a symbol as "symbol=definition" followed by the separator.
    void GetMacroString(CString& str, char chSeparator) const;
    CMacroList& GetList() { return m_wndList; }
    CEToolBarCtrl& GetToolBar() { return m_wndToolBar; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void DoPaint(CDC* pDC) override;

    void OnInsert();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void SwapRows(int a, int b);
    void FocusRow(int row);

    CMacroList m_wndList;
    CEToolBarCtrl m_wndToolBar;
};

// The built-in rows: symbol, definition, comment; ended by a null symbol.
struct MacroTableRow
{
    const char* symbol;
    const char* definition;
    const char* comment;
};
extern const MacroTableRow g_predefinedMacros[];
