/*
 * Keeps the stored state of a class box and turns the class's model into the texts and sizes that
 * layout and drawing need. Member texts come from the entity in three groups, are filtered by the
 * flags of the graphical record, and are measured into one extent per compartment. Measuring also
 * leaves the two line heights behind, so it has to precede code that steps or divides by them. A
 * box that is not own takes its drawing attributes from another symbol of the class before it is
 * measured. With no entity, the box falls back on its own name and member lists.
 */
#include "quilma/graphics/COMTClass.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>

IMPLEMENT_SERIAL(COMTClass, CNod, VERSIONABLE_SCHEMA | 37)


COMTClass::COMTClass()
{
    m_name = "Class";
    if (m_graphicalInfo == nullptr)
        SetGraphicalInfo(new CClassGraphicalInfo);
}

// The default constructor runs first, so the name and the record are set before the layout starts.
// Inside a constructor the virtual Place resolves to this class's version, even for a derived box.
COMTClass::COMTClass(int x, int y) : COMTClass()
{
    Place(x, y);
}

COMTClass::~COMTClass()
{
    if (!m_own)
        m_entityId = 0;
}

void COMTClass::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Loading reads these fields in the same order and widths, so an added field needs its own
        // schema test there.
        ar << WORD(m_nameOffset) << WORD(m_attributesOffset) << WORD(m_own ? 1 : 0);
        ar << LONG(m_attributeLineHeight) << LONG(m_methodLineHeight);
        ar << m_lowerHeight << m_separatorCopy;
        CNod::Serialize(ar);
        return;
    }
    // The class fields come before the record that normally takes the schema.
    UINT schema = UINT(GetSchema());
    // A schema of -1 is treated as not yet known: it is then taken from the archive and checked
    // before a field is read.
    if (GetSchema() == -1)
    {
        schema = ar.GetObjectSchema();
        RefuseNewerSchema(ar, this, schema);
    }
    WORD nameOffset = 0, attributesOffset = 0, own = 0;
    ar >> nameOffset >> attributesOffset >> own;
    m_nameOffset = nameOffset;
    m_attributesOffset = attributesOffset;
    m_own = own != 0;
    // A record below schema 2 ends after the three words, one of schema 2 after the line heights.
    // Fields that are not read keep the values they had, in a new box 1 for the heights and 0 for
    // the pair below.
    if (SchemaAtLeast(int(schema), 2))
    {
        LONG attributeHeight = 0, methodHeight = 0;
        ar >> attributeHeight >> methodHeight;
        // Hit tests divide by them: a file's height below 1 reads as 1.
        m_attributeLineHeight = std::max<LONG>(attributeHeight, 1);
        m_methodLineHeight = std::max<LONG>(methodHeight, 1);
    }
    if (SchemaAtLeast(int(schema), 3))
        ar >> m_lowerHeight >> m_separatorCopy;
    ar.SetObjectSchema(schema);
    CNod::Serialize(ar);
    // The node record may have brought no graphical info or one of another kind; the box needs the
    // class kind for its group flags and fonts.
    if (m_graphicalInfo == nullptr || !m_graphicalInfo->IsKindOf(RUNTIME_CLASS(CClassGraphicalInfo)))
        SetGraphicalInfo(new CClassGraphicalInfo);
}

// Replaces a missing record or one of another kind before the cast, so even a plain query can
// change the box's record.
CClassGraphicalInfo* COMTClass::GetClassInfo()
{
    if (m_graphicalInfo == nullptr || !m_graphicalInfo->IsKindOf(RUNTIME_CLASS(CClassGraphicalInfo)))
        SetGraphicalInfo(new CClassGraphicalInfo);
    return static_cast<CClassGraphicalInfo*>(m_graphicalInfo);
}

QLMClass* COMTClass::GetClass()
{
    QLMProjectEntity* entity = GetEntity();
    return entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMClass)) ? static_cast<QLMClass*>(entity) : nullptr;
}

// When the class has no other usable symbol, or the one found is this box itself, the box silently
// keeps the record it has.
void COMTClass::RefreshReferenceInfo()
{
    if (m_own || m_entityId == 0)
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (application == nullptr)
        return;
    CObiectGrafic* first = application->FindSymbol(m_entityId);
    if (first == nullptr || first == this || first->GetGraphicalInfo() == nullptr ||
        !first->GetGraphicalInfo()->IsKindOf(RUNTIME_CLASS(CClassGraphicalInfo)))
        return;
    auto* source = static_cast<CClassGraphicalInfo*>(first->GetGraphicalInfo());
    // This writes to the other symbol's own record, not to a copy of it.
    source->SetChangeCode(0);
    GetClassInfo()->CopyFrom(source);
}

CString COMTClass::GetShownName(BOOL* italic)
{
    QLMProjectEntity* entity = GetEntity();
    if (entity == nullptr)
    {
        *italic = m_abstract;
        return m_name;
    }
    QLMClass* cls = GetClass();
    *italic = cls != nullptr && cls->GetAbstract() != 0;
    return entity->GetName();
}

// The compared identifier stays 0 for a box without entity, a library class and an entity without
// owner. A library class of project "Bank" reads "Bank library".
CString COMTClass::GetModuleText(QLMKERNELID* comparedId)
{
    *comparedId = 0;
    QLMProjectEntity* entity = GetEntity();
    if (entity == nullptr)
        return "Module...";
    if (m_entityId >= 2000000000u) // library entities
    {
        QLMProject* project = entity->GetProject();
        return (project != nullptr ? project->GetName() : CString()) + " library";
    }
    QLMProjectEntity* owner = entity->GetOwner();
    if (owner == nullptr)
        return CString();
    *comparedId = owner->GetId();
    return owner->GetName();
}

// A reference whose owner is entity 12 is name-only on the diagram of entity 12 and qualified on
// that of 15. Draw repeats this comparison for the name and the members, so the two must change
// together.
BOOL COMTClass::IsNameOnly()
{
    if (m_own || m_document == nullptr)
        return FALSE;
    QLMKERNELID compared = 0;
    GetModuleText(&compared);
    return m_document->GetDiagramEntity() == compared;
}

BOOL COMTClass::ShowsParameters()
{
    return GetClassInfo()->GetMethodParameters() != 0;
}

// Cuts between the first "(" and the last ")". For "op(int a) : int" p is 2 and q is 8, so "op(",
// " ..." and the last 7 characters are joined. Empty parentheses, as in "op()", leave the line as
// it is.
CString COMTClass::AbbreviateParameters(const CString& line)
{
    const int p = line.Find('(');
    const int q = line.ReverseFind(')');
    if (p < 0 || q < 0 || q == p + 1 || q < p)
        return line;
    return line.Left(p + 1) + " ..." + line.Right(line.GetLength() - q);
}

void COMTClass::GetShownGroups(BOOL attributes, BOOL* publicShown, BOOL* protectedShown, BOOL* privateShown)
{
    CClassGraphicalInfo* info = GetClassInfo();
    if (attributes)
    {
        *publicShown = info->GetPublicAttributes();
        *protectedShown = info->GetProtectedAttributes();
        *privateShown = info->GetPrivateAttributes();
    }
    else
    {
        *publicShown = info->GetPublicMethods();
        *protectedShown = info->GetProtectedMethods();
        *privateShown = info->GetPrivateMethods();
    }
}

// The caller passes an array of three lists, filled in the order public, protected, private; the
// flag arrays use the same order. Without a class they stay untouched.
void COMTClass::GetGroupTexts(BOOL attributes, CStringArray* lists)
{
    QLMClass* cls = GetClass();
    if (cls == nullptr)
        return;
    if (attributes)
        cls->GetAttributeTexts(&lists[0], &lists[1], &lists[2]);
    else
        cls->GetMethodTexts(&lists[0], &lists[1], &lists[2]);
}

// The flags are set even when no list is given. Lines are appended without clearing the list, and
// the fallback lines of a box without entity are added whatever the flags say.
void COMTClass::GetAttributeLines(BOOL* publicShown, BOOL* protectedShown, BOOL* privateShown, CStringArray* lines)
{
    GetShownGroups(TRUE, publicShown, protectedShown, privateShown);
    if (lines == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "lines");
        return;
    }
    if (GetEntity() == nullptr)
    {
        lines->Append(m_fallbackAttributes);
        return;
    }
    CStringArray lists[3];
    GetGroupTexts(TRUE, lists);
    const BOOL shown[3] = {*publicShown, *protectedShown, *privateShown};
    for (int g = 0; g < 3; ++g)
        if (shown[g])
            lines->Append(lists[g]);
}

void COMTClass::GetMethodLines(BOOL* publicShown, BOOL* protectedShown, BOOL* privateShown, CStringArray* lines)
{
    GetShownGroups(FALSE, publicShown, protectedShown, privateShown);
    if (lines == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "lines");
        return;
    }
    if (GetEntity() == nullptr)
    {
        lines->Append(m_fallbackMethods);
        return;
    }
    CStringArray lists[3];
    GetGroupTexts(FALSE, lists);
    const BOOL shown[3] = {*publicShown, *protectedShown, *privateShown};
    for (int g = 0; g < 3; ++g)
        if (shown[g])
            lines->Append(lists[g]);
}

// With all three groups off, or a font that cannot be selected, the answer is the fixed minimum of
// width 0, and the stored line height keeps its earlier value.
CSize COMTClass::GetMembersExtent(BOOL attributes)
{
    RefreshReferenceInfo();
    BOOL pub = FALSE, prot = FALSE, priv = FALSE;
    CStringArray lines;
    if (attributes)
        GetAttributeLines(&pub, &prot, &priv, &lines);
    else
        GetMethodLines(&pub, &prot, &priv, &lines);
    CSize result(0, attributes ? 13 : 10);
    if (!pub && !prot && !priv)
        return result;
    LOGFONT font{};
    if (attributes)
        GetClassInfo()->GetAttributesFont(&font);
    else
        GetClassInfo()->GetMethodsFont(&font);
    ClassMeasure measure;
    if (!measure.SelectFont(font))
        return result;
    const BOOL parameters = ShowsParameters();
    int width = 0;
    for (int i = 0; i < int(lines.GetSize()); ++i)
    {
        // Measured in the same short or full form that DrawMemberGroup paints, or the width would
        // belong to another text.
        const CString line = parameters ? lines[i] : AbbreviateParameters(lines[i]);
        width = std::max(width, int(measure.Extent(line).cx));
    }
    const int lineHeight = measure.LineHeight("gT");
    if (attributes)
        m_attributeLineHeight = std::max(lineHeight, 1);
    else
        m_methodLineHeight = std::max(lineHeight, 1);
    // Three lines of height 14 give 42; a shown compartment without lines still gets 6.
    int height = lineHeight * int(lines.GetSize());
    if (height == 0)
        height = 6;
    return CSize(width + 10, height);
}

// The compartments lie one above the other: 130 by 42 and 90 by 28 give 130 by 70.
CSize COMTClass::GetCompartmentsExtent()
{
    const CSize a = GetMembersExtent(TRUE);
    const CSize m = GetMembersExtent(FALSE);
    return CSize(std::max(a.cx, m.cx), a.cy + m.cy);
}
