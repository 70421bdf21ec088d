/*
 * Declares the page's working copy of a class record: edits change these members first and reach
 * the stereotype only through SaveTo.
 */
#pragma once
// The class kind's page: fill and border colours, four fonts and which members the box shows.

#include "quilma/properties/ui/CStereoEntityPage.h"

class CClassGraphicalInfo;

class CStereoClassGrInfoPage : public CStereoEntityPage
{
    DECLARE_DYNAMIC(CStereoClassGrInfoPage)
public:
    static constexpr UINT IDD = 348;

    // Without a sheet there is no selected stereotype to ask for, so the base class leaves the
    // controls disabled.
    CStereoClassGrInfoPage() : CStereoClassGrInfoPage(nullptr) {}
    explicit CStereoClassGrInfoPage(CSheetStereo* sheet);

    void LoadFrom(Stereotype* stereotype) override;
    void SaveTo(Stereotype* stereotype) override;

private:
    void LoadRecord(CClassGraphicalInfo* info);

    // The base class holds pointers to these members.
    COLORREF m_fill{};
    COLORREF m_border{};
    COLORREF m_textColor{};
    LOGFONT m_textFont{};
    COLORREF m_attributesColor{};
    LOGFONT m_attributesFont{};
    COLORREF m_methodsColor{};
    LOGFONT m_methodsFont{};
    COLORREF m_formalColor{};
    LOGFONT m_formalFont{};
    // Combo box indices, 0 for "Hide" and 1 for "Show".
    int m_publicAttributes{};
    int m_privateAttributes{};
    int m_protectedAttributes{};
    int m_publicMethods{};
    int m_privateMethods{};
    int m_protectedMethods{};
};
