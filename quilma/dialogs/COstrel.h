#pragma once
// The host's wrapper of the output-window control Ostrel: a window whose
// members are automation calls on the control (by the control's dispatch ids).

#include "framework/ui/CWnd.h"

extern const CLSID CLSID_OstrelControl;

class COstrel : public CWnd
{
    DECLARE_DYNCREATE(COstrel)
public:
    COstrel() = default;

    // Creates the control by class id as a child of the parent.
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Which kinds of lines are shown.
    BOOL GetShowText();
    void SetShowText(BOOL value);
    BOOL GetShowInformations();
    void SetShowInformations(BOOL value);
    BOOL GetShowWarnnings();
    void SetShowWarnnings(BOOL value);
    BOOL GetShowErrors();
    void SetShowErrors(BOOL value);

    // Empties the list.
    void Clear();
    LONG GetNumberOfErrors();
    LONG GetNumberOfWarnnings();
    // Each appends one line of its kind with the code and identifier the
    // control's Context event reports back when the user picks the line.
    void AddText(LPCTSTR text, LONG code, LONG id);
    void AddInformation(LPCTSTR text, LONG code, LONG id);
    void AddWarnning(LPCTSTR text, LONG code, LONG id);
    void AddError(LPCTSTR text, LONG code, LONG id);

private:
    BOOL GetBool(DISPID id);
    void AddLine(DISPID id, LPCTSTR text, LONG code, LONG lineId);
};
