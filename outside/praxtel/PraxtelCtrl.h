#pragma once
// The stand-in property grid: shows the pages and rows of the layout text
// the host sends, an editor per row by its kind and state, and reports the
// user's edits, choice requests and actions as events.

#include "framework/com/ComModule.h"
#include "framework/core/CString.h"
#include "framework/ui/OleControl.h"
#include "outside/praxtel/PraxtelLayout.h"

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class CComServerModule;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The library's class table and lock count.
CComServerModule& PraxtelModule();

extern const GUID LIBID_PRAXTELLib;
extern const IID IID_DPraxtel;
extern const IID IID_DPraxtelEvents;
extern const CLSID CLSID_Praxtel;

// Event ids: an item's value changed (page, item, flag); an edit committed or
// a Button/Link row clicked (page, item); the choices of an item asked for
// (page, item, text out); a Link row's removal asked, by the Delete key or
// its context item "Remove" (page, item).
constexpr DISPID eventidItemChanged = 5;
constexpr DISPID eventidItemCommitted = 6;
constexpr DISPID eventidItemChoices = 7;
constexpr DISPID eventidItemAction = 8;

class CPraxtelCtrl : public COleControl
{
    DECLARE_DYNAMIC(CPraxtelCtrl)
public:
    CPraxtelCtrl();
    ~CPraxtelCtrl() override;

    // Property 1: the layout text; setting it rebuilds the rows, values empty.
    CString GetText() { return CString(m_text.c_str()); }
    void SetText(LPCTSTR text);
    // Properties 5, 7, 10, 11: kept for the host, no effect on the looks.
    BOOL GetProperty5() { return m_property5; }
    void SetProperty5(BOOL value) { m_property5 = value; }
    BOOL GetProperty7() { return m_property7; }
    void SetProperty7(BOOL value) { m_property7 = value; }
    LONG GetProperty10() { return m_property10; }
    void SetProperty10(LONG value) { m_property10 = value; }
    BOOL GetProperty11() { return m_property11; }
    void SetProperty11(BOOL value) { m_property11 = value; }
    LONG GetBackColor() { return LONG(m_backColor); }
    void SetBackColor(LONG color);

    SHORT GetCurrentPage();
    SHORT GetItemCount(SHORT page);
    SHORT GetCurrentItem(SHORT* page);
    BOOL SelectItem(SHORT page, SHORT item);
    BOOL GetItemValue(SHORT page, SHORT item, std::string* text);
    BOOL SetItemValue(SHORT page, SHORT item, LPCTSTR text);
    // Which 0: the value (a colour as VT_UI4, a font as its dispatch
    // interface, else the text); which 1: a Font row's colour (VT_UI4).
    VARIANT GetItemVariant(SHORT page, SHORT item, LONG which);
    void SetItemVariant(SHORT page, SHORT item, VARIANT value, SHORT which);

    static const AFX_DISPMAP& DispatchMapTable();
    static const TypeLibInfo& TypeLibrary();
    const AFX_DISPMAP* GetDispatchMap() const override { return &DispatchMapTable(); }
    REFIID GetEventInterfaceId() const override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The keyboard given to the grid goes to the row that had it before the
    // grid was rebuilt, else to the rows' tree.
    void OnSetFocus(CWnd* pOldWnd) override;

    // The row widget tree (tests look into it).
    QTreeWidget* GetTree() const { return m_tree; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    struct Item
    {
        PraxtelRow row;
        std::string text;
        VARIANT value;
        COLORREF color = 0;     // ColorComboBox rows
        COLORREF fontColor = 0; // Font rows
        QTreeWidgetItem* treeItem = nullptr;
        QWidget* editor = nullptr;
    };

    Item* Find(SHORT page, SHORT item);
    void Rebuild();
    QWidget* MakeEditor(int page, int item);
    // Shows the item's value in its editor (without firing anything).
    void ShowValue(Item& item);
    // Takes the editor's value and reports it: a choice picked from a list as
    // a changed value (event 5 with flag TRUE), other edits as committed (6).
    void Commit(int page, int item, bool picked = false);
    void Layout();
    // Tab (next) or Shift+Tab: the keyboard to the next or previous row's
    // editor, round the grid; false when no row has one to take it.
    bool StepFocus(bool next);

    std::string m_text;
    std::vector<std::string> m_pageNames;
    std::vector<std::vector<Item>> m_pages;
    QTreeWidget* m_tree = nullptr;
    // The row whose editor had the keyboard last, by page and row name.
    std::string m_focusPage;
    std::string m_focusRow;
    QPointer<QWidget> m_focusEditor;
    int m_currentPage = 0;
    int m_currentItem = 0;
    BOOL m_property5 = FALSE;
    BOOL m_property7 = FALSE;
    LONG m_property10 = 0;
    BOOL m_property11 = FALSE;
    COLORREF m_backColor = 0xFFFFFF;
    // The row editors of a layout being replaced go once control returns to
    // the event loop: a host may replace the layout from inside an editor's signal.
    int m_updating = 0;
    std::unique_ptr<CComModuleLock> m_lock;
};
