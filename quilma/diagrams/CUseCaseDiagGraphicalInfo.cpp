#include "quilma/diagrams/CUseCaseDiagGraphicalInfo.h"

#include "quilma/kernel/CGraphicalInfo.h"

IMPLEMENT_SERIAL(CUseCaseDiagGraphicalInfo, CDocGraphicalInfo, VERSIONABLE_SCHEMA | 37)

void CUseCaseDiagGraphicalInfo::ResetToDefaults()
{
    CDocGraphicalInfo::ResetToDefaults();
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    m_firstFlag = m_actorFixedSize = m_automaticSize = 1;
    m_showCommunicates = m_showExtends = m_showInclude = 1;
    m_useCaseFont = MakeRecordFont(-12);
    m_furtherColor1 = white;
    m_useCaseTextColor = black;
    m_actorFont = MakeRecordFont(-12);
    m_actorTextColor = black;
    m_furtherColor2 = white;
    m_furtherFont1 = m_furtherFont2 = MakeRecordFont(-10);
    m_includeColor = m_extendsColor = black;
    m_furtherFont3 = MakeRecordFont(-10);
    m_communicatesColor = m_actorInheritanceColor = black;
}
