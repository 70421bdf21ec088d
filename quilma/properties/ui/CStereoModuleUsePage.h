#pragma once
// The module use kind's page: the colours of intended and effective uses.

#include "quilma/properties/ui/CStereoEntityPage.h"

class CModuleUseGraphicalInfo;

class CStereoModuleUsePage : public CStereoEntityPage
{
    DECLARE_DYNAMIC(CStereoModuleUsePage)
public:
    static constexpr UINT IDD = 107;

    CStereoModuleUsePage() : CStereoModuleUsePage(nullptr) {}
    explicit CStereoModuleUsePage(CSheetStereo* sheet);

    void LoadFrom(Stereotype* stereotype) override;
    void SaveTo(Stereotype* stereotype) override;

private:
    void LoadRecord(CModuleUseGraphicalInfo* info);

    COLORREF m_intention{};
    COLORREF m_effective{};
};
