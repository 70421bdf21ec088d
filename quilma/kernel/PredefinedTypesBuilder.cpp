/*
 * Fills a project with OCL types through calls on the kernel facade and stores the result as a
 * project file. Build starts a new project and leaves the filling to AddTypes, which can equally
 * run on a project that is already open. The scalar types come first and the collection types
 * last, because the latter are typed with entities the project must already have. Write stores
 * whatever project the facade holds at that moment, followed by the list of diagram files.
 */
#include "quilma/kernel/PredefinedTypesBuilder.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

// Puts the class into m_basicTypes, so AddTypes must have made that module before the first call.
QLMKERNELID PredefinedTypesBuilder::AddClass(const char* name)
{
    return m_kernel.AddClass(m_basicTypes, 0, name);
}

QLMKERNELID PredefinedTypesBuilder::AddOperation(QLMKERNELID cls, const char* name, const char* type,
                                                 std::initializer_list<const char*> parameters)
{
    // The facade takes the type by its name and returns an identifier; access and modifiers are
    // then set on the entity itself. If the entity is not a QLMMethod, those settings are skipped
    // and the parameters are still added.
    const QLMKERNELID method = m_kernel.AddMethodTyped(name, type, cls);
    if (auto* member = dynamic_cast<QLMMethod*>(m_kernel.GetEntity(method)))
    {
        member->SetAccess(0);
        member->SetVisibility(0);
        member->SetTypeModifiers(FALSE, FALSE, TRUE);
    }
    for (const char* parameter : parameters)
    {
        const std::string text(parameter);
        // "t:OclType" has its colon at index 1 and gives the name "t" and the type "OclType". Each
        // text needs a colon: without one, find returns npos, npos + 1 wraps to 0, and the whole
        // text would serve as both name and type.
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
    // AddTypes uses the modules it looks up without a null check, so it must not run when no
    // project was made.
    if (project == 0)
        return 0;
    AddTypes();
    return project;
}

void PredefinedTypesBuilder::AddTypes()
{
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

    // OclAny's role "oclType" reaches the type of an object.
    m_kernel.AddAssociation(oclAny, oclType);
    // Runs after the scalar types because it asks the project for its Integer, Boolean and OclAny
    // entities.
    BuildCollectionTypes();
}

namespace
{

// Gives null for an entity of another class and also when the lookup itself gives null, since
// dynamic_cast passes null through.
template <class T> T* Entity(QLMKernelInterface& kernel, QLMKERNELID id)
{
    return dynamic_cast<T*>(kernel.GetEntity(id));
}

} // namespace

QLMKERNELID PredefinedTypesBuilder::AddCollectionOperation(QLMKERNELID cls, const char* name, QLMType* type,
                                                           std::initializer_list<Parameter> parameters)
{
    // The method is made as "Undefined" and typed afterwards with the entity. A name would not do
    // here: each of the four templates has an argument called "T", and only the pointer tells them
    // apart.
    const QLMKERNELID method = AddOperation(cls, name, "Undefined");
    if (auto* member = Entity<QLMMethod>(m_kernel, method))
        member->SetType(type);
    // Parameters follow the same two steps, a placeholder type first and the real entity after it.
    for (const Parameter& parameter : parameters)
        if (auto* made = Entity<QLMParameter>(m_kernel, m_kernel.AddParameterTyped(parameter.name, "Undefined", method)))
            made->SetType(parameter.type);
    return method;
}

void PredefinedTypesBuilder::BuildCollectionTypes()
{
    auto* project = m_kernel.GetProject();
    QLMType* integer = project->GetIntegerType();
    QLMType* boolean = project->GetBooleanType();
    QLMType* any = project->GetOclAnyType();

    // Collection(T), and Set, Bag and Sequence deriving from it.
    const char* names[] = {"Collection", "Set", "Bag", "Sequence"};
    // These arrays run in step with names: 0 is Collection, 1 Set, 2 Bag and 3 Sequence. The tests
    // on i further down rely on this order.
    QLMKERNELID ids[4] = {};
    QLMTemplateClass* templates[4] = {};
    QLMDummyType* arguments[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        ids[i] = m_kernel.AddClass(m_collectionTypes, 1, names[i]);
        templates[i] = Entity<QLMTemplateClass>(m_kernel, ids[i]);
        arguments[i] = templates[i]->CreateNamedFormalArgument("T", 0, CString(), CString());
    }
    // Starts at 1 because Collection, at index 0, is the base of the other three.
    for (int i = 1; i < 4; ++i)
        m_kernel.AddInheritance(ids[i], ids[0]);
    // Set[T], Bag[T] and Sequence[T] of each template's own argument: the
    // result of an operation that keeps the collection's kind.
    QLMType* sameKind[4] = {};
    // Index 0 stays null; the operations added to Collection itself never use it.
    for (int i = 1; i < 4; ++i)
    {
        auto* instance = Entity<QLMInstantiatedClass>(m_kernel, m_kernel.InstantiateTemplate(m_collectionTypes, ids[i]).first);
        if (instance == nullptr)
            continue;
        QLMTypeArray& actual = instance->GetActualArguments();
        // The instance may come with an empty argument list or with an entry already in place. In
        // both cases the template's own T has to end up at index 0, so that Set[T] inside Set
        // means the same T.
        if (actual.GetSize() == 0)
            actual.Add(arguments[i]);
        else
            actual[0] = arguments[i];
        sameKind[i] = instance;
    }

    const QLMKERNELID collection = ids[0];
    QLMType* element = arguments[0];
    AddCollectionOperation(collection, "size", integer);
    AddCollectionOperation(collection, "includes", boolean, {{"object", any}});
    AddCollectionOperation(collection, "excludes", boolean, {{"object", any}});
    AddCollectionOperation(collection, "count", integer, {{"object", any}});
    AddCollectionOperation(collection, "includesAll", boolean, {{"c2", any}});
    AddCollectionOperation(collection, "excludesAll", boolean, {{"c2", any}});
    AddCollectionOperation(collection, "isEmpty", boolean);
    AddCollectionOperation(collection, "notEmpty", boolean);
    // The sum has the type of the elements, so it returns Collection's own T.
    AddCollectionOperation(collection, "sum", element);
    AddCollectionOperation(collection, "exists", boolean, {{"expression", boolean}});
    AddCollectionOperation(collection, "forAll", boolean, {{"expression", boolean}});
    AddCollectionOperation(collection, "iterate", any, {{"expression", any}});

    // These operations are added to each deriving class separately, because their result type
    // differs from one kind to the next and Collection could not name it once for all.
    for (int i = 1; i < 4; ++i)
    {
        const QLMKERNELID cls = ids[i];
        QLMType* same = sameKind[i];
        AddCollectionOperation(cls, "select", same, {{"expression", boolean}});
        AddCollectionOperation(cls, "reject", same, {{"expression", boolean}});
        // Collecting from a Sequence gives a Sequence, from a Set or a Bag a Bag. The result is
        // the template and not the instance over T, since its elements are the values of the
        // expression and not those of the source.
        AddCollectionOperation(cls, "collect", i == 3 ? templates[3] : templates[2], {{"expression", any}});
        AddCollectionOperation(cls, "including", same, {{"object", any}});
        AddCollectionOperation(cls, "excluding", same, {{"object", any}});
        AddCollectionOperation(cls, "union", same, {{"c2", any}});
        // Together with the two tests below, this gives each kind the conversions to the other two
        // but none to itself: Set gets asSequence and asBag, Bag gets asSequence and asSet,
        // Sequence gets asSet and asBag.
        if (i != 3)
        {
            AddCollectionOperation(cls, "intersection", same, {{"c2", any}});
            AddCollectionOperation(cls, "asSequence", templates[3]);
        }
        if (i != 1)
            AddCollectionOperation(cls, "asSet", templates[1]);
        if (i != 2)
            AddCollectionOperation(cls, "asBag", templates[2]);
    }
    const QLMKERNELID sequence = ids[3];
    // The T of Sequence, not that of Collection: at, first and last return an element of the
    // sequence they are called on.
    QLMType* item = arguments[3];
    AddCollectionOperation(sequence, "append", sameKind[3], {{"object", any}});
    AddCollectionOperation(sequence, "prepend", sameKind[3], {{"object", any}});
    AddCollectionOperation(sequence, "at", item, {{"i", integer}});
    AddCollectionOperation(sequence, "first", item);
    AddCollectionOperation(sequence, "last", item);
    AddCollectionOperation(sequence, "subSequence", sameKind[3], {{"lower", integer}, {"upper", integer}});
}

bool PredefinedTypesBuilder::Write(const CString& path)
{
    // An empty list still writes its count of 0, which Project::ReadFile reads after the project.
    return Write(path, {});
}

bool PredefinedTypesBuilder::Write(const CString& path,
                                   const std::vector<std::pair<QLMKERNELID, CString>>& diagramFiles)
{
    // The temporary file lies in the same folder as the target, "lib.tmp" beside "lib", so the
    // rename does not have to cross file systems.
    const CString temporary = path + ".tmp";
    try
    {
        CFile file(temporary, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        m_kernel.StoreProject(ar);
        // The records live until the archive is closed: it knows them by address.
        std::vector<std::unique_ptr<CDiskFile>> records;
        for (const auto& [key, fileName] : diagramFiles)
            records.push_back(std::make_unique<CDiskFile>(key, fileName));
        // The count goes before the records because the reader uses it to know how many objects to
        // take.
        ar.WriteCount(records.size());
        for (const auto& record : records)
            ar.WriteObject(record.get());
        // Closing flushes what the archive still buffers and can fail. Done here rather than left
        // to the destructors, such a failure reaches the handler below, and the file is complete
        // before it is renamed.
        ar.Close();
        file.Close();
    }
    catch (CException&)
    {
        // The archive and the file were destroyed on leaving the try block, so the half-written
        // file is no longer open when it is removed.
        std::remove(temporary.GetString());
        return false;
    }
    return std::rename(temporary.GetString(), path.GetString()) == 0;
}
