/*
 * Writes, as C++ text, the members with which a generated class answers questions about its own
 * type. One function appends the declarations and the other returns the matching definitions, so a
 * member renamed in one must be renamed in the other. Names of attributes, operations, association
 * ends and bases are read from the model while the text is built, and the emitted functions carry
 * them as fixed literals.
 */
#include "quilma/codegen/OclSupportCode.h"

#include "quilma/codegen/CodeGenModel.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"

using namespace CodeGenModel;

namespace
{
// x brings its own leading newline, so definitions joined as newline, x, newline get one blank
// line above them with or without a template head.
struct Heads
{
    CString x; // template head, or empty
    CString y; // qualified name
};

// y serves both as the qualifier of the definitions and as the type name inside the generated
// literals, so changing its spacing changes what oclIsKindOf matches.
Heads MakeHeads(QLMClass* cls)
{
    Heads heads;
    if (cls->IsA("QLMTemplateClass"))
    {
        heads.x = "\ntemplate <" + GetFormalArgumentsText(cls, false) + ">";
        heads.y = cls->GetName() + "< " + GetFormalArgumentNames(cls) + ">";
    }
    else
        heads.y = GetClassTypeText(cls);
    return heads;
}

// Items go between quotes unescaped, so they must be plain identifiers or type names. An empty
// list still gives a function, which returns an empty set.
CString NameSetFunction(const Heads& heads, const char* function, const CStringArray& items)
{
    CString text = "\n" + heads.x + "\nSet< String> " + heads.y + "::" + function + "()" + "\n{" +
                   "\n\tSet< String> setResult;" + "\n";
    for (int i = 0; i < int(items.GetSize()); ++i)
        text += "\n\tsetResult.add( \"" + items[i] + "\");";
    // The CString wrapper is needed because two string literals cannot be joined with +.
    text += CString("\n") + "\n\treturn setResult;" + "\n}";
    return text;
}
} // namespace

namespace OclSupportCode
{
// Leaves the section public, so whatever is appended next is public too, while instances stays
// private.
void MakeOclInterfaceDeclarations(CString& text, QLMClass* cls)
{
    text += "\nprivate:";
    text += "\n\tstatic Set< " + GetClassTypeText(cls) + "* > instances;";
    text += "\n\npublic:";
    text += "\n\t//OclAny interface";
    text += "\n\tvirtual Boolean oclIsKindOf( String sTypeName);";
    text += "\n\tvirtual Boolean oclIsTypeOf( String sTypeName);";
    text += "\n\t//OclType interface";
    text += "\n\tstatic Set< " + cls->GetName() + "* > oclType_allInstances();";
    text += "\n\tstatic String oclType_name();";
    text += "\n\tstatic Set<String> oclType_attributes();";
    text += "\n\tstatic Set<String> oclType_operations();";
    text += "\n\tstatic Set<String> oclType_associationsEnds();";
    text += "\n\tstatic Set<String> oclType_supertypes();";
    text += "\n\tstatic Set<String> oclType_allSupertypes();";
}

// The emitted code calls the same members on each direct base, so it compiles only if those bases
// have them as well.
CString MakeOclImplementation(QLMClass* cls)
{
    const Heads heads = MakeHeads(cls);
    const CString& x = heads.x;
    const CString& y = heads.y;
    CArray<QLMRelation*, QLMRelation*> bases;
    GetInheritances(cls, bases);
    CStringArray baseTexts; // P of each direct base
    for (int i = 0; i < int(bases.GetSize()); ++i)
        baseTexts.Add(GetBaseText(bases[i], false));

    CString text = "\n\n//OclAny implementation";
    text += x + "\nSet< " + y + "*> " + y + "::instances;";
    text += "\n" + x + "\nBoolean " + y + "::oclIsKindOf( String sTypeName)" + "\n{" + "\n\t//Check this class" +
            "\n\tif ( sTypeName == \"" + y + "\")\n\t\treturn TRUE;" + "\n\n\t//Check direct parents";
    // The qualified call bypasses virtual dispatch and climbs the hierarchy: for B derived from A,
    // B::oclIsKindOf("A") fails its own test, then A's succeeds.
    for (int i = 0; i < int(baseTexts.GetSize()); ++i)
        text += "\n\tif ( " + baseTexts[i] + "::oclIsKindOf( sTypeName))\n\t\treturn TRUE;";
    text += "\n\n\treturn FALSE;\n}";
    text += "\n" + x + "\nBoolean " + y + "::oclIsTypeOf( String sTypeName)" + "\n{" + "\n\t return sTypeName == \"" +
            y + "\";\n}";
    text += "\n\n//OclType implementation";
    text += "\n" + x + "\nSet< " + y + "* > " + y + "::oclType_allInstances()" + "\n{" + "\n\treturn instances;" +
            "\n}";
    text += "\n" + x + "\nString " + y + "::oclType_name()" + "\n{" + "\n\treturn \"" + y + "\";" + "\n}";

    CStringArray names;
    QLMAttributeArray& attributes = cls->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
        names.Add(attributes[i]->GetName());
    text += NameSetFunction(heads, "oclType_attributes", names);
    // One array serves all the lists, so it is emptied before each refill. Overloaded methods give
    // repeated add lines.
    names.RemoveAll();
    QLMMethodArray& methods = cls->GetMethods();
    for (int i = 0; i < int(methods.GetSize()); ++i)
        names.Add(methods[i]->GetName());
    text += NameSetFunction(heads, "oclType_operations", names);
    names.RemoveAll();
    GetAssociationEndNames(cls, names);
    text += NameSetFunction(heads, "oclType_associationsEnds", names);
    names.RemoveAll();
    for (int i = 0; i < int(bases.GetSize()); ++i)
    {
        auto* base = dynamic_cast<QLMType*>(bases[i]->GetTarget());
        names.Add(base != nullptr ? base->GetCppLabel() : CString());
    }
    text += NameSetFunction(heads, "oclType_supertypes", names);

    text += "\n" + x + "\nSet< String> " + y + "::oclType_allSupertypes()" + "\n{" + "\n\tSet< String> setResult;" +
            "\n" + "\n\t//The direct supertypes of this class ..." + "\n\tsetResult = " + y +
            "::oclType_supertypes();" + "\n\t//... and all their supertypes";
    // With C derived from B and B from A, C starts with B and gains A from B's own result.
    for (int i = 0; i < int(baseTexts.GetSize()); ++i)
        text += "\n\tsetResult = setResult.reunion( " + baseTexts[i] + "::oclType_allSupertypes());";
    text += CString("\n") + "\n\treturn setResult;" + "\n}";
    return text;
}
} // namespace OclSupportCode
