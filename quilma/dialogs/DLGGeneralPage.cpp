/*
 * Moves a type's name and description between the type and two text fields. Opening the page loads
 * them; leaving it stores them, and a FALSE from OnKillActive keeps the page active. The two
 * derived pages also hold back the sheet's OK button: the enumerated one when the type opens
 * without labels, the subdomain one until the bounds page is shown.
 */
#include "quilma/dialogs/DLGGeneralPage.h"

#include "framework/ui/ModalHook.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMSubdomainType.h"

IMPLEMENT_DYNAMIC(DLGGeneralPage, DLGPage)
IMPLEMENT_DYNAMIC(DLGEnumeratedTypeGeneralPage, DLGGeneralPage)
IMPLEMENT_DYNAMIC(DLGSubdomainGeneralPage, DLGGeneralPage)

void DLGGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    DLGPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DESCRIPTION, m_description);
    DDX_Text(pDX, IDC_NAME, m_name);
}

BOOL DLGGeneralPage::OnInitDialog()
{
    SetReadOnly(m_edited->IsLibraryEntity());
    m_name = m_edited->GetName();
    m_description = m_edited->GetDescription();
    return DLGPage::OnInitDialog();
}

BOOL DLGGeneralPage::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // Rename comes before SetDescription, so a refused name leaves the old description in place.
    if (!m_edited->Rename(m_name))
    {
        AfxMessageBox("Name clash or invalid name! Change the name of this type !");
        return FALSE;
    }
    m_edited->SetDescription(m_description);
    return DLGPage::OnKillActive();
}

DLGEnumeratedTypeGeneralPage::DLGEnumeratedTypeGeneralPage(QLMEnumeratedType* type)
    : DLGGeneralPage(type), m_type(type)
{
}

BOOL DLGEnumeratedTypeGeneralPage::OnInitDialog()
{
    const BOOL result = DLGGeneralPage::OnInitDialog();
    // ChangeLabel on the labels page enables OK again once a label is accepted.
    if (m_type->GetLabels().GetSize() == 0)
        EnableSheetOk(FALSE);
    return result;
}

void DLGEnumeratedTypeGeneralPage::OnSize(UINT nType, int cx, int cy)
{
    DLGGeneralPage::OnSize(nType, cx, cy);
    if (m_lastSize.cx < 0)
    {
        m_lastSize = CSize(cx, cy);
        return;
    }
    const int dx = cx - m_lastSize.cx;
    const int dy = cy - m_lastSize.cy;
    if (dx == 0 && dy == 0)
        return;
    auto grow = [this](UINT id, int wider, int longer) {
        CWnd* control = GetDlgItem(int(id));
        if (control == nullptr)
            return;
        CRect rect;
        // GetWindowRect gives screen coordinates, while MoveWindow on a child takes the parent's
        // client coordinates.
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        control->MoveWindow(rect.left, rect.top, rect.Width() + wider, rect.Height() + longer);
    };
    // The name field only widens; the description takes the change in height too.
    grow(IDC_NAME, dx, 0);
    grow(IDC_DESCRIPTION, dx, dy);
    m_lastSize = CSize(cx, cy);
    Invalidate();
}

DLGSubdomainGeneralPage::DLGSubdomainGeneralPage(QLMSubdomainType* type) : DLGGeneralPage(type) {}

BOOL DLGSubdomainGeneralPage::OnInitDialog()
{
    const BOOL result = DLGGeneralPage::OnInitDialog();
    EnableSheetOk(FALSE);
    return result;
}
