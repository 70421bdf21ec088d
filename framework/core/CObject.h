// Root of the class hierarchy: run-time class records, creation by name,
// and the command-target base that the window and component layers extend.
#pragma once

#include "framework/core/WinTypes.h"

#include <initializer_list>

class CArchive;
class CObject;
class CDumpContext;

// Set in a class's schema when older stored versions may be read: the object
// asks the archive for the stored schema instead of the archive refusing it.
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that cannot be serialized
    CObject* (*m_pfnCreateObject)(); // null for classes that cannot be created
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Classes that can be created by name: filled by IMPLEMENT_DYNCREATE and
    // IMPLEMENT_SERIAL at start-up and by each library's registration call.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    static CObject* CreateObject(LPCSTR lpszClassName);
    // Adds a class to the by-name registry; registering the same record
    // again is harmless. Returns FALSE when another record owns the name.
    static BOOL Register(const CRuntimeClass* pClass);

    // The class record inside an archive: 16-bit schema, 16-bit name length, name.
    void Store(CArchive& ar) const;
    // Reads a class record; null when the name is not a registered class.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// One registration call per library lists the library's creatable classes, so
// a program that links the library keeps them even when nothing names them.
void AfxRegisterClasses(std::initializer_list<const CRuntimeClass*> classes);
// framework/core's own registration call (its serializable collections).
void AfxRegisterCoreClasses();

// Registers a class record during static initialisation.
struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(const CRuntimeClass* pNewClass) { CRuntimeClass::Register(pNewClass); }
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

class CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);

    // Diagnostics hooks kept for the code that calls them; they check nothing.
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext& dc) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
};

// ---- declare / implement macros ----------------------------------------
// (maybe_unused: classes declared in an unnamed namespace, as tests do.)

// GetRuntimeClass carries no "override", so classes may mark their own
// overrides or not; clang's consistency warning is silenced for this line only.
#ifdef __clang__
#define AFX_OVERRIDE_CHECK_OFF \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
#define AFX_OVERRIDE_CHECK_ON _Pragma("clang diagnostic pop")
#else
#define AFX_OVERRIDE_CHECK_OFF
#define AFX_OVERRIDE_CHECK_ON
#endif

#define DECLARE_DYNAMIC(class_name)                   \
public:                                               \
    static const CRuntimeClass class##class_name;     \
    AFX_OVERRIDE_CHECK_OFF                            \
    CRuntimeClass* GetRuntimeClass() const;           \
    AFX_OVERRIDE_CHECK_ON

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)  \
    DECLARE_DYNCREATE(class_name)   \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                       \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),    \
                                                         wSchema, pfnNew,                          \
                                                         RUNTIME_CLASS(base_class_name)};          \
    [[maybe_unused]] CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                 \
    CObject* class_name::CreateObject() { return new class_name; }                       \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                            \
    CObject* class_name::CreateObject() { return new class_name; }                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));             \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb)                 \
    {                                                                                     \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));         \
        return ar;                                                                        \
    }

// ---- command targets -----------------------------------------------------

// Defined by the layers that fill them: the window layer's message maps and
// command-handler records, the component layer's dispatch interface and maps.
struct AFX_MSGMAP;
struct AFX_CMDHANDLERINFO;
struct AFX_DISPMAP;
struct IDispatch;
using LPDISPATCH = IDispatch*;

class CCmdTarget;

// What the window and component layers plug into every command target.
// Each hook may be null; a null hook keeps the default answer.
struct CCmdTargetHooks
{
    // Command routing through message maps (the window layer).
    BOOL (*pfnOnCmdMsg)(CCmdTarget* pTarget, UINT nID, int nCode, void* pExtra,
                        AFX_CMDHANDLERINFO* pHandlerInfo) = nullptr;
    // The dispatch interface of an automation-enabled target (the component layer).
    LPDISPATCH (*pfnGetIDispatch)(CCmdTarget* pTarget, BOOL bAddRef) = nullptr;
    CCmdTarget* (*pfnFromIDispatch)(LPDISPATCH lpDispatch) = nullptr;
    // Called from the destructor so the layer can drop what it attached.
    void (*pfnOnDestroy)(CCmdTarget* pTarget) = nullptr;
};

// Installs the hooks (start-up; tests install fakes or an empty set to reset).
void AfxSetCmdTargetHooks(const CCmdTargetHooks& hooks);
const CCmdTargetHooks& AfxGetCmdTargetHooks();

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override;

    // Command routing: the window layer's message-map search.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap() { return nullptr; }

    // Automation (the component layer).
    void EnableAutomation() { m_bAutomationEnabled = TRUE; }
    BOOL IsAutomationEnabled() const { return m_bAutomationEnabled; }
    virtual LPDISPATCH GetIDispatch(BOOL bAddRef);
    static CCmdTarget* FromIDispatch(LPDISPATCH lpDispatch);
    virtual const AFX_DISPMAP* GetDispatchMap() const { return GetThisDispatchMap(); }
    static const AFX_DISPMAP* GetThisDispatchMap() { return nullptr; }

    // External reference count: starts at one; the release that reaches zero
    // calls OnFinalRelease, which by default deletes the object. It runs once:
    // a reference taken and dropped while it runs (a call that reaches the
    // object during its teardown) does not start it again.
    DWORD InternalAddRef() { return ++m_dwRef; }
    DWORD InternalRelease();
    DWORD ExternalAddRef() { return InternalAddRef(); }
    DWORD ExternalRelease() { return InternalRelease(); }
    virtual void OnFinalRelease();

    // Owned by the component layer (e.g. its dispatch object for this target).
    void* m_pComponentData = nullptr;

protected:
    LONG m_dwRef = 1;
    BOOL m_bAutomationEnabled = FALSE;

private:
    bool m_bFinalReleased = false;
};

// IMPLEMENT_SERIAL's operator>> reads through the archive.
#include "framework/core/CArchive.h"
