/*
 * Edits the single line colour that a relation stereotype keeps in its graphical record. The value
 * passes through m_line: LoadFrom fills it from the record or from a default-constructed one, and
 * SaveTo writes it back, asking the stereotype to create the record. SetTabTitle copies the title
 * fixed at construction onto the sheet's tab.
 */
#include "quilma/properties/ui/CStereoGeneralizationPage.h"

#include "quilma/kernel/CRelationGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/properties/ui/CSheetStereo.h"

IMPLEMENT_DYNAMIC(CStereoGeneralizationPage, CStereoEntityPage)

CStereoGeneralizationPage::CStereoGeneralizationPage()
    : CStereoEntityPage(IDD, nullptr), m_title("Generalization graphical info")
{
    AddColour(1496, &m_line);
    // Null selects the defaults, so m_line holds a real colour before a stereotype is loaded.
    LoadFrom(nullptr);
}

CStereoGeneralizationPage::CStereoGeneralizationPage(CSheetStereo* sheet, const char* name)
    : CStereoEntityPage(IDD, sheet), m_title(CString(name) + " graphic info")
{
    AddColour(1496, &m_line);
    LoadFrom(nullptr);
}

void CStereoGeneralizationPage::LoadFrom(Stereotype* stereotype)
{
    // An association's record passes too: it is a relation record.
    CGraphicalInfo* record = stereotype != nullptr ? stereotype->GetGraphicalInfo() : nullptr;
    if (record != nullptr && record->IsKindOf(RUNTIME_CLASS(CRelationGraphicalInfo)))
    {
        m_line = COLORREF(static_cast<CRelationGraphicalInfo*>(record)->GetLineColor());
        return;
    }
    CRelationGraphicalInfo defaults;
    m_line = COLORREF(defaults.GetLineColor());
}

void CStereoGeneralizationPage::SaveTo(Stereotype* stereotype)
{
    if (stereotype == nullptr)
        return;
    // Kinds 5 and 6 have no record class of their own: they take the relation record.
    auto* info = static_cast<CRelationGraphicalInfo*>(stereotype->CreateGraphicalInfo(3));
    if (info != nullptr)
        info->SetLineColor(int(m_line));
}

void CStereoGeneralizationPage::SetTabTitle()
{
    if (m_sheet == nullptr)
        return;
    // The page finds its tab by its own address, so it need not know its index; a page that is not
    // in the sheet changes nothing.
    for (int i = 0; i < m_sheet->GetPageCount(); ++i)
        if (m_sheet->GetPage(i) == this)
            m_sheet->SetPageTitle(i, m_title);
}
