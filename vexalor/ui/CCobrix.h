#pragma once
// The source editor control's wrapper: calls the control's properties and
// methods by dispatch id. The control is an outside component made by its
// class id; while none is registered the wrapper has no control and every
// call does nothing.

#include "framework/core/CString.h"
#include "framework/ui/CWnd.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// What a dispatch call passes and returns.
using CobrixValue = std::variant<std::monostate, long, BOOL, std::string>;

// The control as the wrapper sees it.
class ICobrixControl
{
public:
    virtual ~ICobrixControl() = default;
    // A method call or a property set (bPut) by dispatch id.
    virtual CobrixValue Invoke(long dispid, bool bPut, const std::vector<CobrixValue>& args) = 0;
    // The control's window, made as a child of the parent; null when it has none.
    virtual CWnd* CreateWindowIn(CWnd* pParent, const RECT& rect, UINT nID) = 0;
};

class CCobrix
{
public:
    // The class id the control is made by.
    static constexpr const char* CLSID = "{C9460283-3EED-11D0-A647-00A0C91EF7B9}";
    using Factory = std::function<std::unique_ptr<ICobrixControl>()>;
    // Registers the component that stands for the class id (null: none).
    static void RegisterFactory(Factory factory);

    // Makes the control as a child of the parent; FALSE when no component is registered.
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL HasControl() const { return m_pControl != nullptr; }
    CWnd* GetControlWindow() const { return m_pWindow; }

    void SetReadOnlyFlag(BOOL b) { Put(5, b); }
    void SetFileName(LPCTSTR lpszPath) { Put(9, std::string(lpszPath ? lpszPath : "")); }
    void Undo() { Call(15); }
    void Copy() { Call(17); }
    void Cut() { Call(18); }
    void Paste() { Call(19); }
    void Find() { Call(20); }
    void GoToLine(long nLine) { Call(22, {nLine}); }
    CString GetLine(long nLine);
    BOOL HasLine(long nLine);

private:
    CobrixValue Call(long dispid, std::vector<CobrixValue> args = {});
    void Put(long dispid, CobrixValue value);
    std::unique_ptr<ICobrixControl> m_pControl;
    CWnd* m_pWindow = nullptr;
};
