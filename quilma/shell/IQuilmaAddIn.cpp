/*
 * Connects an add-in's automation object, calls it by method name and lets it go again. Connect
 * creates the object and then registers it; Disconnect unregisters it and then releases it, and
 * m_state records how far this came. Calls look their name up through GetDispId each time, and
 * failures leave as the integers listed in the header.
 */
#include "quilma/shell/IQuilmaAddIn.h"

#include "framework/core/Assert.h"

IQuilmaAddIn::IQuilmaAddIn(LPCTSTR progId, LPCTSTR name, LPCTSTR description, BOOL loadAtStartup, long cookie)
    : m_cookie(cookie), m_progId(progId), m_name(name), m_description(description), m_loadAtStartup(loadAtStartup)
{
}

namespace
{
// Lets go of the add-in's object; a release that throws is the add-in's
// fault and changes nothing here.
void ReleaseFenced(COleDispatchDriver& driver)
{
    try
    {
        driver.ReleaseDispatch();
    }
    catch (...)
    {
        // The pointer is dropped without a second release, so the driver counts as unbound from
        // here on.
        driver.m_lpDispatch = nullptr;
    }
}
} // namespace

BOOL IQuilmaAddIn::Connect(LPDISPATCH application)
{
    ASSERT(application != nullptr);
    ASSERT(m_state != stateLoaded);
    if (m_state == stateLoaded)
        throw 14;
    ASSERT(!m_progId.IsEmpty());
    BOOL created = FALSE;
    try
    {
        created = CreateDispatch(m_progId);
    }
    catch (...)
    {
        created = FALSE;
    }
    if (!created)
    {
        m_state = stateError;
        throw 14;
    }
    try
    {
        const BOOL registered = Register(application, m_cookie);
        // An add-in that answers FALSE still counts as loaded; the caller learns the answer from
        // the result.
        m_state = stateLoaded;
        return registered;
    }
    catch (...)
    {
        // Error 11 or 16 from Register also lands here and leaves as 14.
        ReleaseFenced(*this);
        m_state = stateError;
        throw 14;
    }
}

BOOL IQuilmaAddIn::Disconnect()
{
    ASSERT(m_state == stateLoaded);
    if (m_state != stateLoaded || m_lpDispatch == nullptr)
        throw 15;
    // ReleaseDispatch lets go of the object only while this flag is set.
    m_bAutoRelease = TRUE;
    try
    {
        const BOOL result = Unregister();
        ReleaseFenced(*this);
        m_state = stateNotLoaded;
        return result;
    }
    catch (...)
    {
        // After this a second Disconnect throws 15 at once, while Connect may be tried again.
        m_state = stateError;
        ReleaseFenced(*this);
        throw 15;
    }
}

DISPID IQuilmaAddIn::GetDispId(LPCTSTR name)
{
    if (name == nullptr || *name == '\0' || m_lpDispatch == nullptr)
        throw 16;
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = E_FAIL;
    try
    {
        hr = m_lpDispatch->GetIDsOfNames(name, 0x0800, &id);
    }
    catch (...)
    {
        hr = E_FAIL;
    }
    if (FAILED(hr))
        throw 16;
    return id;
}

BOOL IQuilmaAddIn::Register(LPDISPATCH application, long cookie)
{
    // The lookup stays outside the try block, so an unknown name keeps its error 16 instead of
    // becoming 11.
    const DISPID id = GetDispId("Register");
    BOOL result = FALSE;
    try
    {
        InvokeHelper(id, DISPATCH_METHOD, VT_BOOL, &result, VTS_DISPATCH VTS_I4, application, cookie);
    }
    catch (...)
    {
        throw 11;
    }
    return result;
}

BOOL IQuilmaAddIn::Unregister()
{
    const DISPID id = GetDispId("Unregister");
    BOOL result = FALSE;
    try
    {
        InvokeHelper(id, DISPATCH_METHOD, VT_BOOL, &result, VTS_NONE);
    }
    catch (...)
    {
        throw 12;
    }
    return result;
}

void IQuilmaAddIn::InvokeByName(LPCTSTR name)
{
    const DISPID id = GetDispId(name);
    try
    {
        InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    }
    catch (...)
    {
        throw 13;
    }
}
