#pragma once
// The modal "Show/Hide entities" dialog of a class or module diagram: the
// diagram's symbols in two lists, visible and invisible, moved between them
// by showing or hiding the symbols at once. OK keeps what was done; Cancel
// gives every symbol of this document the visibility it had when the
// dialog was made. The window widens but keeps its height.

#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "quilma/dialogs/controls/CSXButton.h"
#include "quilma/kernel/QLMKernelId.h"

#include <vector>

class CGraficDoc;
class CObiectGrafic;

class CDlgShowHide : public CDialog
{
    DECLARE_DYNAMIC(CDlgShowHide)
public:
    static constexpr UINT IDD = 354;
    static constexpr UINT kHideEntity = 1404;
    static constexpr UINT kShowEntity = 1405;
    static constexpr UINT kInvisible = 1109;
    static constexpr UINT kShowAll = 1490;
    static constexpr UINT kHideAll = 1491;
    static constexpr UINT kVisible = 1492;
    static constexpr UINT kShowRelations = 1493;
    static constexpr UINT kOptionsGroup = 1494;
    static constexpr UINT kOptions = 1495;

    // Records the visibility of every symbol of the document.
    CDlgShowHide(CGraficDoc* document, CWnd* pParentWnd = nullptr);

    CListCtrl& GetVisibleList() { return m_visible; }
    CListCtrl& GetInvisibleList() { return m_invisible; }
    BOOL AreOptionsShown() const { return m_optionsShown; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Width only: the height stays what the options area leaves, the width
    // at least the first; the lists and the options group follow the width.
    void OnSize(UINT nType, int cx, int cy) override;
    void OnShowEntity();
    void OnShowAll();
    void OnHideEntity();
    void OnHideAll();
    void OnOptions();
    void OnVisibleColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnInvisibleColumnClick(NMHDR* pNMHDR, LRESULT* pResult);

    // Shows or hides every symbol of the document whose entity is the
    // identifier; with cascade, showing a node shows its lines too.
    void SetEntityVisible(QLMKERNELID id, BOOL visible, BOOL cascade);
    // The row's "Type" text of a symbol, or null for a symbol not listed.
    static const char* RowType(CObiectGrafic* symbol);
    // Sorts the list by the column: entity names, model class names or
    // stereotype names, ignoring case.
    static void SortRows(CListCtrl& list, int column);

private:
    struct Snapshot
    {
        QLMKERNELID id;
        BOOL visible;
    };
    void FillLists();
    // The rows (all, or only the selected ones) shown or hidden.
    void Change(CListCtrl& list, bool selectedOnly, BOOL visible);
    // What the window adds around its client area.
    CSize FrameExtent();
    // Gives the client area the size, frame added.
    void SizeClient(int cx, int cy);

    CSXButton m_showAll;
    CSXButton m_showEntity;
    CSXButton m_hideAll;
    CSXButton m_hideEntity;
    CListCtrl m_visible;
    CListCtrl m_invisible;
    std::vector<Snapshot> m_snapshot;
    int m_showRelations = TRUE;
    CGraficDoc* m_document;
    BOOL m_optionsShown = TRUE;
    // Client sizes: the first, the height the window keeps, the width the
    // controls were last laid out for.
    CSize m_firstSize{0, 0};
    int m_height = 0;
    int m_width = 0;
    BOOL m_resizable = FALSE;

    DECLARE_MESSAGE_MAP()
};
