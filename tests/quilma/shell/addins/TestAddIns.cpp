// Add-ins for the add-in tests: one component library with a class per
// behaviour. Each class keeps the application it was given and reports what
// happened to it in a log that every object of the library shares ("Log").
#include "framework/com/ComModule.h"
#include "framework/com/Dispatch.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <vector>

namespace
{

// Serves a set of add-in classes that register properly, refuse, throw or work on the
// application's model. Module lists them from Specs, and a class's factory makes a CTestAddIn, a
// CRegisterOnlyAddIn or a CRawAddIn. The host calls Register with its application object and a
// cookie; the add-in keeps both and hands the cookie back with each AddCommand, naming the member
// that the command stands for. Calls leave short entries ending in a semicolon in one log shared
// by all objects, which the mapped classes expose as a property.
CComServerModule& Module();

std::string& Log()
{
    // Created at first use and shared by every object here, so entries of several add-ins mix in
    // call order until SetLog replaces the text.
    static std::string log;
    return log;
}

GUID Id(int n)
{
    char text[64];
    // Two hex digits complete the last group of twelve: 10 gives 0A and 0x80 gives 80. A number
    // above 255 would make the group too long.
    std::snprintf(text, sizeof text, "{5A1D0000-7E57-4ADD-9000-0000000000%02X}", n);
    return MakeGUID(text);
}

enum class Kind
{
    Good,           // adds "First" and "Second"; "Model" drives the application's objects
    Many,           // adds 51 commands, all calling "Hit"
    RefuseRegister, // "Register" answers FALSE
    ThrowRegister,  // "Register" throws
    ThrowCommand,   // adds "Boom", which throws
    ThrowUnregister, // "Unregister" throws
    Modeller,        // adds "Model": a class through the application's objects
    Walker           // adds "Walk": reads the model's objects, then links two classes
};

// A property or method result of an object (empty on failure).
VARIANT Read(IDispatch* on, const char* member, WORD flags = DISPATCH_PROPERTYGET, std::vector<VARIANT> args = {})
{
    VARIANT result;
    // A null object counts as a failed call, so reads can be chained through ObjectOf, and one
    // missing link makes the rest come back empty.
    if (on == nullptr || FAILED(AfxInvokeByName(on, member, flags, std::move(args), &result)))
        return VARIANT();
    return result;
}

IDispatch* ObjectOf(const VARIANT& value)
{
    // Takes no reference of its own; use the pointer only while the VARIANT it came from is alive.
    return value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
}

// The add-ins written with a dispatch map.
class CTestAddIn : public CCmdTarget
{
public:
    // EnableAutomation has to run before GetIDispatch can give out an interface, so it belongs in
    // the constructor.
    explicit CTestAddIn(Kind kind) : m_kind(kind), m_lock(Module()) { EnableAutomation(); }
    ~CTestAddIn() override
    {
        // Gives back the reference taken in Register; Unregister leaves it alone, so the
        // application object stays held until the add-in is destroyed.
        if (m_app)
            m_app->Release();
    }

    BOOL Register(IDispatch* app, long cookie)
    {
        // Logged before anything can throw, so a failed registration still shows up as a call.
        Log() += "Register;";
        if (m_kind == Kind::ThrowRegister)
            throw std::runtime_error("register refused");
        if (app)
            app->AddRef();
        // Stored before the switch, because Add calls the application through m_app and passes
        // m_cookie.
        m_app = app;
        m_cookie = cookie;
        switch (m_kind)
        {
        case Kind::Good:
            Add("First", "First command");
            Add("Second", "Second command");
            break;
        case Kind::Many:
            // All 51 commands name the same member, so only the descriptions, "Command 1" to
            // "Command 51", tell them apart.
            for (int i = 1; i <= 51; ++i)
                Add("Hit", ("Command " + std::to_string(i)).c_str());
            break;
        case Kind::ThrowCommand:
            Add("Boom", "Boom");
            break;
        case Kind::Modeller:
            Add("Model", "Add Customer");
            break;
        case Kind::Walker:
            Add("Walk", "Link the classes");
            break;
        default:
            break;
        }
        // RefuseRegister takes the default case: it adds no command but has already kept the
        // application, and only then answers FALSE.
        return m_kind != Kind::RefuseRegister;
    }
    BOOL Unregister()
    {
        Log() += "Unregister;";
        if (m_kind == Kind::ThrowUnregister)
            throw std::runtime_error("unregister refused");
        return TRUE;
    }
    void First() { Log() += "First;"; }
    void Second() { Log() += "Second;"; }
    void Hit() { Log() += "Hit;"; }
    // Throws without a log entry, unlike the raw add-in, which logs "RawBoom;" first.
    void Boom() { throw std::runtime_error("boom"); }
    // Runs a script of calls on the application's objects: "AddSimpleClass".
    void Model()
    {
        Log() += "Model;";
        VARIANT project;
        // A successful call may still bring back another type or a null object, so both are
        // checked before the pointer is used.
        if (FAILED(AfxInvokeByName(m_app, "CurrentProject", DISPATCH_PROPERTYGET, {}, &project)) ||
            project.vt != VT_DISPATCH || project.pdispVal == nullptr)
        {
            Log() += "no project;";
            return;
        }
        VARIANT diagram;
        if (FAILED(AfxInvokeByName(project.pdispVal, "CurrentClassDiagram", DISPATCH_PROPERTYGET, {}, &diagram)) ||
            diagram.vt != VT_DISPATCH || diagram.pdispVal == nullptr)
        {
            Log() += "no diagram;";
            return;
        }
        VARIANT added;
        const HRESULT hr = AfxInvokeByName(diagram.pdispVal, "AddSimpleClass", DISPATCH_METHOD,
                                           {VARIANT("Customer"), VARIANT(LONG(10)), VARIANT(LONG(10))}, &added);
        // Success of the call is not enough: the answer must be a nonzero long, and a 0 is logged
        // as refused.
        Log() += SUCCEEDED(hr) && added.vt == VT_I4 && added.lVal != 0 ? "added;" : "refused;";
    }
    // From the project's main module down to the classes of every basic
    // module ("Module:Class(constructors)~destructor,...;"); then the first
    // two classes of the current class diagram's module get an association
    // "orders" and the second inherits from the first ("base").
    void Walk()
    {
        Log() += "Walk;";
        VARIANT project = Read(m_app, "CurrentProject");
        VARIANT root = Read(ObjectOf(project), "MainModule");
        WalkModule(ObjectOf(root));
        VARIANT diagram = Read(ObjectOf(project), "CurrentClassDiagram");
        VARIANT module = Read(ObjectOf(diagram), "Parent");
        VARIANT classes = Read(ObjectOf(module), "Classes");
        // Items 0 and 1 are read below, so a module with fewer than two classes stops here with
        // its own log entry.
        if (Read(ObjectOf(classes), "Count").lVal < 2)
        {
            Log() += "too few classes;";
            return;
        }
        // Indexes start at 0. The name is copied into a string at once, because the VARIANTs of
        // the chain end with this statement.
        const std::string first = Read(ObjectOf(Read(ObjectOf(classes), "Item", DISPATCH_METHOD, {VARIANT(LONG(0))})),
                                       "Name").bstrVal;
        const std::string second = Read(ObjectOf(Read(ObjectOf(classes), "Item", DISPATCH_METHOD, {VARIANT(LONG(1))})),
                                        "Name").bstrVal;
        VARIANT associated = Read(ObjectOf(diagram), "AddAssociation", DISPATCH_METHOD,
                                  {VARIANT(first), VARIANT(second), VARIANT("orders")});
        // The class names are swapped against the association: the second class comes first here,
        // as the one that inherits.
        VARIANT inherited = Read(ObjectOf(diagram), "AddInheritance", DISPATCH_METHOD,
                                 {VARIANT(second), VARIANT(first), VARIANT("base")});
        // One word covers both links, so "linked;" needs two nonzero answers; the inheritance is
        // tried even when the association was refused.
        Log() += associated.vt == VT_I4 && associated.lVal != 0 && inherited.vt == VT_I4 && inherited.lVal != 0
                     ? "linked;"
                     : "refused;";
    }
    void WalkModule(IDispatch* module)
    {
        // Kind 12 is walked as a container of modules, by recursion and without a log entry of its
        // own; kind 11 writes its name and its classes. A module M with class A, two constructors
        // and a destructor named X gives "M:A(2)~X;".
        const LONG kind = Read(module, "IdentifyKind", DISPATCH_METHOD).lVal;
        VARIANT children = Read(module, kind == 12 ? "Modules" : "Classes");
        const LONG count = Read(ObjectOf(children), "Count").lVal;
        if (kind == 11)
            Log() += std::string(Read(module, "Name").bstrVal) + ":";
        for (LONG i = 0; i < count; ++i)
        {
            VARIANT child = Read(ObjectOf(children), "Item", DISPATCH_METHOD, {VARIANT(i)});
            if (kind == 12)
                WalkModule(ObjectOf(child));
            else
                Log() += std::string(i > 0 ? "," : "") + Read(ObjectOf(child), "Name").bstrVal + "(" +
                         std::to_string(Read(ObjectOf(Read(ObjectOf(child), "Constructors")), "Count").lVal) + ")~" +
                         Read(ObjectOf(Read(ObjectOf(child), "Destructor")), "Name").bstrVal;
        }
        if (kind == 11)
            Log() += ";";
    }
    CString GetLog() { return CString(Log().c_str()); }
    void SetLog(LPCTSTR text) { Log() = text; }

    const AFX_DISPMAP* GetDispatchMap() const override
    {
        // Built once and shared by all objects that use this map; CRegisterOnlyAddIn overrides the
        // method and keeps a separate static map.
        static const AFX_DISPMAP full = Map(true);
        return &full;
    }

protected:
    static AFX_DISPMAP Map(bool withUnregister)
    {
        auto map = DispatchMap<CTestAddIn>(Id(0x80), "ITestAddIn")
                       .Method(1, "Register", &CTestAddIn::Register, {"Application", "Cookie"}, VT_BOOL)
                       .Method(3, "First", &CTestAddIn::First)
                       .Method(4, "Second", &CTestAddIn::Second)
                       .Method(5, "Hit", &CTestAddIn::Hit)
                       .Method(6, "Boom", &CTestAddIn::Boom)
                       .Method(7, "Model", &CTestAddIn::Model)
                       .Method(9, "Walk", &CTestAddIn::Walk)
                       .Property(8, "Log", VT_BSTR, &CTestAddIn::GetLog, &CTestAddIn::SetLog);
        // Without this entry a lookup of "Unregister" finds nothing, though the C++ method still
        // exists. The other numbers stay the same in both maps.
        if (withUnregister)
            map.Method(2, "Unregister", &CTestAddIn::Unregister, {}, VT_BOOL);
        return map.Build();
    }
private:
    void Add(const char* name, const char* description)
    {
        // The result is not looked at, so a command the application turns down doesn't change what
        // Register answers.
        AfxInvokeByName(m_app, "AddCommand", DISPATCH_METHOD,
                        {VARIANT(name), VARIANT(description), VARIANT(LONG(m_cookie))});
    }

    Kind m_kind;
    CComModuleLock m_lock;
    // Null until Register; from then on a counted reference that the destructor releases.
    IDispatch* m_app = nullptr;
    long m_cookie = 0;
};

// "Register" without "Unregister".
class CRegisterOnlyAddIn : public CTestAddIn
{
public:
    CRegisterOnlyAddIn() : CTestAddIn(Kind::Good) {}
    const AFX_DISPMAP* GetDispatchMap() const override
    {
        static const AFX_DISPMAP partial = Map(false);
        return &partial;
    }
};

// A dispatch object written by hand, whose Invoke lets a C++ exception out
// of the named member ("Register", "Unregister" or the command "Boom").
class CRawAddIn final : public IDispatch
{
public:
    // The name has to be spelled exactly as in the table in Invoke, since it is compared there
    // with letter case; another spelling would never throw.
    explicit CRawAddIn(std::string throwingMember) : m_throwing(std::move(throwingMember)), m_lock(Module()) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch)
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override
    {
        // The count is copied first, because after delete this the member can no longer be read
        // for the return value.
        const ULONG left = --m_ref;
        if (left == 0)
        {
            if (m_app)
                m_app->Release();
            delete this;
        }
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, const DispInterfaceInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const char* name, LCID, DISPID* id) override
    {
        static const char* const names[] = {"Register", "Unregister", "Boom"};
        // Ids are the table position plus one, found in any letter case: "boom" gives 3. Invoke
        // subtracts the one again, so both tables must keep the same order.
        for (DISPID i = 0; i < 3; ++i)
            if (strcasecmp(name, names[i]) == 0)
            {
                *id = i + 1;
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, LCID, WORD, DISPPARAMS& params, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        static const char* const names[] = {"Register", "Unregister", "Boom"};
        if (id < 1 || id > 3)
            return DISP_E_MEMBERNOTFOUND;
        // The entry is written before the throw, so "RawRegister;" is in the log even when that
        // call fails.
        Log() += std::string("Raw") + names[id - 1] + ";";
        if (m_throwing == names[id - 1])
            throw std::logic_error("raw add-in failure");
        // The arguments are in call order: the application at 0, the cookie at 1. With any other
        // shape nothing is stored or added, yet the call still answers TRUE.
        if (id == 1 && params.args.size() == 2 && params.args[0].vt == VT_DISPATCH)
        {
            m_app = params.args[0].pdispVal;
            m_app->AddRef();
            AfxInvokeByName(m_app, "AddCommand", DISPATCH_METHOD,
                            {VARIANT("Boom"), VARIANT("Raw boom"), VARIANT(params.args[1].lVal)});
        }
        if (result)
            *result = VARIANT::Bool(true);
        return S_OK;
    }

private:
    std::string m_throwing;
    CComModuleLock m_lock;
    // Starts at 1 for the creator, so the factory returns the new object without an AddRef.
    ULONG m_ref = 1;
    IDispatch* m_app = nullptr;
};

struct ClassSpec
{
    // Becomes the last byte of the class id through Id, so it must be unique within Specs.
    int id;
    const char* progId;
    std::function<IUnknown*()> create;
};

IUnknown* MakeMapped(CTestAddIn* addIn)
{
    // FALSE asks for no extra reference: the one the new object starts with passes to the caller.
    return addIn->GetIDispatch(FALSE);
}

const std::vector<ClassSpec>& Specs()
{
    static const std::vector<ClassSpec> specs = {
        {1, "Test.Good.1", [] { return MakeMapped(new CTestAddIn(Kind::Good)); }},
        {2, "Test.Many.1", [] { return MakeMapped(new CTestAddIn(Kind::Many)); }},
        {3, "Test.RefuseRegister.1", [] { return MakeMapped(new CTestAddIn(Kind::RefuseRegister)); }},
        {4, "Test.ThrowRegister.1", [] { return MakeMapped(new CTestAddIn(Kind::ThrowRegister)); }},
        {5, "Test.ThrowCommand.1", [] { return MakeMapped(new CTestAddIn(Kind::ThrowCommand)); }},
        {6, "Test.ThrowUnregister.1", [] { return MakeMapped(new CTestAddIn(Kind::ThrowUnregister)); }},
        {7, "Test.RegisterOnly.1", [] { return MakeMapped(new CRegisterOnlyAddIn); }},
        {8, "Test.RawThrowRegister.1", []() -> IUnknown* { return new CRawAddIn("Register"); }},
        {9, "Test.RawThrowCommand.1", []() -> IUnknown* { return new CRawAddIn("Boom"); }},
        {10, "Test.RawThrowUnregister.1", []() -> IUnknown* { return new CRawAddIn("Unregister"); }},
        {11, "Test.Modeller.1", [] { return MakeMapped(new CTestAddIn(Kind::Modeller)); }},
        {12, "Test.Walker.1", [] { return MakeMapped(new CTestAddIn(Kind::Walker)); }},
    };
    return specs;
}

CComServerModule& Module()
{
    static CComServerModule module(reinterpret_cast<const void*>(&Specs));
    // The initialiser runs once, on the first call, and fills the module before anyone gets it.
    // Specs holds only factories, so no add-in is built here; a constructor would call Module
    // again while this static is still being initialised.
    static const bool ready = [] {
        for (const ClassSpec& spec : Specs())
        {
            ComClassEntry e;
            e.reg.clsid = Id(spec.id);
            e.reg.typeName = std::string(spec.progId) + " Class";
            e.reg.progId = spec.progId;
            e.reg.programmable = true;
            e.create = spec.create;
            module.AddClass(std::move(e));
        }
        return true;
    }();
    (void)ready;
    return module;
}

} // namespace

COM_EXPORT_ENTRY_POINTS(Module())
