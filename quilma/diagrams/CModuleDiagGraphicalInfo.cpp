/*
 * Holds one module drawing record for the life of the settings: each constructor takes a default
 * one, SetModuleGraphicalInfo swaps it, and the destructor frees the one held at the end.
 */
#include "quilma/diagrams/CModuleDiagGraphicalInfo.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/PartOwnership.h"

IMPLEMENT_SERIAL(CModuleDiagGraphicalInfo, CDocGraphicalInfo, VERSIONABLE_SCHEMA | 37)

CModuleDiagGraphicalInfo::CModuleDiagGraphicalInfo() : m_moduleInfo(TakePart(new CModuleGraphicalInfo))
{
}

CModuleDiagGraphicalInfo::CModuleDiagGraphicalInfo(CGraficDoc* document)
    : CDocGraphicalInfo(document), m_moduleInfo(TakePart(new CModuleGraphicalInfo))
{
}

CModuleDiagGraphicalInfo::~CModuleDiagGraphicalInfo()
{
    FreePart(m_moduleInfo);
}

void CModuleDiagGraphicalInfo::SetModuleGraphicalInfo(CModuleGraphicalInfo* info)
{
    // Without this test, setting the held record again would free it just before keeping it.
    if (info == m_moduleInfo)
        return;
    FreePart(m_moduleInfo);
    m_moduleInfo = TakePart(info);
}
