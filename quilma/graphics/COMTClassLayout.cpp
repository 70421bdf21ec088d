// The class box's layout, hit tests, member lookup, popup menu and tooltip.

#include "quilma/graphics/COMTClass.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>

namespace
{
// Side of the square kept for a stereotype icon: Place adds it to the title width and uses it as
// the least height of the stereotype line.
constexpr int kIcon = 16;

enum : UINT
{
    ID_NEW_ATTRIBUTE = 32916,
    ID_NEW_METHOD = 32917,
    ID_GOTO_STATE_DIAGRAM = 31083,
    ID_SET_PRINCIPAL = 32839,
    ID_PROPERTIES = 31095,
};

// The rectangle centred on the point, normalised and widened by 2.
CRect CentredBox(int x, int y, int w, int h)
{
    // Integer halving applies first: w 57 and h 40 at (100, 100) give 71..129 by 80..120, then the
    // inflation gives 69..131 by 78..122, a box 62 wide and 44 high.
    CRect r(x - w / 2 - 1, y - h / 2, x + w / 2 + 1, y + h / 2);
    r.NormalizeRect();
    r.InflateRect(2, 2);
    return r;
}

// Each axis on its own: the remembered bounds where they are larger, unless
// they are what the previous layout gave (fitted, updated here): then the box
// follows its contents.
CRect FinalBounds(const CRect& before, const CRect& laid, CSize& fitted)
{
    CRect result = laid;
    // Suppose the box was 120 wide and the new layout needs 90. If fitted.cx is 120, that width
    // came from a layout, so the box shrinks to 90 and fitted.cx becomes 90. If fitted.cx is 100,
    // the 120 was set some other way and both old edges stay.
    if (before.Width() > laid.Width() && before.Width() != fitted.cx)
    {
        result.left = before.left;
        result.right = before.right;
    }
    else
    {
        fitted.cx = laid.Width();
    }
    if (before.Height() > laid.Height() && before.Height() != fitted.cy)
    {
        result.top = before.top;
        result.bottom = before.bottom;
    }
    else
    {
        fitted.cy = laid.Height();
    }
    return result;
}
} // namespace

// Measures the texts font by font, then sets the box and the offsets that the hit tests read. Both
// offsets run from m_bounds.bottom towards smaller y: the name comes first, then the attributes,
// then the methods. A font that cannot be selected ends the layout early, and the fields not yet
// assigned keep their values.
void COMTClass::Place(int x, int y)
{
    // With resizing off, the base placement runs before b0 is taken, so FinalBounds compares
    // against the size it leaves. With resizing on, b0 is taken before any base placement.
    if (!GraphicsOptions::GetRedimensionClasses())
        CNod::Place(x, y);
    RefreshReferenceInfo();
    QLMProjectEntity* entity = GetEntity();
    Stereotype* stereotype = entity != nullptr ? entity->GetStereotype() : nullptr;
    const CRect b0 = m_bounds;
    const WORD a0 = m_attributesOffset;
    CNod::Place(x, y);

    BOOL italic = FALSE;
    CString name = GetShownName(&italic);
    if (name.IsEmpty())
        name = "a";
    ClassMeasure measure;
    int stereotypeHeight = 0;
    int s = 0;
    const BOOL icon = stereotype != nullptr && stereotype->GetIcon() != nullptr && stereotype->GetIcon()->GetHandle();
    if (stereotype != nullptr)
    {
        LOGFONT labelFont{};
        if (stereotype->GetLabelInfo() == nullptr || stereotype->GetLabelInfo()->GetFont(&labelFont) == nullptr ||
            !measure.SelectFont(labelFont))
            return;
        const CSize extent = measure.Extent("<< " + stereotype->GetName() + " >>");
        stereotypeHeight = int(extent.cy) + measure.ExternalLeading();
        if (icon)
            stereotypeHeight = std::max(stereotypeHeight, kIcon);
        s = int(extent.cx);
    }
    m_stereotypeHeight = WORD(stereotypeHeight);

    LOGFONT textFont{};
    GetClassInfo()->GetTextFont(&textFont);
    textFont.lfItalic = italic ? 1 : 0;
    if (!measure.SelectFont(textFont))
        return;
    const CSize nameExtent = measure.Extent(name);
    m_titleWidth = std::max(s, int(nameExtent.cx));
    m_titleIcon = icon ? kIcon : 0;
    int w = std::max(s, int(nameExtent.cx)) + (icon ? kIcon : 0);
    // The minimum replaces the margin: a stereotype of 40, a name of 60 and an icon give 76, then
    // 78, while 49 becomes 50.
    w = w < 50 ? 50 : w + 2;
    const int h = int(nameExtent.cy);

    // A reference box also measures its module-qualified name. m_nameOffset takes that line's
    // height before the line may be cleared, so clearing it affects only the widths.
    if (!m_own)
    {
        QLMKERNELID compared = 0;
        const CString module = GetModuleText(&compared);
        textFont.lfItalic = 0;
        if (!measure.SelectFont(textFont))
            return;
        CSize line = measure.Extent(module + "::" + name);
        m_nameOffset = WORD(int(line.cy) + measure.ExternalLeading() + stereotypeHeight);
        const BOOL nameOnly = m_document != nullptr && m_document->GetDiagramEntity() == compared;
        if (m_document == nullptr || nameOnly)
            line = CSize(0, 0);
        m_titleWidth = std::max(m_titleWidth, int(line.cx));
        w = std::max(w, int(line.cx));
        w = w < 50 ? 50 : w + 10;
        const CRect r = CentredBox(x, y, w, h + stereotypeHeight);
        m_bounds = FinalBounds(b0, r, m_fittedSize);
        // When the earlier box is taller than this layout, the offset saved before the base
        // placement is put back.
        if (b0.Height() > r.Height())
            m_attributesOffset = a0;
        m_lowerHeight = float(m_bounds.bottom - m_bounds.top - m_nameOffset);
        m_separatorCopy = float(m_attributesOffset);
        // A name-only box has no compartments to measure and ends here; other references go on,
        // and their bounds and offsets are set again below.
        if (nameOnly)
            return;
    }

    // The stereotype line counts once, also for a reference (its line above
    // already added it to the name height).
    const CSize c = GetCompartmentsExtent();
    const CSize a = GetMembersExtent(TRUE);
    const int total = h + stereotypeHeight + int(c.cy);
    const int bw = std::max(w, int(c.cx)) + 5;
    // With a name height of 16, a stereotype line of 14 and attributes 30 high, the name ends 32
    // from the bottom edge and the attributes end at 61. HitTestPart and GetEntityAt rely on
    // exactly these two distances.
    m_nameOffset = WORD(h + stereotypeHeight + 2);
    m_attributesOffset = WORD(h + stereotypeHeight + int(a.cy) + 1);
    m_bounds = FinalBounds(b0, CentredBox(x, y, bw, total), m_fittedSize);
    // Has to follow FinalBounds, because a larger height kept from before adds to the part beyond
    // the name.
    m_lowerHeight = float(m_bounds.bottom - m_bounds.top - m_nameOffset);
    m_separatorCopy = float(m_attributesOffset);
}

// Drops a size kept from before by collapsing the box to zero width and height: FinalBounds then
// finds neither axis larger than the layout and takes the measured size. The centre is read first
// because the collapse would lose it.
void COMTClass::FitToContents()
{
    if (!GraphicsOptions::GetRedimensionClasses())
        return;
    const CPoint centre = GetCenter();
    m_bounds.right = m_bounds.left;
    m_bounds.bottom = m_bounds.top;
    Place(centre.x, centre.y);
}

void COMTClass::ResizeByHandle(int n, int dx, int dy)
{
    CNod::ResizeByHandle(n, dx, dy);
    // The name compartment must stay whole: with bottom 200 and m_nameOffset 32, a top dragged to
    // 180 goes back to 168. Only top and right are corrected, so the bottom and left edges stay
    // where the base class put them.
    if (m_bounds.top > m_bounds.bottom - m_nameOffset)
        m_bounds.top = m_bounds.bottom - m_nameOffset;
    if (m_bounds.right - m_bounds.left < 15)
        m_bounds.right = m_bounds.left + 15;
    m_dragRect = m_bounds;
}

int COMTClass::HitTestSizeHandle(int x, int y)
{
    // The last handle whose square holds the point decides.
    static const int cursors[9] = {0, 3, 2, 4, 1, 3, 2, 4, 1};
    // Index 0 yields 0, no handle. Handles n and n + 4 share a cursor number, so HitTestHandle has
    // to stay within 0 to 8.
    return cursors[HitTestHandle(x, y)];
}

// Returns 0 for the outer 5 units and beyond, 1 for the name, 2 for the attributes and 3 for the
// methods. With bottom 200 and offsets 32 and 61, y 169 is in the name, 168 and 139 are in the
// attributes and 138 is in the methods.
int COMTClass::HitTestPart(int x, int y)
{
    CRect inner = m_bounds;
    inner.DeflateRect(5, 5);
    if (x < inner.left || x > inner.right || y < inner.top || y > inner.bottom)
        return 0;
    if (y > m_bounds.bottom - m_nameOffset)
        return 1;
    if (y < m_bounds.bottom - m_attributesOffset)
        return 3;
    return 2;
}

// Resolves a point to the class, an attribute, a method or something within a method's parameters.
// The border, the name and a name-only box all give the class itself, as do the compartments when
// there is no class object.
QLMKERNELID COMTClass::GetEntityAt(int x, int y)
{
    RefreshReferenceInfo();
    if (IsNameOnly())
        return m_entityId;
    CRect inner = m_bounds;
    inner.DeflateRect(5, 5);
    if (x < inner.left || x > inner.right || y < inner.top || y > inner.bottom)
        return m_entityId;
    QLMClass* cls = GetClass();
    CClassGraphicalInfo* info = GetClassInfo();
    if (y < m_bounds.bottom - m_attributesOffset)
    {
        if (cls == nullptr)
            return m_entityId;
        // Rows count from the separator towards smaller y: with the separator at 139 and lines of
        // 14, y 130 is row 0 and y 120 is row 1. The lower limit of 1 prevents a division by zero
        // while no line height is set.
        const int i = (m_bounds.bottom - m_attributesOffset - y) / std::max(m_methodLineHeight, 1);
        const QLMKERNELID id =
            cls->GetShownMethodId(i, info->GetPublicMethods(), info->GetProtectedMethods(), info->GetPrivateMethods());
        QLMKernelInterface* kernel = GetKernelInterface();
        QLMProjectEntity* found = kernel != nullptr ? kernel->GetEntity(id) : nullptr;
        if (found == nullptr || !found->IsKindOf(RUNTIME_CLASS(QLMMember)))
            return id;
        LOGFONT font{};
        info->GetMethodsFont(&font);
        ClassMeasure measure;
        // Without the methods font the text cannot be measured, so the answer stays at the whole
        // method.
        if (!measure.SelectFont(font))
            return id;
        font = TerminatedFont(font);
        // The member measures its own text, so x is passed relative to the box's left edge.
        return static_cast<QLMMember*>(found)->GetParameterAt(measure.GetDC(), &font, x - m_bounds.left);
    }
    if (y < m_bounds.bottom - m_nameOffset)
    {
        if (cls == nullptr)
            return m_entityId;
        const int i = (m_bounds.bottom - m_nameOffset - y) / std::max(m_attributeLineHeight, 1);
        // The three visibility flags must match those used for drawing, or the row number would
        // pick another attribute.
        return cls->GetShownAttributeId(i, info->GetPublicAttributes(), info->GetProtectedAttributes(),
                                        info->GetPrivateAttributes());
    }
    return m_entityId;
}

void COMTClass::OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    CNod::OnButtonDown(view, dc, flags, x, y);
    m_dragRect = m_bounds;
}

// True for the class itself and for members it owns directly. The equality test comes first, so an
// id of 0 matches a box whose own id is 0.
BOOL COMTClass::Shows(QLMKERNELID id)
{
    if (id == m_entityId)
        return TRUE;
    if (m_entityId == 0 || id == 0)
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* entity = kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMMember)))
        return FALSE;
    QLMProjectEntity* owner = entity->GetOwner();
    return owner != nullptr && owner->GetId() == m_entityId;
}

void COMTClass::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    QLMProjectEntity* entity = GetEntity();
    const BOOL library = entity != nullptr && entity->IsLibraryEntity();
    const BOOL stateDiagramOpen = FindStateDiagramView() != nullptr;
    std::vector<UINT> grayed;
    if (m_own && library)
        grayed = {ID_NEW_ATTRIBUTE, ID_NEW_METHOD};
    else if (!m_own && library)
        grayed = {ID_SET_PRINCIPAL};
    if (library && !stateDiagramOpen)
        grayed.push_back(ID_GOTO_STATE_DIAGRAM);
    // Library classes are left out because the entry is already grayed for them above. If either
    // cast yields null, as when the diagram does not belong to a module, the entry stays enabled.
    if (!m_own && !library && entity != nullptr && m_document != nullptr)
    {
        // A class can become principal only on a diagram its module sees.
        QLMKernelInterface* kernel = GetKernelInterface();
        auto* shown = dynamic_cast<QLMModule*>(kernel->GetEntity(m_document->GetDiagramEntity()));
        auto* home = dynamic_cast<QLMModule*>(entity->GetOwner());
        if (shown != nullptr && home != nullptr && !ModuleVisibility::CanSee(home, shown))
            grayed.push_back(ID_SET_PRINCIPAL);
    }
    if (!HasProperties())
        grayed.push_back(ID_PROPERTIES);
    // The menu needs screen coordinates, so the logical point goes through device coordinates
    // first.
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(m_own ? 1 : 18, point, grayed, {});
}

// Describes whatever GetEntityAt finds at the point. An entity that is neither a member nor a
// class gives an empty text.
CString COMTClass::GetToolTipText(CPoint point)
{
    const QLMKERNELID id = GetEntityAt(point.x, point.y);
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* entity = kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
    if (entity == nullptr)
        return CString();
    auto description = [](QLMProjectEntity* e)
    {
        const CString text = e->GetDescription();
        return "Description: " + (text.IsEmpty() ? CString("<none>") : text);
    };
    if (entity->IsKindOf(RUNTIME_CLASS(QLMMember)))
    {
        auto* member = static_cast<QLMMember*>(entity);
        const CString line = member->GetSignatureText();
        LOGFONT font{};
        if (entity->IsKindOf(RUNTIME_CLASS(QLMAttribute)))
            GetClassInfo()->GetAttributesFont(&font);
        else
            GetClassInfo()->GetMethodsFont(&font);
        ClassMeasure measure;
        const int width = measure.SelectFont(font) ? int(measure.Extent(line).cx) + 10 : 0;
        CString text;
        // The signature is repeated only when the box cannot show it in full: it is wider than the
        // box with 10 to spare, or its parameters are hidden and abbreviating changes it. If the
        // font fails, width is 0 and only the second test counts.
        if (width > m_bounds.right - m_bounds.left || (!ShowsParameters() && AbbreviateParameters(line) != line))
            text = line + "\n";
        return text + description(entity);
    }
    if (entity->IsKindOf(RUNTIME_CLASS(QLMClass)))
    {
        CString name = entity->GetName();
        QLMKERNELID compared = 0;
        GetModuleText(&compared);
        if (!m_own && m_document != nullptr && m_document->GetDiagramEntity() != compared)
            name = GetQualifiedName(entity);
        return name + "\n" + description(entity);
    }
    return CString();
}
