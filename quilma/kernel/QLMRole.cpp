/*
 * Implements an association's end: its storage, renaming, copying, multiplicity and the key
 * structure generated from its qualifiers. Multiplicity texts go through RunGrammar, whose range
 * list SetMultiplicity checks and IsSingleValued reduces to a yes or no. Reading a model can also
 * create standalone role copies; they collect in one shared list until AdoptQualifiers has given
 * the qualifiers back to the embedded roles and FreeReadCopies can dispose of them.
 */
#include "quilma/kernel/QLMRole.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/grammar/MultiplicityGrammar.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

IMPLEMENT_SERIAL(QLMRole, QLMMember, VERSIONABLE_SCHEMA | 37)

namespace
{
// Standalone role copies read as qualifiers' owners, freed after the read.
std::vector<QLMRole*>& ReadCopies()
{
    static std::vector<QLMRole*> copies;
    return copies;
}

// The grammar's range list of the text, or null when it rejects the text.
std::unique_ptr<MultiplicityRangeList> RunGrammar(const CString& text, CString* message = nullptr)
{
    // The parser's slots outlast a call, so they are reset before each run; ParseMultiplicity
    // reads its number from the parser right after this.
    ResetMultiplicitySlots();
    MultiplicityRangeList* list = nullptr;
    const int result = ParseMultiplicity(text.GetString(), &list, message);
    if (result != 0)
    {
        // A rejected text may leave a partly built list, which is freed here so that callers see
        // either a full result or null.
        delete list;
        list = nullptr;
    }
    return std::unique_ptr<MultiplicityRangeList>(list);
}
} // namespace

int ParseMultiplicity(const CString& text)
{
    // These texts are answered before the grammar runs: "1..n" gives 0 at once, while "2..5" is
    // parsed and gives 5, the last number read.
    if (text.Find('n') >= 0 || text == "0..1")
        return 0;
    std::unique_ptr<MultiplicityRangeList> list = RunGrammar(text);
    if (list == nullptr)
        return 0;
    return GetMultiplicityNumber();
}

QLMRole::QLMRole(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMMember(name, description, owner)
{
}

QLMRole::~QLMRole()
{
    std::vector<QLMRole*>& copies = ReadCopies();
    // A role deleted early must leave the list, or FreeReadCopies would free it a second time.
    copies.erase(std::remove(copies.begin(), copies.end(), this), copies.end());
}

CString QLMRole::GetClassName()
{
    return "QLMRole";
}

BOOL QLMRole::IsA(const CString& className)
{
    return className == "QLMRole" || QLMMember::IsA(className);
}

CString QLMRole::GetPropertiesTitle()
{
    auto* association = dynamic_cast<QLMAssociation*>(GetOwner());
    if (association != nullptr && association->GetServerRole() == this)
        return "Server role properties";
    return "Client role properties";
}

void QLMRole::Serialize(CArchive& ar)
{
    QLMMember::Serialize(ar);
    // Reading takes the fields in exactly the order they are written below, starting with the
    // multiplicity in the form that the role's schema asks for.
    m_multiplicity.SerializeWithSchema(ar, GetSchema());
    if (ar.IsStoring())
    {
        ar << LONG(GetVisibility());
        ar << LONG(m_ordering) << LONG(m_aggregation) << LONG(m_qualified) << LONG(m_navigable);
        ar.WriteObject(m_roleClass);
        return;
    }
    LONG value = 0;
    ar >> value;
    SetVisibility(value);
    ar >> value;
    m_ordering = value;
    ar >> value;
    m_aggregation = value;
    ar >> value;
    m_qualified = value;
    ar >> value;
    m_navigable = value;
    m_roleClass = static_cast<QLMInheritableType*>(ar.ReadObject(RUNTIME_CLASS(QLMInheritableType)));
    // Only a role not marked as embedded counts as a copy, so the association's own roles must be
    // marked before they are read.
    if (!m_embedded)
        ReadCopies().push_back(this);
}

void QLMRole::AdoptQualifiers()
{
    QLMParameterArray& qualifiers = GetParameters();
    for (int i = 0; i < int(qualifiers.GetSize()); ++i)
        qualifiers[i]->SetOwner(this);
}

void QLMRole::FreeReadCopies()
{
    std::vector<QLMRole*> copies;
    // The shared list is emptied first, because each freed role's destructor edits that list; the
    // loop walks a private one that stays unchanged.
    copies.swap(ReadCopies());
    for (QLMRole* copy : copies)
    {
        // The qualifiers are the embedded role's: the copy only listed them.
        copy->GetParameters().RemoveAll();
        GarbageCollector::GetInstance()->Free(copy);
    }
}

void QLMRole::ForgetReadCopies()
{
    ReadCopies().clear();
}

// The name must be a C++ identifier. It is compared with other members only if the role is
// navigable and its holder is a QLMClass; otherwise the role does not count among a class's
// members here and takes the name at once.
BOOL QLMRole::Rename(const CString& name)
{
    if (!IsCppIdentifier(name))
        return FALSE;
    if (!m_navigable || m_roleClass == nullptr || !m_roleClass->IsA("QLMClass"))
    {
        SetName(name);
        return TRUE;
    }
    // Names, kinds and parameter counts only: no copies of inherited members.
    bool conflict = false;
    m_roleClass->ForEachMember(
        [&](QLMMember* member)
        {
            if (conflict || member == this || member == nullptr)
                return;
            if (member->GetName() == name && member->GetClassName() == "QLMRole")
            {
                QLMInheritableType* otherHolder = static_cast<QLMRole*>(member)->GetRoleClass();
                // A role of the same name is accepted only if another class holds it and this
                // role's class conforms to that class, as with a role inherited from a base. Two
                // such roles in one class conflict.
                conflict = !(otherHolder != m_roleClass && m_roleClass->ConformsTo(otherHolder));
                return;
            }
            // Methods and members with parameters never block the name; what remains, such as a
            // plain attribute, conflicts on an equal name.
            if (member->IsA("QLMMethod") || member->GetParameters().GetSize() != 0)
                return;
            conflict = member->GetName() == name;
        });
    if (conflict)
        return FALSE;
    SetName(name);
    return TRUE;
}

QLMProjectEntity* QLMRole::Clone()
{
    auto* copy = new QLMRole();
    CopyTo(copy);
    return copy;
}

void QLMRole::CopyTo(QLMProjectEntity* other)
{
    auto* target = dynamic_cast<QLMRole*>(other);
    if (target == nullptr)
        return;
    // The role class is shared with the copy, not cloned, and the multiplicity text is taken over
    // without being checked again. A target that is not a role was left untouched above.
    target->m_ordering = m_ordering;
    target->m_aggregation = m_aggregation;
    target->m_qualified = m_qualified;
    target->m_navigable = m_navigable;
    target->m_roleClass = m_roleClass;
    target->m_multiplicity.SetExpression(m_multiplicity.GetExpression());
    QLMMember::CopyTo(other);
}

bool QLMRole::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitRole(this);
}

namespace
{
const char* const kMultiplicityForm =
    " (expected numbers and ranges separated by commas, such as \"1\", \"0..1\", \"1..n\" or \"0..2, 5\": "
    "\"n\" or \"m\" stands for many, and \"*\" multiplies, as in \"2*3\")";
} // namespace

// All checks come before the text is stored, so a refusal keeps the old multiplicity. Answers 2
// and 3 are not refusals: the text is already taken, and the caller only has the ordering left to
// adjust.
int QLMRole::SetMultiplicity(const CString& text, CString& message)
{
    if (!m_navigable)
    {
        message = "Can't specify multiplicity for a nonnavigable association.";
        return 0;
    }
    CString parserMessage;
    std::unique_ptr<MultiplicityRangeList> list = RunGrammar(text, &parserMessage);
    if (list == nullptr)
    {
        message = "Multiplicity: " + parserMessage;
        // The form the grammar takes, beside the parser's own words.
        if (parserMessage.Find("syntax error") >= 0)
            message += kMultiplicityForm;
        return 0;
    }
    if (!list->IsDisjoint())
    {
        message = "Multiplicity: Overlapping ranges error";
        return 0;
    }
    // One range with an upper end above zero is enough: "0" is refused, "0..1" passes.
    bool nonzero = false;
    for (const MultiplicityRangeList::Range* r = list->GetFirst(); r != nullptr; r = r->next)
        nonzero = nonzero || r->high != 0;
    if (!nonzero)
    {
        message = "You can't have multiplicty zero!";
        return 0;
    }
    m_multiplicity.SetExpression(text);
    // Only the upper bound counts, so "0..1" is single: it answers 3 if an ordering is set, else
    // 1. "1..5" without an ordering answers 2.
    const bool single = list->GetUpperBound() == 1;
    if (!single && m_ordering == 0)
        return 2;
    if (single && m_ordering != 0)
        return 3;
    return 1;
}

// Looks at the upper bound alone, so "0..1" counts as single just like "1". The answers are kept
// per thread under the text itself, so a changed multiplicity simply looks up another key and
// nothing needs to be invalidated.
BOOL QLMRole::IsSingleValued()
{
    // The answer depends on the text alone; the OCL checks ask it for every
    // navigation, and a model holds few distinct multiplicity texts.
    thread_local std::unordered_map<std::string, bool> answers;
    const CString& text = m_multiplicity.GetExpression();
    const std::string key(text.GetString(), std::size_t(text.GetLength()));
    auto known = answers.find(key);
    if (known != answers.end())
        return known->second ? TRUE : FALSE;
    std::unique_ptr<MultiplicityRangeList> list = RunGrammar(text);
    const int upper = list != nullptr ? list->GetUpperBound() : 1;
    // Keeps the table from growing without limit; dropping all the answers costs no more than
    // parsing those texts again.
    if (answers.size() >= 256)
        answers.clear();
    answers.emplace(key, upper == 1);
    return upper == 1;
}

BOOL QLMRole::HasSeveralQualifiers()
{
    return GetParameters().GetSize() > 1;
}

// Writes one field per qualifier, then a comparison over the same fields in the same order. A
// qualifier "id" whose type has the label "int" becomes "int", a tab and "id;". The structure's
// name is fixed, whatever the role is called.
CString QLMRole::GenerateQualifierClass(CString& text)
{
    QLMParameterArray& qualifiers = GetParameters();
    text += "struct QualifierClass{\n\t\t";
    for (int i = 0; i < int(qualifiers.GetSize()); ++i)
    {
        QLMType* type = qualifiers[i]->GetType();
        text += (type != nullptr ? type->GetCppLabel() : CString()) + "\t" + qualifiers[i]->GetName() + ";\n\t\t";
    }
    text += "bool operator<(const QualifierClass& src)\n\t\t{\n\t\t\t";
    text += "return ";
    for (int i = 0; i < int(qualifiers.GetSize()); ++i)
    {
        if (i > 0)
            text += " && ";
        text += qualifiers[i]->GetName() + "<src." + qualifiers[i]->GetName();
    }
    text += ";\n\t\t};\n";
    text += "\t};\n";
    return "QualifierClass";
}
