/*
 * Lays out and paints the box of an instantiated template class and ties it to the class's other
 * symbols. A box that is not principal copies its drawing attributes from the symbol the
 * application finds for the entity, and may name the owning module. Place measures the texts and
 * sets m_bounds, which Draw then fills from the upper edge down, y growing upward. Deleting,
 * showing or promoting a box also reaches other symbols, through the open documents and the
 * application.
 */
#include "quilma/graphics/COMTInstantiatedClass.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>
#include <utility>

IMPLEMENT_SERIAL(COMTInstantiatedClass, CNod, VERSIONABLE_SCHEMA | 37)

namespace
{
enum : UINT
{
    ID_PROPERTIES = 31095,
    ID_SET_PRINCIPAL = 32839,
};

IKernelApplication* KernelApplication()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

// The generic derivations attached to the entity.
std::vector<QLMRelation*> Derivations(QLMProjectEntity* entity)
{
    std::vector<QLMRelation*> found;
    auto* diagramEntity = dynamic_cast<QLMDiagramEntity*>(entity);
    // An entity that is null or cannot hold relations gives an empty list, so callers can loop
    // over the result without a test.
    if (diagramEntity == nullptr)
        return found;
    QLMRelationArray& relations = diagramEntity->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
        if (relations[i] != nullptr && relations[i]->GetClassName() == "QLMGenericDerivation")
            found.push_back(relations[i]);
    return found;
}

// Text into a rectangle given with y upward, normalised, its lower edge
// moved 4 further down, handed over with top and bottom exchanged.
void DrawInstantiationUpward(CDC* dc, const CString& text, CRect rect)
{
    // Normalising makes top the smaller number, which is the lower edge when y grows upward. A
    // rectangle with top 100 and bottom 40 becomes 40 and 100, then 36 and 100, and reaches
    // DrawText as top 100 and bottom 36.
    rect.NormalizeRect();
    rect.top -= 4;
    std::swap(rect.top, rect.bottom);
    dc->DrawText(text, &rect, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
}
} // namespace

COMTInstantiatedClass::COMTInstantiatedClass()
{
    // GetShownName falls back to this text while the box has no entity or there is no kernel.
    m_name = "InstClass<Type>";
    if (m_graphicalInfo == nullptr)
        SetGraphicalInfo(new CClassGraphicalInfo);
}

COMTInstantiatedClass::COMTInstantiatedClass(int x, int y) : COMTInstantiatedClass()
{
    Place(x, y);
}

COMTInstantiatedClass::~COMTInstantiatedClass()
{
    // This body runs before the base destructor, which therefore finds the entity id 0 for a box
    // that is not principal.
    if (!m_principal)
        m_entityId = 0;
}

void COMTInstantiatedClass::Serialize(CArchive& ar)
{
    // The flag stands ahead of the node record in the archive, so it must be read before
    // CNod::Serialize or the following fields would shift.
    if (ar.IsStoring())
    {
        ar << WORD(m_principal ? 1 : 0);
    }
    else
    {
        WORD principal = 0;
        ar >> principal;
        m_principal = principal != 0;
    }
    CNod::Serialize(ar);
    // The node record may leave no graphical info or one of another type; the drawing code needs a
    // CClassGraphicalInfo.
    if (!ar.IsStoring() &&
        (m_graphicalInfo == nullptr || !m_graphicalInfo->IsKindOf(RUNTIME_CLASS(CClassGraphicalInfo))))
        SetGraphicalInfo(new CClassGraphicalInfo);
}

CClassGraphicalInfo* COMTInstantiatedClass::GetClassInfo()
{
    // The type test makes the cast below valid. Info of another type is replaced, so a pointer to
    // the old info must not be kept across this call.
    if (m_graphicalInfo == nullptr || !m_graphicalInfo->IsKindOf(RUNTIME_CLASS(CClassGraphicalInfo)))
        SetGraphicalInfo(new CClassGraphicalInfo);
    return static_cast<CClassGraphicalInfo*>(m_graphicalInfo);
}

void COMTInstantiatedClass::RefreshInfo()
{
    // A principal box keeps its own attributes. Another box also keeps them when the lookup finds
    // nothing, finds this very box, or finds a symbol without class info. Otherwise the source's
    // change code is reset and its attributes are copied over.
    if (m_principal || m_entityId == 0)
        return;
    IKernelApplication* application = KernelApplication();
    CObiectGrafic* first = application != nullptr ? application->FindSymbol(m_entityId) : nullptr;
    if (first == nullptr || first == this || first->GetGraphicalInfo() == nullptr ||
        !first->GetGraphicalInfo()->IsKindOf(RUNTIME_CLASS(CClassGraphicalInfo)))
        return;
    auto* source = static_cast<CClassGraphicalInfo*>(first->GetGraphicalInfo());
    source->SetChangeCode(0);
    GetClassInfo()->CopyFrom(source);
}

CString COMTInstantiatedClass::GetShownName()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (GetEntity() == nullptr || kernel == nullptr)
        return m_name;
    return kernel->GetDisplayText(m_entityId);
}

CString COMTInstantiatedClass::GetFromText()
{
    if (m_principal || m_document == nullptr)
        return CString();
    // Without an entity the owner id stays 0 and the module reads "Module...". For an owner
    // "Billing" with id 7, a diagram of entity 9 shows "(from Billing)", while the diagram of
    // entity 7 itself shows nothing.
    QLMKERNELID ownerId = 0;
    CString module = "Module...";
    if (m_entityId != 0)
    {
        QLMProjectEntity* entity = GetEntity();
        QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
        module = owner != nullptr ? owner->GetName() : CString();
        ownerId = owner != nullptr ? owner->GetId() : 0;
    }
    if (m_document->GetDiagramEntity() == ownerId)
        return CString();
    return "(from " + module + ")";
}

void COMTInstantiatedClass::Place(int x, int y)
{
    CNod::Place(x, y);
    // The attributes are refreshed before measuring because the text font below comes from them.
    RefreshInfo();
    CClassGraphicalInfo* info = GetClassInfo();
    QLMProjectEntity* entity = GetEntity();
    Stereotype* stereotype = entity != nullptr ? entity->GetStereotype() : nullptr;
    ClassMeasure measure;
    int stereotypeHeight = 0;
    int s = 0;
    BOOL icon = FALSE;
    if (stereotype != nullptr)
    {
        icon = stereotype->GetIcon() != nullptr && stereotype->GetIcon()->GetHandle();
        LOGFONT font{};
        CStereotypeGraphicalInfo* label = stereotype->GetLabelInfo();
        // If a font cannot be selected the method leaves here, and m_bounds stays as CNod::Place
        // left it.
        if (label == nullptr || !measure.SelectFont(*label->GetFont(&font)))
            return;
        // The stereotype is measured while its own font is selected; the text font chosen further
        // down replaces it for the name and module lines.
        const CSize extent = measure.Extent("<< " + stereotype->GetName() + " >>");
        stereotypeHeight = int(extent.cy) + measure.ExternalLeading();
        // The icon is 16 high, so a label in a smaller font must not make the row lower than that.
        // Its 16 units of width are added to the box below.
        if (icon)
            stereotypeHeight = std::max(stereotypeHeight, 16);
        s = int(extent.cx);
    }
    LOGFONT font{};
    info->GetTextFont(&font);
    if (!measure.SelectFont(font))
        return;
    const CSize name = measure.Extent(GetShownName());
    int w = std::max<int>(s, name.cx);
    // The name row takes at least 20 units, even for a small font.
    int h = std::max<int>(name.cy, 20) + stereotypeHeight;
    if (icon)
        w += 16;
    const CString from = GetFromText();
    if (!from.IsEmpty())
    {
        const CSize extent = measure.Extent(from);
        h += int(extent.cy) + measure.ExternalLeading();
        w = std::max<int>(w, extent.cx);
    }
    // A name 80 wide and 16 high, with no other rows, gives w 92 and h 20. At (100,100) the box
    // runs from 53 to 147 and 90 to 110, then 51 to 149 and 88 to 112 after inflating. Texts of 49
    // or less all end at w 60.
    w = w > 49 ? w + 2 : 50;
    w += 10;
    CRect r(x - w / 2 - 1, y - h / 2, x + w / 2 + 1, y + h / 2);
    r.NormalizeRect();
    r.InflateRect(2, 2);
    m_bounds = r;
}

void COMTInstantiatedClass::DrawOutline(CDC* dc)
{
    RefreshInfo();
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void COMTInstantiatedClass::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    if (!normal)
    {
        // R2_NOT inverts the pixels, so drawing the same rectangle a second time removes it.
        dc->SetROP2(R2_NOT);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        const CRect saved = m_bounds;
        // DrawOutline reads m_bounds, so the drag rectangle is lent to it and the real bounds come
        // back right after.
        m_bounds = m_dragRect;
        DrawOutline(dc);
        m_bounds = saved;
        dc->SetROP2(R2_COPYPEN);
        if (oldBrush != nullptr)
            dc->SelectObject(oldBrush);
        return;
    }
    RefreshInfo();
    CClassGraphicalInfo* info = GetClassInfo();
    COLORREF fill = COLORREF(info->GetFillColor());
    if (GraphicsOptions::GetShowBack() && m_document != nullptr)
        fill ^= m_document->GetFillColor();
    CBrush brush;
    CPen pen;
    if (!brush.CreateSolidBrush(fill) || !pen.CreatePen(PS_SOLID, 0, COLORREF(info->GetBorderColor())))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    // With the background shown the box takes two passes. The first fills without a border and
    // merges the colour with what is already on the surface; the second, after the null brush is
    // selected, draws the border alone in the normal mode. Otherwise one pass does both.
    if (GraphicsOptions::GetShowBack())
    {
        CGdiObject* before = dc->SelectStockObject(NULL_PEN);
        dc->SetROP2(R2_MERGEPEN);
        DrawOutline(dc);
        dc->SetROP2(R2_COPYPEN);
        if (before != nullptr)
            dc->SelectObject(before);
        // The returned brush is not needed, since oldBrush already holds the one to restore at the
        // end.
        dc->SelectStockObject(NULL_BRUSH);
    }
    DrawOutline(dc);

    dc->SetBkMode(TRANSPARENT);
    QLMProjectEntity* entity = GetEntity();
    Stereotype* stereotype = entity != nullptr ? entity->GetStereotype() : nullptr;
    CFont labelFont;
    CFont textFont;
    CFont* oldFont = nullptr;
    int f = 0;
    int w = 0;
    // A missing label or a label font that cannot be made clears this flag, and then the name and
    // module lines are left out too.
    bool fontsMade = true;
    if (stereotype != nullptr)
    {
        const BOOL icon = stereotype->GetIcon() != nullptr && stereotype->GetIcon()->GetHandle();
        w = icon ? 16 : 0;
        LOGFONT font{};
        CStereotypeGraphicalInfo* label = stereotype->GetLabelInfo();
        if (label != nullptr)
            label->GetFont(&font);
        font = TerminatedFont(font);
        if (label == nullptr || !labelFont.CreateFontIndirect(&font))
        {
            fontsMade = false;
        }
        else
        {
            // A negative lfHeight is a character height, so -12 gives f 12. With m_bounds.bottom
            // at 200 the label band runs from 199 down to 187 and the name starts at 182. Without
            // a stereotype f stays 0 and the name starts at 194.
            f = -font.lfHeight;
            oldFont = dc->SelectObject(&labelFont);
            dc->SetTextColor(COLORREF(label->GetColor()));
            CRect rect(m_bounds.left + 1, m_bounds.bottom - 1, m_bounds.right - w - 1, m_bounds.bottom - f - 1);
            rect.NormalizeRect();
            // DrawText needs top to be the upper edge, which is the larger value here, so the
            // normalised edges are exchanged.
            std::swap(rect.top, rect.bottom);
            dc->DrawText("<< " + stereotype->GetName() + " >>", &rect, DT_CENTER | DT_NOPREFIX);
            if (icon)
            {
                CRect iconRect(m_bounds.right - 17, m_bounds.bottom - 1, m_bounds.right - 1, m_bounds.bottom - 17);
                stereotype->GetIcon()->Draw(dc, &iconRect, nullptr);
            }
        }
    }
    LOGFONT font{};
    info->GetTextFont(&font);
    font = TerminatedFont(font);
    if (fontsMade && textFont.CreateFontIndirect(&font))
    {
        CFont* before = dc->SelectObject(&textFont);
        // oldFont must be the font that was selected on entry. If the label font has already
        // replaced it, before is just that label font and is not kept.
        if (oldFont == nullptr)
            oldFont = before;
        dc->SetTextColor(COLORREF(info->GetTextColor()));
        const CString name = GetShownName();
        DrawInstantiationUpward(dc, name, CRect(m_bounds.left + 1, m_bounds.bottom - f - 6, m_bounds.right - w - 1, m_bounds.top + 1));
        const CString from = GetFromText();
        if (!from.IsEmpty())
        {
            TEXTMETRIC metrics{};
            dc->GetTextMetrics(&metrics);
            const int step = int(dc->GetTextExtent(name).cy) + int(metrics.tmExternalLeading) + 3;
            DrawInstantiationUpward(dc, from,
                       CRect(m_bounds.left + 1, m_bounds.bottom - f - 6 - step, m_bounds.right - w - 1,
                             m_bounds.top + 1));
        }
    }
    // The background mode and text colour are set to fixed values here, not to those found on
    // entry.
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(0);
    // The fonts, brush and pen are locals, so the earlier objects go back into the context before
    // their destructors run.
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

void COMTInstantiatedClass::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    std::vector<UINT> grayed;
    QLMProjectEntity* entity = GetEntity();
    if (!m_principal && entity != nullptr && entity->IsLibraryEntity())
        grayed.push_back(ID_SET_PRINCIPAL);
    if (!HasProperties())
        grayed.push_back(ID_PROPERTIES);
    // The point arrives in logical units; it becomes device units and then screen coordinates, in
    // that order, for the popup menu.
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(m_principal ? 9 : 19, point, grayed, {});
}

BOOL COMTInstantiatedClass::Shows(QLMKERNELID id)
{
    if (id == m_entityId)
        return TRUE;
    // An id of 0 on either side must not match a derivation, and a box that is not principal
    // stands for its entity alone.
    if (!m_principal || id == 0 || m_entityId == 0)
        return FALSE;
    QLMProjectEntity* entity = GetEntity();
    for (QLMRelation* derivation : Derivations(entity))
        if (derivation->GetId() == id && (derivation->GetSource() == entity || derivation->GetTarget() == entity))
            return TRUE;
    return FALSE;
}

BOOL COMTInstantiatedClass::PrepareToDelete()
{
    BOOL result = CNod::PrepareToDelete();
    // Deleting a box that is not principal touches no other symbol.
    if (!m_principal || m_entityId == 0)
        return result;
    if (m_document != nullptr)
    {
        for (CObiectGrafic* other : m_document->GetObjects())
        {
            if (other == nullptr || other == this || other->IsSelected() || other->GetEntityId() == 0 ||
                !Shows(other->GetEntityId()))
                continue;
            // The symbol is selected before its own PrepareToDelete runs, so a nested walk over
            // the same objects skips it by the IsSelected test. A FALSE from one symbol is
            // remembered in the result, but the walk goes on.
            other->Select();
            if (!other->PrepareToDelete())
                result = FALSE;
        }
    }
    if (IDiagramShell* shell = GetDiagramShell())
    {
        for (IGraficDoc* document : shell->GetOpenDocuments())
        {
            // The box's own document was handled by the loop above.
            if (document == nullptr || document == m_document)
                continue;
            document->DeleteSymbolsOf(m_entityId);
            document->SetModifiedFlag(TRUE);
        }
    }
    return result;
}

void COMTInstantiatedClass::Show(BOOL visible, BOOL withLines)
{
    CNod::Show(visible, withLines);
    IKernelApplication* application = KernelApplication();
    QLMProjectEntity* entity = GetEntity();
    if (application == nullptr || entity == nullptr)
        return;
    // A derivation without a symbol is passed over; the rest take the same visibility as the box.
    for (QLMRelation* derivation : Derivations(entity))
        if (CObiectGrafic* line = application->FindSymbol(derivation->GetId()))
            line->SetVisible(visible);
    // Hiding ends here, so the template's symbol stays as it is.
    if (!visible || !entity->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        return;
    QLMTemplateClass* shape = static_cast<QLMInstantiatedClass*>(entity)->GetTemplateClass();
    CObiectGrafic* symbol = shape != nullptr ? application->FindSymbol(shape->GetId()) : nullptr;
    // The comparison of visibility keeps Show from being called on a template symbol that is
    // already shown.
    if (symbol != nullptr && symbol != this && symbol->IsVisible() != visible)
        symbol->Show(visible, withLines);
}

void COMTInstantiatedClass::MakePrincipal()
{
    // The old principal boxes are cleared before this one is set. The walk may find this box too,
    // so setting the flag first could lose it again.
    if (IDiagramShell* shell = GetDiagramShell())
    {
        for (IGraficDoc* document : shell->GetOpenDocuments())
        {
            CObiectGrafic* symbol = document != nullptr ? document->FindSymbolOf(m_entityId) : nullptr;
            auto* box = dynamic_cast<COMTInstantiatedClass*>(symbol);
            if (box == nullptr || !box->m_principal)
                continue;
            box->m_principal = FALSE;
            document->SetModifiedFlag(TRUE);
            document->UpdateAllViews(0);
        }
    }
    m_principal = TRUE;
    QLMKernelInterface* kernel = GetKernelInterface();
    // The class is moved when a project, an entity and a document are all present; without them
    // just the flag changes.
    if (kernel != nullptr && kernel->GetProject() != nullptr && m_entityId != 0 && m_document != nullptr)
        kernel->MoveClass(m_entityId, m_document->GetDiagramEntity());
}

BOOL COMTInstantiatedClass::HasBaseTypes()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // With no project or no entity the answer is FALSE and the kernel is not asked for a count.
    if (kernel == nullptr || kernel->GetProject() == nullptr || m_entityId == 0)
        return FALSE;
    return kernel->GetBaseTypeCount(m_entityId) != 0;
}
