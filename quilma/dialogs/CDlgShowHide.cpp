/*
 * Shows and hides the symbols of one diagram through two lists, one of visible symbols and one of
 * invisible ones. Each button changes the document's symbols at once through Change, which then
 * refills both lists from the document. OK therefore only redraws the views, while Cancel puts
 * back the visibility recorded by the constructor. The window changes width freely above a
 * minimum, but its height is set only by the options toggle.
 */
#include "quilma/dialogs/CDlgShowHide.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTClassAsoc.h"
#include "quilma/graphics/COMTConstraint.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgShowHide, CDialog)

BEGIN_MESSAGE_MAP(CDlgShowHide, CDialog)
    ON_BN_CLICKED(CDlgShowHide::kShowEntity, OnShowEntity)
    ON_BN_CLICKED(CDlgShowHide::kShowAll, OnShowAll)
    ON_BN_CLICKED(CDlgShowHide::kHideEntity, OnHideEntity)
    ON_BN_CLICKED(CDlgShowHide::kHideAll, OnHideAll)
    ON_BN_CLICKED(CDlgShowHide::kOptions, OnOptions)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgShowHide::kVisible, OnVisibleColumnClick)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgShowHide::kInvisible, OnInvisibleColumnClick)
END_MESSAGE_MAP()

namespace
{

// Rows and symbols hold identifiers, so the entity is looked up at each use; callers must expect
// null for identifier 0, a closed project or an entity that is gone.
QLMProjectEntity* EntityOf(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
}

CString StereotypeName(QLMProjectEntity* entity)
{
    Stereotype* stereotype = entity != nullptr ? entity->GetStereotype() : nullptr;
    return stereotype != nullptr ? stereotype->GetName() : CString("no stereotype");
}

} // namespace

CDlgShowHide::CDlgShowHide(CGraficDoc* document, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_document(document)
{
    // Recorded before any button can change a symbol, and in array order, because OnCancel pairs
    // the records with the symbols by position.
    if (m_document != nullptr)
    {
        for (CObiectGrafic* symbol : m_document->GetObjectArray())
            m_snapshot.push_back({symbol->GetEntityId(), symbol->IsVisible()});
    }
}

void CDlgShowHide::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kShowAll, m_showAll);
    DDX_Control(pDX, kShowEntity, m_showEntity);
    DDX_Control(pDX, kHideAll, m_hideAll);
    DDX_Control(pDX, kHideEntity, m_hideEntity);
    DDX_Control(pDX, kVisible, m_visible);
    DDX_Control(pDX, kInvisible, m_invisible);
    DDX_Check(pDX, kShowRelations, m_showRelations);
}

// Gives the text for the type column, or null for a symbol that FillLists must leave out. The
// first matching cast wins and a cast also accepts derived types, so a derived symbol type has to
// be tested before its base.
const char* CDlgShowHide::RowType(CObiectGrafic* symbol)
{
    if (dynamic_cast<COMTTemplateClass*>(symbol) != nullptr)
        return "Template class";
    if (dynamic_cast<COMTClass*>(symbol) != nullptr)
        return "Class";
    if (dynamic_cast<COMTInstantiatedClass*>(symbol) != nullptr)
        return "Instantiated Class";
    if (dynamic_cast<COMTAssociation*>(symbol) != nullptr)
    {
        auto* association = dynamic_cast<QLMAssociation*>(EntityOf(symbol->GetEntityId()));
        // An association that has an association class gets no row of its own; one whose entity
        // can't be found still counts as a plain association.
        return association != nullptr && association->GetAssociationClass() != nullptr ? nullptr : "Association";
    }
    if (dynamic_cast<COMTGeneralization*>(symbol) != nullptr)
        return "Generalization";
    if (dynamic_cast<COMTClassAsoc*>(symbol) != nullptr)
        return "Association class";
    if (dynamic_cast<COMTConstraint*>(symbol) != nullptr)
        return "Association constraint";
    if (auto* module = dynamic_cast<COMTModule*>(symbol))
        return module->IsComposed() ? "Composed module" : "Simple module";
    if (dynamic_cast<COMTUse*>(symbol) != nullptr)
        return "Use relation";
    return nullptr;
}

// Rebuilds both lists in the document's order, so any sorting and selection is lost. A symbol
// whose entity is gone keeps its row, with an empty name and "no stereotype".
void CDlgShowHide::FillLists()
{
    m_visible.DeleteAllItems();
    m_invisible.DeleteAllItems();
    if (m_document == nullptr)
        return;
    for (CObiectGrafic* symbol : m_document->GetObjectArray())
    {
        const char* type = RowType(symbol);
        if (type == nullptr)
            continue;
        QLMProjectEntity* entity = EntityOf(symbol->GetEntityId());
        CListCtrl& list = symbol->IsVisible() ? m_visible : m_invisible;
        const int row = list.InsertItem(list.GetItemCount(), entity != nullptr ? entity->GetName() : CString());
        list.SetItemText(row, 1, type);
        list.SetItemText(row, 2, StereotypeName(entity));
        list.SetItemData(row, DWORD_PTR(symbol->GetEntityId()));
    }
}

BOOL CDlgShowHide::OnInitDialog()
{
    // Set before the base call, whose data exchange then ticks the check box.
    m_showRelations = TRUE;
    CDialog::OnInitDialog();
    for (CListCtrl* list : {&m_visible, &m_invisible})
    {
        list->InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        list->InsertColumn(1, "Type", LVCFMT_LEFT, 140);
        list->InsertColumn(2, "Stereotype", LVCFMT_LEFT, 150);
    }
    FillLists();
    CRect client;
    GetClientRect(&client);
    // The starting width becomes the smallest allowed. m_width and m_height hold the size the
    // controls are laid out for, and OnOptions below already needs m_height.
    m_firstSize = CSize(client.Width(), client.Height());
    m_width = client.Width();
    m_height = client.Height();
    OnOptions();
    // OnSize does no layout while this is FALSE, so it is set last, once the recorded sizes are
    // valid.
    m_resizable = TRUE;
    return TRUE;
}

CSize CDlgShowHide::FrameExtent()
{
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    return CSize(window.Width() - client.Width(), window.Height() - client.Height());
}

// SetWindowPos takes the outer size, so the frame is added: with a window of 416 by 339 around a
// client area of 400 by 300, the extra is 16 by 39.
void CDlgShowHide::SizeClient(int cx, int cy)
{
    const CSize frame = FrameExtent();
    SetWindowPos(nullptr, 0, 0, cx + frame.cx, cy + frame.cy, SWP_NOMOVE | SWP_NOZORDER);
}

// Toggles the options area by changing the window's height alone; the group's controls are not
// hidden. With a group 85 high the step is 100, so a height of 400 becomes 300 and the next click
// restores 400. m_height changes before SizeClient, so that the OnSize it causes accepts the new
// height.
void CDlgShowHide::OnOptions()
{
    CWnd* group = GetDlgItem(kOptionsGroup);
    if (group == nullptr)
        return;
    CRect groupRect;
    group->GetWindowRect(&groupRect);
    const int change = groupRect.Height() + 15;
    m_optionsShown = !m_optionsShown;
    // The height the window keeps follows the options area.
    m_height += m_optionsShown ? change : -change;
    CRect client;
    GetClientRect(&client);
    SizeClient(client.Width(), m_height);
}

void CDlgShowHide::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_resizable)
        return;
    // SizeClient brings a nested OnSize that does the layout, so the outer call finds nothing left
    // to do. With a minimum of 500 and a current width of 520, dragging to 450 makes cx 500; the
    // nested call shifts by -20 and sets m_width to 500, and dx here is 0.
    if (cy != m_height || cx < m_firstSize.cx)
    {
        cx = std::max<int>(cx, int(m_firstSize.cx));
        SizeClient(cx, m_height);
    }
    const int dx = cx - m_width;
    if (dx == 0)
        return;
    m_width = cx;
    // The two offsets move the left and right edges: 0 and dx stretch a control, dx and dx shift
    // it without changing its width.
    auto moveEdges = [this](UINT id, int left, int right)
    {
        CWnd* control = GetDlgItem(int(id));
        if (control == nullptr)
            return;
        CRect r;
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        control->MoveWindow(r.left + left, r.top, r.Width() + right - left, r.Height());
    };
    moveEdges(kVisible, 0, dx);
    moveEdges(kInvisible, 0, dx);
    moveEdges(kOptionsGroup, 0, dx);
    moveEdges(IDOK, dx, dx);
    moveEdges(IDCANCEL, dx, dx);
    Invalidate();
}

// Applies to each symbol that stands for the entity, since a diagram's array may hold more than
// one with the same identifier.
void CDlgShowHide::SetEntityVisible(QLMKERNELID id, BOOL visible, BOOL cascade)
{
    if (m_document == nullptr)
        return;
    // Showing may add nothing to the array, but a copy keeps the walk safe.
    const std::vector<CObiectGrafic*> symbols = m_document->GetObjectArray();
    for (CObiectGrafic* symbol : symbols)
    {
        if (symbol->GetEntityId() == id)
            symbol->Show(visible, cascade);
    }
}

void CDlgShowHide::Change(CListCtrl& list, bool selectedOnly, BOOL visible)
{
    // Brings the relations check box into m_showRelations before it is read below.
    UpdateData(TRUE);
    std::vector<QLMKERNELID> ids;
    for (int i = 0; i < list.GetItemCount(); ++i)
    {
        if (!selectedOnly || (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            ids.push_back(QLMKERNELID(list.GetItemData(i)));
    }
    // Hiding always takes the lines along.
    const BOOL cascade = visible ? BOOL(m_showRelations) : TRUE;
    for (QLMKERNELID id : ids)
        SetEntityVisible(id, visible, cascade);
    // A cascade can change symbols that weren't picked, so both lists are refilled instead of
    // moving the chosen rows across.
    FillLists();
}

void CDlgShowHide::OnShowEntity()
{
    Change(m_invisible, true, TRUE);
}

void CDlgShowHide::OnShowAll()
{
    Change(m_invisible, false, TRUE);
}

void CDlgShowHide::OnHideEntity()
{
    Change(m_visible, true, FALSE);
}

void CDlgShowHide::OnHideAll()
{
    Change(m_visible, false, FALSE);
}

// Sorts without regard to case and keeps equal rows in their order. The type column sorts by the
// entity's class name, not by the text shown, so its order can differ from the alphabetical one; a
// row without an entity has an empty key there and comes first.
void CDlgShowHide::SortRows(CListCtrl& list, int column)
{
    struct Row
    {
        CString texts[3];
        CString key;
        DWORD_PTR data;
    };
    std::vector<Row> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
    {
        Row row{{list.GetItemText(i, 0), list.GetItemText(i, 1), list.GetItemText(i, 2)}, CString(),
                list.GetItemData(i)};
        QLMProjectEntity* entity = EntityOf(QLMKERNELID(row.data));
        row.key = column == 1 ? (entity != nullptr ? entity->GetClassName() : CString()) : row.texts[column];
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.key.CompareNoCase(b.key) < 0; });
    list.DeleteAllItems();
    for (const Row& r : rows)
    {
        const int at = list.InsertItem(list.GetItemCount(), r.texts[0]);
        list.SetItemText(at, 1, r.texts[1]);
        list.SetItemText(at, 2, r.texts[2]);
        list.SetItemData(at, r.data);
    }
}

void CDlgShowHide::OnVisibleColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The clamp keeps the column within 0 to 2, the valid indexes of the three texts in SortRows.
    SortRows(m_visible, std::clamp(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem, 0, 2));
}

void CDlgShowHide::OnInvisibleColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    SortRows(m_invisible, std::clamp(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem, 0, 2));
}

void CDlgShowHide::OnOK()
{
    if (m_document != nullptr)
        m_document->UpdateAllViews(LPARAM(0));
    CDialog::OnOK();
}

void CDlgShowHide::OnCancel()
{
    if (m_document != nullptr)
    {
        // This document's own symbols take back their recorded visibility.
        const std::vector<CObiectGrafic*>& symbols = m_document->GetObjectArray();
        // Position and identifier must both match, so a symbol that no longer lines up with its
        // record is left alone. SetVisible is used instead of Show because each symbol has its own
        // record and no cascade is wanted.
        for (std::size_t i = 0; i < symbols.size() && i < m_snapshot.size(); ++i)
        {
            if (symbols[i]->GetEntityId() == m_snapshot[i].id)
                symbols[i]->SetVisible(m_snapshot[i].visible);
        }
        m_document->UpdateAllViews(LPARAM(0));
    }
    CDialog::OnCancel();
}
