#pragma once
// One known add-in: its registry entry (name, ProgID, description, start-up
// flag), its state, and a dispatch driver bound to its automation object
// while it is loaded.
//
// Failures are thrown as plain integers:
//   11 "Register" failed, 12 "Unregister" failed, 13 a command method failed,
//   14 connecting failed, 15 disconnecting failed, 16 a method name unknown.
// Whatever the add-in throws is turned into one of these: no exception of an
// add-in's own passes this class.

#include "framework/com/DispatchDriver.h"
#include "framework/core/CString.h"

class IQuilmaAddIn : public COleDispatchDriver
{
public:
    enum State : int
    {
        stateError = 0,
        stateLoaded = 1,
        stateNotLoaded = 2
    };

    IQuilmaAddIn(LPCTSTR progId, LPCTSTR name, LPCTSTR description, BOOL loadAtStartup, long cookie);

    // Creates the object and calls "Register"(application, cookie): state 1
    // and its answer, or state 0 and error 14.
    BOOL Connect(LPDISPATCH application);
    // Calls "Unregister"() and releases the object: state 2 and its answer,
    // or state 0 (released all the same) and error 15.
    BOOL Disconnect();
    BOOL Register(LPDISPATCH application, long cookie);
    BOOL Unregister();
    // Calls the named method (no arguments, no result); error 13 or 16.
    void InvokeByName(LPCTSTR name);
    // Error 16 when the name is empty or unknown to the add-in.
    DISPID GetDispId(LPCTSTR name);

    long GetCookie() const { return m_cookie; }
    void SetCookie(long cookie) { m_cookie = cookie; }
    const CString& GetProgID() const { return m_progId; }
    const CString& GetName() const { return m_name; }
    const CString& GetDescription() const { return m_description; }
    int GetState() const { return m_state; }
    BOOL GetLoadAtStartup() const { return m_loadAtStartup; }
    void SetLoadAtStartup(BOOL load) { m_loadAtStartup = load; }

private:
    long m_cookie;
    CString m_progId;
    CString m_name;
    CString m_description;
    int m_state = stateNotLoaded;
    BOOL m_loadAtStartup;
};
