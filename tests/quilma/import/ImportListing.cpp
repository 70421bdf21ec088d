/*
 * Turns a project's model into text lines that a test can compare as a whole. Listing walks the
 * root module's sub-modules in their stored order and prints the classes of each, then its
 * instantiated classes and its type relations; the module uses of the root come last. The helpers
 * above it build the parts of a line, and MethodLine joins them for constructors, destructors and
 * methods alike. Nothing is sorted, so a test that compares the lines also checks the order in
 * which the model holds its elements.
 */
#include "ImportTestSupport.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTypeRelation.h"

namespace
{
// A property without a type prints as "-", which keeps it apart from one whose type is named
// "Undefined".
std::string TypeName(QLMProperty* property)
{
    QLMType* type = property->GetType();
    return type != nullptr ? type->GetName().GetString() : "-";
}

// The order is fixed whatever the declaration looked like: pointer, reference, const. A const
// reference to Gadget therefore reads "Gadget& const".
std::string Modifiers(QLMProperty* property)
{
    std::string out;
    if (property->IsPointer())
        out += "*";
    if (property->IsReference())
        out += "&";
    if (property->IsConst())
        out += " const";
    return out;
}

// The range is tested before the table is indexed; a value outside 0 to 2 prints as "?" instead of
// reading past the names.
std::string Access(QLMMember* member)
{
    static const char* const names[] = {"public", "protected", "private"};
    const int access = member->GetAccess();
    return access >= 0 && access <= 2 ? names[access] : "?";
}

// Each parameter reads name:type plus modifiers, and the separator is written before every one but
// the first, as in "(from:Integer, Param2:Undefined)". Without parameters the result is "()".
std::string Parameters(QLMMember* member)
{
    std::string out = "(";
    QLMParameterArray& parameters = member->GetParameters();
    for (int i = 0; i < int(parameters.GetSize()); ++i)
    {
        out += (i ? ", " : "") + std::string(parameters[i]->GetName().GetString()) + ":" + TypeName(parameters[i]) +
               Modifiers(parameters[i]);
    }
    return out + ")";
}

std::string Body(QLMMethod* method)
{
    std::string out;
    const CString body = method->GetBody()->GetExpression();
    // A non-zero text state prints the brackets even around an empty text, so " body[]" with a
    // position differs from a method that has no body at all, which adds nothing.
    if (!body.IsEmpty() || method->GetBodyTextState() != 0)
        out += " body[" + std::string(body.GetString()) + "]";
    if (method->GetBodyTextState() != 0)
        out += " at " + std::to_string(method->GetBodyStart()) + ".." + std::to_string(method->GetBodyEnd()) +
               " in " + method->GetBodyFile().GetString();
    return out;
}

// The modifiers come from the method seen as a property, so they describe the result and stand
// before the access, while static and virtual follow it: "    method isEmpty():Boolean const
// public".
std::string MethodLine(const char* kind, QLMMethod* method)
{
    std::string out = std::string("    ") + kind + " " + method->GetName().GetString() + Parameters(method) + ":" +
                      TypeName(method) + Modifiers(method) + " " + Access(method);
    if (method->IsStatic())
        out += " static";
    if (method->IsVirtual())
        out += " virtual";
    return out + Body(method);
}
} // namespace

std::vector<std::string> Listing(QLMProject* project)
{
    std::vector<std::string> out;
    QLMModuleArray& modules = project->GetRootModule()->GetSubModules();
    for (int m = 0; m < int(modules.GetSize()); ++m)
    {
        auto* module = dynamic_cast<QLMBasicModule*>(modules[m]);
        // The cast gives null for a sub-module of another kind, which is left out. "BasicTypes" is
        // left out too, as the fixture fills it with the same types for every test.
        if (module == nullptr || module->GetName() == "BasicTypes")
            continue;
        out.push_back("module " + std::string(module->GetName().GetString()));
        QLMClassArray& classes = module->GetClasses();
        for (int c = 0; c < int(classes.GetSize()); ++c)
        {
            QLMClass* cls = classes[c];
            std::string line = "  class " + std::string(cls->GetName().GetString());
            // Description and header appear only when set, so a class made without them is just
            // its name.
            if (!cls->GetDescription().IsEmpty())
                line += " \"" + std::string(cls->GetDescription().GetString()) + "\"";
            if (!cls->GetHeaderFileName().IsEmpty())
                line += " header " + std::string(cls->GetHeaderFileName().GetString());
            out.push_back(line);
            QLMAttributeArray& attributes = cls->GetAttributes();
            for (int i = 0; i < int(attributes.GetSize()); ++i)
            {
                QLMAttribute* a = attributes[i];
                std::string text = "    attribute " + std::string(a->GetName().GetString()) + ":" + TypeName(a) +
                                   Modifiers(a) + " " + Access(a);
                if (a->IsStatic())
                    text += " static";
                out.push_back(text);
            }
            QLMMethodArray& constructors = cls->GetConstructors();
            for (int i = 0; i < int(constructors.GetSize()); ++i)
                out.push_back(MethodLine("constructor", constructors[i]));
            // Constructors and the destructor are held apart from the other methods, and a class
            // may have no destructor.
            if (cls->GetDestructor() != nullptr)
                out.push_back(MethodLine("destructor", cls->GetDestructor()));
            QLMMethodArray& methods = cls->GetMethods();
            for (int i = 0; i < int(methods.GetSize()); ++i)
                out.push_back(MethodLine("method", methods[i]));
        }
        auto& instantiations = module->GetInstantiatedClasses();
        for (int i = 0; i < int(instantiations.GetSize()); ++i)
            out.push_back("  instantiation " + std::string(instantiations[i]->GetLabel().GetString()));
        auto& relations = module->GetTypeRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            QLMTypeRelation* relation = relations[i];
            std::string line = "  " + std::string(relation->GetClassName().GetString()) + " " +
                               relation->GetName().GetString();
            // Only associations have a server role to print. Other relations end after their name,
            // so one with an empty name leaves a trailing space, as in "  QLMGenericDerivation ".
            if (auto* association = dynamic_cast<QLMAssociation*>(relation))
            {
                QLMRole* end = association->GetServerRole();
                line += " end " + std::string(end->GetName().GetString()) + " aggregation " +
                        std::to_string(end->GetAggregation()) + " ordering " + std::to_string(end->GetOrdering()) +
                        " multiplicity " + end->GetMultiplicityInfo()->GetExpression().GetString();
                // The declaration text is added only when the association has a translated
                // attribute.
                if (association->GetTranslatedAttribute() != nullptr)
                    line += " for \"" + std::string(association->GetAttributeDeclaration().GetString()) + "\"";
            }
            out.push_back(line);
        }
    }
    auto& uses = project->GetRootModule()->GetModuleUses();
    for (int i = 0; i < int(uses.GetSize()); ++i)
        out.push_back("use " + std::string(uses[i]->GetName().GetString()));
    return out;
}
