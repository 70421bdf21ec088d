#pragma once
// Chooses which stereotypes go into, or come from, a stereotype exchange
// file: the candidates in a tree grouped by kind, the chosen ones in a list.

#include "framework/core/Collections.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CTreeCtrl.h"

#include <array>

class Stereotype;

class CDlgStereoFilter : public CDialog
{
    DECLARE_DYNAMIC(CDlgStereoFilter)
public:
    static constexpr UINT IDD = 378;
    enum : UINT
    {
        kTree = 1363,
        kList = 1109,
        kAdd = 1542,
        kAddAll = 1543,
        kRemove = 1544,
        kRemoveAll = 1545,
        kExpand = 1546
    };

    explicit CDlgStereoFilter(CWnd* pParentWnd = nullptr);

    // The caller owns both lists (not the stereotypes).
    void SetCandidates(CObList* candidates) { m_candidates = candidates; }
    // The chosen stereotypes in row order after OK; null when none were chosen.
    CObList* GetResult() const { return m_result; }

    // The text of the list's "Kind" column.
    static CString KindText(int kind);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CTreeCtrl& GetTree() { return m_tree; }
    CListCtrl& GetList() { return m_list; }
    // The group of a kind (0: the tree's top level).
    HTREEITEM GetGroup(int kind) const { return m_groups[std::size_t(kind)]; }

protected:
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnExpand();

private:
    void BuildTree();
    void AppendRow(Stereotype* stereotype);
    bool IsListed(Stereotype* stereotype) const;

    CTreeCtrl m_tree;
    CListCtrl m_list;
    CImageList m_images;
    std::array<HTREEITEM, 10> m_groups{};
    CObList* m_candidates = nullptr;
    CObList* m_result = nullptr;

    DECLARE_MESSAGE_MAP()
};
