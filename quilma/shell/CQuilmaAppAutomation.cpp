// The application as the automation object "Quilma.Application", and the
// add-in steps of start-up and shut-down.

#include "quilma/shell/CQuilmaApp.h"

#include "framework/com/Dispatch.h"
#include "framework/ui/ModalHook.h"
#include "quilma/resources/QuilmaStrings.h"
#include "quilma/shell/automation/AutomationHandles.h"
#include "quilma/shell/CAddInManager.h"
#include "quilma/shell/automation/CAutomationProxy.h"
#include "quilma/shell/automation/QuilmaTypeLib.h"
#include "quilma/shell/CQuilmaAppFactory.h"

namespace
{
// Identifies the dispatch interface described by the map below.
const IID kIApplication = MakeGUID("{ACA55818-3AB8-11D4-A0CE-00400565623E}");
} // namespace

// The map is built at the first call and lives until the process ends, so GetDispatchMap can hand
// out its address. Each member pairs its description with a handler that casts the target back to
// CQuilmaApp.
const AFX_DISPMAP& ApplicationDispatchMap()
{
    // Served on the user-interface thread only.
    static const AFX_DISPMAP map =
        DispatchMap<CQuilmaApp>(kIApplication, "IApplication")
            .WithoutTypeInfo()
            .Member(QlmMember(1, "CurrentProject", DispKind::Property, VT_DISPATCH),
                    [](CCmdTarget* target, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        // A failed thread check is returned before the application is touched.
                        HRESULT hr = CAutomationHandles::Get().CheckThread();
                        if (FAILED(hr) || (flags & DISPATCH_PROPERTYPUT))
                            return hr;
                        result = VARIANT(static_cast<CQuilmaApp*>(target)->GetCurrentProject(), false);
                        return S_OK;
                    })
            .Member(QlmMember(2, "AddCommand", DispKind::Method, VT_BOOL,
                              {{"Name", VT_BSTR}, {"Description", VT_BSTR}, {"Cookie", VT_I4}}),
                    [](CCmdTarget* target, WORD, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
                        HRESULT hr = CAutomationHandles::Get().CheckThread();
                        if (FAILED(hr))
                            return hr;
                        // The indexes follow the declared parameters: 0 is Name, 1 Description, 2
                        // Cookie. The comparison turns the BOOL into a true bool for the variant.
                        result = VARIANT::Bool(static_cast<CQuilmaApp*>(target)->AddCommand(
                                                   args[0].bstrVal.c_str(), args[1].bstrVal.c_str(), args[2].lVal) != 0);
                        return S_OK;
                    })
            .Build();
    return map;
}

const AFX_DISPMAP* CQuilmaApp::GetDispatchMap() const
{
    return &ApplicationDispatchMap();
}

LPDISPATCH CQuilmaApp::GetCurrentProject()
{
    return CProjectProxy::ForOpenProject();
}

BOOL CQuilmaApp::AddCommand(LPCTSTR name, LPCTSTR description, long cookie)
{
    return CAddInManager::GetInstance()->AddCommand(name, description, cookie);
}

void CQuilmaApp::StartAutomation()
{
    EnableAutomation();
    // The serving thread is set before the factory is registered, because both member handlers
    // check the thread before they do any work.
    CAutomationHandles::Get().SetServingThread();
    if (!m_factory)
        m_factory = std::make_unique<CQuilmaAppFactory>(*this);
    // A failed registration is reported but does not end start-up: the add-ins are still loaded
    // and connected.
    if (!m_factory->Register())
        AfxMessageBox(IDS_FACTORY_REGISTRATION_FAILED, MB_OK);
    CAddInManager* addIns = CAddInManager::GetInstance();
    // The add-in manager gets the application's interface before it loads or connects add-ins.
    addIns->SetApplication(GetIDispatch(FALSE));
    addIns->LoadAddIns();
    addIns->ConnectStartupAddIns();
}

void CQuilmaApp::StopAutomation()
{
    if (m_factory)
    {
        // Revoke clears the cookie, so the second Revoke, made by the destructor during reset,
        // does nothing.
        m_factory->Revoke();
        m_factory.reset();
    }
    // An existing manager is shut down; the check keeps this from asking for an instance when
    // there is none.
    if (CAddInManager::HasInstance())
        CAddInManager::GetInstance()->Shutdown(TRUE);
}
