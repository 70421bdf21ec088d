/*
 * Loads the two limits of a subdomain type into the page and writes them back on OK. Limits in the
 * wrong order end OnOK before anything is stored. Otherwise the subdomain types visible from this
 * type's module are searched for the same pair; a match only brings up a message, and the limits
 * are stored either way.
 */
#include "quilma/dialogs/DLGSubdomainPage.h"

#include "framework/ui/ModalHook.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSubdomainType.h"

IMPLEMENT_DYNAMIC(DLGSubdomainPage, DLGPage)

void DLGSubdomainPage::DoDataExchange(CDataExchange* pDX)
{
    DLGPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_UPPER, m_upper);
    DDX_Text(pDX, IDC_LOWER, m_lower);
}

BOOL DLGSubdomainPage::OnInitDialog()
{
    SetReadOnly(m_type->IsLibraryEntity());
    m_lower = m_type->GetLowerBound();
    m_upper = m_type->GetUpperBound();
    // The general page disabled OK when it opened; showing this page enables it.
    EnableSheetOk(TRUE);
    return DLGPage::OnInitDialog();
}

void DLGSubdomainPage::OnOK()
{
    UpdateData(TRUE);
    // Equal limits pass: 5 and 5 are accepted, lower 5 with upper 4 is refused.
    if (m_upper < m_lower)
    {
        AfxMessageBox("Bad bounds ordering!");
        return;
    }
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    auto* ownModule = dynamic_cast<QLMModule*>(m_type->GetOwner());
    // Without a project or an owning module the search is skipped and the limits are stored
    // directly.
    if (project != nullptr && ownModule != nullptr)
    {
        QLMIdArray& ids = project->GetIdList();
        for (int i = 0; i < ids.GetSize(); ++i)
        {
            QLMProjectEntity* entity = project->GetEntity(ids[i]);
            if (entity == nullptr || entity == m_type || !entity->IsA("QLMSubdomainType"))
                continue;
            auto* other = dynamic_cast<QLMSubdomainType*>(entity);
            auto* otherModule = other != nullptr ? dynamic_cast<QLMModule*>(other->GetOwner()) : nullptr;
            if (otherModule == nullptr || !ModuleVisibility::CanSee(ownModule, otherModule))
                continue;
            if (other->GetLowerBound() == m_lower && other->GetUpperBound() == m_upper)
            {
                AfxMessageBox("Type already defined!");
                break;
            }
        }
    }
    m_type->SetLowerBound(m_lower);
    m_type->SetUpperBound(m_upper);
}
