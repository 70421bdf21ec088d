/*
 * Gives a property a list of parameters and builds on it the signature's text and comparison,
 * copying, archiving and the search for the parameter at a horizontal position. Much of the rest
 * keeps the use counts of types in step: attaching and detaching walk the same types, so each
 * registered use can be given back for the same user. Replacing or deleting a type goes first to
 * the property and then to each parameter. EntityRemoved, ReleaseTypeUses and FollowMovedType
 * instead release uses held in the name of the owning class.
 */
#include "quilma/kernel/QLMMember.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/kernel/Stereotype.h"

IMPLEMENT_SERIAL(QLMMember, QLMProperty, VERSIONABLE_SCHEMA | 37)

QLMMember::QLMMember(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProperty(name, description, owner)
{
}

QLMMember::~QLMMember()
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    // Parameters leave from the end of the array, and each is removed before it goes to the
    // collector, so the array never holds a pointer already given up.
    while (m_parameters.GetSize() > 0)
    {
        QLMParameter* parameter = m_parameters[m_parameters.GetSize() - 1];
        m_parameters.RemoveAt(m_parameters.GetSize() - 1);
        collector->Free(parameter);
    }
}

CString QLMMember::GetClassName()
{
    return "QLMMember";
}

BOOL QLMMember::IsA(const CString& className)
{
    return className == "QLMMember" || QLMProperty::IsA(className);
}

CString QLMMember::MakeDefaultParameterName()
{
    NumberedNames names("p");
    // Every present name must be marked as used before Next is asked, or the proposed name could
    // clash with an existing parameter.
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
        names.Use(m_parameters[i]->GetName());
    return names.Next();
}

CString QLMMember::GetSignatureText()
{
    CString text = GetName();
    // A QLMMethod shows its parentheses even when empty, as in "run() : T", while another member
    // without parameters reads "size : T". The class name is compared exactly, so a derived class
    // that reports another name needs parameters to get them.
    if (m_parameters.GetSize() > 0 || GetClassName() == "QLMMethod")
    {
        text += "(";
        for (int i = 0; i < int(m_parameters.GetSize()); ++i)
        {
            if (i > 0)
                text += ", ";
            text += m_parameters[i]->GetDeclarationText();
        }
        text += ")";
    }
    text += " : ";
    text += GetTypeText();
    text += GetModifiersText();
    return text;
}

// Unlike the signature, this has no parentheses and no space after the comma: declarations A and B
// give "A,B" here and "(A, B)" there. No parameters give an empty text.
CString QLMMember::GetParameterListText()
{
    CString text;
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
    {
        if (i > 0)
            text += ",";
        text += m_parameters[i]->GetDeclarationText();
    }
    return text;
}

// Compares the name, the number of parameters and their types in order. The member's own type, its
// access and the parameter names play no part.
BOOL QLMMember::HasSameSignature(QLMMember* other)
{
    if (other == nullptr || GetName() != other->GetName())
        return FALSE;
    QLMParameterArray& theirs = other->GetParameters();
    if (theirs.GetSize() != m_parameters.GetSize())
        return FALSE;
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
    {
        QLMType* mine = m_parameters[i]->GetType();
        QLMType* their = theirs[i]->GetType();
        // An untyped parameter conforms only to an untyped one.
        if (mine == nullptr || their == nullptr)
        {
            if (mine != their)
                return FALSE;
            continue;
        }
        // The question is asked from this member's type towards the other's, so swapping the two
        // members asks a different question.
        if (!mine->ConformsTo(their))
            return FALSE;
    }
    return TRUE;
}

QLMParameter* QLMMember::FindParameter(const CString& name)
{
    return OwnedList::FindByName(m_parameters, name);
}

QLMParameterArray* QLMMember::FindParameters(const CString& name)
{
    return OwnedList::FindAllByName(m_parameters, name);
}

void QLMMember::WalkTypeUses(QLMProjectEntity* user, bool attach)
{
    // Must precede the walk: the placeholder type then gets counted as well, and a later detach
    // finds the same type to release.
    if (attach && GetType() == nullptr)
        SetType(GetUndefinedType());
    // Uses are counted per mention, not per type. A member of type T with two parameters of type T
    // registers three uses and must release three.
    auto use = [&](QLMType* type)
    {
        if (type == nullptr)
            return;
        if (attach)
            type->RegisterUse(user);
        else
            type->ReleaseUse(user);
    };
    use(GetType());
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
        use(m_parameters[i]->GetType());
    // An instantiation's arguments are used through the member too. Every
    // walk counts them, the load's included, so that a deletion never gives
    // back a use that was not counted.
    if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(GetType()))
    {
        // Only the arguments of the member's own type are walked, one level deep; those of a
        // parameter's type are not.
        QLMTypeArray& arguments = instantiation->GetActualArguments();
        for (int i = 0; i < int(arguments.GetSize()); ++i)
            use(arguments[i]);
    }
}

void QLMMember::AttachTypeUses(QLMProjectEntity* user)
{
    WalkTypeUses(user, true);
}

void QLMMember::DetachTypeUses(QLMProjectEntity* user)
{
    WalkTypeUses(user, false);
}

// Makes the same full walk as AttachTypeUses, parameters and type arguments included.
void QLMMember::AttachDirectTypeUses(QLMProjectEntity* user)
{
    WalkTypeUses(user, true);
}

void QLMMember::EntityRemoved(QLMProjectEntity* entity)
{
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)) || GetType() == nullptr)
        return;
    // The test above makes this cast valid. One use is released per mention, but the member's
    // pointers to the type stay as they are; clearing them is not done here.
    auto* type = static_cast<QLMType*>(entity);
    if (GetType() == type)
        type->ReleaseUse(GetOwner());
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
    {
        if (m_parameters[i]->GetType() == type)
            type->ReleaseUse(GetOwner());
    }
}

void QLMMember::ReleaseTypeUses()
{
    QLMProjectEntity* owningClass = GetOwner();
    QLMProjectEntity* module = owningClass != nullptr ? owningClass->GetOwner() : nullptr;
    auto release = [&](QLMType* type)
    {
        // Types owned by the class's own module are passed over. For a class in module A, a
        // parameter type from module B is released and one from A keeps its count.
        if (type != nullptr && type->GetOwner() != module)
            type->ReleaseUse(owningClass);
    };
    release(GetType());
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
        release(m_parameters[i]->GetType());
    if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(GetType()))
    {
        QLMTypeArray& arguments = instantiation->GetActualArguments();
        for (int i = 0; i < int(arguments.GetSize()); ++i)
            release(arguments[i]);
    }
}

// Ignores the call. The reaction to a moved type sits in FollowMovedType, which must be called by
// that name.
void QLMMember::EntityMoved(QLMProjectEntity*, QLMProjectEntity*, QLMProjectEntity*)
{
}

void QLMMember::FollowMovedType(QLMProjectEntity* entity, QLMProjectEntity* newOwner)
{
    QLMProjectEntity* owningClass = GetOwner();
    // The moved class's own members follow it by the move itself.
    if (owningClass == nullptr || entity == nullptr || newOwner == nullptr || owningClass == entity)
        return;
    QLMProjectEntity* module = owningClass->GetOwner();
    auto moved = [&](QLMType* type)
    {
        if (type == nullptr || type != entity || !type->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
            return;
        // The release comes before the comparison of modules, so it also happens when the type has
        // moved into the member's own module. In that case no module use is needed and the work
        // ends there.
        type->ReleaseUse(owningClass);
        if (module == newOwner)
            return;
        QLMModuleUse* use = GetOrCreateModuleUse(module, newOwner);
        QLMKernelInterface* kernel = GetKernelInterface();
        if (use == nullptr || kernel == nullptr)
            return;
        // An identifier of 0 marks a module use not registered yet. One found from earlier,
        // perhaps for another parameter of the same type, keeps its identifier and is not
        // registered again.
        if (use->GetId() == 0 && kernel->GetProject() != nullptr)
            kernel->GetProject()->RegisterEntity(use);
        if (IKernelApplication* application = kernel->GetApplication())
            application->ShowModuleUseOnDiagram(use);
    };
    moved(GetType());
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
        moved(m_parameters[i]->GetType());
}

void QLMMember::ReplaceType(QLMType* oldType, QLMType* newType)
{
    QLMProperty::ReplaceType(oldType, newType);
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
        m_parameters[i]->ReplaceType(oldType, newType);
}

void QLMMember::TypeDeleted(QLMType* type)
{
    QLMProperty::TypeDeleted(type);
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
        m_parameters[i]->TypeDeleted(type);
}

void QLMMember::CopyTo(QLMProjectEntity* other)
{
    auto* target = dynamic_cast<QLMMember*>(other);
    // An entity that is no member receives nothing at all, not even the property's part.
    if (target == nullptr)
        return;
    target->SetAccess(m_access);
    target->SetVisibility(m_visibility);
    // A copy of a class-scope member (an inherited entry, an attribute given
    // back by a translation) is class-scope too.
    target->SetStatic(m_isStatic);
    for (int i = 0; i < int(m_parameters.GetSize()); ++i)
    {
        // Parameters are cloned because each member frees its own on destruction; sharing them
        // would free them twice. Clones are appended, so a target that already has parameters
        // keeps those in front.
        if (auto* clone = static_cast<QLMParameter*>(m_parameters[i]->Clone()))
            target->m_parameters.Add(clone);
    }
    QLMProperty::CopyTo(other);
}

void QLMMember::Serialize(CArchive& ar)
{
    QLMProperty::Serialize(ar);
    if (ar.IsStoring())
    {
        // The order written here is fixed by the reading branch below: parameters, access,
        // visibility, body. A change to one side needs the same change on the other.
        ar << DWORD(m_parameters.GetSize());
        for (int i = 0; i < int(m_parameters.GetSize()); ++i)
            ar.WriteObject(m_parameters[i]);
        ar << LONG(m_access);
        ar << LONG(m_visibility);
        m_body.Serialize(ar);
        return;
    }
    // Asked once, as the answer governs both how the list is read and whether its parameters are
    // announced to the kernel at the end.
    const bool owning = OwnsReadParameters();
    ReadObjectList(ar, m_parameters, RUNTIME_CLASS(QLMParameter), owning);
    LONG value = 0;
    ar >> value;
    m_access = value;
    ar >> value;
    m_visibility = value;
    // Archives below schema 19 hold no body. Reading one from them would consume the data of
    // whatever follows.
    if (SchemaAtLeast(GetSchema(), 19))
        m_body.Serialize(ar);
    QLMKernelInterface* kernel = GetKernelInterface();
    for (int i = 0; i < int(m_parameters.GetSize()) && kernel != nullptr && owning; ++i)
        kernel->AddLoadedEntity(m_parameters[i]);
}

// Returns the identifier of the parameter at x, or the member's own when x falls outside the list
// or nothing can be measured. The text is rebuilt and measured in the given font, so x must count
// from the start of that same line, leading spaces and stereotype included.
QLMKERNELID QLMMember::GetParameterAt(CDC* dc, const LOGFONT* font, int x)
{
    const int count = int(m_parameters.GetSize());
    if (count == 0 || dc == nullptr || font == nullptr)
        return GetId();
    CString line = "  " + GetSignatureText();
    if (Stereotype* stereotype = GetStereotype())
        line = "<<" + stereotype->GetName() + ">>" + line;
    CFont measuring;
    if (!measuring.CreateFontIndirect(font))
        return GetId();
    CFont* previous = dc->SelectObject(&measuring);
    auto width = [dc](const CString& text) { return int(dc->GetTextExtent(text).cx); };

    CString rest = line.Mid(line.Find('(') + 1);
    // From here x counts from just after the "(". A position before that becomes zero or negative,
    // the loop never runs, and the index of -1 leads to the member's own identifier.
    x -= width(line) - width(rest);
    int index = -1;
    bool beyond = false;
    while (index < count - 1 && x > 0)
    {
        ++index;
        const bool last = index == count - 1;
        // Each parameter takes its text and the "," after it; the last one
        // reaches to the ")" that closes the list.
        int cut = last ? rest.Find(')') : rest.Find(',');
        // For "a, b)" the first cut is 2 and takes "a,"; the last parameter then takes " b" and
        // leaves the ")". If the mark is not found, the whole rest is taken.
        cut = cut < 0 ? rest.GetLength() : cut + (last ? 0 : 1);
        const CString after = rest.Mid(cut);
        x -= width(rest) - width(after);
        rest = after;
        // With parameters 12 and 20 wide, x = 25 becomes 13 and then -7, which hits the second.
        // With x = 40 the remainder after the last is 8, so the position lies past the list.
        if (last && x > 0)
            beyond = true;
    }
    // The old font must be back in the device context before the measuring font is deleted, as a
    // selected font must not be destroyed.
    dc->SelectObject(previous);
    measuring.DeleteObject();
    if (index >= 0 && index < count && !beyond)
        return m_parameters[index]->GetId();
    return GetId();
}
