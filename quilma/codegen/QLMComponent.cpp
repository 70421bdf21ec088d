/*
 * Turns the type library of a COM component into a project of library classes whose method bodies
 * call InvokeHelper, GetProperty and SetProperty. Import builds the project's frame, loads the
 * library and hands the reader to ComponentWalk, which makes enumerations and classes and writes
 * the bodies. The types given to members, parameters and results are made by the component, which
 * keeps and frees them, so they must outlive their use in the project. Two lookup tables turn type
 * names into the text the calls need; their paths are fixed at construction, so the data folder
 * has to be set before that.
 */
#include "quilma/codegen/QLMComponent.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/PathUtil.h"
#include "quilma/codegen/CFunctionItem.h"
#include "quilma/codegen/CParameterItem.h"
#include "quilma/codegen/CReturnTypes.h"
#include "quilma/codegen/CTypeInfoItem.h"
#include "quilma/codegen/CTypeLibReader.h"
#include "quilma/codegen/CVariableItem.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMAttribute.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(QLMComponent, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

namespace
{
// Shared by all components and read when one is constructed: a later change does not move the
// tables of components that exist already.
CString g_dataFolder;

// Implemented-interface chains deeper than this are not followed.
constexpr std::size_t kMaxChainDepth = 64;

CString TablePath(const char* name)
{
    // With no folder set, the bare name is used, which is looked up relative to the current
    // directory.
    return g_dataFolder.IsEmpty() ? CString(name) : AfxPathJoin(g_dataFolder, name);
}

CString Hex(uint32_t value)
{
    // Upper case, without padding or prefix; callers write the "0x". A negative identifier comes
    // in as unsigned, so -4 gives "FFFFFFFC".
    CString text;
    text.Format("%X", unsigned(value));
    return text;
}

CString InvokeKindName(int kind)
{
    // The values are the INVOKEKIND flags of OLE Automation. They are bits, which is why 3 is not
    // among them.
    switch (kind)
    {
    case 1: return "DISPATCH_METHOD";
    case 2: return "DISPATCH_PROPERTYGET";
    case 4: return "DISPATCH_PROPERTYPUT";
    case 8: return "DISPATCH_PROPERTYPUTREF";
    default: return CString();
    }
}

bool IsVoid(CString type)
{
    // Trailing marks are stripped one at a time, so "void*" is cut to "void" and counts as void as
    // well. The parameter is a copy; the caller's text keeps its marks.
    while (!type.IsEmpty() && (type.Right(1) == "*" || type.Right(1) == "&"))
        type = type.Left(type.GetLength() - 1);
    return type == "void";
}

// The project of the component file: its name after the last "/", less its
// last four characters.
CString FileTitle(const CString& path)
{
    // Without a "/" ReverseFind gives -1 and the whole path is kept. "/bin/Chart.ocx" becomes
    // "Chart.ocx" and then "Chart"; a name shorter than four characters gives an empty title.
    CString title = path.Mid(path.ReverseFind('/') + 1);
    return title.Left(title.GetLength() >= 4 ? title.GetLength() - 4 : 0);
}

// For single items that are skipped while the import goes on; a library that fails as a whole is
// reported by SayInBox. Both stay silent when there is no window to write to.
void SayOnOutput(const CString& text)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
        application->AddOutputLine(2, text, 1, 0);
}

void SayInBox(const CString& text)
{
    if (ICodeGenWindows* windows = GetCodeGenWindows())
        windows->MessageBox(text);
}

// One member of an interface: whole invoke kind and whole identifier.
using MemberKey = std::pair<int, int32_t>;
} // namespace

// The walk of one component's type library into its project.
class ComponentWalk
{
public:
    ComponentWalk(QLMComponent& component, QLMProject* project, QLMBasicModule* module)
        : m_component(component), m_project(project), m_module(module)
    {
    }

    void Run(CTypeLibReader& reader)
    {
        // The reader is not asked for a count: the first null type ends the walk.
        for (long index = 0;; ++index)
        {
            LPDISPATCH item = reader.GetType(index);
            if (item == nullptr)
                break;
            CTypeInfoItem type;
            type.AttachDispatch(item);
            const short kind = type.GetKind();
            // 0 and 4 are TKIND_ENUM and TKIND_DISPATCH of OLE Automation. Types of other kinds,
            // such as coclasses, are passed over.
            if (kind == 0)
                ImportEnumeration(type);
            else if (kind == 4)
                ImportDispatchInterface(type);
        }
    }

private:
    // Names from the library go unchanged into generated C++, so each is tested first. The caller
    // decides how much falls away with a bad one: a constant alone, or a whole method for one
    // parameter.
    bool Named(const CString& name, const char* what)
    {
        if (IsCppIdentifier(name))
            return true;
        SayOnOutput(CString("Skipped ") + what + " \"" + name + "\" of " + m_component.GetFilePath() +
                    ": not a C++ identifier");
        return false;
    }

    void Mark(QLMProjectEntity* entity)
    {
        entity->SetLibraryFlag(TRUE);
        m_project->RegisterEntity(entity);
    }

    void ImportEnumeration(CTypeInfoItem& type)
    {
        const CString name = type.GetName();
        // IDispatch is tested first, so it is left out without a line on the output.
        if (name == "IDispatch" || !Named(name, "enumeration"))
            return;
        auto* enumeration = new QLMEnumeratedType(name, CString(), m_module);
        enumeration->SetLibraryFlag(TRUE);
        m_module->AddStandardType(enumeration);
        m_project->RegisterEntity(enumeration);
        const long count = type.GetVariableCount();
        for (long k = 0; k < count; ++k)
        {
            CVariableItem constant;
            constant.AttachDispatch(type.GetVariable(k));
            const CString label = constant.GetName();
            // A constant with an unusable name is dropped and the rest stay. Only names are taken
            // over, not values.
            if (Named(label, "constant"))
                enumeration->GetLabels().Add(label);
        }
    }

    QLMClass* NewClass(const CString& name)
    {
        auto* cls = new QLMSimpleClass(name, CString(), m_module);
        // Two interfaces of one name give two classes; the wrappers write one.
        m_module->AddClass(cls);
        Mark(cls);
        return cls;
    }

    void ImportDispatchInterface(CTypeInfoItem& type)
    {
        const CString name = type.GetName();
        if (name == "IDispatch" || !Named(name, "interface"))
            return;
        QLMClass* cls = NewClass(name);
        // The chain starts with the interface's own name, so one that implements itself is stopped
        // at the first step.
        std::vector<CString> chain{name};
        ImportImplemented(type, chain);
        ImportMembers(type, cls, chain);
    }

    static bool OnChain(const std::vector<CString>& chain, const CString& name)
    {
        for (const CString& held : chain)
            if (held == name)
                return true;
        // A full chain is answered like a loop: with 64 names held, the next interface is refused
        // whatever it is called. This bounds the recursion of both walks.
        return chain.size() >= kMaxChainDepth;
    }

    // Depth first; an interface already on the chain (one implementing
    // itself, directly or round a loop) ends that chain.
    void ImportImplemented(CTypeInfoItem& type, std::vector<CString>& chain)
    {
        const long count = type.GetImplementedCount();
        for (long i = 0; i < count; ++i)
        {
            CTypeInfoItem base;
            base.AttachDispatch(type.GetImplemented(i));
            const CString name = base.GetName();
            if (name == "IDispatch" || OnChain(chain, name) || !Named(name, "interface"))
                continue;
            QLMClass* cls = NewClass(name);
            // The chain holds only the path down to this interface, hence the pop at the end. If A
            // implements B and C, and both implement D, then D is not on the path when reached
            // through C and is imported a second time. The name has to stay on during
            // ImportMembers too, whose own walk starts from this chain.
            chain.push_back(name);
            ImportImplemented(base, chain);
            ImportMembers(base, cls, chain);
            chain.pop_back();
        }
    }

    // The members of every interface the type implements, and of theirs.
    void CollectInherited(CTypeInfoItem& type, std::vector<CString>& chain, std::set<MemberKey>& keys)
    {
        const long count = type.GetImplementedCount();
        for (long i = 0; i < count; ++i)
        {
            CTypeInfoItem base;
            base.AttachDispatch(type.GetImplemented(i));
            const CString name = base.GetName();
            // Unlike ImportImplemented, this does not leave IDispatch out: when it is listed as
            // implemented, its functions enter the keys and so are kept out of the importing
            // class.
            if (OnChain(chain, name))
                continue;
            const long functions = base.GetFunctionCount();
            for (long f = 0; f < functions; ++f)
            {
                CFunctionItem function;
                function.AttachDispatch(base.GetFunction(f));
                // The identifier alone would not do, as the get and put of one property share it:
                // with identifier 5 they are the keys (2, 5) and (4, 5).
                keys.insert({function.GetInvokeKind(), int32_t(function.GetMemberId())});
            }
            chain.push_back(name);
            CollectInherited(base, chain, keys);
            chain.pop_back();
        }
    }

    void ImportMembers(CTypeInfoItem& type, QLMClass* cls, std::vector<CString>& chain)
    {
        std::set<MemberKey> inherited;
        CollectInherited(type, chain, inherited);
        const long functions = type.GetFunctionCount();
        for (long i = 0; i < functions; ++i)
        {
            CFunctionItem function;
            function.AttachDispatch(type.GetFunction(i));
            // A function already declared by an implemented interface is left to that interface's
            // class. Variables are not compared this way.
            if (inherited.count({function.GetInvokeKind(), int32_t(function.GetMemberId())}) == 0)
                ImportFunction(function, cls);
        }
        const long variables = type.GetVariableCount();
        for (long i = 0; i < variables; ++i)
        {
            CVariableItem variable;
            variable.AttachDispatch(type.GetVariable(i));
            ImportProperty(variable, cls);
        }
        ImportConstructors(cls);
    }

    QLMParameter* AddParameter(QLMMethod* method, const CString& name, const CString& type, bool mark)
    {
        auto* parameter = new QLMParameter(name, CString(), method);
        // Each parameter gets a type object of its own, freed by the component and not by the
        // parameter.
        parameter->SetType(m_component.MakeType(type, parameter));
        if (mark)
            parameter->SetLibraryFlag(TRUE);
        method->AddParameter(parameter);
        m_project->RegisterEntity(parameter);
        return parameter;
    }

    QLMMethod* CreateMethod(QLMClass* cls, const CString& name, const CString& type)
    {
        QLMMethod* method = cls->CreateMethod(name);
        // Null is taken to mean that the name is in use; the caller then leaves the member out and
        // the import continues.
        if (method == nullptr)
        {
            SayOnOutput("Skipped method \"" + name + "\" of " + m_component.GetFilePath() + ": the class " +
                        cls->GetName() + " has one of that name");
            return nullptr;
        }
        method->SetType(m_component.MakeType(type, method));
        Mark(method);
        return method;
    }

    void ImportFunction(CFunctionItem& function, QLMClass* cls)
    {
        const CString name = function.GetName();
        if (!Named(name, "method"))
            return;
        struct Param
        {
            CString name, type;
        };
        // All parameters are read and tested before the method is created, so giving up on a bad
        // one leaves nothing half built in the class.
        std::vector<Param> params;
        const short count = function.GetParameterCount();
        for (short k = 0; k < count; ++k)
        {
            CParameterItem item;
            item.AttachDispatch(function.GetParameter(k));
            Param p{item.GetName(), item.GetType()};
            // A call without one of its arguments cannot be written: the method goes.
            if (!Named(p.name, "parameter"))
                return;
            params.push_back(p);
        }
        const CString returnType = function.GetReturnType();
        QLMMethod* method = CreateMethod(cls, name, returnType);
        if (method == nullptr)
            return;
        CString typeList, argumentList;
        for (const Param& p : params)
        {
            AddParameter(method, p.name, p.type, true);
            // The type entries are joined by blanks and the arguments by commas, both in parameter
            // order, because InvokeHelper matches them by position. If the table gives VTS_I4 and
            // VTS_BSTR for parameters x and s, the lists are "VTS_I4 VTS_BSTR" and "x, s".
            typeList += (typeList.IsEmpty() ? "" : " ") + m_component.GetParamTypes()->Lookup(p.type);
            argumentList += (argumentList.IsEmpty() ? "" : ", ") + p.name;
        }
        const CString doc = function.GetDocumentation();
        if (!doc.IsEmpty())
            method->SetDescription(doc);

        const bool isVoid = IsVoid(returnType);
        CString body;
        if (!isVoid)
            body += returnType + " result;\r\n";
        if (!params.empty())
            body += "static BYTE parms[] =\r\n" + typeList + ";\r\n";
        // For identifier 5, kind 1, result long and one parameter x, the call reads
        // InvokeHelper(0x5, DISPATCH_METHOD, the table's entry for long, (void*)&result, parms,
        // x). A void method without parameters passes NULL for both the result and the parameter
        // types, and declares neither result nor parms.
        body += "InvokeHelper(0x" + Hex(uint32_t(function.GetMemberId())) + ", " +
                InvokeKindName(function.GetInvokeKind()) + ", " + m_component.GetReturnTypes()->Lookup(returnType) +
                ", ";
        body += isVoid ? "NULL ," : "(void*)&result, ";
        body += argumentList.IsEmpty() ? CString("NULL);\r\n") : "parms, " + argumentList + ");\r\n";
        if (!isVoid)
            body += "return result;\r\n";
        method->GetBody()->SetExpression(body);
    }

    void ImportProperty(CVariableItem& variable, QLMClass* cls)
    {
        const CString name = variable.GetName();
        if (!Named(name, "property"))
            return;
        const CString type = variable.GetType();
        QLMAttribute* attribute = cls->CreateAttribute(name);
        // Without the attribute its accessors are not made either.
        if (attribute == nullptr)
        {
            SayOnOutput("Skipped property \"" + name + "\" of " + m_component.GetFilePath() + ": the class " +
                        cls->GetName() + " has one of that name");
            return;
        }
        attribute->SetType(m_component.MakeType(type, attribute));
        Mark(attribute);
        // Both accessors write the whole identifier.
        const CString id = Hex(uint32_t(variable.GetGetterId()));
        const CString key = m_component.GetReturnTypes()->Lookup(type);
        // The two accessors are independent: if the name of the getter is taken, the setter is
        // still tried. With identifier 3 the getter calls GetProperty(0x3, ...) and the setter
        // SetProperty(0x3, ...), both with the same table entry for the property's type.
        if (QLMMethod* getter = CreateMethod(cls, "Get" + name, type))
            getter->GetBody()->SetExpression(type + " result;\r\n" + "GetProperty(0x" + id + ", " + key + ", " +
                                             "(void*)&result);\r\n" + "return result;\r\n");
        if (QLMMethod* setter = CreateMethod(cls, "Set" + name, "void"))
        {
            AddParameter(setter, "propVal", type, true);
            setter->GetBody()->SetExpression("SetProperty(0x" + id + ", " + key + ", " + "propVal" + ");\r\n");
        }
    }

    void ImportConstructors(QLMClass* cls)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        // The undefined type comes from the project open in the kernel, not from the one being
        // built. With none open the constructors get a null type.
        QLMProject* open = kernel != nullptr ? kernel->GetProject() : nullptr;
        QLMType* undefined = open != nullptr ? open->GetUndefinedType() : nullptr;
        // Three constructors are made for each class: one without parameters, one from an
        // LPDISPATCH and one from another object of the class. The parameters are added before the
        // constructor is registered.
        for (int which = 0; which < 3; ++which)
        {
            auto* constructor = new QLMMethod(CString(), CString(), cls);
            constructor->SetType(undefined);
            cls->AddConstructor(constructor);
            if (which == 1)
                AddParameter(constructor, "pDispatch", "LPDISPATCH", true);
            else if (which == 2)
                AddParameter(constructor, "dispatchSrc", cls->GetName(), true)->SetTypeModifiers(FALSE, TRUE, TRUE);
            m_project->RegisterEntity(constructor);
        }
    }

    QLMComponent& m_component;
    QLMProject* m_project;
    QLMBasicModule* m_module;
};

// The name is also the path of the component file, which Import later loads and from which it
// takes the project's title.
QLMComponent::QLMComponent(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner), m_filePath(name),
      m_paramTypes(std::make_unique<CReturnTypes>(TablePath("ReturnParamTypes.txt"))),
      m_returnTypes(std::make_unique<CReturnTypes>(TablePath("ReturnTypes.txt")))
{
}

QLMComponent::~QLMComponent()
{
    // Only the types made by MakeType are freed here. Entities of the imported project still point
    // to them, so they must not be used after the component is gone.
    GarbageCollector* collector = GarbageCollector::GetInstance();
    for (QLMStandardType* type : m_types)
        collector->Free(type);
}

void QLMComponent::SetDataFolder(const CString& folder)
{
    g_dataFolder = folder;
}

CString QLMComponent::GetDataFolder()
{
    return g_dataFolder;
}

void QLMComponent::Serialize(CArchive& ar)
{
    // The path is all that is archived, so the project has to be imported again after loading. A
    // further field would have to be added to both branches in the same order.
    if (ar.IsStoring())
        ar << m_filePath;
    else
        ar >> m_filePath;
}

CString QLMComponent::GetClassName()
{
    return "QLMComponent";
}

BOOL QLMComponent::IsA(const CString& className)
{
    return className == "QLMComponent" || QLMProjectEntity::IsA(className);
}

QLMStandardType* QLMComponent::MakeType(const CString& name, QLMProjectEntity* owner)
{
    // Each call makes a new object, even for a name used before, and records it for the
    // destructor.
    auto* type = new QLMStandardType(name, CString(), owner);
    m_types.push_back(type);
    return type;
}

QLMProject* QLMComponent::Import()
{
    auto* project = new QLMProject(FileTitle(m_filePath), CString(), nullptr);
    m_project = project;
    project->RegisterEntity(project);
    auto* root = new QLMComposedModule("MainModule", CString(), project);
    project->SetRootModule(root);
    project->RegisterEntity(root);

    // A library that cannot be read imports nothing, and says so.
    auto fail = [&]() -> QLMProject* {
        // The member is cleared before the project is freed, so the component does not keep a
        // pointer to it. The message names the file for both ways of failing: no reader object, or
        // a load that throws.
        SayInBox("The type library of the file: " + m_filePath + " could not be read");
        m_project = nullptr;
        GarbageCollector::GetInstance()->Free(project);
        return nullptr;
    };
    CTypeLibReader reader;
    if (!reader.CreateDispatch(CLSID_TypeLibReader))
        return fail();
    // Declared outside the try block because the walk needs it after loading.
    QLMBasicModule* module = nullptr;
    try
    {
        module = new QLMBasicModule("DISPATCH", CString(), root);
        root->AddSubModule(module);
        project->RegisterEntity(module);
        reader.Load(m_filePath);
    }
    catch (const CException&)
    {
        return fail();
    }
    // Kept apart from the load above because the outcome differs: a failed load discards the
    // project, while a failure during the walk returns it with what it holds so far.
    try
    {
        ComponentWalk(*this, project, module).Run(reader);
    }
    catch (const CException&)
    {
        // A failing call ends the walk; what was built stays.
    }
    return project;
}
