/*
 * Keeps the five values as a working copy, which LoadFrom overwrites and SaveTo writes to a
 * stereotype.
 */
#pragma once
// The module kind's page: fill, border and use colours, the text font.

#include "quilma/properties/ui/CStereoEntityPage.h"

class CModuleGraphicalInfo;

class CStereoModuleGrInfoPage : public CStereoEntityPage
{
    DECLARE_DYNAMIC(CStereoModuleGrInfoPage)
public:
    static constexpr UINT IDD = 351;

    CStereoModuleGrInfoPage() : CStereoModuleGrInfoPage(nullptr) {}
    explicit CStereoModuleGrInfoPage(CSheetStereo* sheet);

    void LoadFrom(Stereotype* stereotype) override;
    void SaveTo(Stereotype* stereotype) override;

private:
    // Copies the values out of a record, which must not be null; stored and default records both
    // come this way.
    void LoadRecord(CModuleGraphicalInfo* info);

    COLORREF m_fill{};
    COLORREF m_border{};
    COLORREF m_use{};
    COLORREF m_textColor{};
    LOGFONT m_textFont{};
};
