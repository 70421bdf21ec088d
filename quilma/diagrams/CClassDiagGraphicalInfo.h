#pragma once
// Display settings of class diagrams: the class symbols', association,
// inheritance and derivation lines' drawing attributes, the label fonts and
// the stereotype font.

#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"

class CClassDiagGraphicalInfo : public CDocGraphicalInfo
{
    DECLARE_SERIAL(CClassDiagGraphicalInfo)
public:
    CClassDiagGraphicalInfo() = default;
    explicit CClassDiagGraphicalInfo(CGraficDoc* document) : CDocGraphicalInfo(document) {}

    void ResetToDefaults() override;

    CClassGraphicalInfo m_classInfo;
    CAssociationGraphicalInfo m_associationInfo;
    CRelationGraphicalInfo m_inheritanceInfo;
    CRelationGraphicalInfo m_derivationInfo;
    LOGFONT m_associationLabelFont{};
    // Not stored and shown by no property: the -10 font.
    LOGFONT m_derivationLabelFont{};
    LOGFONT m_stereotypeFont{};
    COLORREF m_stereotypeColor = 0;
};
