/*
 * Edits the labels of an enumerated type through two parallel lists, the visible rows and
 * m_labels, where one index means the same label in both. Opening the page fills both from the
 * type; adding, deleting and editing change them together, and leaving the page writes m_labels
 * back. An edited text must be a valid identifier and differ from the other labels here and from
 * those of enumerated types in modules this one can see.
 */
#include "quilma/dialogs/DLGEnumeratedTypePage.h"

#include "framework/ui/CCmdUI.h"
#include "framework/ui/ModalHook.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_DYNAMIC(DLGEnumeratedTypePage, DLGPage)

DLGEnumeratedTypePage::DLGEnumeratedTypePage(QLMEnumeratedType* type) : DLGPage(IDD), m_list(this), m_type(type) {}

void DLGEnumeratedTypePage::DoDataExchange(CDataExchange* pDX)
{
    DLGPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABELS, m_list);
}

BOOL DLGEnumeratedTypePage::OnInitDialog()
{
    SetReadOnly(m_type->IsLibraryEntity());
    // The base call attaches m_list to its control through DoDataExchange, so the column and rows
    // go in after it.
    DLGPage::OnInitDialog();
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, std::max(40, int(client.Width())));
    CStringArray& labels = m_type->GetLabels();
    for (int i = 0; i < labels.GetSize(); ++i)
    {
        m_list.InsertItem(i, labels[i]);
        m_labels.SetAtGrow(i, labels[i]);
    }
    return TRUE;
}

void DLGEnumeratedTypePage::AddLabel()
{
    const int index = m_list.InsertItem(m_list.GetItemCount(), "NewItem");
    // The placeholder goes into m_labels too, so that ChangeLabel finds a valid index when the
    // edit ends.
    m_labels.Add("NewItem");
    CancelToClose();
    m_list.SetFocus();
    m_list.EditLabel(index);
}

void DLGEnumeratedTypePage::DeleteFocusedLabel()
{
    for (int i = 0; i < m_labels.GetSize(); ++i)
        if (m_list.GetItemState(i, LVIS_FOCUSED) != 0)
        {
            m_list.DeleteItem(i);
            m_labels.RemoveAt(i);
            CancelToClose();
            // Stop here: the labels after the deleted one have moved up, so i now names another
            // label.
            break;
        }
    if (m_labels.GetSize() == 0)
        EnableSheetOk(FALSE);
}

bool DLGEnumeratedTypePage::Clashes(int index, const CString& text)
{
    // The edited row is skipped, so keeping a label's old text is no clash.
    for (int i = 0; i < m_labels.GetSize(); ++i)
        if (i != index && m_labels[i] == text)
            return true;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    auto* ownModule = dynamic_cast<QLMModule*>(m_type->GetOwner());
    if (project == nullptr)
        return false;
    QLMIdArray& ids = project->GetIdList();
    for (int i = 0; i < ids.GetSize(); ++i)
    {
        QLMProjectEntity* entity = project->GetEntity(ids[i]);
        if (entity == nullptr || entity == m_type || !entity->IsA("QLMEnumeratedType"))
            continue;
        auto* other = dynamic_cast<QLMEnumeratedType*>(entity);
        auto* otherModule = other != nullptr ? dynamic_cast<QLMModule*>(other->GetOwner()) : nullptr;
        // Types are compared only when both owners are modules and this type's module can see the
        // other's.
        if (other == nullptr || ownModule == nullptr || otherModule == nullptr ||
            !ModuleVisibility::CanSee(ownModule, otherModule))
            continue;
        const CStringArray& labels = other->GetLabels();
        for (int j = 0; j < labels.GetSize(); ++j)
            if (labels[j] == text)
                return true;
    }
    return false;
}

BOOL DLGEnumeratedTypePage::ChangeLabel(int index, const CString& text)
{
    if (index < 0 || index >= m_labels.GetSize())
        return FALSE;
    if (!Clashes(index, text) && IsCppIdentifier(text))
    {
        m_labels.SetAt(index, text);
        m_list.SetItemText(index, 0, text);
        EnableSheetOk(m_labels.GetSize() > 0);
        return TRUE;
    }
    // A refused text costs the whole row: with Red and Blue listed, changing Blue to Red leaves
    // only Red.
    AfxMessageBox("Label already exists or invalid label!");
    m_labels.RemoveAt(index);
    m_list.DeleteItem(index);
    return FALSE;
}

BOOL DLGEnumeratedTypePage::OnKillActive()
{
    CStringArray& labels = m_type->GetLabels();
    labels.RemoveAll();
    for (int i = 0; i < m_labels.GetSize(); ++i)
        labels.Add(m_labels[i]);
    return DLGPage::OnKillActive();
}

void DLGEnumeratedTypePage::OnSize(UINT nType, int cx, int cy)
{
    DLGPage::OnSize(nType, cx, cy);
    // The first size is only the baseline. Going from 300x200 to 320x190 then widens the list by
    // 20 and shortens it by 10.
    if (m_lastSize.cx < 0)
    {
        m_lastSize = CSize(cx, cy);
        return;
    }
    const int dx = cx - m_lastSize.cx;
    const int dy = cy - m_lastSize.cy;
    // Without a list window m_lastSize keeps its value, so the difference is still applied once
    // the list exists.
    if ((dx == 0 && dy == 0) || m_list.GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    m_list.GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_list.MoveWindow(rect.left, rect.top, rect.Width() + dx, rect.Height() + dy);
    m_lastSize = CSize(cx, cy);
    Invalidate();
}
