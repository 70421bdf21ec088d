#include "quilma/kernel/PredefinedTypesBuilder.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

#include <cstdio>
#include <initializer_list>
#include <string>

QLMKERNELID PredefinedTypesBuilder::AddClass(const char* name)
{
    return m_kernel.AddClass(m_basicTypes, 0, name);
}

QLMKERNELID PredefinedTypesBuilder::AddOperation(QLMKERNELID cls, const char* name, const char* type,
                                                 std::initializer_list<const char*> parameters)
{
    const QLMKERNELID method = m_kernel.AddMethodTyped(name, type, cls);
    if (auto* member = dynamic_cast<QLMMethod*>(m_kernel.GetEntity(method)))
    {
        member->SetAccess(0);
        member->SetTypeModifiers(FALSE, FALSE, TRUE);
    }
    for (const char* parameter : parameters)
    {
        const std::string text(parameter);
        const std::size_t colon = text.find(':');
        m_kernel.AddParameterTyped(text.substr(0, colon).c_str(), text.substr(colon + 1).c_str(), method);
    }
    return method;
}

QLMKERNELID PredefinedTypesBuilder::Build()
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("UMLPredefinedTypes");
    const QLMKERNELID project = m_kernel.NewProject(arguments);
    if (project == 0)
        return 0;
    // The two module names are kept for the library; renames refuse them.
    m_basicTypes = m_kernel.AddTopModule(0);
    m_kernel.GetEntity(m_basicTypes)->SetName("BasicTypes");
    m_collectionTypes = m_kernel.AddTopModule(0);
    m_kernel.GetEntity(m_collectionTypes)->SetName("CollectionTypes");

    // "Undefined" first, so that every later member can be typed.
    AddClass("Undefined");
    const QLMKERNELID integer = AddClass("Integer");
    const QLMKERNELID real = AddClass("Real");
    const QLMKERNELID boolean = AddClass("Boolean");
    const QLMKERNELID string = AddClass("String");
    AddClass("Char");
    AddClass("Void");
    const QLMKERNELID oclAny = AddClass("OclAny");
    const QLMKERNELID oclType = AddClass("OclType");

    AddOperation(oclAny, "oclIsKindOf", "Boolean", {"t:OclType"});
    AddOperation(oclAny, "oclIsTypeOf", "Boolean", {"t:OclType"});
    AddOperation(oclAny, "oclAsType", "OclAny", {"t:OclType"});
    AddOperation(oclAny, "oclIsNew", "Boolean");
    AddOperation(oclAny, "oclInState", "Boolean", {"s:String"});

    AddOperation(oclType, "allInstances", "Set[OclAny]");
    AddOperation(oclType, "name", "String");
    AddOperation(oclType, "attributes", "Set[String]");
    AddOperation(oclType, "operations", "Set[String]");
    AddOperation(oclType, "associationsEnds", "Set[String]");
    AddOperation(oclType, "supertypes", "Set[OclType]");
    AddOperation(oclType, "allSupertypes", "Set[OclType]");

    AddOperation(integer, "abs", "Integer");
    AddOperation(integer, "div", "Integer", {"i:Integer"});
    AddOperation(integer, "mod", "Integer", {"i:Integer"});
    AddOperation(integer, "max", "Integer", {"i:Integer"});
    AddOperation(integer, "min", "Integer", {"i:Integer"});

    AddOperation(real, "abs", "Real");
    AddOperation(real, "floor", "Integer");
    AddOperation(real, "round", "Integer");
    AddOperation(real, "max", "Real", {"r:Real"});
    AddOperation(real, "min", "Real", {"r:Real"});

    AddOperation(string, "size", "Integer");
    AddOperation(string, "concat", "String", {"s:String"});
    AddOperation(string, "toUpper", "String");
    AddOperation(string, "toLower", "String");
    AddOperation(string, "substring", "String", {"lower:Integer", "upper:Integer"});
    (void)boolean;
    return project;
}

bool PredefinedTypesBuilder::Write(const CString& path)
{
    const CString temporary = path + ".tmp";
    try
    {
        CFile file(temporary, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 4096);
        m_kernel.StoreProject(ar);
        ar.WriteCount(0); // no diagram files
        ar.Close();
        file.Close();
    }
    catch (CException&)
    {
        std::remove(temporary.GetString());
        return false;
    }
    return std::rename(temporary.GetString(), path.GetString()) == 0;
}
