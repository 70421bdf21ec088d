#pragma once
// The "Filter Entities" dialog: which kinds of entities the project
// browser leaves out. One object lives with the project bar for the whole
// run; the browser's filter reads its flags (GetFlags). A view preset,
// "&Hide all" and "&Show all" set the check boxes; checking a kind checks
// every kind below it. "&Apply" and OK take the check boxes; Apply also
// rebuilds the browser tree at once, OK leaves that to its caller
// (IsChanged). Cancel leaves the flags as last taken.

#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CTreeCtrl.h"
#include "quilma/kernel/FilterEntitiesVisitor.h"

class CDlgFilterEntities;

// The kind tree: a press on an item's check box reaches the dialog before
// the box changes.
class CFilterKindTree : public CTreeCtrl
{
public:
    void SetOwnerDialog(CDlgFilterEntities* dialog) { m_dialog = dialog; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    CDlgFilterEntities* m_dialog = nullptr;
};

class CDlgFilterEntities : public CDialog
{
    DECLARE_DYNAMIC(CDlgFilterEntities)
public:
    static constexpr UINT IDD = 326;
    static constexpr UINT kTree = 1363;
    static constexpr UINT kApply = 1370;
    // The view radio buttons, in view order.
    static constexpr UINT kFirstView = 1371;
    static constexpr UINT kHideAll = 1376;
    static constexpr UINT kShowAll = 1377;
    enum View
    {
        kBehavioural = 0,
        kLogical = 1,
        kStatic = 2,
        kDinamic = 3,
        kUserDefined = 4,
    };

    explicit CDlgFilterEntities(CWnd* pParentWnd = nullptr);

    // What the browser leaves out.
    const BrowserFilterFlags& GetFlags() const { return m_hidden; }
    const BrowserFilterFlags& GetAppliedFlags() const { return m_applied; }
    BOOL IsChanged() const { return m_changed; }
    int GetView() const { return m_view; }
    // The kind's tree item (while the dialog is open).
    HTREEITEM GetKindItem(int kind) const { return m_items[kind]; }
    CFilterKindTree& GetTree() { return m_tree; }
    // The preset of a view: the kinds it leaves out (user defined: none).
    static BrowserFilterFlags Preset(int view);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    void OnView(UINT id);
    void OnHideAll();
    void OnShowAll();
    // A press on the kind's check box: checking it checks every kind below.
    void OnCheckBoxPressed(HTREEITEM item);

private:
    void SetAll(BOOL hidden);
    void ShowFlags();
    void TakeChecks();
    void CheckView(int view);
    int CheckedView() const;

    CFilterKindTree m_tree;
    BrowserFilterFlags m_hidden;
    HTREEITEM m_items[kFilterKindCount] = {};
    CImageList m_images;
    BrowserFilterFlags m_applied;
    BOOL m_changed = FALSE;
    int m_view = kUserDefined;

    DECLARE_MESSAGE_MAP()
};

// Empties the browser's model tree and fills it again from the open project
// and the libraries, with the browser filter as it is now; with keepPath,
// the selected item's path is selected again (as far as it still goes).
// False when the browser has no tree or no item: nothing changes.
bool RebuildBrowserTree(bool keepPath);
