#pragma once
// The stereotype sheet's general page: the list of stereotypes (filtered by
// kind), New and Delete, and the selected stereotype's name, local flag,
// kind, domain, description, label font and colour, and icon. The controls
// reload from the selection on the sheet's timer; Apply commits. Choosing
// another entry, another filter or New while edits are pending asks first.

#include "framework/gdi/CFont.h"
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListBox.h"
#include "quilma/dialogs/controls/CSXButton.h"
#include "quilma/properties/ui/CColorEdit.h"

#include <memory>

class CDib;
class CSheetStereo;
class QLMProjectEntity;
class Stereotype;

class CStereoGeneralPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CStereoGeneralPage)
public:
    static constexpr UINT IDD = 345;
    enum : UINT
    {
        kNew = 1020,
        kDelete = 1022,
        kDomainButton = 1409,
        kFilter = 1418,
        kList = 1419,
        kName = 1420,
        kDomain = 1421,
        kLocal = 1425,
        kKind = 1426,
        kLabel = 1427,
        kFontButton = 1428,
        kDescription = 1431,
        kIconButton = 1433,
        kIcon = 1434,
        kPicture = 1435,
        kPropertiesGroup = 1436,
        kGraphicGroup = 1437,
        kFontLabel = 1438,
        kIconLabel = 1439
    };

    CStereoGeneralPage();
    ~CStereoGeneralPage() override;

    // The stereotype of the list's selection, or null.
    Stereotype* GetSelectedStereotype() const;
    CListBox& GetList() { return m_list; }
    CComboBox& GetFilter() { return m_filter; }
    CComboBox& GetKind() { return m_kind; }
    BOOL IsPageModified() const { return m_modified; }
    // Edits of this page or of the kind page not applied yet.
    BOOL HasPendingEdits();
    // Asks whether to apply the pending edits (Yes applies, No drops them);
    // FALSE when the user stays (Cancel, or a refused name).
    BOOL SettlePendingEdits();
    const CDib* GetPendingIcon() const { return m_pendingIcon; }

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy() override;
    // The list grows in height, the edits and the groups follow the page's
    // width, the graphic group keeps to the bottom.
    void OnSize(UINT nType, int cx, int cy) override;

protected:
    LRESULT OnUpdateControls(WPARAM wParam, LPARAM lParam);
    void OnNew();
    void OnDelete();
    void OnFilterChange();
    void OnListChange();
    void OnKindChange();
    void OnEdited();
    void OnDomainButton();
    void OnFontButton();
    void OnIconButton();

    void OnUpdateName(CCmdUI* pCmdUI);
    void OnUpdateLocal(CCmdUI* pCmdUI);
    void OnUpdateKind(CCmdUI* pCmdUI);
    void OnUpdateDomain(CCmdUI* pCmdUI);
    void OnUpdateDomainButton(CCmdUI* pCmdUI);
    void OnUpdateLabel(CCmdUI* pCmdUI);
    void OnUpdateGraphicButton(CCmdUI* pCmdUI);
    void OnUpdateDescription(CCmdUI* pCmdUI);
    void OnUpdateIcon(CCmdUI* pCmdUI);

private:
    enum Shown
    {
        shownName,
        shownLocal,
        shownKind,
        shownDomain,
        shownLabel,
        shownDescription,
        shownIcon,
        shownCount = 10
    };
    CSheetStereo* Sheet() const;
    void FillList();
    void ForgetShown();
    int FilterKind() const;
    // The common start of the update handlers: the selected index when the
    // control must be reloaded, -1 when it was handled (empty list, no
    // selection, nothing new).
    int TakeReload(CCmdUI* pCmdUI, Shown which);
    // FALSE when the name was refused.
    BOOL Commit();
    void SelectStereotype(Stereotype* stereotype);
    void ShowPicture(CDib* icon);
    // Moves a control by (dx, dy) and makes it wider and taller by (dw, dh).
    void Reshape(int id, int dx, int dy, int dw, int dh);

    int m_shown[shownCount];
    // The stereotype whose values the controls hold, and the filter entry
    // the list was filled for.
    Stereotype* m_shownStereotype = nullptr;
    int m_shownFilter = 0;
    BOOL m_nameRefused = FALSE;
    BOOL m_modified = FALSE;
    QLMProjectEntity* m_pendingDomain = nullptr;
    COLORREF m_pendingColor = 0;
    LOGFONT m_pendingFont{};
    std::unique_ptr<CFont> m_previewFont;
    CDib* m_pendingIcon = nullptr;
    CSXButton m_delete;
    CSXButton m_new;
    CListBox m_list;
    CColorEdit m_description;
    CColorEdit m_label;
    CComboBox m_kind;
    CComboBox m_local;
    CComboBox m_filter;
    // The icon's picture: the face colour, and the icon stretched over it.
    class CPicture : public CWnd
    {
    public:
        void OnPaint() override;
        CDib* m_icon = nullptr;
    };
    CPicture m_picture;
    // The page's size when made, and the size the controls are laid out for.
    CSize m_firstSize;
    CSize m_currentSize;

    DECLARE_MESSAGE_MAP()
};
