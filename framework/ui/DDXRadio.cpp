/*
 * Gathers the run of radio buttons that starts at a control, then copies the choice to or from an
 * int as m_bSaveAndValidate directs.
 */
#include "framework/ui/DDXRadio.h"

#include "framework/ui/CDialog.h"

#include <vector>

namespace {

bool IsRadio(CWnd* w)
{
    auto* button = dynamic_cast<CButton*>(w);
    if (!button) return false;
    // The low four bits hold the button type as one number, not as separate flags, so they are
    // compared whole.
    DWORD kind = w->GetStyle() & 0x0F;
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

} // namespace

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* first = pDX->PrepareCtrl(nIDC);
    if (!first) return;
    std::vector<CButton*> group;
    for (CWnd* w = first; w && IsRadio(w); w = w->GetWindow(GW_HWNDNEXT)) {
        // The first button may carry WS_GROUP itself; without the exemption its group would come
        // out empty.
        if (w != first && (w->GetStyle() & WS_GROUP)) break;
        group.push_back(static_cast<CButton*>(w));
    }
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck() == BST_CHECKED) {
                value = int(i);
                break;
            }
    } else {
        // A value outside the group, such as -1, unchecks every button.
        for (std::size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(int(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}
