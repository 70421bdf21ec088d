#pragma once
// Display settings of object and interaction diagrams: the object mode's and
// the interaction mode's fonts and colours, and the background of the
// representation not on show.

#include "quilma/diagrams/CDocGraphicalInfo.h"

class CObjectDiagGraphicalInfo : public CDocGraphicalInfo
{
    DECLARE_SERIAL(CObjectDiagGraphicalInfo)
public:
    CObjectDiagGraphicalInfo() = default;
    explicit CObjectDiagGraphicalInfo(CGraficDoc* document) : CDocGraphicalInfo(document) {}

    void ResetToDefaults() override;
    // Adds the page "Object diagram" of the object or the interaction set,
    // as the document is one or the other.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsInteraction() const;

    LOGFONT m_objectFont{};
    COLORREF m_objectTextColor = 0;
    LOGFONT m_classFont{};
    COLORREF m_classTextColor = 0;
    LOGFONT m_messageFont{};
    COLORREF m_objectColor = 0;
    COLORREF m_messageColor = 0;
    COLORREF m_otherBackground = 0;
    LOGFONT m_interactionObjectFont{};
    COLORREF m_interactionObjectTextColor = 0;
    LOGFONT m_furtherFont{};
    COLORREF m_furtherFontColor = 0;
    LOGFONT m_interactionMessageFont{};
    COLORREF m_interactionObjectColor = 0;
    COLORREF m_interactionMessageColor = 0;
    COLORREF m_furtherColor = 0;
    COLORREF m_actorTextColor = 0;
    LOGFONT m_actorFont{};
};
