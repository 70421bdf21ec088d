/*
 * Finds the classes of other modules that a module or class names, and builds forward declarations
 * for them. A Collector walks inheritance, associations, attributes and methods, and sends each
 * type it meets through AddType, which unwraps instantiations and filters the rest. The results
 * keep the order in which classes were first met, so the same model walked in the same order gives
 * the same list.
 */
#include "quilma/codegen/ForeignClasses.h"

#include "quilma/codegen/CodeGenModel.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <unordered_set>

namespace
{
// Instantiations nest their arguments; deeper ones name nothing new in practice.
constexpr int kMaxArgumentDepth = 8;

// A class that has a section in a generated module header.
bool IsGeneratedClass(QLMClass* cls)
{
    // A class without an owner, or owned by something other than a basic module, is refused here.
    auto* module = dynamic_cast<QLMBasicModule*>(cls->GetOwner());
    if (module == nullptr || module->IsLibraryEntity() || module->IsA("QLMLibraryCollector") ||
        CodeGenModel::IsInBasicOrCollectionTypes(cls) || !IsCppIdentifier(module->GetName()) ||
        !IsCppIdentifier(cls->GetName()))
        return false;
    const CString name = cls->GetName();
    // These four names are refused in whichever module they stand.
    return name != "Set" && name != "Bag" && name != "Collection" && name != "Sequence";
}

// Gathers classes outside one module, each once. One object can take several AddClass calls, which
// share the set of classes seen.
class Collector
{
public:
    explicit Collector(QLMModule* module) : m_module(module) {}

    void AddType(QLMProjectEntity* entity, int depth = 0)
    {
        if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(entity))
        {
            // Depth starts at 0, so instantiations are opened at depths 0 to 7 and dropped at 8,
            // which also ends a cycle of arguments. A plain class at depth 8 is still added.
            if (depth >= kMaxArgumentDepth)
                return;
            // For a list of Shape, both the list template and Shape are looked at; the
            // instantiation itself is not added.
            AddType(instantiation->GetTemplateClass(), depth + 1);
            QLMTypeArray& arguments = instantiation->GetActualArguments();
            for (int i = 0; i < int(arguments.GetSize()); ++i)
                AddType(arguments[i], depth + 1);
            return;
        }
        auto* cls = dynamic_cast<QLMClass*>(entity);
        // A null or a type that is not a class ends here. The insert stands last, so only accepted
        // classes enter the set and a second meeting is refused.
        if (cls == nullptr || cls->GetOwner() == m_module || !IsGeneratedClass(cls) || !m_seen.insert(cls).second)
            return;
        classes.push_back(cls);
    }
    void AddParameters(QLMMember* member)
    {
        QLMParameterArray& parameters = member->GetParameters();
        for (int i = 0; i < int(parameters.GetSize()); ++i)
            AddType(parameters[i]->GetType());
    }
    void AddMethods(QLMMethodArray& methods)
    {
        for (int i = 0; i < int(methods.GetSize()); ++i)
        {
            AddType(methods[i]->GetType());
            AddParameters(methods[i]);
        }
    }
    void AddClass(QLMClass* cls)
    {
        // Held as the base type so that it can be compared with the relation's source.
        QLMDiagramEntity* entity = cls;
        QLMRelationArray& relations = cls->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            QLMRelation* relation = relations[i];
            if (relation == nullptr)
                continue;
            // Only the class's own bases count: where it is the target, the other end derives from
            // it and is not named.
            if (relation->IsA("QLMInheritance") && relation->GetSource() == entity)
                AddType(relation->GetTarget());
            auto* association = dynamic_cast<QLMAssociation*>(relation);
            if (association == nullptr)
                continue;
            // Both ends appear in the macros of each end's holder.
            AddType(association->GetSource());
            AddType(association->GetTarget());
            // May be null, which AddType ignores.
            AddType(association->GetAssociationClass());
            // Roles carry parameters like other members, and their types are named too.
            for (QLMRole* role : {association->GetServerRole(), association->GetClientRole()})
                AddParameters(role);
        }
        QLMAttributeArray& attributes = cls->GetAttributes();
        for (int i = 0; i < int(attributes.GetSize()); ++i)
        {
            AddType(attributes[i]->GetType());
            AddParameters(attributes[i]);
        }
        AddMethods(cls->GetConstructors());
        AddMethods(cls->GetMethods());
    }

    std::vector<QLMClass*> classes;

private:
    QLMModule* m_module;
    std::unordered_set<QLMClass*> m_seen;
};
} // namespace

namespace ForeignClasses
{
std::vector<QLMClass*> NamedByModule(QLMBasicModule* module)
{
    // Classes owned by this module are left out, since AddType compares each owner with it.
    Collector collector(module);
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    for (int i = 0; i < int(classes.GetSize()); ++i)
        collector.AddClass(classes[i]);
    return collector.classes;
}

std::vector<QLMModule*> ModulesNamedByClass(QLMClass* cls)
{
    // Leaves out the class's own module, so that module is not in the result.
    Collector collector(dynamic_cast<QLMModule*>(cls->GetOwner()));
    collector.AddClass(cls);
    std::vector<QLMModule*> modules;
    std::unordered_set<QLMModule*> seen;
    for (QLMClass* named : collector.classes)
    {
        auto* module = dynamic_cast<QLMModule*>(named->GetOwner());
        // Two named classes of one module give that module once, at the place of the first.
        if (module != nullptr && seen.insert(module).second)
            modules.push_back(module);
    }
    return modules;
}

CString ForwardDeclaration(QLMClass* cls)
{
    CString text;
    // A template must be declared with its parameters: Shape gives "class Shape;", while a
    // template class gets "template <...> " in front.
    if (cls->IsA("QLMTemplateClass"))
        text += "template <" + CodeGenModel::GetFormalArgumentsText(cls, false) + "> ";
    return text + "class " + cls->GetName() + ";\n";
}
} // namespace ForeignClasses
