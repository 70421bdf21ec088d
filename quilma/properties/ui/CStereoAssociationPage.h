#pragma once
// The association kind's page: line colour, the fonts of multiplicity, roles and qualifier, and whether the roles show.

#include "quilma/properties/ui/CStereoEntityPage.h"

class CAssociationGraphicalInfo;

class CStereoAssociationPage : public CStereoEntityPage
{
    DECLARE_DYNAMIC(CStereoAssociationPage)
public:
    static constexpr UINT IDD = 106;

    CStereoAssociationPage() : CStereoAssociationPage(nullptr) {}
    explicit CStereoAssociationPage(CSheetStereo* sheet);

    void LoadFrom(Stereotype* stereotype) override;
    void SaveTo(Stereotype* stereotype) override;

private:
    void LoadRecord(CAssociationGraphicalInfo* info);

    COLORREF m_line{};
    COLORREF m_multiplicityColor{};
    LOGFONT m_multiplicityFont{};
    COLORREF m_clientColor{};
    LOGFONT m_clientFont{};
    COLORREF m_serverColor{};
    LOGFONT m_serverFont{};
    COLORREF m_qualifierColor{};
    LOGFONT m_qualifierFont{};
    int m_clientRole{};
    int m_serverRole{};
};
