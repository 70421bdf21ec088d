#pragma once
// Display settings of module diagrams: the drawing attributes of the module
// symbols, owned and handed to the reclaimer with the settings.

#include "quilma/diagrams/CDocGraphicalInfo.h"

class CModuleGraphicalInfo;

class CModuleDiagGraphicalInfo : public CDocGraphicalInfo
{
    DECLARE_SERIAL(CModuleDiagGraphicalInfo)
public:
    CModuleDiagGraphicalInfo();
    explicit CModuleDiagGraphicalInfo(CGraficDoc* document);
    ~CModuleDiagGraphicalInfo() override;

    CModuleGraphicalInfo* GetModuleGraphicalInfo() const { return m_moduleInfo; }
    // Takes the record; the one held before goes to the reclaimer.
    void SetModuleGraphicalInfo(CModuleGraphicalInfo* info);
    // Adds the page "Module diagram".
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    // Each module symbol is laid out again and takes the record's changed
    // attribute; then every line, last first.
    void ApplyModuleSettings();

private:
    CModuleGraphicalInfo* m_moduleInfo = nullptr;
};
