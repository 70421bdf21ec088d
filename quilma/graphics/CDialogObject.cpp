/*
 * Draws a dialog window with its caption bar and passes placing, moving, selection, document
 * changes and deletion on to the controls it holds. Place sets the dialog's bounds first and then
 * lays out the controls, which read those bounds through their parent pointer. A control therefore
 * has to enter through AddControl or the archive with this dialog as its parent, or it would be
 * laid out against something else. Larger y is higher on screen, so m_bounds.bottom is the upper
 * edge of the window.
 */
#include "quilma/graphics/CDialogObject.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/MockupFont.h"
#include "quilma/graphics/Coordinates.h"
#include "quilma/kernel/GarbageCollector.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDialogObject, CNod, VERSIONABLE_SCHEMA | 37)

namespace
{
// COLORREF holds blue in the high byte of the three, so this is blue 128 with no red or green.
constexpr COLORREF kNavy = 0x800000;
constexpr int kDialogCaptionBar = 14;
// A file's control count beyond this is no dialog.
constexpr DWORD kMostControls = 4096;
} // namespace

CDialogObject::CDialogObject() : m_identifier("IDD_"), m_size(10, 10) {}

CDialogObject::CDialogObject(const CString& caption, const CString& identifier, int cx, int cy)
    : m_identifier(identifier), m_size(cx, cy)
{
    m_name = caption;
}

CDialogObject::~CDialogObject()
{
    for (CControlObject* control : m_controls)
        GarbageCollector::GetInstance()->Free(control);
}

void CDialogObject::Serialize(CArchive& ar)
{
    CNod::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_identifier << LONG(m_size.cx) << LONG(m_size.cy);
        ar << DWORD(m_controls.size());
        for (CControlObject* control : m_controls)
            ar.WriteObject(control);
        return;
    }
    LONG cx = 0, cy = 0;
    DWORD count = 0;
    ar >> m_identifier >> cx >> cy >> count;
    // The count is checked before the loop, so a damaged file is refused early. It also bounds the
    // linear duplicate search below.
    if (count > kMostControls)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    m_size = CSize(ClampCoordinate(cx), ClampCoordinate(cy));
    m_controls.clear();
    for (DWORD i = 0; i < count; ++i)
    {
        auto* control = static_cast<CControlObject*>(ar.ReadObject(RUNTIME_CLASS(CControlObject)));
        // A control that a line reached first is still being read and names
        // no parent yet; the diagram's check holds it to this dialog.
        if (control == nullptr || (control->GetParent() != this && control->GetParent() != nullptr) ||
            std::find(m_controls.begin(), m_controls.end(), control) != m_controls.end())
            throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
        // A control enters the list only after passing the checks. A duplicate would be moved,
        // drawn and freed twice.
        m_controls.push_back(control);
    }
}

// A null control is ignored. Nothing is laid out here: the control gets its bounds from the dialog
// when Place next runs.
void CDialogObject::AddControl(CControlObject* control)
{
    if (control == nullptr)
        return;
    control->SetDocument(m_document);
    control->SetParent(this);
    m_controls.push_back(control);
}

CControlObject* CDialogObject::ControlAt(int x, int y)
{
    for (CControlObject* control : m_controls)
    {
        if (control->HitTest(x, y))
            return control;
    }
    return nullptr;
}

void CDialogObject::Place(int x, int y)
{
    // The 14-unit caption bar is split as 7 above and 7 below the centre. A 200 by 100 dialog
    // placed at (100, 57) gets x 0 to 200 and y 0 to 114. The halves are integer divisions, so an
    // odd size loses one unit.
    m_bounds = CRect(x - m_size.cx / 2, y - m_size.cy / 2 - 7, x + m_size.cx / 2, y + m_size.cy / 2 + 7);
    m_bounds.NormalizeRect();
    // The controls must come after the bounds are set, because they compute their position from
    // the dialog's rectangle and ignore the point passed here.
    for (CControlObject* control : m_controls)
        control->Place(x, y);
}

void CDialogObject::DrawOutline(CDC* dc)
{
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    dc->MoveTo(m_bounds.left, m_bounds.bottom - 13);
    dc->LineTo(m_bounds.right, m_bounds.bottom - 13);
}

void CDialogObject::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    // While dragging only the dialog's frame is inverted; the return comes before the controls are
    // drawn. The swap of m_bounds lets DrawOutline serve both modes and must be undone before
    // leaving.
    if (!normal)
    {
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        const CRect bounds = m_bounds;
        m_bounds = m_dragRect;
        DrawOutline(dc);
        m_bounds = bounds;
        dc->SetROP2(R2_COPYPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        return;
    }
    CBrush white, navy;
    CPen pen;
    // All three objects are created before the first is selected, so a failure can return without
    // anything to restore in the device context.
    if (!white.CreateSolidBrush(RGB(255, 255, 255)) || !navy.CreateSolidBrush(kNavy) ||
        !pen.CreatePen(PS_SOLID, 0, kNavy))
        return;
    CGdiObject* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectObject(&white);
    DrawOutline(dc);
    dc->SelectObject(&navy);
    dc->Rectangle(m_bounds.left, m_bounds.bottom, m_bounds.right, m_bounds.bottom - kDialogCaptionBar);
    const LOGFONT logical = MockupFont(-10, 400);
    CFont font;
    if (font.CreateFontIndirect(&logical))
    {
        CGdiObject* oldFont = dc->SelectObject(&font);
        const COLORREF oldText = dc->SetTextColor(RGB(255, 255, 255));
        const COLORREF oldBack = dc->SetBkColor(kNavy);
        dc->SetBkMode(OPAQUE);
        // The upper edge is passed as the rectangle's top, so the caption starts at the top of the
        // bar. Its opaque text background has the bar's own colour and does not show.
        CRect text(m_bounds.left + 2, m_bounds.bottom, m_bounds.right - 2, m_bounds.top);
        dc->DrawText(m_name, &text, DT_NOCLIP | DT_NOPREFIX);
        dc->SetBkColor(oldBack);
        dc->SetTextColor(oldText);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    // The controls are drawn last, as the white window fill would otherwise cover them.
    for (CControlObject* control : m_controls)
        control->Draw(dc, normal);
}

CString CDialogObject::GetToolTipText(CPoint point)
{
    CControlObject* control = ControlAt(point.x, point.y);
    return control != nullptr ? control->GetControlId() : CString();
}

int CDialogObject::HitTestPart(int x, int y)
{
    m_bounds.NormalizeRect();
    CRect inner = m_bounds;
    inner.DeflateRect(5, 5);
    if (x < inner.left || x > inner.right || y < inner.top || y > inner.bottom)
        return 0;
    // For bounds of x 0 to 200 and y 0 to 114, the inner area is 5 to 195 by 5 to 109. A hit at y
    // 101 to 109 gives 1 and one at y 5 to 100 gives 2.
    return y > m_bounds.bottom - kDialogCaptionBar ? 1 : 2;
}

void CDialogObject::Select()
{
    CNod::Select();
    for (CControlObject* control : m_controls)
        control->Select();
}

void CDialogObject::Deselect()
{
    CNod::Deselect();
    for (CControlObject* control : m_controls)
        control->Deselect();
}

// Controls already in the list get the new document too; those added later take it from the dialog
// in AddControl.
void CDialogObject::SetDocument(IGraficDoc* document)
{
    CNod::SetDocument(document);
    for (CControlObject* control : m_controls)
        control->SetDocument(document);
}

// The union includes what each control reports, so anything reaching beyond the dialog's frame is
// counted in the repaint area.
CRect CDialogObject::GetBoundingRect()
{
    CRect united = CNod::GetBoundingRect();
    for (CControlObject* control : m_controls)
    {
        const CRect rect = control->GetBoundingRect();
        united.UnionRect(&united, &rect);
    }
    return united;
}

// The offsets are old position minus new, so the controls move by their negatives: a dialog
// dragged from x 100 to 130 passes ndx -30 and its controls move by +30. The moveLines argument is
// ignored and the node's lines are made to follow in each case.
void CDialogObject::FollowMove(int ndx, int ndy, BOOL)
{
    for (CControlObject* control : m_controls)
        control->MoveBy(-ndx, -ndy);
    CNod::FollowMove(ndx, ndy, TRUE);
}

// The results of the node and of the controls are not passed on; the caller gets TRUE whatever
// they return.
BOOL CDialogObject::PrepareToDelete()
{
    CNod::PrepareToDelete();
    for (CControlObject* control : m_controls)
        control->PrepareToDelete();
    return TRUE;
}
