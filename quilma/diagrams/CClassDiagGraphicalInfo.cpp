/*
 * Gives the display settings of a class diagram their starting values: black text and lines, white
 * boxes, visible relations and a dark red stereotype. Class text and formal parameters get the -12
 * font, while attributes, methods, roles, qualifiers and labels get -10.
 */
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"

IMPLEMENT_SERIAL(CClassDiagGraphicalInfo, CDocGraphicalInfo, VERSIONABLE_SCHEMA | 37)

void CClassDiagGraphicalInfo::ResetToDefaults()
{
    // The base class sets the page, comment and text box values, which are not repeated here.
    CDocGraphicalInfo::ResetToDefaults();
    const COLORREF black = RGB(0, 0, 0);
    m_classInfo.SetTextFont(MakeRecordFont(-12));
    m_classInfo.SetTextColor(int(black));
    m_classInfo.SetFormalParametersFont(MakeRecordFont(-12));
    m_classInfo.SetFormalParametersColor(int(black));
    m_classInfo.SetAttributesFont(MakeRecordFont(-10));
    m_classInfo.SetAttributesColor(int(black));
    m_classInfo.SetMethodsFont(MakeRecordFont(-10));
    m_classInfo.SetMethodsColor(int(black));
    m_classInfo.SetFillColor(int(RGB(255, 255, 255)));
    m_associationInfo.SetServerRoleFont(MakeRecordFont(-10));
    m_associationInfo.SetServerRoleColor(int(black));
    m_associationInfo.SetClientRoleFont(MakeRecordFont(-10));
    m_associationInfo.SetClientRoleColor(int(black));
    m_associationInfo.SetQualifierFont(MakeRecordFont(-10));
    m_associationInfo.SetQualifierColor(int(black));
    m_associationInfo.SetLineColor(int(black));
    m_associationInfo.SetVisible(1);
    // The loop runs over pointers, so the members themselves are set and not copies of them.
    for (CRelationGraphicalInfo* line : {&m_inheritanceInfo, &m_derivationInfo})
    {
        line->SetLineColor(int(black));
        line->SetVisible(1);
    }
    m_associationLabelFont = MakeRecordFont(-10);
    m_derivationLabelFont = MakeRecordFont(-10);
    m_stereotypeFont = MakeRecordFont(-10);
    m_stereotypeColor = RGB(100, 0, 0);
}
