/*
 * Copies the look of an association between a stereotype's graphical record and the members of
 * this page. The constructor registers each member with the base class, which edits it in place
 * through the stored pointer. LoadFrom fills the members from the stereotype or from defaults, and
 * SaveTo writes them back.
 */
#include "quilma/properties/ui/CStereoAssociationPage.h"

#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

IMPLEMENT_DYNAMIC(CStereoAssociationPage, CStereoEntityPage)

CStereoAssociationPage::CStereoAssociationPage(CSheetStereo* sheet) : CStereoEntityPage(IDD, sheet)
{
    AddColour(1496, &m_line);
    // The first id is the preview edit, the second the button that opens the font dialog.
    AddFont(1497, 1501, "Multiplicity", &m_multiplicityFont, &m_multiplicityColor);
    AddFont(1498, 1502, "Client Role", &m_clientFont, &m_clientColor);
    AddFont(1499, 1503, "Server Role", &m_serverFont, &m_serverColor);
    AddFont(1500, 1504, "Qualifier", &m_qualifierFont, &m_qualifierColor);
    AddShown(1505, &m_clientRole);
    AddShown(1506, &m_serverRole);
    // Gives the members defaults before any dialog exists. In a constructor the virtual call
    // resolves to this class's own version.
    LoadFrom(nullptr);
}

void CStereoAssociationPage::LoadRecord(CAssociationGraphicalInfo* info)
{
    m_line = COLORREF(info->GetLineColor());
    m_multiplicityColor = COLORREF(info->GetMultiplicityColor());
    info->GetMultiplicityFont(&m_multiplicityFont);
    m_clientColor = COLORREF(info->GetClientRoleColor());
    info->GetClientRoleFont(&m_clientFont);
    m_serverColor = COLORREF(info->GetServerRoleColor());
    info->GetServerRoleFont(&m_serverFont);
    m_qualifierColor = COLORREF(info->GetQualifierColor());
    info->GetQualifierFont(&m_qualifierFont);
    m_clientRole = info->GetClientRole();
    m_serverRole = info->GetServerRole();
}

void CStereoAssociationPage::LoadFrom(Stereotype* stereotype)
{
    CGraphicalInfo* record = stereotype != nullptr ? stereotype->GetGraphicalInfo() : nullptr;
    // A stereotype may hold no record, or one of another kind; the class test makes the cast
    // valid, and both cases fall through to the defaults.
    if (record != nullptr && record->IsKindOf(RUNTIME_CLASS(CAssociationGraphicalInfo)))
    {
        LoadRecord(static_cast<CAssociationGraphicalInfo*>(record));
        return;
    }
    CAssociationGraphicalInfo defaults;
    LoadRecord(&defaults);
    // Has to follow LoadRecord, which would overwrite it. 1 selects "Show" in the combo boxes.
    m_clientRole = m_serverRole = 1;
}

void CStereoAssociationPage::SaveTo(Stereotype* stereotype)
{
    if (stereotype == nullptr)
        return;
    // 4 is the association kind, the same index this page has in the sheet. The result is cast
    // unchecked, so number and class must agree.
    auto* info = static_cast<CAssociationGraphicalInfo*>(stereotype->CreateGraphicalInfo(4));
    if (info == nullptr)
        return;
    info->SetLineColor(int(m_line));
    info->SetMultiplicityColor(int(m_multiplicityColor));
    info->SetMultiplicityFont(m_multiplicityFont);
    info->SetClientRoleColor(int(m_clientColor));
    info->SetClientRoleFont(m_clientFont);
    info->SetServerRoleColor(int(m_serverColor));
    info->SetServerRoleFont(m_serverFont);
    info->SetQualifierColor(int(m_qualifierColor));
    info->SetQualifierFont(m_qualifierFont);
    info->SetClientRole(m_clientRole);
    info->SetServerRole(m_serverRole);
}
