/*
 * Shows the inheritance tree of one class in a modeless window, with the members of the selected
 * class beside it. Open creates the window; OnInitDialog then gathers the relations, builds the
 * tree, prepares filters and columns and fills the lists before it restores the shared size. From
 * there a new tree selection or filter choice leads to FillMembers, and OnSize moves the controls
 * by the difference from m_laidOut. Tree items and rows carry identifiers that EntityOf resolves
 * at each use. The object deletes itself when its window ends.
 */
#include "quilma/dialogs/CDlgClassHierarchy.h"

#include "quilma/commands/CommandPorts.h"
#include "quilma/dialogs/DialogsPorts.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMRole.h"

#include "framework/ui/IconResources.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CDlgClassHierarchy, CDialog)

CSize CDlgClassHierarchy::s_lastSize{0, 0};
// Flips between 0 and 1 each time a dialog grows by an odd height; shared by all hierarchy
// dialogs, like the size.
int CDlgClassHierarchy::s_toggle = 0;

BEGIN_MESSAGE_MAP(CDlgClassHierarchy, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, CDlgClassHierarchy::kTree, OnTreeSelChanged)
    ON_CONTROL(CBN_SELCHANGE, CDlgClassHierarchy::kAttributeFilter, OnFilterChanged)
    ON_CONTROL(CBN_SELCHANGE, CDlgClassHierarchy::kMethodFilter, OnFilterChanged)
    ON_NOTIFY(NM_DBLCLK, CDlgClassHierarchy::kAttributes, OnAttributesDblClk)
    ON_NOTIFY(NM_DBLCLK, CDlgClassHierarchy::kMethods, OnMethodsDblClk)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgClassHierarchy::kAttributes, OnAttributesColumnClick)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgClassHierarchy::kMethods, OnMethodsColumnClick)
END_MESSAGE_MAP()

namespace
{

// Gives null for id 0, without a kernel or without an open project, so callers need a single test
// to learn whether a stored identifier can still be used.
QLMProjectEntity* EntityOf(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
}

CString TypeName(QLMProperty* member)
{
    QLMType* type = member != nullptr ? member->GetType() : nullptr;
    return type != nullptr ? type->GetName() : CString();
}

// The order is the image index: AddMember uses the visibility (0 to 2) for attributes and
// visibility + 3 for methods, so the first three bitmaps belong to attributes and the last three
// to methods.
const UINT kMemberBitmaps[] = {205, 221, 228, 222, 209, 226};

} // namespace

CDlgClassHierarchy* CDlgClassHierarchy::Open(QLMKERNELID cls, BOOL bases, CWnd* owner)
{
    auto* dialog = new CDlgClassHierarchy(cls, bases, owner);
    if (!dialog->Create(IDD, owner))
    {
        delete dialog;
        return nullptr;
    }
    // Create has already run OnInitDialog by now, so the empty flag is settled before the window
    // is ever shown.
    if (dialog->IsEmpty())
    {
        // The window's end deletes the object.
        dialog->DestroyWindow();
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

CDlgClassHierarchy::CDlgClassHierarchy(QLMKERNELID cls, BOOL bases, CWnd* pParentWnd)
    : m_bases(bases), m_class(cls)
{
    m_pParentWnd = pParentWnd;
}

void CDlgClassHierarchy::ResetSharedSize()
{
    // A size of 0 by 0 means that none is known yet: the next dialog then starts with the size its
    // own template gives it.
    s_lastSize = CSize(0, 0);
    s_toggle = 0;
}

int CDlgClassHierarchy::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    SendMessage(WM_SETICON, ICON_BIG, LPARAM(AfxLoadIconResource(m_bases ? kBasesIcon : kDerivedIcon)));
    return 0;
}

void CDlgClassHierarchy::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kMethods, m_methods);
    DDX_Control(pDX, kAttributes, m_attributes);
    DDX_Control(pDX, kTree, m_tree);
    DDX_Control(pDX, kAttributeFilter, m_attributeFilter);
    DDX_Control(pDX, kMethodFilter, m_methodFilter);
}

void CDlgClassHierarchy::GatherRelations()
{
    // One pass over the identifiers: the inheritance relations, by the
    // class at the end the dialog starts from.
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr)
        return;
    // The identifier array is handed over to the caller; the unique_ptr frees it when the pass
    // ends.
    std::unique_ptr<QLMIdArray> ids(kernel->GetAllIds());
    for (int i = 0; i < int(ids->GetSize()); ++i)
    {
        auto* inheritance = dynamic_cast<QLMInheritance*>(kernel->GetEntity((*ids)[i]));
        if (inheritance == nullptr)
            continue;
        QLMDiagramEntity* derived = inheritance->GetSource();
        QLMDiagramEntity* base = inheritance->GetTarget();
        if (derived == nullptr || base == nullptr)
            continue;
        // The key is the class to start from, the values are what goes below it. If B derives from
        // A, the bases direction stores A under B and the other direction stores B under A, so
        // FillTree needs no case for the direction.
        if (m_bases)
            m_related[derived->GetId()].push_back(base->GetId());
        else
            m_related[base->GetId()].push_back(derived->GetId());
    }
}

// Adds the related classes of cls below parent and recurses into each. The path holds only the
// classes from the start down to cls, not all those seen: if D derives from B and C, and both
// derive from A, then A appears under B and again under C. If A and B derive from each other, the
// tree for A shows B, below it A, and stops there.
void CDlgClassHierarchy::FillTree(HTREEITEM parent, QLMKERNELID cls, std::vector<QLMKERNELID>& path)
{
    // A class without relations returns before the push, which keeps push_back and pop_back
    // paired.
    auto it = m_related.find(cls);
    if (it == m_related.end())
        return;
    path.push_back(cls);
    for (QLMKERNELID related : it->second)
    {
        QLMProjectEntity* entity = EntityOf(related);
        if (entity == nullptr)
            continue;
        HTREEITEM item = m_tree.InsertItem(entity->GetName(), 0, 0, parent, TVI_SORT);
        m_tree.SetItemData(item, DWORD_PTR(related));
        // A class already on the path (a cycle) is listed but not expanded again.
        if (std::find(path.begin(), path.end(), related) == path.end())
            FillTree(item, related, path);
    }
    path.pop_back();
}

BOOL CDlgClassHierarchy::OnInitDialog()
{
    // This call attaches the control members through DoDataExchange, so nothing may use the tree,
    // lists or filters before it.
    CDialog::OnInitDialog();
    QLMProjectEntity* cls = EntityOf(m_class);
    SetWindowText(CString(m_bases ? "Base classes for " : "Derived classes for ") +
                  (cls != nullptr ? cls->GetName() : CString()));

    m_treeImages.Create(16, 16, ILC_COLOR | ILC_MASK, 1, 1);
    {
        CBitmap bitmap;
        AfxLoadBitmapResource(bitmap, 208);
        // White becomes the transparent colour. The image list keeps its own copy, so the bitmap
        // may go at the end of the block.
        m_treeImages.Add(&bitmap, RGB(255, 255, 255));
    }
    m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    m_memberImages.Create(16, 16, ILC_COLOR | ILC_MASK, 6, 1);
    for (UINT id : kMemberBitmaps)
    {
        CBitmap bitmap;
        AfxLoadBitmapResource(bitmap, id);
        m_memberImages.Add(&bitmap, RGB(255, 255, 255));
    }
    m_attributes.SetImageList(&m_memberImages, LVSIL_SMALL);
    m_methods.SetImageList(&m_memberImages, LVSIL_SMALL);

    GatherRelations();
    std::vector<QLMKERNELID> path;
    FillTree(TVI_ROOT, m_class, path);
    // Nothing was found in this direction. Filters, columns and layout are skipped and
    // m_initialised stays FALSE, because Open destroys the window as soon as it sees the flag.
    if (m_tree.GetRootItem() == nullptr)
    {
        if (ICommandOutput* output = GetCommandPorts().output)
        {
            output->ShowOutputBar();
            output->AddInformation(m_bases ? "No base class for this entity" : "No derived class for this entity", 1,
                                   1);
        }
        m_empty = TRUE;
        return TRUE;
    }
    m_tree.SetFocus();
    m_tree.SelectItem(m_tree.GetRootItem());
    for (CComboBox* filter : {&m_attributeFilter, &m_methodFilter})
    {
        filter->ResetContent();
        for (const char* text : {"All", "Public", "Protected", "Private"})
            filter->AddString(text);
        filter->SetCurSel(0);
    }
    m_attributeFilterIndex = 0;
    m_methodFilterIndex = 0;
    for (CListCtrl* list : {&m_attributes, &m_methods})
    {
        list->InsertColumn(0, "Name", LVCFMT_LEFT, 180);
        list->InsertColumn(1, "Type", LVCFMT_LEFT, 240);
    }
    FillMembers();
    // Has to be set before SetWindowPos below; otherwise OnSize would record the restored size as
    // the first one and leave the controls where they are.
    m_initialised = TRUE;
    // The size change this makes moves the controls from the template's
    // layout to the size the last hierarchy dialog had.
    const CSize restored = s_lastSize;
    // Both sizes go back to the template's, so that OnSize sees the whole difference. With a first
    // size of 400 by 300 and a restored one of 500 by 350 it moves the controls by 100 and 50.
    // When the two are equal nothing has to move and the shared size is already right.
    s_lastSize = m_firstSize;
    m_laidOut = m_firstSize;
    const CSize frame = FrameExtent();
    SetWindowPos(nullptr, 0, 0, restored.cx + frame.cx, restored.cy + frame.cy, SWP_NOMOVE | SWP_NOZORDER);
    // FALSE keeps the focus set on the tree; TRUE would let the dialog manager give it to the
    // first control.
    return FALSE;
}

// Converts between the client sizes kept here and the outer size SetWindowPos takes: a window of
// 416 by 339 with a client area of 400 by 300 gives 16 by 39.
CSize CDlgClassHierarchy::FrameExtent()
{
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    return CSize(window.Width() - client.Width(), window.Height() - client.Height());
}

// Equal left and right amounts move the control, different ones resize it: left 0 and right 10
// widen it by 10, while 10 and 10 shift it by 10. An id without a control is skipped.
void CDlgClassHierarchy::MoveEdges(UINT id, int left, int top, int right, int bottom)
{
    CWnd* control = GetDlgItem(int(id));
    if (control == nullptr)
        return;
    CRect r;
    control->GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, but MoveWindow expects those of the parent's
    // client area.
    ScreenToClient(&r);
    control->MoveWindow(r.left + left, r.top + top, r.Width() + right - left, r.Height() + bottom - top);
}

void CDlgClassHierarchy::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Sizes that arrive during creation only set the baseline; the last one before the set-up ends
    // becomes the minimum. The shared size is taken from it only when no earlier dialog left one.
    if (!m_initialised)
    {
        m_firstSize = CSize(cx, cy);
        if (s_lastSize.cx == 0 && s_lastSize.cy == 0)
            s_lastSize = m_firstSize;
        return;
    }
    if (cx < m_firstSize.cx || cy < m_firstSize.cy)
    {
        // Never below the first size: the window takes it back, and the
        // controls are laid out for it now.
        cx = std::max<int>(cx, int(m_firstSize.cx));
        cy = std::max<int>(cy, int(m_firstSize.cy));
        const CSize frame = FrameExtent();
        // This can enter OnSize again with the corrected size. The inner call then does the layout
        // and updates m_laidOut, so the outer one finds no difference and returns.
        SetWindowPos(nullptr, 0, 0, cx + frame.cx, cy + frame.cy, SWP_NOMOVE | SWP_NOZORDER);
    }
    // From the size this dialog's controls are laid out for: another
    // hierarchy dialog may have set the shared size since.
    const int dx = cx - int(m_laidOut.cx);
    const int dy = cy - int(m_laidOut.cy);
    if (dx == 0 && dy == 0)
        return;
    // The attribute list and the method list share the height; an odd
    // pixel goes to each in turn.
    int half = dy / 2;
    if (dy > 0 && dy % 2 != 0)
    {
        half += s_toggle;
        s_toggle ^= 1;
    }
    m_laidOut = CSize(cx, cy);
    s_lastSize = m_laidOut;
    MoveEdges(kTree, 0, 0, 0, dy);
    MoveEdges(IDOK, dx, dy, dx, dy);
    MoveEdges(IDCANCEL, dx, dy, dx, dy);
    // The bottom of the attribute list and the top of the method list move by the same half, which
    // keeps the gap between them, where the method label and filter move along.
    MoveEdges(kAttributes, 0, 0, dx, half);
    MoveEdges(kMethods, 0, half, dx, dy);
    MoveEdges(kAttributeFilter, dx, 0, dx, 0);
    MoveEdges(kAttributeFilterLabel, dx, 0, dx, 0);
    MoveEdges(kMethodFilter, dx, half, dx, half);
    MoveEdges(kMethodFilterLabel, dx, half, dx, half);
    MoveEdges(kMethodsLabel, 0, half, 0, half);
    Invalidate();
}

// The filter is the combo box index: 0 is "All", and the others are one above the visibility they
// let through, so index 2 ("Protected") passes visibility 1.
bool CDlgClassHierarchy::Passes(int filter, int visibility)
{
    return filter == 0 || filter == visibility + 1;
}

// Roles are left out. Methods go to the method list with their signature, and whatever else comes
// in goes to the attribute list; each is checked against the filter of its own list.
void CDlgClassHierarchy::AddMember(QLMMember* member)
{
    if (member == nullptr || dynamic_cast<QLMRole*>(member) != nullptr)
        return;
    const int visibility = member->GetVisibility();
    if (auto* method = dynamic_cast<QLMMethod*>(member))
    {
        if (!Passes(m_methodFilter.GetCurSel(), visibility))
            return;
        const int row = m_methods.InsertItem(m_methods.GetItemCount(), method->GetSignatureText(), visibility + 3);
        m_methods.SetItemText(row, 1, TypeName(method));
        m_methods.SetItemData(row, DWORD_PTR(method->GetId()));
        return;
    }
    if (!Passes(m_attributeFilter.GetCurSel(), visibility))
        return;
    const int row = m_attributes.InsertItem(m_attributes.GetItemCount(), member->GetName(), visibility);
    m_attributes.SetItemText(row, 1, TypeName(member));
    m_attributes.SetItemData(row, DWORD_PTR(member->GetId()));
}

// Rebuilds both lists from the model, so an order made by a column click is lost. Without a
// selection, or when the selected entity is gone, both lists stay empty.
void CDlgClassHierarchy::FillMembers()
{
    m_attributes.DeleteAllItems();
    m_methods.DeleteAllItems();
    HTREEITEM item = m_tree.GetSelectedItem();
    QLMProjectEntity* entity = item != nullptr ? EntityOf(QLMKERNELID(m_tree.GetItemData(item))) : nullptr;
    if (auto* cls = dynamic_cast<QLMClass*>(entity))
    {
        QLMAttributeArray& attributes = cls->GetAttributes();
        for (int i = 0; i < int(attributes.GetSize()); ++i)
            AddMember(attributes[i]);
        QLMMethodArray& methods = cls->GetMethods();
        for (int i = 0; i < int(methods.GetSize()); ++i)
            AddMember(methods[i]);
    }
    else if (auto* type = dynamic_cast<QLMInheritableType*>(entity))
    {
        type->ForEachMember([this](QLMMember* member) { AddMember(member); });
    }
}

void CDlgClassHierarchy::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The index is -1 until OnInitDialog has set up the filters. The selection it makes itself is
    // ignored here, since the lists have no columns yet; it calls FillMembers when they are ready.
    if (m_attributeFilterIndex >= 0)
        FillMembers();
}

void CDlgClassHierarchy::OnFilterChanged()
{
    m_attributeFilterIndex = m_attributeFilter.GetCurSel();
    m_methodFilterIndex = m_methodFilter.GetCurSel();
    FillMembers();
}

// Reads every row out, sorts the copies and inserts them again with image and identifier, so that
// a double click still finds its member. The order is ascending on each click; a second click does
// not reverse it.
void CDlgClassHierarchy::SortMembers(CListCtrl& list, int column)
{
    struct Row
    {
        CString name;
        CString type;
        CString key;
        int image;
        DWORD_PTR data;
    };
    std::vector<Row> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
    {
        const QLMKERNELID id = QLMKERNELID(list.GetItemData(i));
        QLMProjectEntity* member = EntityOf(id);
        // Methods sort by name, not by signature.
        CString key = column == 0 ? (member != nullptr ? member->GetName() : list.GetItemText(i, 0))
                                  : list.GetItemText(i, 1);
        rows.push_back({list.GetItemText(i, 0), list.GetItemText(i, 1), key, list.GetItemImage(i), list.GetItemData(i)});
    }
    // Stable, so rows with equal keys keep their order: a click on Name and then on Type gives the
    // types in order, with names sorted inside each type.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.key.CompareNoCase(b.key) < 0; });
    list.DeleteAllItems();
    for (const Row& r : rows)
    {
        const int at = list.InsertItem(list.GetItemCount(), r.name, r.image);
        list.SetItemText(at, 1, r.type);
        list.SetItemData(at, r.data);
    }
}

void CDlgClassHierarchy::OnAttributesColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // For a column click iSubItem holds the index of the clicked column.
    SortMembers(m_attributes, reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
}

void CDlgClassHierarchy::OnMethodsColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    SortMembers(m_methods, reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
}

void CDlgClassHierarchy::ShowMemberOfRow(CListCtrl& list)
{
    // Takes the first selected row, or -1 when a double click leaves nothing selected.
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // The member may have been deleted since the list was filled.
    if (EntityOf(QLMKERNELID(list.GetItemData(row))) == nullptr)
        return;
    if (IDialogsApplication* application = GetDialogsApplication())
        application->ShowMember(QLMKERNELID(list.GetItemData(row)));
}

void CDlgClassHierarchy::OnAttributesDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ShowMemberOfRow(m_attributes);
}

void CDlgClassHierarchy::OnMethodsDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ShowMemberOfRow(m_methods);
}

// CDialog::OnOK is not called, because it would end the dialog and hide the window.
void CDlgClassHierarchy::OnOK()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    const QLMKERNELID id = item != nullptr ? QLMKERNELID(m_tree.GetItemData(item)) : 0;
    if (EntityOf(id) == nullptr)
        return;
    if (IDialogsApplication* application = GetDialogsApplication())
        application->ShowSymbol(id);
}

void CDlgClassHierarchy::OnCancel()
{
    // Ending a modeless dialog the modal way would only hide it; destroying the window is what
    // leads to PostNcDestroy and frees the object.
    DestroyWindow();
}

void CDlgClassHierarchy::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // The object must come from new, as in Open, and no member may be touched after this. A
    // pointer that Open returned is invalid from here on.
    delete this;
}
