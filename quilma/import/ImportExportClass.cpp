// The second pass of the Petal import: each collected object filled in once
// every class of the file exists — members, generalisations, instantiations
// and associations.

#include "quilma/import/ImportExport.h"

#include "quilma/import/ImportExportAccess.h"
#include "quilma/import/ImportModel.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <memory>

using namespace PtlAccess;

namespace
{
// Turns the access word of a Petal file into the model's access code: "Public" is 0, "Protected"
// is 1 and any other text is 2. Callers use it only when the attribute is present, so a member
// without one keeps the access the model gave it.
int ExportCode(const CString& text)
{
    if (text == "Public")
        return 0;
    if (text == "Protected")
        return 1;
    return 2;
}

// A value of a "Boolean" typed as written in the file is "1" or "0".
CString ValueText(const CString& writtenType, const CString& text)
{
    // The test is on the type as the file writes it, so callers must pass the text they had before
    // MapStandardType. A "Boolean" with "TRUE" gives "1" and one with "FALSE" gives "0", while an
    // "int" with "12" passes through unchanged.
    if (writtenType != "Boolean")
        return text;
    return text == "TRUE" || text == "1" ? "1" : "0";
}

// The entity of an identifier that a creation answered, or null.
template <class T>
T* Created(QLMKernelInterface* kernel, QLMKERNELID id)
{
    // Both identifiers stand for a creation that made nothing. An entity of another kind than T
    // also ends as null through the cast, so callers need one null test for all these cases.
    if (id == 0 || id == QLMKernelInterface::kNoEntity)
        return nullptr;
    return dynamic_cast<T*>(kernel->GetEntity(id));
}

// The text of an object attribute's "PDL" string.
bool PdlText(ImportExport::PtlObject* object, const char* name, CString& text)
{
    // The text sits one level down, in an object that is itself the attribute's value. A missing
    // object, attribute or "PDL" string gives false and leaves the text as it was.
    return StringAttribute(AsObject(object != nullptr ? object->GetAttribute(name) : nullptr), "PDL", text);
}

// The object's name, or "" when it has none.
CString NameOf(ImportExport::PtlObject* object)
{
    CString name;
    HeadString(object, name);
    return name;
}

// For creations whose entity is not needed afterwards, such as an inheritance, where the
// identifier alone tells whether the model took it.
bool Made(QLMKERNELID id)
{
    return id != 0 && id != QLMKernelInterface::kNoEntity;
}
} // namespace

// Chooses the conversion by the kind of the node, not by the list it was found in. It also serves
// as the recursive step: ConvertClassObject sends the items of its lists back here with the class
// as owner. For an instantiation the owner is the module instead, and an association takes its
// classes from its own roles. A node of another kind is passed over without a message.
void ImportExport::ConvertClass(PtlData* node, QLMKERNELID owner)
{
    PtlObject* object = AsObject(node);
    if (object == nullptr)
        return;
    const CString kind = object->GetKind();
    if (kind == "Class" || kind == "Parameterized_Class")
        ConvertClassObject(object, kind == "Parameterized_Class");
    else if (kind == "Instantiated_Class")
        ConvertInstantiation(object, owner);
    else if (kind == "Inheritance_Relationship" || kind == "Realize_Relationship")
        ConvertGeneralisation(object, owner);
    else if (kind == "ClassAttribute")
        ConvertAttribute(object, owner);
    else if (kind == "Operation")
        ConvertOperation(object, owner);
    else if (kind == "Association")
        ConvertAssociation(object);
}

void ImportExport::ConvertClassObject(PtlObject* object, bool parameterized)
{
    // The entity was made earlier and its identifier kept on the node; this method fills it in and
    // creates no class. Without a class behind the identifier there is nothing to hang members on,
    // so the whole object is skipped.
    const QLMKERNELID id = object->GetEntityId();
    auto* cls = Created<QLMClass>(m_kernel, id);
    if (cls == nullptr)
        return;
    NameClassLeftovers(object, cls->GetName());
    CString text;
    int flag = 0;
    if (StringAttribute(object, "documentation", text))
        cls->SetDescription(text);
    // The misspelt key is what the writing tool is said to use; the right one is read too.
    for (const char* key : {"stereaotype", "stereotype"})
        if (StringAttribute(object, key, text))
        {
            // Any stereotype other than "Interface" clears the flag and is reported. If an object
            // holds both spellings, the second one read, "stereotype", decides.
            cls->SetInterface(text == "Interface" ? 1 : 0);
            if (text != "Interface")
                LeftOut(object->FindAttribute(key),
                        "the stereotype " + Quoted(text) + " of " + Quoted(cls->GetName()),
                        "the import takes a class's stereotype \"Interface\" only");
        }
    if (BoolAttribute(object, "abstract", flag))
        cls->SetAbstract(flag);
    // Formal arguments go first, so that the template has them registered before its bases,
    // attributes and operations are converted.
    if (parameterized)
        ConvertFormalArguments(object, id);
    for (const char* list : {"superclasses", "realized_interfaces", "class_attributes"})
    {
        if (PtlList* items = ListAttribute(object, list))
            for (int i = 0; i < items->GetCount(); ++i)
                ConvertClass(items->GetAt(i), id);
    }
    // Operations are kept out of the loop above because each one may add a constructor, which has
    // to be dealt with before the next is read.
    if (PtlList* operations = ListAttribute(object, "operations"))
    {
        for (int i = 0; i < operations->GetCount(); ++i)
        {
            ConvertClass(operations->GetAt(i), id);
            // Trimming after each operation keeps the newest constructor. If the class was made
            // with c0 and the file holds c1 and c2, reading c1 removes c0 and reading c2 removes
            // c1, so c2 stays.
            DeleteSurplusConstructor(id);
        }
    }
}

void ImportExport::NameClassLeftovers(PtlObject* object, const CString& className)
{
    // The elements of a class the conversion does not take: its uses of
    // other classes, the classes nested in it and its state machine.
    struct Leftover
    {
        const char* attribute;
        const char* what;
        const char* why;
    };
    // Each wording takes two names, the item first and the class second; a new entry must keep
    // that order, since both are passed to one Format call below.
    static const Leftover lists[] = {
        {"used_nodes", "the use of %s by %s", "the import does not convert uses between classes"},
        {"nestedClasses", "the nested class %s of %s", "the import does not convert nested classes"},
    };
    for (const Leftover& leftover : lists)
    {
        PtlList* items = ListAttribute(object, leftover.attribute);
        for (int i = 0; items != nullptr && i < items->GetCount(); ++i)
        {
            PtlObject* item = AsObject(items->GetAt(i));
            if (item == nullptr)
                continue;
            CString name = NameOf(item);
            CString supplier;
            // A relationship is better known by the class it points to than by its own head value,
            // so a supplier replaces the name when there is one.
            if (StringAttribute(item, "supplier", supplier))
                name = supplier;
            CString what;
            what.Format(leftover.what, Quoted(name).GetString(), Quoted(className).GetString());
            LeftOut(item, what, leftover.why);
        }
    }
    if (PtlObject* machine = AsObject(object->GetAttribute("statemachine")))
        LeftOut(machine, "the state machine of " + Quoted(className),
                "the import does not convert state machines");
}

void ImportExport::DeleteSurplusConstructor(QLMKERNELID id)
{
    // Looks the class up afresh and does nothing while it has fewer than two constructors, so it
    // can be called after any operation, constructor or not.
    auto* cls = Created<QLMClass>(m_kernel, id);
    IKernelCommands* commands = m_kernel->GetCommands();
    if (cls == nullptr || commands == nullptr || cls->GetConstructors().GetSize() < 2)
        return;
    // A class keeps one constructor: the first goes, the one the class was
    // made with or one read before from the file, which is named.
    QLMMethod* first = cls->GetConstructors()[0];
    // ConvertOperation enters the constructors it reads into this map. One the class was made with
    // is not in it and goes without a message. The message has to come before the deletion,
    // because it takes the parameter list from the method.
    if (auto found = m_constructors.find(first->GetId()); found != m_constructors.end())
        LeftOut(found->second,
                "the constructor " + Quoted(cls->GetName() + "(" + first->GetParameterListText() + ")") +
                    " of " + Quoted(cls->GetName()),
                "the import keeps one constructor of a class, the last one read");
    // Through the command manager, so that the deletion can be undone.
    commands->DeleteMethod(first);
}

// Gives a template its formal arguments in file order and registers those the project does not
// know yet. ConvertInstantiation later finds them again by name.
void ImportExport::ConvertFormalArguments(PtlObject* object, QLMKERNELID id)
{
    auto* generic = Created<QLMTemplateClass>(m_kernel, id);
    PtlList* parameters = ListAttribute(object, "parameters");
    if (generic == nullptr || parameters == nullptr)
        return;
    for (int i = 0; i < parameters->GetCount(); ++i)
    {
        PtlObject* parameter = AsObject(parameters->GetAt(i), "Parameter");
        CString name;
        // A node that is not a "Parameter" object arrives here as null and fails this test like
        // one without a name, so both are skipped.
        if (!HeadString(parameter, name))
            continue;
        const CString type = StringOr(parameter, "type", CString());
        // A parameter of a standard type ("size : int") is a value argument
        // of that type under its own name; any other one a type argument.
        const bool value = IsStandardType(type);
        // For "size : int" the third argument is the mapped form of "int"; for a type argument it
        // is empty, which is how the two sorts are told apart here.
        QLMType* argument =
            ImportModel::AddFormalArgument(generic, name, value ? MapStandardType(type) : CString());
        if (argument == nullptr)
            LeftOut(parameter, "the parameter " + Quoted(name) + " of " + Quoted(generic->GetName()),
                    "the template has a parameter of that name already");
        QLMProject* project = m_kernel->GetProject();
        // FindRegistered answers 0 for an argument the project does not hold, so one that is
        // registered already is not entered a second time.
        if (argument != nullptr && project != nullptr && project->FindRegistered(argument) == 0)
        {
            project->RegisterEntity(argument);
            // A formal argument belongs to its template, which shows it: it
            // has no item of its own in the browser (it would stand at the top,
            // having no owner module).
            if (argument->GetOwner() == nullptr)
                m_kernel->GetTreeLink().RemoveItem(argument->GetId());
        }
    }
}

// Makes an instantiation of a template in the given module and then sets its actual arguments. The
// template is named by the supplier of a nested relationship object, not by the object itself, and
// has to resolve to something in the model before anything is created.
void ImportExport::ConvertInstantiation(PtlObject* object, QLMKERNELID module)
{
    CString supplier;
    if (!StringAttribute(AsObject(object->GetAttribute("instantiation_relationship")), "supplier", supplier))
    {
        LeftOut(object, "the instantiated class " + Quoted(NameOf(object)), "it names no template");
        return;
    }
    const QLMKERNELID templateId = ResolveReference(supplier);
    const CString what = "the instantiated class " + Quoted(NameOf(object));
    if (templateId == 0)
    {
        LeftOut(object, what, "its template " + Quoted(supplier) + " names nothing in the model");
        return;
    }
    if (module == 0)
        return;
    // InstantiateTemplate answers a pair whose first member is the identifier; a refusal becomes
    // null through Created and is reported below.
    auto* made = Created<QLMInstantiatedClass>(m_kernel, m_kernel->InstantiateTemplate(module, templateId).first);
    QLMProject* project = m_kernel->GetProject();
    if (made == nullptr)
        LeftOut(object, what, "the model refused it");
    if (made == nullptr || project == nullptr)
        return;
    // This is a reference to the instantiation's own array, so the writes below change the model
    // directly. Filling it with the undefined type first means that a formal argument for which no
    // parameter or candidate is found stays undefined.
    QLMTypeArray& actuals = made->GetActualArguments();
    for (int i = 0; i < int(actuals.GetSize()); ++i)
        actuals[i] = project->GetUndefinedType();
    PtlList* parameters = ListAttribute(object, "parameters");
    QLMTemplateClass* generic = made->GetTemplateClass();
    auto* basic = dynamic_cast<QLMBasicModule*>(made->GetOwner());
    if (parameters == nullptr || generic == nullptr || basic == nullptr)
        return;
    // The candidates are the types that may be used as arguments of this template from this
    // module. The returned array belongs to the caller, hence the unique_ptr, and it may be null,
    // which the loop condition checks.
    const std::unique_ptr<QLMTypeArray> candidates(ModuleVisibility::GetTemplateArgumentTypes(basic, generic));
    QLMDummyTypeArray& formals = generic->GetFormalArguments();
    for (int f = 0; candidates != nullptr && f < int(formals.GetSize()); ++f)
    {
        for (int i = 0; i < parameters->GetCount(); ++i)
        {
            PtlObject* parameter = AsObject(parameters->GetAt(i), "Parameter");
            CString name;
            CString type;
            // Parameters are matched to formal arguments by name, not position. With formals T and
            // size and a file that lists size before T, the type given for T still lands in slot 0
            // and that for size in slot 1.
            if (!HeadString(parameter, name) || name != formals[f]->GetName() ||
                !StringAttribute(parameter, "type", type))
                continue;
            // The candidates carry the model's names, so the type from the file is mapped before
            // the comparison.
            const CString wanted = MapStandardType(type);
            for (int c = 0; c < int(candidates->GetSize()); ++c)
            {
                QLMType* candidate = (*candidates)[c];
                // The search does not stop at a match, so the last candidate of that name is the
                // one kept. SetAtGrow extends the array if it has fewer slots than the template
                // has formal arguments.
                if (candidate != nullptr && candidate->GetName() == wanted)
                    actuals.SetAtGrow(f, candidate);
            }
        }
    }
}

// Adds the base named by the supplier to the owner, which is the derived class. A realization goes
// through the same kernel call as a generalization and differs only in the wording of its
// messages.
void ImportExport::ConvertGeneralisation(PtlObject* object, QLMKERNELID owner)
{
    CString supplier;
    QLMProjectEntity* derived = m_kernel->GetEntity(owner);
    if (!StringAttribute(object, "supplier", supplier))
    {
        LeftOut(object, "a base of " + Quoted(derived != nullptr ? derived->GetName() : CString()),
                "it names no class");
        return;
    }
    const QLMKERNELID base = ResolveReference(supplier);
    const CString what =
        (object->GetKind() == "Realize_Relationship" ? "the realization of " : "the generalization of ") +
        Quoted(derived != nullptr ? derived->GetName() : CString()) + " from " + Quoted(supplier);
    if (base == 0)
        LeftOut(object, what, Quoted(supplier) + " names nothing in the model");
    else if (owner != 0 && !Made(m_kernel->AddInheritance(owner, base).first))
        LeftOut(object, what, "the model refused it");
}

void ImportExport::ConvertAttribute(PtlObject* object, QLMKERNELID owner)
{
    CString name;
    HeadString(object, name);
    QLMProjectEntity* cls = m_kernel->GetEntity(owner);
    const CString of = " of " + Quoted(cls != nullptr ? cls->GetName() : CString());
    if (name.IsEmpty())
    {
        LeftOut(object, "an attribute without a name" + of, "the model names every attribute");
        return;
    }
    // The type is kept as written because ValueText needs it further down; the kernel gets the
    // mapped form. An attribute without a type is given as "Undefined".
    const CString type = StringOr(object, "type", "Undefined");
    auto* attribute =
        Created<QLMAttribute>(m_kernel, m_kernel->AddAttributeTyped(name, MapStandardType(type), owner));
    // From here on the attribute exists. Each property below is set only if the file holds it with
    // the expected kind of value, so the others keep what the model gave them.
    if (attribute == nullptr)
    {
        LeftOut(object, "the attribute " + Quoted(name) + of, "the model refused it");
        return;
    }
    CString text;
    int flag = 0;
    if (StringAttribute(object, "exportControl", text))
        attribute->SetAccess(ExportCode(text));
    if (BoolAttribute(object, "static", flag))
        attribute->SetStatic(flag);
    if (StringAttribute(object, "documentation", text))
        attribute->SetDescription(text);
    // A "Boolean" with the initial value "TRUE" is stored as "1"; values of other types are stored
    // as written.
    if (StringAttribute(object, "initv", text))
        attribute->GetInitialValue()->SetExpression(ValueText(type, text));
    if (BoolAttribute(object, "derived", flag))
        attribute->SetDerived(flag);
    // SetTypeModifiers sets three flags together, so the attribute's own pointer and const flags
    // are passed back to keep them unchanged.
    if (StringAttribute(object, "Containment", text) && text == "By Reference")
        attribute->SetTypeModifiers(attribute->IsPointer(), TRUE, attribute->IsConst());
}

void ImportExport::ConvertOperation(PtlObject* object, QLMKERNELID owner)
{
    CString name;
    HeadString(object, name);
    // The class serves the messages and the search for constructors; the method itself is added by
    // the owner's identifier.
    auto* cls = dynamic_cast<QLMClass*>(m_kernel->GetEntity(owner));
    const CString of = " of " + Quoted(cls != nullptr ? cls->GetName() : CString());
    if (name.IsEmpty())
    {
        LeftOut(object, "an operation without a name" + of, "the model names every operation");
        return;
    }
    const CString result = StringOr(object, "result", "Undefined");
    auto* method = Created<QLMMethod>(m_kernel, m_kernel->AddMethodTyped(name, MapStandardType(result), owner));
    if (method == nullptr)
    {
        LeftOut(object, "the operation " + Quoted(name) + of, "the model refused it");
        return;
    }
    // Named should a later constructor of the class take its place.
    QLMMethodArray* constructors = cls != nullptr ? &cls->GetConstructors() : nullptr;
    // Whether the method is a constructor is read from the class's own list rather than judged
    // from its name. The entry ties the method's identifier to its node, which
    // DeleteSurplusConstructor needs, so it must be made before that call.
    for (int i = 0; constructors != nullptr && i < int(constructors->GetSize()); ++i)
        if ((*constructors)[i] == method)
            m_constructors[method->GetId()] = object;
    CString text;
    int flag = 0;
    if (StringAttribute(object, "opExportControl", text))
        method->SetAccess(ExportCode(text));
    if (BoolAttribute(object, "static", flag))
        method->SetStatic(flag);
    if (StringAttribute(object, "documentation", text))
        method->SetDescription(text);
    // The two conditions take their text as a translation, the body as an expression. In the file
    // each is an object with a "PDL" string, hence PdlText rather than StringAttribute.
    if (PdlText(object, "pre_condition", text))
        method->GetPrecondition()->SetTranslation(text);
    if (PdlText(object, "post_condition", text))
        method->GetPostcondition()->SetTranslation(text);
    if (PdlText(object, "semantics", text))
        method->GetBody()->SetExpression(text);
    // The attribute node is looked up, not just its value, because it is the node handed to
    // LeftOut.
    if (PtlAttribute* stereotype = object->FindAttribute("stereotype"); stereotype != nullptr &&
                                                                        AsString(stereotype->GetValue(), text))
        LeftOut(stereotype, "the stereotype " + Quoted(text) + " of the operation " + Quoted(name) + of,
                "the import does not convert operation stereotypes");
    if (PtlAttribute* exceptions = object->FindAttribute("exceptions"); exceptions != nullptr)
    {
        // The attribute is reported even when its value is not a string: the text then stays empty
        // and the message leaves out the quoted part.
        CString listed;
        AsString(exceptions->GetValue(), listed);
        LeftOut(exceptions,
                "the exceptions " + (listed.IsEmpty() ? CString() : Quoted(listed) + " ") + "of the operation " +
                    Quoted(name) + of,
                "the import does not convert the exceptions an operation raises");
    }
    PtlList* parameters = ListAttribute(object, "parameters");
    for (int i = 0; parameters != nullptr && i < parameters->GetCount(); ++i)
    {
        PtlObject* parameter = AsObject(parameters->GetAt(i));
        if (parameter == nullptr)
            continue;
        CString parameterName;
        HeadString(parameter, parameterName);
        const CString type = StringOr(parameter, "type", "Undefined");
        const CString initial = StringOr(parameter, "initv", CString());
        // Parameters are added in file order to the method just made. One that the model refuses
        // is reported and the loop goes on with the next.
        auto* made = Created<QLMParameter>(
            m_kernel, m_kernel->AddParameterTyped(parameterName, MapStandardType(type), method->GetId()));
        if (made != nullptr)
            made->GetDefaultValue()->SetExpression(ValueText(type, initial));
        else
            LeftOut(parameter, "the parameter " + Quoted(parameterName) + " of " + Quoted(name),
                    "the model refused it");
    }
}

void ImportExport::ConvertAssociation(PtlObject* object)
{
    PtlList* roles = ListAttribute(object, "roles");
    // With fewer than two roles both ends stay null, and the supplier test below turns that into
    // the same message as an end without a class. Roles after the second are not read.
    PtlObject* endA = roles != nullptr && roles->GetCount() >= 2 ? AsObject(roles->GetAt(0)) : nullptr;
    PtlObject* endB = roles != nullptr && roles->GetCount() >= 2 ? AsObject(roles->GetAt(1)) : nullptr;
    CString supplierA;
    CString supplierB;
    if (!StringAttribute(endA, "supplier", supplierA) || !StringAttribute(endB, "supplier", supplierB))
    {
        LeftOut(object,
                "the association" + (NameOf(object).IsEmpty() ? CString() : " " + Quoted(NameOf(object))),
                "it does not name the classes at its two ends");
        return;
    }
    const QLMKERNELID classA = ResolveReference(supplierA);
    const QLMKERNELID classB = ResolveReference(supplierB);
    const CString what = "the association " +
                         (NameOf(object).IsEmpty() ? CString() : Quoted(NameOf(object)) + " ") + "between " +
                         Quoted(supplierA) + " and " + Quoted(supplierB);
    // Both classes must resolve before the association is made, so none is left with an open end.
    // If neither does, the message names the first.
    if (classA == 0 || classB == 0)
    {
        LeftOut(object, what, Quoted(classA == 0 ? supplierA : supplierB) + " names nothing in the model");
        return;
    }
    const QLMKERNELID association = m_kernel->AddAssociation(classA, classB).first;
    if (!Made(association))
    {
        LeftOut(object, what, "the model refused it");
        return;
    }
    // The association itself is kept; just its own name is reported as lost.
    if (!NameOf(object).IsEmpty())
        LeftOut(object,
                "the name " + Quoted(NameOf(object)) + " of the association between " + Quoted(supplierA) + " and " +
                    Quoted(supplierB),
                "the import names the association's ends, the model names the association itself");
    // What the model's associations could hold but the import does not
    // convert: the link to an association class, the qualifiers of an end.
    if (PtlAttribute* link = object->FindAttribute("AssociationClass"))
    {
        CString linked;
        AsString(link->GetValue(), linked);
        LeftOut(link, "the link of " + what + " to its association class " + Quoted(linked),
                "the import does not convert association classes");
    }
    for (PtlObject* end : {endA, endB})
    {
        PtlList* keys = ListAttribute(end, "keys");
        for (int i = 0; keys != nullptr && i < keys->GetCount(); ++i)
            if (PtlObject* key = AsObject(keys->GetAt(i)))
                LeftOut(key,
                        "the qualifier " + Quoted(NameOf(key)) + " of the end " + Quoted(NameOf(end)) +
                            " of " + what,
                        "the import does not convert qualifiers");
    }
    // The role is passed by value, starting from what the model holds, so fields not set here
    // survive the write back. The ends cannot be null at this point, since the supplier test above
    // has already read from both.
    const auto fill = [](PtlObject* end, RoleInfo info)
    {
        CString text;
        if (HeadString(end, text))
            info.name = text;
        // The cardinality is a typed value: (value cardinality "0..n") gives the multiplicity
        // "0..n". A missing one, or one of another form, counts as "1".
        PtlData* cardinality = end->GetAttribute("client_cardinality");
        if (cardinality != nullptr && cardinality->IsA("PtlValue") &&
            AsString(static_cast<PtlValue*>(cardinality)->GetData(), text))
            info.multiplicity = text;
        else
            info.multiplicity = "1";
        if (IsMultiple(info.multiplicity))
            info.ordering = 3;
        int flag = 0;
        // Unlike the name, a missing flag is not left alone: it resets the field to 0.
        info.navigable = BoolAttribute(end, "is_navigable", flag) ? flag : 0;
        info.aggregation = BoolAttribute(end, "is_aggregate", flag) ? flag : 0;
        return info;
    };
    // The second role fills the server side and the first the client side. This goes with the
    // order in which the classes were given to AddAssociation, so the two must be changed
    // together.
    m_kernel->SetServerRole(association, fill(endB, m_kernel->GetServerRole(association)));
    m_kernel->SetClientRole(association, fill(endA, m_kernel->GetClientRole(association)));
}
