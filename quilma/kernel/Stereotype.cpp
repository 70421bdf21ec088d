/*
 * Implements a stereotype that owns three parts, its label record, icon and drawing record, and
 * merely points to its owner. Parts are taken with TakePart and freed with FreePart whenever they
 * are replaced and in the destructor. The constructor supplies a default label and icon, which
 * both readers keep or replace so that neither ends up missing. Serialize handles the project
 * archive with its older schemas, while Transfer handles a flat record whose kind decides which
 * drawing record class is created.
 */
#include "quilma/kernel/Stereotype.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CModuleUseGraphicalInfo.h"
#include "quilma/kernel/CObjectWithProperties.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/ExchangeIO.h"
#include "quilma/kernel/PartOwnership.h"
#include "quilma/kernel/StereotypeManager.h"


// The 5 is the newest layout Serialize knows; a field added there needs a higher number and its
// own schema test when reading.
IMPLEMENT_SERIAL(Stereotype, CObject, VERSIONABLE_SCHEMA | 5)

Stereotype::Stereotype(QLMProjectEntity* owner)
{
    SetOwner(owner);
    const bool onHeap = GarbageCollector::ClaimTracked(this);
    // Every instance is registered, but one not claimed as tracked heap memory is entered as
    // already released, which keeps the reclaimer from deleting an object on the stack.
    GarbageCollector::GetInstance()->Register(this, onHeap ? GarbageCollector::kindObject
                                                           : GarbageCollector::kindReleased);
    m_labelInfo = TakePart(new CStereotypeGraphicalInfo);
    m_icon = TakePart(new CDib);
}

void* Stereotype::operator new(std::size_t size)
{
    return GarbageCollector::AllocateTracked(size);
}

void Stereotype::operator delete(void* p) noexcept
{
    GarbageCollector::FreeTracked(p);
}

Stereotype::~Stereotype()
{
    FreePart(m_labelInfo);
    FreePart(m_icon);
    // This part may be null, as the constructor creates no drawing record. The owner is not freed
    // because it is not a part.
    FreePart(m_graphicalInfo);
    GarbageCollector::GetInstance()->Release(this);
}

void Stereotype::SetOwner(QLMProjectEntity* owner)
{
    if (owner == nullptr)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        // Without a kernel interface the owner stays null, and IsFromLibrary then answers FALSE.
        owner = kernel != nullptr ? kernel->GetProject() : nullptr;
    }
    m_owner = owner;
}

void Stereotype::SetLabelInfo(CStereotypeGraphicalInfo* info)
{
    // Setting the current record again must stop here, or the record would be freed and then kept.
    if (info == m_labelInfo)
        return;
    FreePart(m_labelInfo);
    m_labelInfo = TakePart(info);
}

BOOL Stereotype::SetName(const CString& name)
{
    ASSERT(StereotypeManager::HasInstance());
    // A refusal leaves the old name in place. Serialize and Transfer assign the name directly and
    // skip this check.
    if (!StereotypeManager::GetInstance()->IsNameAvailable(name, this))
        return FALSE;
    m_name = name;
    return TRUE;
}

BOOL Stereotype::IsFromLibrary() const
{
    if (m_owner == nullptr)
        return FALSE;
    return m_owner->GetProject() != StereotypeManager::GetHomeProject();
}

CGraphicalInfo* Stereotype::CreateGraphicalInfo(int kind)
{
    // Freed first, so a kind that reaches the default case ends with null, which Transfer relies
    // on to detect a record that cannot exist.
    FreePart(m_graphicalInfo);
    switch (kind)
    {
    case StereotypeAllKinds: m_graphicalInfo = new CGraphicalInfo; break;
    case StereotypeModule: m_graphicalInfo = new CModuleGraphicalInfo; break;
    case StereotypeClass: m_graphicalInfo = new CClassGraphicalInfo; break;
    case StereotypeGeneralization: m_graphicalInfo = new CRelationGraphicalInfo; break;
    case StereotypeAssociation: m_graphicalInfo = new CAssociationGraphicalInfo; break;
    case StereotypeModuleUse: m_graphicalInfo = new CModuleUseGraphicalInfo; break;
    default: break;
    }
    return TakePart(m_graphicalInfo);
}

void Stereotype::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        // The fields carry no tags, so the reading half below must take them in exactly this order
        // and with these widths.
        ar << LONG(m_local) << WORD(m_kind);
        ar.WriteObject(m_owner);
        ar.WriteObject(m_labelInfo);
        ar << m_name << m_description;
        ar.WriteObject(m_icon);
        ar.WriteObject(m_graphicalInfo);
        ar << LONG(m_predefined);
        return;
    }
    const UINT stored = ar.GetObjectSchema();
    // Comes before any field is read, since a newer layout could not be followed.
    RefuseNewerSchema(ar, this, stored);
    const int schema = int(stored);
    LONG local = 0;
    WORD kind = 0;
    ar >> local >> kind;
    m_local = local;
    // Going through SHORT restores the sign: a kind of -1 is stored as 65535 and comes back as -1.
    m_kind = SHORT(kind);
    m_owner = static_cast<QLMProjectEntity*>(ar.ReadObject(RUNTIME_CLASS(QLMProjectEntity)));
    FreePart(m_labelInfo);
    m_labelInfo =
        TakePart(static_cast<CStereotypeGraphicalInfo*>(ar.ReadObject(RUNTIME_CLASS(CStereotypeGraphicalInfo))), &ar);
    // An archive may hold a null label; a default one takes its place so that the label is present
    // after loading.
    if (m_labelInfo == nullptr)
        m_labelInfo = TakePart(new CStereotypeGraphicalInfo);
    ar >> m_name;
    // Each schema appended one field. A schema 3 record has description and icon but ends there,
    // so the drawing record stays as it was and predefined becomes FALSE.
    if (schema > 1)
        ar >> m_description;
    if (schema > 2)
    {
        FreePart(m_icon);
        m_icon = TakePart(static_cast<CDib*>(ar.ReadObject(RUNTIME_CLASS(CDib))), &ar);
        if (m_icon == nullptr)
            m_icon = TakePart(new CDib);
    }
    if (schema > 3)
    {
        FreePart(m_graphicalInfo);
        m_graphicalInfo = TakePart(static_cast<CGraphicalInfo*>(ar.ReadObject(RUNTIME_CLASS(CGraphicalInfo))), &ar);
    }
    LONG predefined = FALSE;
    if (schema > 4)
        ar >> predefined;
    m_predefined = predefined;
}

void Stereotype::Transfer(CFile* file, BOOL storing, DWORD version)
{
    using namespace ExchangeIO;
    if (storing)
    {
        WriteDword(file, DWORD(m_local));
        WriteDword(file, DWORD(m_kind));
        // Each optional part is preceded by a DWORD of 1 or 0, which tells the reader whether the
        // part's data follows.
        WriteDword(file, m_labelInfo != nullptr ? 1 : 0);
        if (m_labelInfo != nullptr)
            m_labelInfo->Transfer(file, TRUE, version);
        WriteString(file, m_name);
        WriteString(file, m_description);
        WriteDword(file, m_icon != nullptr ? 1 : 0);
        if (m_icon != nullptr)
            m_icon->Transfer(file, TRUE, version);
        WriteDword(file, m_graphicalInfo != nullptr ? 1 : 0);
        if (m_graphicalInfo != nullptr)
            m_graphicalInfo->Transfer(file, TRUE, version);
        WriteDword(file, DWORD(m_predefined));
        return;
    }
    m_local = ReadDword(file) != 0;
    m_kind = int(ReadDword(file));
    // The record holds no owner, so the stereotype joins the kernel's current project.
    SetOwner(nullptr);
    // A record without label or icon keeps the default label and an empty
    // icon: every user of a stereotype draws both.
    if (ReadDword(file) != 0)
    {
        auto* label = new CStereotypeGraphicalInfo;
        // Attached before its data is read, so the stereotype already owns the label if that read
        // throws.
        SetLabelInfo(label);
        label->Transfer(file, FALSE, version);
    }
    m_name = ReadString(file, "name");
    m_description = ReadString(file, "description");
    if (ReadDword(file) != 0)
    {
        FreePart(m_icon);
        m_icon = TakePart(new CDib);
        m_icon->Transfer(file, FALSE, version);
    }
    // Freed whatever the flag says, so a record without drawing attributes leaves none from
    // before.
    FreePart(m_graphicalInfo);
    if (ReadDword(file) != 0)
    {
        // The record names no class, so the kind read above picks it. Kinds 5 and 6 are handled
        // here because CreateGraphicalInfo returns null for them.
        switch (m_kind)
        {
        case StereotypeAssociationClass:
        case StereotypeAssociationConstraint:
            // The sheet gives these kinds a relation record.
            m_graphicalInfo = TakePart(new CRelationGraphicalInfo);
            break;
        default:
            if (CreateGraphicalInfo(m_kind) == nullptr)
            {
                CString reason;
                reason.Format("it has drawing attributes, which a stereotype of kind %d cannot have", m_kind);
                // Ends the read with an exception, so the null record is not used below. Kind 8
                // with a flag of 1 fails this way.
                Refuse(file, reason);
            }
            break;
        }
        m_graphicalInfo->Transfer(file, FALSE, version);
    }
    m_predefined = ReadDword(file) != 0;
}
