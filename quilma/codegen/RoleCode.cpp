#include "quilma/codegen/RoleCode.h"

#include "framework/core/Assert.h"
#include "quilma/codegen/CodeGenConventions.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"

namespace
{
enum
{
    kUnary = 0,
    kFixed = 1,
    kMultiple = 2
};

CString TypeText(QLMProjectEntity* entity)
{
    auto* type = dynamic_cast<QLMType*>(entity);
    return type != nullptr ? type->GetCppLabel() : CString();
}

struct Ends
{
    QLMAssociation* association = nullptr;
    QLMRole* other = nullptr;
    bool server = false;
};

Ends EndsOf(QLMRole* role)
{
    Ends ends;
    ends.association = dynamic_cast<QLMAssociation*>(role->GetOwner());
    if (ends.association == nullptr)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a role belongs to an association");
        return ends;
    }
    ends.server = role == ends.association->GetServerRole();
    ends.other = ends.server ? ends.association->GetClientRole() : ends.association->GetServerRole();
    return ends;
}

// R's name, or with an association class that class's type text with a
// lower-case first letter (and "_" + R's name when both ends have one type).
CString MemberName(QLMRole* role, const Ends& ends)
{
    QLMSimpleClass* associationClass = ends.association->GetAssociationClass();
    if (associationClass == nullptr)
        return role->GetName();
    CString name = LowerFirstLetter(TypeText(associationClass));
    if (role->GetType() == ends.other->GetType())
        name += "_" + role->GetName();
    return name;
}

CString QualifierClassName(QLMRole* role)
{
    CString scratch;
    return role->GenerateQualifierClass(scratch);
}
} // namespace

namespace RoleCode
{
Kind Classify(QLMRole* role)
{
    if (role->IsSingleValued())
        return {kUnary, 1};
    const CString text = role->GetMultiplicityInfo()->GetExpression();
    const int count = ParseMultiplicity(text);
    if (text != "0..1" && count > 0 && count < 5000)
        return {kFixed, count};
    return {kMultiple, 0};
}

CString Declaration(QLMRole* role)
{
    const Ends ends = EndsOf(role);
    if (ends.association == nullptr || !role->IsNavigable() || ends.association->IsDerived())
        return CString();
    QLMSimpleClass* associationClass = ends.association->GetAssociationClass();
    const CString t = associationClass != nullptr ? TypeText(associationClass) : TypeText(role->GetType());
    const CString ot = TypeText(ends.other->GetType());
    const CString name = MemberName(role, ends);
    const int ordering = role->GetOrdering();
    const CString k = ordering == 2 ? "Bag" : ordering == 3 ? "Sequence" : "Set";

    CString result;
    CString q;
    if (role->IsQualified())
    {
        QLMParameterArray& qualifiers = role->GetParameters();
        if (qualifiers.GetSize() > 1)
        {
            // The key structure stands before the member, outside its modifiers.
            q = role->GenerateQualifierClass(result);
            result += "\n";
        }
        else if (qualifiers.GetSize() == 1)
            q = TypeText(qualifiers[0]->GetType());
    }
    if (role->IsStatic())
        result += "static ";
    if (role->IsConst())
        result += "const ";
    const CString c = role->GetAggregation() == 2 ? "COMPOSITION" : "ASSOCIATION";
    const CString s = GetAccessText(role->GetSetAccess());
    const CString g = GetAccessText(role->GetGetAccess());
    const Kind kind = Classify(role);
    if (kind.kind == kUnary && !role->IsQualified())
        result += "DECLARE_UNARY_" + c + "(" + name + ", " + t + ", " + ot + ", " + s + ", " + g + ")";
    else if (kind.kind == kUnary)
        result += "DECLARE_UNARY_" + c + "_QUALIFIED(" + name + ", " + t + ", " + q + ")";
    else if (role->IsQualified())
        result += "DECLARE_MULTIPLE_" + c + "_QUALIFIED(" + name + ", " + t + ", " + q + ", " + k + ")";
    else if (kind.kind == kMultiple)
        result += "DECLARE_MULTIPLE_" + c + "(" + name + ", " + t + ", " + k + ", " + ot + ", " + s + ", " + g + ")";
    else
    {
        CString count;
        count.Format("%d", kind.count);
        result += "DECLARE_FIXED_" + c + "(" + name + ", " + t + ", " + count + ", " + ot + ", " + s + ", " + g + ")";
    }
    return result;
}

CString Implementation(QLMRole* role)
{
    const Ends ends = EndsOf(role);
    if (ends.association == nullptr)
        return CString();
    QLMAssociation* association = ends.association;
    const bool qualified = role->IsQualified() != 0;
    const bool bidirectional = role->IsNavigable() && ends.other->IsNavigable() && !qualified;
    QLMSimpleClass* associationClass = association->GetAssociationClass();
    if (associationClass != nullptr && !bidirectional)
        AfxAssertFailedLine(__FILE__, __LINE__, "the roles of an association class are bidirectional");
    const bool composition = role->GetAggregation() == 2;
    const Kind kind = Classify(role);

    QLMDiagramEntity* endClass = ends.server ? association->GetTarget() : association->GetSource();
    QLMDiagramEntity* holder = ends.server ? association->GetSource() : association->GetTarget();
    const CString e = associationClass != nullptr ? associationClass->GetName()
                                                  : (endClass != nullptr ? endClass->GetName() : CString());
    const CString h = holder != nullptr ? holder->GetName() : CString();
    const CString otherName = ends.other->GetName();

    CString text = "IMPLEMENT_";
    text += kind.kind == kMultiple ? "MULTIPLE_" : kind.kind == kUnary ? "UNARY_" : "FIXED_";
    if (bidirectional)
        text += "BIDIRECTIONAL_";
    if (qualified)
        text += "QUALIFIED_";
    text += composition ? "COMPOSITION( " : "ASSOCIATION( ";
    if (kind.kind == kMultiple)
    {
        const CString collection = MakeCollectionTypeText(role->GetOrdering(), composition ? e : e + "*");
        text += MemberName(role, ends) + ", " + e;
        if (qualified)
            text += ", " + QualifierClassName(role) + ", " + collection;
        else
        {
            text += ", " + h + ", " + collection;
            if (bidirectional)
                text += ", " + otherName;
        }
    }
    else if (kind.kind == kUnary)
    {
        text += MemberName(role, ends) + ", " + e;
        if (qualified)
            text += ", " + QualifierClassName(role);
        else
        {
            text += ", " + h;
            if (bidirectional)
                text += ", " + otherName;
        }
    }
    else
    {
        // The member the declaration made: with an association class it is
        // named after that class, as for the other kinds.
        CString count;
        count.Format("%d", kind.count);
        text += MemberName(role, ends) + ", " + e + ", " + h + ", " + count;
        if (bidirectional)
            text += ", " + otherName;
    }
    text += ")\n";
    text += "\n";
    return text;
}

void AppendRoleCode(QLMAssociation* association, CString& text, QLMClass* cls)
{
    // A derived association declares no role members, so nothing implements them.
    if (association->IsDerived())
        return;
    QLMDiagramEntity* entity = cls;
    if (association->GetSource() == entity && association->GetServerRole()->IsNavigable())
        text += association->GetServerRole()->GenerateImplementation();
    if (association->GetTarget() == entity && association->GetClientRole()->IsNavigable())
        text += association->GetClientRole()->GenerateImplementation();
}

bool HasAlternativePath(QLMAssociation* association)
{
    return !association->GetSemanticInfo()->GetTranslation().IsEmpty();
}

namespace
{
// The class whose object a role's member holds by value, when its declaration
// is a unary composition that is not qualified.
QLMClass* PartHeldByValue(QLMRole* role)
{
    auto* association = dynamic_cast<QLMAssociation*>(role->GetOwner());
    if (association == nullptr || !role->IsNavigable() || association->IsDerived() || role->GetAggregation() != 2 ||
        role->IsQualified() || Classify(role).kind != kUnary)
        return nullptr;
    if (QLMSimpleClass* associationClass = association->GetAssociationClass())
        return associationClass;
    return dynamic_cast<QLMClass*>(role->GetType());
}
} // namespace

void GetPartsHeldByValue(QLMClass* cls, std::vector<QLMClass*>& parts)
{
    QLMDiagramEntity* entity = cls;
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        auto* association = dynamic_cast<QLMAssociation*>(relations[i]);
        if (association == nullptr)
            continue;
        QLMClass* part = nullptr;
        if (association->GetSource() == entity &&
            !(HasAlternativePath(association) && association->GetSemanticInfo()->IsValid()))
            part = PartHeldByValue(association->GetServerRole());
        if (part != nullptr)
            parts.push_back(part);
        part = association->GetTarget() == entity ? PartHeldByValue(association->GetClientRole()) : nullptr;
        if (part != nullptr)
            parts.push_back(part);
    }
}

void AppendRoleMembers(CString& text, QLMClass* cls)
{
    QLMDiagramEntity* entity = cls;
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        auto* association = dynamic_cast<QLMAssociation*>(relations[i]);
        if (association == nullptr)
            continue;
        if (association->GetSource() == entity)
        {
            QLMSemanticInfo* path = association->GetSemanticInfo();
            if (HasAlternativePath(association) && path->IsValid())
                text += "\n\t" + path->GetTranslation() + ";";
            else
                text += "\n\t" + association->GetServerRole()->GenerateDeclaration();
        }
        if (association->GetTarget() == entity)
            text += "\n\t" + association->GetClientRole()->GenerateDeclaration();
    }
}

namespace
{
QLMAssociation* OwnedAssociation(QLMClass* cls)
{
    auto* simple = dynamic_cast<QLMSimpleClass*>(cls);
    return simple != nullptr ? simple->GetOwnedAssociation() : nullptr;
}
} // namespace

void AppendAssociationObjects(CString& text, QLMClass* cls)
{
    QLMAssociation* association = OwnedAssociation(cls);
    if (association == nullptr)
        return;
    text += "\n\n\t//Association objects:";
    for (QLMRole* role : {association->GetServerRole(), association->GetClientRole()})
    {
        text += "\n\tDECLARE_UNARY_ASSOCIATION(" + role->GetName() + ", " + TypeText(role->GetType()) + ", " +
                cls->GetCppLabel() + ", public, public)";
    }
}

void AppendAssociationObjectImplementations(CString& text, QLMClass* cls)
{
    QLMAssociation* association = OwnedAssociation(cls);
    if (association == nullptr)
        return;
    QLMRole* server = association->GetServerRole();
    QLMRole* client = association->GetClientRole();
    const CString lname = LowerFirstLetter(cls->GetName());
    const bool sameType = server->GetType() == client->GetType();
    text += "\nIMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION(" + server->GetName() + ", " + TypeText(server->GetType()) +
            ", " + cls->GetCppLabel() + ", " + (sameType ? lname + "_" + client->GetName() : lname) + ")";
    text += "\nIMPLEMENT_UNARY_BIDIRECTIONAL_ASSOCIATION(" + client->GetName() + ", " + TypeText(client->GetType()) +
            ", " + cls->GetCppLabel() + ", " + (sameType ? lname + "_" + server->GetName() : lname) + ")";
}
} // namespace RoleCode
