#pragma once
// Display settings of use-case diagrams: switches of the use-case and actor
// symbols and the fonts and colours of the symbols and lines. None of them is
// stored with the diagram.

#include "quilma/diagrams/CDocGraphicalInfo.h"

class CUseCaseDiagGraphicalInfo : public CDocGraphicalInfo
{
    DECLARE_SERIAL(CUseCaseDiagGraphicalInfo)
public:
    CUseCaseDiagGraphicalInfo() = default;
    explicit CUseCaseDiagGraphicalInfo(CGraficDoc* document) : CDocGraphicalInfo(document) {}

    void ResetToDefaults() override;

    // After a setting changed: every use case placed again at its centre,
    // then every relation line recomputed from the last to the first in
    // drawing order; the first view redrawn.
    void RelayoutUseCases();
    // Every communicates, extends or include line takes its flag's
    // visibility and is recomputed; the first view redrawn.
    void ApplyCommunicatesVisibility();
    void ApplyExtendsVisibility();
    void ApplyIncludeVisibility();

    int m_firstFlag = 1;
    int m_actorFixedSize = 1;
    int m_automaticSize = 1;
    int m_showCommunicates = 1;
    int m_showExtends = 1;
    int m_showInclude = 1;
    LOGFONT m_useCaseFont{};
    COLORREF m_furtherColor1 = 0;
    COLORREF m_useCaseTextColor = 0;
    LOGFONT m_actorFont{};
    COLORREF m_actorTextColor = 0;
    COLORREF m_furtherColor2 = 0;
    LOGFONT m_furtherFont1{};
    LOGFONT m_furtherFont2{};
    COLORREF m_includeColor = 0;
    COLORREF m_extendsColor = 0;
    LOGFONT m_furtherFont3{};
    COLORREF m_communicatesColor = 0;
    COLORREF m_actorInheritanceColor = 0;

private:
    void ApplyLineVisibility(CRuntimeClass* kind, int visible);
};
