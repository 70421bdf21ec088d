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

private:
    CModuleGraphicalInfo* m_moduleInfo = nullptr;
};
