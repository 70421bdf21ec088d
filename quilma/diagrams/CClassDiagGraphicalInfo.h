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
    // Adds the pages "Class diagram" and "Visibility settings".
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;

    // Each symbol of the kind takes the record's changed attribute and is
    // laid out again; then every line, last first.
    virtual void ApplyClassSettings();
    // Each line of the kind takes the record's visibility and changed attribute.
    virtual void ApplyAssociationSettings();
    virtual void ApplyInheritanceSettings();
    virtual void ApplyDerivationSettings();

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
