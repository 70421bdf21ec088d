/*
 * Copies the display settings from GraphicsOptions into the page's fields when it opens, and back
 * on OK or Apply. Both go through Store, which writes m_showBack each time but sets the other
 * three, and runs the arrangeAll callback, only if one of those three differs.
 */
#include "quilma/dialogs/DLGGeneralOptions.h"

#include "framework/ui/CComboBox.h"
#include "quilma/graphics/GraphicsOptions.h"

IMPLEMENT_DYNAMIC(DLGGeneralOptions, CPropertyPage)

BEGIN_MESSAGE_MAP(DLGGeneralOptions, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, DLGGeneralOptions::kFullDrag, DLGGeneralOptions::kEnableUndo, OnButtonChanged)
    ON_CONTROL(CBN_SELCHANGE, DLGGeneralOptions::kStyle, OnControlChanged)
END_MESSAGE_MAP()

DLGGeneralOptions::DLGGeneralOptions(std::function<void()> arrangeAll)
    : CPropertyPage(IDD), m_arrangeAll(std::move(arrangeAll))
{
}

void DLGGeneralOptions::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, kFullDrag, m_fullDrag);
    DDX_Check(pDX, kRedimension, m_redimension);
    DDX_Check(pDX, kShowBack, m_showBack);
    DDX_Control(pDX, kStyle, m_styleCombo);
    if (pDX->m_bSaveAndValidate)
        m_style = m_styleCombo.GetCurSel();
    else
    {
        // The exchange runs more than once, so the entries are added only to an empty combo box.
        // Their positions are the style values: 0 is QuILMA, 1 is UML.
        if (m_styleCombo.GetCount() == 0)
        {
            m_styleCombo.AddString("QuILMA");
            m_styleCombo.AddString("UML");
        }
        m_styleCombo.SetCurSel(m_style);
    }
    DDX_Check(pDX, kGraphicAccess, m_graphicAccess);
    DDX_Check(pDX, kEnableUndo, m_enableUndo);
}

BOOL DLGGeneralOptions::OnInitDialog()
{
    // The fields are set before the base call, whose data exchange puts them into the controls.
    m_showBack = GraphicsOptions::GetShowBack() ? 1 : 0;
    m_style = GraphicsOptions::GetDiagramsStyle();
    m_graphicAccess = GraphicsOptions::GetGraphicAccessSpecificators() ? 1 : 0;
    m_redimension = GraphicsOptions::GetRedimensionClasses() ? 1 : 0;
    m_fullDrag = 0;
    m_enableUndo = 0;
    return CPropertyPage::OnInitDialog();
}

void DLGGeneralOptions::OnOK()
{
    Store();
    CPropertyPage::OnOK();
}

BOOL DLGGeneralOptions::OnApply()
{
    Store();
    return CPropertyPage::OnApply();
}

void DLGGeneralOptions::Store()
{
    if (GetSafeHwnd() != nullptr && UpdateData(TRUE))
    {
        GraphicsOptions::SetShowBack(m_showBack != 0);
        const bool same = m_style == GraphicsOptions::GetDiagramsStyle() &&
                          (m_graphicAccess != 0) == (GraphicsOptions::GetGraphicAccessSpecificators() != 0) &&
                          (m_redimension != 0) == (GraphicsOptions::GetRedimensionClasses() != 0);
        // After Apply has stored the values, a following OK finds them the same and does not
        // arrange the diagrams again.
        if (!same)
        {
            GraphicsOptions::SetDiagramsStyle(m_style);
            GraphicsOptions::SetGraphicAccessSpecificators(m_graphicAccess != 0);
            GraphicsOptions::SetRedimensionClasses(m_redimension != 0);
            // The callback is empty by default, and calling an empty std::function throws.
            if (m_arrangeAll)
                m_arrangeAll();
        }
    }
}
