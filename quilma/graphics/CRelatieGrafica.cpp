/*
 * Holds what all lines between two nodes share, and leaves the shape of the route to derived
 * classes through UpdateSourceEnd, UpdateTargetEnd and GetMidPoint. When a node moves, the end at
 * that node is refitted first and the control vertex is then put at the new middle, so the vertex
 * depends on the ends being up to date. Nodes, label and vertex may each be null, and the methods
 * test for that before using them.
 */
#include "quilma/graphics/CRelatieGrafica.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

#include <cstring>

IMPLEMENT_SERIAL(CRelatieGrafica, CObiectGrafic, VERSIONABLE_SCHEMA | 37)

CRelatieGrafica::CRelatieGrafica(CNod* source, CNod* target) : m_source(source), m_target(target) {}

CRelatieGrafica::~CRelatieGrafica()
{
    // CopyGeometry and CreateDecorations make the vertex with new for this line alone, so it is
    // freed here, while the nodes and the label are left untouched.
    if (m_controlVertex != nullptr)
        GarbageCollector::GetInstance()->Free(m_controlVertex);
    m_controlVertex = nullptr;
}

void CRelatieGrafica::Serialize(CArchive& ar)
{
    CObiectGrafic::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_source);
        ar.WriteObject(m_target);
        ar.WriteObject(m_label);
        ar.WriteObject(m_controlVertex);
        return;
    }
    // The four references must be read in the order they were written, or an object would meet the
    // check for another class.
    m_source = static_cast<CNod*>(ar.ReadObject(RUNTIME_CLASS(CNod)));
    m_target = static_cast<CNod*>(ar.ReadObject(RUNTIME_CLASS(CNod)));
    m_label = static_cast<CRelText*>(ar.ReadObject(RUNTIME_CLASS(CRelText)));
    m_controlVertex = static_cast<CVarf*>(ar.ReadObject(RUNTIME_CLASS(CVarf)));
}

BOOL CRelatieGrafica::CopyGeometry(const CObiectGrafic* from)
{
    if (from == nullptr || !from->IsKindOf(RUNTIME_CLASS(CRelatieGrafica)))
        return FALSE;
    const CVarf* vertex = static_cast<const CRelatieGrafica*>(from)->m_controlVertex;
    // A vertex is made only if the other line has one. If it has none, a vertex already here stays
    // as it is.
    if (vertex != nullptr)
    {
        if (m_controlVertex == nullptr)
        {
            m_controlVertex = new CVarf;
            m_controlVertex->SetParent(this);
        }
        m_controlVertex->CopyGeometry(vertex);
    }
    return CObiectGrafic::CopyGeometry(from);
}

BOOL CRelatieGrafica::IsInSelection()
{
    if (CObiectGrafic::IsInSelection())
        return TRUE;
    return (m_source != nullptr && m_source->IsInSelection()) ||
           (m_target != nullptr && m_target->IsInSelection());
}

BOOL CRelatieGrafica::BothEndsSelected()
{
    return m_source != nullptr && m_target != nullptr && m_source->IsSelected() && m_target->IsSelected();
}

BOOL CRelatieGrafica::CanDragWithSelection()
{
    // A line without a document counts as free to drag, like one facing an empty selection.
    if (m_document == nullptr || m_document->GetSelection().empty())
        return TRUE;
    return BothEndsSelected();
}

void CRelatieGrafica::SetVisible(BOOL visible)
{
    m_visible = visible;
    if (m_label != nullptr)
        m_label->SetVisible(visible);
}

void CRelatieGrafica::Show(BOOL visible, BOOL withLines)
{
    CObiectGrafic::Show(visible, withLines);
    // Hiding stops here, so the symbols at the ends stay visible when only their line is hidden. A
    // line without an entity has no ends to look up.
    if (!visible || m_entityId == 0)
        return;
    QLMProjectEntity* entity = GetEntity();
    if (entity == nullptr)
    {
        AfxAssertFailedLine("Relatii", __LINE__, "the line's entity exists");
        return;
    }
    QLMKernelInterface* kernel = GetKernelInterface();
    // The cast below is valid only for a relation, so the kind is tested first.
    if (!entity->IsA("QLMRelation") || kernel->GetApplication() == nullptr)
        return;
    auto* relation = static_cast<QLMRelation*>(entity);
    for (QLMDiagramEntity* end : {relation->GetSource(), relation->GetTarget()})
    {
        if (end == nullptr)
            continue;
        CObiectGrafic* symbol = kernel->GetApplication()->FindSymbol(end->GetId());
        // Ends already visible are skipped, which avoids showing a symbol again when it was itself
        // the start of the change.
        if (symbol != nullptr && symbol->IsVisible() != visible)
            symbol->Show(visible, withLines);
    }
}

void CRelatieGrafica::MoveBy(int dx, int dy)
{
    // A selected label is left out because it is moved as a selected object in its own right;
    // moving it here too would shift it twice.
    if (m_label != nullptr && !m_label->IsSelected())
        m_label->MoveBy(dx, dy);
    if (m_controlVertex != nullptr)
        m_controlVertex->MoveBy(dx, dy);
}

BOOL CRelatieGrafica::PrepareToDelete()
{
    if (IDiagramShell* shell = GetDiagramShell())
        shell->CmdDelRelatieGrafica(this);
    // The label is only selected here, not deleted. CRelText::PrepareToDelete agrees to its
    // removal as long as this line is selected too.
    if (m_label != nullptr)
        m_label->Select();
    if (m_controlVertex != nullptr)
        m_controlVertex->PrepareToDelete();
    return TRUE;
}

int CRelatieGrafica::GetNodeRight(CNod* node, int y)
{
    // A missing node gives 0, as in the three methods that follow, so derived classes can ask for
    // an edge without testing the node.
    return node != nullptr ? node->GetRightEdge(y) : 0;
}

int CRelatieGrafica::GetNodeLeft(CNod* node, int y)
{
    return node != nullptr ? node->GetLeftEdge(y) : 0;
}

int CRelatieGrafica::GetNodeBottom(CNod* node, int x)
{
    return node != nullptr ? node->GetBottomEdge(x) : 0;
}

int CRelatieGrafica::GetNodeTop(CNod* node, int x)
{
    return node != nullptr ? node->GetTopEdge(x) : 0;
}

CPoint CRelatieGrafica::GetAttachPoint(CNod* node)
{
    return node != nullptr ? node->GetCenter() : GetCenter();
}

void CRelatieGrafica::PlaceControlVertex()
{
    if (m_controlVertex == nullptr)
        return;
    const CPoint middle = GetMidPoint();
    m_controlVertex->Place(middle.x, middle.y);
}

void CRelatieGrafica::KeepControlVertexInTheMiddle()
{
    if (m_controlVertex == nullptr)
        return;
    const CPoint middle = GetMidPoint();
    // A vertex in its place has an empty rectangle at the middle point. Comparing first avoids
    // placing it again on every drawing.
    if (m_controlVertex->GetRect() != CRect(middle.x, middle.y, middle.x, middle.y))
        m_controlVertex->Place(middle.x, middle.y);
}

void CRelatieGrafica::CreateDecorations()
{
    // A second call keeps the existing vertex, including one read from a file or made by
    // CopyGeometry.
    if (m_controlVertex != nullptr)
        return;
    m_controlVertex = new CVarf;
    m_controlVertex->SetParent(this);
    // The parent is set and the pointer stored before this call, which works on m_controlVertex.
    PlaceControlVertex();
}

void CRelatieGrafica::UpdateEnds()
{
    // Both ends come before the vertex, because the middle is computed from the refitted route.
    UpdateSourceEnd();
    UpdateTargetEnd();
    PlaceControlVertex();
}

void CRelatieGrafica::NodeMoved(CNod* node, int, int)
{
    if (node == m_source)
        UpdateSourceEnd();
    else
        UpdateTargetEnd();
    PlaceControlVertex();
}

void CRelatieGrafica::GetLabelFont(LOGFONT& font)
{
    font = LOGFONT{};
    font.lfHeight = -18;
    font.lfCharSet = 0;
    font.lfOutPrecision = 4;
    font.lfClipPrecision = 0;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 0x22;
    // Only the five letters are copied. The structure was zeroed above, so the name is still
    // terminated.
    std::memcpy(font.lfFaceName, "Arial", 5);
}

void CRelatieGrafica::DrawStereotypeCaption(CDC* dc, CPoint p, BOOL above)
{
    QLMProjectEntity* entity = GetEntity();
    // The point (0, 0) stands for "no anchor", which is what a route with fewer than two points
    // yields.
    if (entity == nullptr || (p.x == 0 && p.y == 0))
        return;
    Stereotype* stereotype = entity->GetStereotype();
    if (stereotype == nullptr || stereotype->GetLabelInfo() == nullptr)
        return;
    const CString text = "<< " + stereotype->GetName() + " >>";
    CDib* icon = stereotype->GetIcon();
    // An icon object without a bitmap handle counts as no icon, and its width and height stay 0.
    const bool hasIcon = icon != nullptr && icon->GetHandle();
    const int iconW = hasIcon ? int(icon->GetBitmapInfo().bmWidth) : 0;
    const int iconH = hasIcon ? int(icon->GetBitmapInfo().bmHeight) : 0;
    LOGFONT logFont{};
    stereotype->GetLabelInfo()->GetFont(&logFont);
    // The face name comes from stored data, so its last byte is forced to zero before the name is
    // used as a string.
    logFont.lfFaceName[sizeof(logFont.lfFaceName) - 1] = '\0';
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return;
    CFont* oldFont = dc->SelectObject(&font);
    const CSize extent = dc->GetTextExtent(text);
    const int cx = extent.cx;
    const int cy = extent.cy;
    const int w = cx + iconW;
    int iconShift = 0;
    int textShift = 0;
    // The lower of text and icon is shifted by half the difference so that their middles line up.
    // Text 16 high with an icon 10 high gives iconShift 3 and textShift 0.
    if (cy > iconH)
        iconShift = (cy - iconH) / 2;
    else
        textShift = (iconH - cy) / 2;
    CRect box;
    int centre = 0;
    if (above)
    {
        // Text and icon together are centred on the point. With p (100, 50), text 60 x 16 and an
        // icon 20 x 10, w is 80, the text box runs from x 60 to 120 and y 51 to 66, and centre is
        // 58.
        box = CRect(p.x - w / 2, p.y + textShift + 1, p.x + w / 2 - iconW, p.y + cy + textShift);
        centre = p.y + iconH / 2 + iconShift;
    }
    else
    {
        // Beside a vertical stretch the text starts one unit right of the point and is centred on
        // it in height: the same sizes give x 101 to 160 and y 42 to 58.
        box = CRect(p.x + 1, p.y - cy / 2, p.x + w - iconW, p.y + cy / 2);
        centre = p.y;
    }
    box.NormalizeRect();
    // Turned for the upward y axis: the upper edge first.
    CRect turned(box.left, box.bottom, box.right, box.top - 1);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(COLORREF(stereotype->GetLabelInfo()->GetColor()));
    dc->DrawText(text, &turned, DT_CENTER | DT_NOPREFIX);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    // The font has to leave the device context before the local CFont is destroyed on return.
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    if (hasIcon)
    {
        // The icon follows directly after the text, the larger y first for the upward axis. In the
        // first example it covers x 121 to 140 and y 63 to 53.
        CRect iconRect(box.right + 1, centre + iconH / 2, box.right + iconW, centre - iconH / 2 + 1 - 1);
        icon->Draw(dc, &iconRect, nullptr);
    }
}
