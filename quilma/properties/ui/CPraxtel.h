#pragma once
// The host's wrapper of the property grid control Praxtel: a window whose
// members are automation calls on the control.

#include "framework/ui/CWnd.h"
#include "quilma/kernel/PropertiesPorts.h"

extern const CLSID CLSID_PraxtelControl;

class CPraxtel : public CWnd, public IPropertyGrid
{
    DECLARE_DYNCREATE(CPraxtel)
public:
    CPraxtel() = default;

    // Creates the control by class id as a child of the parent.
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetProperty5(BOOL value);
    void SetProperty7(BOOL value);
    void SetProperty10(LONG value);
    void SetProperty11(BOOL value);
    void SetBackColor(COLORREF color);
    SHORT GetItemCount(SHORT page);

    // IPropertyGrid
    BOOL IsWindow() override { return CWnd::IsWindow(); }
    void HideWithoutRedraw() override;
    void ShowWithoutRedraw() override;
    void RepaintFromImage() override;
    void SetText(const CString& text) override;
    SHORT GetCurrentPage() override;
    SHORT GetCurrentItem(SHORT* page) override;
    void SelectItem(SHORT page, SHORT item) override;
    int GetItemCount() const override;
    CString GetItemValue(SHORT page, SHORT item) override;
    void SetItemValue(SHORT page, SHORT item, const CString& text) override;
    VARIANT GetItemVariant(SHORT page, SHORT item, LONG which) override;
    void SetItemVariant(SHORT page, SHORT item, const VARIANT& value, SHORT which) override;
};
