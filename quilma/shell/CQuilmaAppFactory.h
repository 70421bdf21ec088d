#pragma once
// The class object of "Quilma.Application": it makes no objects but hands
// every client the one running application. It lives in the process's table
// of running class objects only; nothing is written to the registry file.

#include "framework/com/ComTypes.h"

class CQuilmaApp;

class CQuilmaAppFactory final : public IClassFactory
{
public:
    static const CLSID& GetClassId();
    static const char* GetProgId() { return "Quilma.Application"; }

    explicit CQuilmaAppFactory(CQuilmaApp& app) : m_app(app) {}
    ~CQuilmaAppFactory();
    CQuilmaAppFactory(const CQuilmaAppFactory&) = delete;
    CQuilmaAppFactory& operator=(const CQuilmaAppFactory&) = delete;

    // Puts the factory in the running table; FALSE when that fails.
    BOOL Register();
    void Revoke();
    BOOL IsRegistered() const { return m_cookie != 0; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // The factory's lifetime is the application's: counts are not kept.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    CQuilmaApp& m_app;
    DWORD m_cookie = 0;
};
