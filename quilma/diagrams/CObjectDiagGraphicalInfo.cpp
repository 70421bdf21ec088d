/*
 * Supplies the default fonts and colours of object and interaction diagrams, both sets at once,
 * whichever of the two the document shows.
 */
#include "quilma/diagrams/CObjectDiagGraphicalInfo.h"

#include "quilma/kernel/CGraphicalInfo.h"

IMPLEMENT_SERIAL(CObjectDiagGraphicalInfo, CDocGraphicalInfo, VERSIONABLE_SCHEMA | 37)

void CObjectDiagGraphicalInfo::ResetToDefaults()
{
    // The base settings are reset first, so a value set below has the last word.
    CDocGraphicalInfo::ResetToDefaults();
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    m_objectFont = MakeRecordFont(-12);
    m_objectTextColor = black;
    m_classFont = MakeRecordFont(-12);
    m_classTextColor = black;
    m_messageFont = MakeRecordFont(-10);
    m_objectColor = white;
    m_messageColor = black;
    // Grey, where the other colours here are black or white, so the representation not on show
    // stands apart.
    m_otherBackground = RGB(192, 192, 192);
    m_interactionObjectFont = MakeRecordFont(-12);
    m_interactionObjectTextColor = black;
    m_furtherFont = MakeRecordFont(-12);
    m_furtherFontColor = black;
    m_interactionMessageFont = MakeRecordFont(-10);
    m_interactionObjectColor = white;
    m_interactionMessageColor = black;
    m_furtherColor = white;
    m_actorTextColor = black;
    m_actorFont = MakeRecordFont(-10);
}
