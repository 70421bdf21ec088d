/*
 * Implements the association between two classes, with a server and a client role held as members.
 * The constructor gives both roles their defaults, and serialization stores them between the
 * alternative path and the remaining fields, with older schemas ending early. The association also
 * derives friend declarations and default names from its ends, creates constraints towards other
 * associations, and keeps a two-way link with its association class. It owns the translated
 * attribute, but not the association class.
 */
#include "quilma/kernel/QLMAssociation.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMSimpleClass.h"

IMPLEMENT_SERIAL(QLMAssociation, QLMTypeRelation, VERSIONABLE_SCHEMA | 37)

namespace
{
// The roles live inside the association, so each is marked as embedded and given the association
// as its owner. Only the server role starts navigable; both start with multiplicity "1".
void InitRole(QLMRole& role, const char* name, int navigable, QLMAssociation* owner)
{
    role.SetName(name);
    role.SetNavigable(navigable);
    role.GetMultiplicityInfo()->SetExpression("1");
    role.SetVisibility(0);
    role.SetOwner(owner);
    role.SetEmbedded(true);
}
} // namespace

QLMAssociation::QLMAssociation(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMTypeRelation(name, description, owner)
{
    InitRole(m_serverRole, "server", 1, this);
    InitRole(m_clientRole, "client", 0, this);
    EnableAutomation();
}

// The pointer is cleared before the attribute is freed, so anything that comes back to the
// association during Free finds no attribute.
QLMAssociation::~QLMAssociation()
{
    if (m_translatedAttribute != nullptr)
    {
        QLMAttribute* attribute = m_translatedAttribute;
        m_translatedAttribute = nullptr;
        GarbageCollector::GetInstance()->Free(attribute);
    }
}

CString QLMAssociation::GetClassName()
{
    return "QLMAssociation";
}

BOOL QLMAssociation::IsA(const CString& className)
{
    return className == "QLMAssociation" || QLMTypeRelation::IsA(className);
}

// Reading must follow the order of writing exactly, and a new field needs a schema test as below,
// or older files are read out of step.
void QLMAssociation::Serialize(CArchive& ar)
{
    QLMTypeRelation::Serialize(ar);
    const int schema = GetSchema();
    m_alternativePath.SerializeWithSchema(ar, schema);
    m_serverRole.SerializeWithSchema(ar, schema);
    m_clientRole.SerializeWithSchema(ar, schema);
    if (ar.IsStoring())
    {
        ar << LONG(m_derived);
        ar.WriteObject(m_associationClass);
        ar << m_pathCode;
        ar.WriteObject(m_translatedAttribute);
        ar << m_attributeDeclaration;
        return;
    }
    m_serverRole.AdoptQualifiers();
    m_clientRole.AdoptQualifiers();
    LONG derived = 0;
    ar >> derived;
    m_derived = derived;
    m_associationClass = static_cast<QLMSimpleClass*>(ar.ReadObject(RUNTIME_CLASS(QLMSimpleClass)));
    m_pathCode.Empty();
    // Files below schema 2 hold no path code, so it stays empty.
    if (SchemaAtLeast(schema, 2))
        ar >> m_pathCode;
    m_attributeDeclaration.Empty();
    // Below schema 26 the record ends here: reading on would consume data of the next object.
    if (!SchemaAtLeast(schema, 26))
        return;
    auto* attribute = static_cast<QLMAttribute*>(ar.ReadObject(RUNTIME_CLASS(QLMAttribute)));
    // An attribute that cannot be claimed as owned ends the load with an exception. This happens
    // before the pointer is stored, so the destructor will not free an attribute that the
    // association does not own.
    if (attribute != nullptr && !OwnedElementScope::Claim(attribute))
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    m_translatedAttribute = attribute;
    if (attribute != nullptr)
        attribute->SetOwner(this);
    ar >> m_attributeDeclaration;
}

// The far role is the one at the other end from cls. A cls that is not the source is taken to be
// the target; when both ends are the same class, it counts as the source.
void QLMAssociation::AppendFriendDeclaration(CString& text, QLMClass* cls)
{
    const bool fromSource = static_cast<QLMDiagramEntity*>(cls) == GetSource();
    QLMRole& far = fromSource ? m_clientRole : m_serverRole;
    QLMRole& near = fromSource ? m_serverRole : m_clientRole;
    QLMDiagramEntity* other = fromSource ? GetTarget() : GetSource();
    if (!far.IsNavigable() || !near.IsNavigable())
        return;
    // A far multiplicity that parses to 5 needs the friend; one that parses to 1 needs it only if
    // the set access is not 0.
    const bool needed =
        ParseMultiplicity(far.GetMultiplicityInfo()->GetExpression()) > 1 || far.GetSetAccess() != 0;
    if (needed && far.GetAggregation() == 0 && other != nullptr)
        text += "\nfriend class " + other->GetName() + ";";
}

// For ends named Order and Item the first try is A_Order_Item_1; if a relation of the source has
// that name, A_Order_Item_2 follows. Without a source nothing is compared and number 1 is used.
CString QLMAssociation::MakeDefaultName()
{
    const CString base = "A_" + NameBeforeBracket(GetSource()) + "_" + NameBeforeBracket(GetTarget()) + "_";
    QLMDiagramEntity* source = GetSource();
    for (int n = 1;; ++n)
    {
        CString name;
        name.Format("%s%d", base.GetString(), n);
        if (source == nullptr || source->FindRelationByName(name) == nullptr)
            return name;
    }
}

QLMAssociationConstraint* QLMAssociation::CreateConstraint(QLMAssociation* other)
{
    // Both associations need the same, non-null owner, since the constraint is created under it.
    if (other == nullptr || GetOwner() != other->GetOwner() || GetOwner() == nullptr)
        return nullptr;
    auto* constraint = new QLMAssociationConstraint(CString(), CString(), GetOwner());
    constraint->SetSource(this);
    constraint->SetTarget(other);
    AddRelation(constraint);
    // For a constraint of an association with itself, this test keeps it from being listed twice.
    if (other != this)
        other->AddRelation(constraint);
    if (auto* module = dynamic_cast<QLMBasicModule*>(GetOwner()))
        module->AddAssociationConstraint(constraint);
    // Naming waits until both ends are set, because a default name may be built from them.
    constraint->Rename(constraint->MakeDefaultName());
    return constraint;
}

// Every test comes before the first change, so a refusal with 0 leaves both objects as they were.
// On success both directions of the link are set together.
int QLMAssociation::AttachAssociationClass(QLMSimpleClass* cls)
{
    if (cls == nullptr || static_cast<QLMDiagramEntity*>(cls) == GetSource() ||
        static_cast<QLMDiagramEntity*>(cls) == GetTarget() || cls->GetOwnedAssociation() != nullptr ||
        cls->GetRelations().GetSize() != 0)
        return 0;
    m_associationClass = cls;
    cls->SetOwnedAssociation(this);
    return 1;
}

// Clears the class's back pointer before dropping the class, which leaves it free to serve another
// association. Returns 1 even if none was attached.
int QLMAssociation::DetachAssociationClass()
{
    if (m_associationClass != nullptr)
        m_associationClass->SetOwnedAssociation(nullptr);
    m_associationClass = nullptr;
    return 1;
}
