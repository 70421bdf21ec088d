/*
 * Gives state diagrams their default look, black text and transitions with white states, once the
 * base class has reset its own settings.
 */
#include "quilma/diagrams/CStateDiagGraphicalInfo.h"

#include "quilma/kernel/CGraphicalInfo.h"

IMPLEMENT_SERIAL(CStateDiagGraphicalInfo, CDocGraphicalInfo, VERSIONABLE_SCHEMA | 37)

void CStateDiagGraphicalInfo::ResetToDefaults()
{
    CDocGraphicalInfo::ResetToDefaults();
    m_stateFont = MakeRecordFont(-12);
    m_stateTextColor = RGB(0, 0, 0);
    m_transitionFont = MakeRecordFont(-10);
    m_stateInfoColor = RGB(0, 0, 0);
    m_stateInfoFont = MakeRecordFont(-10);
    m_transitionColor = RGB(0, 0, 0);
    m_stateColor = RGB(255, 255, 255);
}
