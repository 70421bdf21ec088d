/*
 * Implements run-time class records, a registry that creates objects by class name, and the
 * default behaviour of CObject and CCmdTarget. Type questions start at the virtual GetRuntimeClass
 * and follow the chain of base records. Command routing and dispatch access are passed to one
 * shared set of hooks, so without them a command target answers with FALSE or null. The registry
 * is locked by a mutex; the hooks are not, so they should be installed before other threads use
 * command targets.
 */
#include "framework/core/CObject.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// The by-name registry. Built during static initialisation, so it is reached
// through a function to have it constructed before the first registration.
struct ClassRegistry
{
    std::mutex mutex;
    // Names are copied but records are only pointed to, so a registered record must outlive its
    // use here. The transparent std::less<> lets FromName search with a string_view without
    // building a std::string.
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

ClassRegistry& Registry()
{
    static ClassRegistry registry;
    return registry;
}

CCmdTargetHooks& Hooks()
{
    static CCmdTargetHooks hooks;
    return hooks;
}

} // namespace

// ---- CRuntimeClass ---------------------------------------------------------

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at the class itself, so a class counts as derived from itself. Records are
    // compared by address, not by name, and a null pBaseClass gives FALSE.
    for (const CRuntimeClass* pClass = this; pClass != nullptr; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    ClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.byName.find(std::string_view(lpszClassName));
    if (it == registry.byName.end())
        return nullptr;
    return const_cast<CRuntimeClass*>(it->second);
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    // FromName has released the registry lock by the time the object is built, so a constructor
    // may use the registry without deadlocking.
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

BOOL CRuntimeClass::Register(const CRuntimeClass* pClass)
{
    if (pClass == nullptr || pClass->m_lpszClassName == nullptr)
        return FALSE;
    ClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // emplace leaves an existing entry alone, so the first record registered under a name stays
    // and a different one gets FALSE.
    auto [it, inserted] = registry.byName.emplace(pClass->m_lpszClassName, pClass);
    return inserted || it->second == pClass;
}

void AfxRegisterClasses(std::initializer_list<const CRuntimeClass*> classes)
{
    for (const CRuntimeClass* pClass : classes)
        CRuntimeClass::Register(pClass);
}

// ---- CObject ---------------------------------------------------------------

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsSerializable() const
{
    // Asks the most derived class: IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE set 0xFFFF and give
    // FALSE, while IMPLEMENT_SERIAL with schema 1 gives TRUE.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&)
{
}

void CObject::Dump(CDumpContext&) const
{
}

// ---- CCmdTarget ------------------------------------------------------------

void AfxSetCmdTargetHooks(const CCmdTargetHooks& hooks)
{
    Hooks() = hooks;
}

const CCmdTargetHooks& AfxGetCmdTargetHooks()
{
    return Hooks();
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::~CCmdTarget()
{
    // Derived destructors have already run here, so the hook may use the target only as a
    // CCmdTarget.
    if (Hooks().pfnOnDestroy != nullptr)
        Hooks().pfnOnDestroy(this);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (Hooks().pfnOnCmdMsg == nullptr)
        return FALSE;
    return Hooks().pfnOnCmdMsg(this, nID, nCode, pExtra, pHandlerInfo);
}

LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef)
{
    if (!m_bAutomationEnabled || Hooks().pfnGetIDispatch == nullptr)
        return nullptr;
    return Hooks().pfnGetIDispatch(this, bAddRef);
}

CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH lpDispatch)
{
    if (lpDispatch == nullptr || Hooks().pfnFromIDispatch == nullptr)
        return nullptr;
    return Hooks().pfnFromIDispatch(lpDispatch);
}

DWORD CCmdTarget::InternalRelease()
{
    // An extra release at zero stops here instead of taking the count below zero.
    if (m_dwRef == 0)
        return 0;
    const LONG lResult = --m_dwRef;
    if (lResult == 0 && !m_bFinalReleased)
    {
        // Set before the call because teardown may re-enter: a reference taken then moves the
        // count from 0 to 1, and its release back to 0 finds the flag set.
        m_bFinalReleased = true;
        OnFinalRelease(); // may delete this: touch no member after it
    }
    return static_cast<DWORD>(lResult);
}

void CCmdTarget::OnFinalRelease()
{
    // Needs an object made with new; a target that lives on the stack or inside another object
    // must override this.
    delete this;
}
