/*
 * Carries the colours, fonts and member visibility of a class box between a stereotype's graphical
 * record and this page. The base class runs the controls and changes the values through pointers
 * registered in the constructor, so loading and saving deal with plain members and touch no
 * control. A stereotype without a class record is shown with defaults and gets a record only when
 * SaveTo runs.
 */
#include "quilma/properties/ui/CStereoClassGrInfoPage.h"

#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

IMPLEMENT_DYNAMIC(CStereoClassGrInfoPage, CStereoEntityPage)

CStereoClassGrInfoPage::CStereoClassGrInfoPage(CSheetStereo* sheet) : CStereoEntityPage(IDD, sheet)
{
    // The base class keeps these addresses, so the members must stay in place for as long as the
    // page lives. The ids have to match the controls in the dialog template.
    AddColour(1472, &m_fill);
    AddColour(1366, &m_border);
    AddFont(1475, 1477, "Text", &m_textFont, &m_textColor);
    AddFont(1473, 1478, "Attributes", &m_attributesFont, &m_attributesColor);
    AddFont(1474, 1479, "Methods", &m_methodsFont, &m_methodsColor);
    AddFont(1476, 1480, "Formal parameters", &m_formalFont, &m_formalColor);
    // Each combo box is tied to an int that holds its selected index: 0 hides the members, 1 shows
    // them.
    AddShown(1481, &m_publicAttributes);
    AddShown(1482, &m_privateAttributes);
    AddShown(1483, &m_protectedAttributes);
    AddShown(1484, &m_publicMethods);
    AddShown(1485, &m_privateMethods);
    AddShown(1486, &m_protectedMethods);
    // Ensures that a page not yet given a stereotype holds usable fonts and colours.
    LoadFrom(nullptr);
}

void CStereoClassGrInfoPage::LoadRecord(CClassGraphicalInfo* info)
{
    // Serves both a stereotype's own record and the temporary one with defaults. Values are copied
    // out, so the record is not needed afterwards.
    m_fill = COLORREF(info->GetFillColor());
    m_border = COLORREF(info->GetBorderColor());
    m_textColor = COLORREF(info->GetTextColor());
    info->GetTextFont(&m_textFont);
    m_attributesColor = COLORREF(info->GetAttributesColor());
    info->GetAttributesFont(&m_attributesFont);
    m_methodsColor = COLORREF(info->GetMethodsColor());
    info->GetMethodsFont(&m_methodsFont);
    m_formalColor = COLORREF(info->GetFormalParametersColor());
    info->GetFormalParametersFont(&m_formalFont);
    m_publicAttributes = info->GetPublicAttributes();
    m_privateAttributes = info->GetPrivateAttributes();
    m_protectedAttributes = info->GetProtectedAttributes();
    m_publicMethods = info->GetPublicMethods();
    m_privateMethods = info->GetPrivateMethods();
    m_protectedMethods = info->GetProtectedMethods();
}

void CStereoClassGrInfoPage::LoadFrom(Stereotype* stereotype)
{
    CGraphicalInfo* record = stereotype != nullptr ? stereotype->GetGraphicalInfo() : nullptr;
    // Tested by runtime class because the record's static type does not tell its kind; a record of
    // another kind is treated like a missing one.
    if (record != nullptr && record->IsKindOf(RUNTIME_CLASS(CClassGraphicalInfo)))
    {
        LoadRecord(static_cast<CClassGraphicalInfo*>(record));
        return;
    }
    CClassGraphicalInfo defaults;
    LoadRecord(&defaults);
    // Overrides what the default record gave, so a stereotype without a class record starts with
    // all six member groups shown.
    m_publicAttributes = m_privateAttributes = m_protectedAttributes = 1;
    m_publicMethods = m_privateMethods = m_protectedMethods = 1;
}

void CStereoClassGrInfoPage::SaveTo(Stereotype* stereotype)
{
    if (stereotype == nullptr)
        return;
    // Kind 2 matches this page's index in the sheet and the class in the cast. Without a record
    // there is nothing to write to and the values stay in the page.
    auto* info = static_cast<CClassGraphicalInfo*>(stereotype->CreateGraphicalInfo(2));
    if (info == nullptr)
        return;
    info->SetFillColor(int(m_fill));
    info->SetBorderColor(int(m_border));
    info->SetTextColor(int(m_textColor));
    info->SetTextFont(m_textFont);
    info->SetAttributesColor(int(m_attributesColor));
    info->SetAttributesFont(m_attributesFont);
    info->SetMethodsColor(int(m_methodsColor));
    info->SetMethodsFont(m_methodsFont);
    info->SetFormalParametersColor(int(m_formalColor));
    info->SetFormalParametersFont(m_formalFont);
    info->SetPublicAttributes(m_publicAttributes);
    info->SetPrivateAttributes(m_privateAttributes);
    info->SetProtectedAttributes(m_protectedAttributes);
    info->SetPublicMethods(m_publicMethods);
    info->SetPrivateMethods(m_privateMethods);
    info->SetProtectedMethods(m_protectedMethods);
}
