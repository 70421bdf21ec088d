#include "quilma/diagrams/CModuleDiagGraphicalInfo.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/properties/CModuleGraphicalInfo.h"

IMPLEMENT_SERIAL(CModuleDiagGraphicalInfo, CDocGraphicalInfo, VERSIONABLE_SCHEMA | 37)

CModuleDiagGraphicalInfo::CModuleDiagGraphicalInfo() : m_moduleInfo(new CModuleGraphicalInfo)
{
}

CModuleDiagGraphicalInfo::CModuleDiagGraphicalInfo(CGraficDoc* document)
    : CDocGraphicalInfo(document), m_moduleInfo(new CModuleGraphicalInfo)
{
}

CModuleDiagGraphicalInfo::~CModuleDiagGraphicalInfo()
{
    GarbageCollector::GetInstance()->Free(m_moduleInfo);
}

void CModuleDiagGraphicalInfo::SetModuleGraphicalInfo(CModuleGraphicalInfo* info)
{
    if (info == m_moduleInfo)
        return;
    GarbageCollector::GetInstance()->Free(m_moduleInfo);
    m_moduleInfo = info;
}
