/*
 * Moves a module stereotype's colours and text font between its graphical record and the page's
 * members. LoadFrom picks the stored record or a default-constructed one and leaves the copying to
 * LoadRecord; SaveTo asks the stereotype to create a record and writes the same five values into
 * it.
 */
#include "quilma/properties/ui/CStereoModuleGrInfoPage.h"

#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

IMPLEMENT_DYNAMIC(CStereoModuleGrInfoPage, CStereoEntityPage)

CStereoModuleGrInfoPage::CStereoModuleGrInfoPage(CSheetStereo* sheet) : CStereoEntityPage(IDD, sheet)
{
    AddColour(1472, &m_fill);
    AddColour(1366, &m_border);
    AddColour(1488, &m_use);
    AddFont(1489, 1477, "Text", &m_textFont, &m_textColor);
    LoadFrom(nullptr);
}

void CStereoModuleGrInfoPage::LoadRecord(CModuleGraphicalInfo* info)
{
    m_fill = COLORREF(info->GetFillColor());
    m_border = COLORREF(info->GetBorderColor());
    m_use = COLORREF(info->GetUseColor());
    m_textColor = COLORREF(info->GetTextColor());
    info->GetTextFont(&m_textFont);
}

void CStereoModuleGrInfoPage::LoadFrom(Stereotype* stereotype)
{
    CGraphicalInfo* record = stereotype != nullptr ? stereotype->GetGraphicalInfo() : nullptr;
    // This class test is what makes the static_cast below valid: a record of another class is
    // treated like a missing one.
    if (record != nullptr && record->IsKindOf(RUNTIME_CLASS(CModuleGraphicalInfo)))
    {
        LoadRecord(static_cast<CModuleGraphicalInfo*>(record));
        return;
    }
    CModuleGraphicalInfo defaults;
    // LoadRecord also sets m_use from the defaults, so the green has to be assigned after it.
    LoadRecord(&defaults);
    // A module stereotype without its record yet uses green.
    m_use = 0x00FF00;
}

void CStereoModuleGrInfoPage::SaveTo(Stereotype* stereotype)
{
    if (stereotype == nullptr)
        return;
    auto* info = static_cast<CModuleGraphicalInfo*>(stereotype->CreateGraphicalInfo(1));
    if (info == nullptr)
        return;
    info->SetFillColor(int(m_fill));
    info->SetBorderColor(int(m_border));
    info->SetUseColor(int(m_use));
    info->SetTextColor(int(m_textColor));
    info->SetTextFont(m_textFont);
}
