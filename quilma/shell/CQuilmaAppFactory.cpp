/*
 * Makes the running application reachable as a COM class, giving each client the application's own
 * dispatch interface instead of a new object. The cookie holds the state: zero means not
 * registered, so repeated calls to Register and Revoke are harmless. The destructor revokes too,
 * so the running table does not keep a pointer to a destroyed factory.
 */
#include "quilma/shell/CQuilmaAppFactory.h"

#include "framework/com/ComRegistry.h"
#include "quilma/shell/CQuilmaApp.h"

const CLSID& CQuilmaAppFactory::GetClassId()
{
    static const CLSID clsid = MakeGUID("{ACA5581A-3AB8-11D4-A0CE-00400565623E}");
    return clsid;
}

CQuilmaAppFactory::~CQuilmaAppFactory()
{
    Revoke();
}

BOOL CQuilmaAppFactory::Register()
{
    if (m_cookie != 0)
        return TRUE;
    return SUCCEEDED(ComRegisterRunningClass(GetClassId(), GetProgId(), this, &m_cookie));
}

void CQuilmaAppFactory::Revoke()
{
    if (m_cookie == 0)
        return;
    CoRevokeClassObject(m_cookie);
    m_cookie = 0;
}

HRESULT CQuilmaAppFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    return S_OK;
}

HRESULT CQuilmaAppFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter != nullptr)
        return CLASS_E_NOAGGREGATION;
    LPDISPATCH application = m_app.GetIDispatch(FALSE);
    if (application == nullptr)
        return E_UNEXPECTED;
    // The client's reference comes from this query, which also refuses interfaces the application
    // does not offer.
    return application->QueryInterface(riid, ppv);
}
