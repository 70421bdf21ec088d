#pragma once
// The page of the relation kinds (generalisation, association class,
// association constraint): the line colour. Its tab is titled after the kind.

#include "quilma/properties/ui/CStereoEntityPage.h"

class CRelationGraphicalInfo;

class CStereoGeneralizationPage : public CStereoEntityPage
{
    DECLARE_DYNAMIC(CStereoGeneralizationPage)
public:
    static constexpr UINT IDD = 355;

    CStereoGeneralizationPage();
    // The tab reads the name followed by " graphic info".
    CStereoGeneralizationPage(CSheetStereo* sheet, const char* name);

    void LoadFrom(Stereotype* stereotype) override;
    void SaveTo(Stereotype* stereotype) override;
    void SetTabTitle() override;
    const CString& GetTitle() const { return m_title; }

private:
    COLORREF m_line = 0;
    CString m_title;
};
