/*
 * Serves the contents of a type library to automation clients as a tree of COM objects. A client
 * creates the reader, calls Load with a path, then walks from Type to functions, variables,
 * implemented types and parameters by zero-based index. Each object handed out shares ownership of
 * the loaded library and refers to one element inside it, so it copies no data. The module
 * accessor at the end registers the reader class and describes its interface for the type library.
 */
#include "outside/typelib/TypeLibReader.h"

#include <stdexcept>

// Clients and registry entries find the reader by these ids, so a changed value cuts off whatever
// was registered or built against the old one.
const CLSID CLSID_TypeLibReader = MakeGUID("{5C1E7A30-2B4D-4E8F-9A61-3D0C7B2E8F41}");
const IID IID_ITypeLibReader = MakeGUID("{5C1E7A31-2B4D-4E8F-9A61-3D0C7B2E8F41}");
const GUID LIBID_TypeLibReader = MakeGUID("{5C1E7A32-2B4D-4E8F-9A61-3D0C7B2E8F41}");

namespace {

using Library = std::shared_ptr<const typelib::Library>;

// Describes one readable member. Get(5, "ParameterCount", VT_I2) has no parameters and becomes a
// property, while Get(4, "Parameter", ...) with its index becomes a method.
DispMemberInfo Get(DISPID id, const char* name, VARTYPE type, std::vector<DispParamInfo> params = {})
{
    DispMemberInfo m;
    m.dispid = id;
    m.name = name;
    // Indexed readings take their index as a method does; without one they are read-only properties.
    m.kind = params.empty() ? DispKind::PropertyGet : DispKind::Method;
    m.type = type;
    // Moved only after the kind has been chosen from it, because a moved-from vector may test as
    // empty and turn a method into a property.
    m.params = std::move(params);
    return m;
}

// Wraps a newly made object for return to the client. The callers here keep no pointer of their
// own, so the object's life afterwards hangs on the interface in the result.
VARIANT Object(CTypeLibObject* object)
{
    return VARIANT(object->Dispatch(), false);
}

// The cast gives the null pointer the IDispatch type, so the client receives an object reference
// that is null.
VARIANT NullObject()
{
    return VARIANT(static_cast<IDispatch*>(nullptr), false);
}

VARIANT Text(const std::string& text)
{
    return VARIANT(text);
}

// An index argument that names no element is an error of the caller.
std::size_t Index(const VARIANT& v, std::size_t count)
{
    // Parameter declares its index as VT_I2 and the other users of this helper as VT_I4, so the
    // field to read depends on the type that arrived.
    LONG index = v.vt == VT_I2 ? v.iVal : v.lVal;
    // With a count of 3 the indexes 0 to 2 pass while -1 and 3 throw; with a count of 0 every
    // index throws. The sign is tested before the cast to an unsigned type.
    if (index < 0 || std::size_t(index) >= count)
        throw std::out_of_range("no element at that index");
    return std::size_t(index);
}

// The leaf of the tree: it answers with text only and hands out no further objects.
class CParameterObject : public CTypeLibObject
{
public:
    CParameterObject(Library lib, const typelib::Parameter& p) : CTypeLibObject(std::move(lib)), m_p(p) {}
    const AFX_DISPMAP* GetDispatchMap() const override
    {
        // Built once, on the first call, and shared by all objects of the class. The handlers
        // therefore capture nothing and reach their object through the target argument, which they
        // cast back to this class.
        static const AFX_DISPMAP map =
            DispatchMap<CParameterObject>(IID_IDispatch, "Parameter")
                .Member(Get(1, "Name", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<CParameterObject*>(t)->m_p.name);
                    return S_OK;
                })
                .Member(Get(2, "Type", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<CParameterObject*>(t)->m_p.type);
                    return S_OK;
                })
                .Build();
        return &map;
    }

private:
    // A reference into the library's own storage. It stays valid because the base class was given
    // a share of that library, so a new element object must always be passed the library its
    // element comes from.
    const typelib::Parameter& m_p;
};

// One variable of a type; like a parameter it is a leaf, but it also reports a member id.
class CVariableObject : public CTypeLibObject
{
public:
    CVariableObject(Library lib, const typelib::Variable& v) : CTypeLibObject(std::move(lib)), m_v(v) {}
    const AFX_DISPMAP* GetDispatchMap() const override
    {
        static const AFX_DISPMAP map =
            DispatchMap<CVariableObject>(IID_IDispatch, "Variable")
                .Member(Get(1, "Name", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<CVariableObject*>(t)->m_v.name);
                    return S_OK;
                })
                .Member(Get(2, "Type", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<CVariableObject*>(t)->m_v.type);
                    return S_OK;
                })
                .Member(Get(3, "SetterId", VT_I2), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = VARIANT(SHORT(static_cast<CVariableObject*>(t)->m_v.memberId));
                    return S_OK;
                })
                .Member(Get(4, "GetterId", VT_I4), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    // Answers from the same field as SetterId, here as a 32-bit value.
                    r = VARIANT(LONG(static_cast<CVariableObject*>(t)->m_v.memberId));
                    return S_OK;
                })
                .Build();
        return &map;
    }

private:
    const typelib::Variable& m_v;
};

class CFunctionObject : public CTypeLibObject
{
public:
    CFunctionObject(Library lib, const typelib::Function& f) : CTypeLibObject(std::move(lib)), m_f(f) {}
    const AFX_DISPMAP* GetDispatchMap() const override
    {
        using F = CFunctionObject;
        // Clients may bind to the numeric ids, so a new member should take an unused number and
        // leave the existing ones as they are.
        static const AFX_DISPMAP map =
            DispatchMap<F>(IID_IDispatch, "Function")
                .Member(Get(1, "Name", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<F*>(t)->m_f.name);
                    return S_OK;
                })
                .Member(Get(3, "InvokeKind", VT_I2), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = VARIANT(SHORT(static_cast<F*>(t)->m_f.invokeKind));
                    return S_OK;
                })
                .Member(Get(4, "Parameter", VT_DISPATCH, {{"index", VT_I2}}),
                        [](CCmdTarget* t, WORD, std::vector<VARIANT>& a, VARIANT& r) {
                            F* f = static_cast<F*>(t);
                            // Checked before anything is allocated, so a bad index throws without
                            // leaving a half-made object behind.
                            std::size_t i = Index(a[0], f->m_f.params.size());
                            // The parameter object gets its own share of the library, so the
                            // client may release the function object first and go on using the
                            // parameter.
                            r = Object(new CParameterObject(f->m_lib, f->m_f.params[i]));
                            return S_OK;
                        })
                .Member(Get(5, "ParameterCount", VT_I2), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    // Gives the bound for Parameter: a count of 2 means the indexes 0 and 1 are
                    // accepted.
                    r = VARIANT(SHORT(static_cast<F*>(t)->m_f.params.size()));
                    return S_OK;
                })
                .Member(Get(6, "Documentation", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<F*>(t)->m_f.doc);
                    return S_OK;
                })
                .Member(Get(7, "MemberId", VT_I4), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = VARIANT(LONG(static_cast<F*>(t)->m_f.memberId));
                    return S_OK;
                })
                .Member(Get(8, "ReturnType", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<F*>(t)->m_f.returnType);
                    return S_OK;
                })
                .Build();
        return &map;
    }

private:
    const typelib::Function& m_f;
};

// The hub of the walk: functions, variables and implemented types are all reached from here, each
// with a count member that bounds its index.
class CTypeInfoObject : public CTypeLibObject
{
public:
    CTypeInfoObject(Library lib, const typelib::Type& type) : CTypeLibObject(std::move(lib)), m_t(type) {}
    const AFX_DISPMAP* GetDispatchMap() const override
    {
        using T = CTypeInfoObject;
        static const AFX_DISPMAP map =
            DispatchMap<T>(IID_IDispatch, "TypeInfo")
                .Member(Get(1, "Name", VT_BSTR), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = Text(static_cast<T*>(t)->m_t.name);
                    return S_OK;
                })
                .Member(Get(2, "Function", VT_DISPATCH, {{"index", VT_I4}}),
                        [](CCmdTarget* t, WORD, std::vector<VARIANT>& a, VARIANT& r) {
                            T* o = static_cast<T*>(t);
                            std::size_t i = Index(a[0], o->m_t.functions.size());
                            r = Object(new CFunctionObject(o->m_lib, o->m_t.functions[i]));
                            return S_OK;
                        })
                .Member(Get(3, "Kind", VT_I2), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = VARIANT(SHORT(static_cast<T*>(t)->m_t.kind));
                    return S_OK;
                })
                .Member(Get(4, "FunctionCount", VT_I4), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = VARIANT(LONG(static_cast<T*>(t)->m_t.functions.size()));
                    return S_OK;
                })
                .Member(Get(5, "VariableCount", VT_I4), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = VARIANT(LONG(static_cast<T*>(t)->m_t.variables.size()));
                    return S_OK;
                })
                .Member(Get(6, "Variable", VT_DISPATCH, {{"index", VT_I4}}),
                        [](CCmdTarget* t, WORD, std::vector<VARIANT>& a, VARIANT& r) {
                            T* o = static_cast<T*>(t);
                            std::size_t i = Index(a[0], o->m_t.variables.size());
                            r = Object(new CVariableObject(o->m_lib, o->m_t.variables[i]));
                            return S_OK;
                        })
                .Member(Get(7, "ImplementedCount", VT_I4), [](CCmdTarget* t, WORD, std::vector<VARIANT>&, VARIANT& r) {
                    r = VARIANT(LONG(static_cast<T*>(t)->m_t.implemented.size()));
                    return S_OK;
                })
                .Member(Get(8, "Implemented", VT_DISPATCH, {{"index", VT_I4}}),
                        [](CCmdTarget* t, WORD, std::vector<VARIANT>& a, VARIANT& r) {
                            T* o = static_cast<T*>(t);
                            std::size_t i = Index(a[0], o->m_t.implemented.size());
                            // The implemented list holds positions in the library's type table,
                            // not types. If its first entry is 7, Implemented(0) describes
                            // types[7].
                            const typelib::Type& base = o->m_lib->types[std::size_t(o->m_t.implemented[i])];
                            // The result is again a type object, so a client can follow a chain of
                            // base types by repeating the same call.
                            r = Object(new CTypeInfoObject(o->m_lib, base));
                            return S_OK;
                        })
                .Build();
        return &map;
    }

private:
    const typelib::Type& m_t;
};

} // namespace

// Shared by call dispatch and by the type library description in TypeLibReaderModule, which copies
// its interface info from here.
const AFX_DISPMAP& CTypeLibReaderObject::Map()
{
    using R = CTypeLibReaderObject;
    static const AFX_DISPMAP map =
        DispatchMap<R>(IID_ITypeLibReader, "ITypeLibReader", "Type-library reader")
            .Member(
                [] {
                    // Filled by hand because Get is for members that return a value; Load returns
                    // none and leaves the kind and type at their defaults.
                    DispMemberInfo m;
                    m.dispid = 1;
                    m.name = "Load";
                    m.params = {{"path", VT_BSTR}};
                    return m;
                }(),
                [](CCmdTarget* t, WORD, std::vector<VARIANT>& a, VARIANT&) {
                    // A file that does not load is an error of the call; the
                    // library read before it is dropped either way.
                    auto lib = std::make_shared<typelib::Library>();
                    // Receives the reason from the loader and becomes the text of the exception
                    // thrown on failure.
                    std::string why;
                    bool loaded = typelib::LoadFile(a[0].bstrVal, *lib, &why);
                    // Assigned before the result is tested, so a failed load replaces the old
                    // library as well. Objects handed out earlier keep their own share of the old
                    // one and still work.
                    static_cast<R*>(t)->m_lib = lib;
                    if (!loaded)
                        throw std::runtime_error(why);
                    return S_OK;
                })
            .Member(Get(2, "Type", VT_DISPATCH, {{"index", VT_I4}}),
                    [](CCmdTarget* t, WORD, std::vector<VARIANT>& a, VARIANT& r) {
                        R* o = static_cast<R*>(t);
                        // Read directly as a 32-bit value, as the member declares it; Index is not
                        // used because it would throw at the end of the walk. With a localCount of
                        // 2, Type(0) and Type(1) give objects and Type(2) gives null.
                        LONG index = a[0].lVal;
                        // Past the last type the answer is null: that ends the walk.
                        if (index < 0 || index >= o->m_lib->localCount)
                            r = NullObject();
                        else
                            r = Object(new CTypeInfoObject(o->m_lib, o->m_lib->types[std::size_t(index)]));
                        return S_OK;
                    })
            .Build();
    return map;
}

const AFX_DISPMAP* CTypeLibReaderObject::GetDispatchMap() const
{
    return &Map();
}

// Returns the one module of this library, created and filled on the first call; later calls only
// return it.
CComServerModule& TypeLibReaderModule()
{
    static CComServerModule module(reinterpret_cast<const void*>(&TypeLibReaderModule));
    // The flag exists to run the setup exactly once: initialising a local static happens a single
    // time, even when threads arrive together.
    static const bool ready = [] {
        // This library's copy of the framework serves its objects' dispatch interfaces.
        AfxComInit();
        ComClassEntry reader;
        reader.reg.clsid = CLSID_TypeLibReader;
        reader.reg.typeName = "Type Library Reader";
        reader.reg.progId = "TypeLibReader.Reader.1";
        reader.reg.threadingModel = "Apartment";
        // Must be the same id as the libid of the description below, since it ties the registered
        // class to its type library.
        reader.reg.typeLib = LIBID_TypeLibReader;
        reader.reg.version = "1.0";
        // Runs for each object a client creates and returns the new reader by its dispatch
        // interface.
        reader.create = []() -> IUnknown* { return (new CTypeLibReaderObject)->Dispatch(); };
        module.AddClass(std::move(reader));
        // Static because the module is given its address below, and the description must outlive
        // this setup function.
        static TypeLibInfo lib = [] {
            TypeLibInfo l;
            l.libid = LIBID_TypeLibReader;
            l.name = "TypeLibReaderLib";
            l.help = "Type Library Reader";
            // Taken from the map that also dispatches the calls, so the published interface and
            // the real members cannot drift apart.
            l.interfaces.push_back(CTypeLibReaderObject::Map().info);
            // The flag marks the class as one clients can create themselves, with ITypeLibReader
            // as its interface.
            l.coclasses.push_back({CLSID_TypeLibReader, "TypeLibReader", "Type Library Reader", TYPEFLAG_FCANCREATE,
                                   IID_ITypeLibReader, GUID_NULL});
            return l;
        }();
        module.SetTypeLib(&lib);
        return true;
    }();
    (void)ready;
    return module;
}

// The argument is the accessor call and not a global object, so evaluating it also performs the
// setup if nothing has done so yet.
COM_EXPORT_ENTRY_POINTS(TypeLibReaderModule())
