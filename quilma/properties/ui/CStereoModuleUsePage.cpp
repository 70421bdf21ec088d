/*
 * Carries two colours between a module use stereotype's graphical record and the page. The
 * record's line colour serves as the intended-use colour and has its own member beside the
 * effective-use one. LoadRecord reads both and SaveTo writes both back; the constructor starts
 * from the defaults.
 */
#include "quilma/properties/ui/CStereoModuleUsePage.h"

#include "quilma/kernel/CModuleUseGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

IMPLEMENT_DYNAMIC(CStereoModuleUsePage, CStereoEntityPage)

CStereoModuleUsePage::CStereoModuleUsePage(CSheetStereo* sheet) : CStereoEntityPage(IDD, sheet)
{
    AddColour(1496, &m_intention);
    AddColour(1497, &m_effective);
    LoadFrom(nullptr);
}

void CStereoModuleUsePage::LoadRecord(CModuleUseGraphicalInfo* info)
{
    m_intention = COLORREF(info->GetLineColor());
    m_effective = COLORREF(info->GetEffectiveUseColor());
}

void CStereoModuleUsePage::LoadFrom(Stereotype* stereotype)
{
    CGraphicalInfo* record = stereotype != nullptr ? stereotype->GetGraphicalInfo() : nullptr;
    // The class test guards the cast; another class of record falls through to the defaults.
    if (record != nullptr && record->IsKindOf(RUNTIME_CLASS(CModuleUseGraphicalInfo)))
    {
        LoadRecord(static_cast<CModuleUseGraphicalInfo*>(record));
        return;
    }
    CModuleUseGraphicalInfo defaults;
    LoadRecord(&defaults);
}

void CStereoModuleUsePage::SaveTo(Stereotype* stereotype)
{
    if (stereotype == nullptr)
        return;
    auto* info = static_cast<CModuleUseGraphicalInfo*>(stereotype->CreateGraphicalInfo(7));
    if (info == nullptr)
        return;
    info->SetLineColor(int(m_intention));
    info->SetEffectiveUseColor(int(m_effective));
}
