#pragma once
// The modeless class hierarchy dialog: for one class the tree of its base
// classes (or of its derived classes), and for the class selected in the
// tree its own attributes and methods, filtered by access. "Go to ..."
// shows the selected class's symbol; a double click on a member shows it
// highlighted inside its class's box. Items and rows keep identifiers: a
// row whose entity was deleted since does nothing. A generalisation cycle
// read from a file ends the branch where a class would come back on its own
// path. Every hierarchy dialog opens at the size the last one had.

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CTreeCtrl.h"
#include "quilma/kernel/QLMKernelId.h"

#include <unordered_map>
#include <vector>

class QLMMember;

class CDlgClassHierarchy : public CDialog
{
    DECLARE_DYNAMIC(CDlgClassHierarchy)
public:
    static constexpr UINT IDD = 374;
    static constexpr UINT kMethods = 1109;
    static constexpr UINT kTree = 1363;
    static constexpr UINT kAttributes = 1531;
    static constexpr UINT kAttributeFilter = 1532;
    static constexpr UINT kMethodFilter = 1533;
    static constexpr UINT kMethodsLabel = 1535;
    static constexpr UINT kAttributeFilterLabel = 1536;
    static constexpr UINT kMethodFilterLabel = 1537;
    static constexpr UINT kBasesIcon = 376;
    static constexpr UINT kDerivedIcon = 377;

    // Opens the dialog for the class (bases: its base classes, else its
    // derived classes) owned by the window and shows it; null, after the
    // output line saying so, when the tree would be empty.
    static CDlgClassHierarchy* Open(QLMKERNELID cls, BOOL bases, CWnd* owner);

    CDlgClassHierarchy(QLMKERNELID cls, BOOL bases, CWnd* pParentWnd = nullptr);

    CTreeCtrl& GetTree() { return m_tree; }
    CListCtrl& GetAttributeList() { return m_attributes; }
    CListCtrl& GetMethodList() { return m_methods; }
    CComboBox& GetAttributeFilter() { return m_attributeFilter; }
    CComboBox& GetMethodFilter() { return m_methodFilter; }
    BOOL IsEmpty() const { return m_empty; }
    CSize GetFirstSize() const { return m_firstSize; }

    // The size every hierarchy dialog shares (the last one's client size)
    // and the toggle that hands out odd pixels; forgotten between tests.
    static CSize GetLastSize() { return s_lastSize; }
    static void ResetSharedSize();

    void DoDataExchange(CDataExchange* pDX) override;
    // The large icon tells the direction.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    // After the set-up the controls follow the size, never below the first.
    void OnSize(UINT nType, int cx, int cy) override;
    // "Go to ...": the selected class's symbol; the dialog stays open.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnFilterChanged();
    void OnAttributesDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMethodsDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAttributesColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMethodsColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    // Sorts the list by member name (0) or type name (1), ignoring case.
    static void SortMembers(CListCtrl& list, int column);
    // Fills both lists for the selected class.
    void FillMembers();

private:
    // The classes related to the class in the dialog's direction, in the
    // order the identifiers list them.
    void GatherRelations();
    void FillTree(HTREEITEM parent, QLMKERNELID cls, std::vector<QLMKERNELID>& path);
    void AddMember(QLMMember* member);
    static bool Passes(int filter, int visibility);
    void ShowMemberOfRow(CListCtrl& list);
    // What the window adds around its client area.
    CSize FrameExtent();
    // Moves each edge of a control by its own amount.
    void MoveEdges(UINT id, int left, int top, int right, int bottom);

    CListCtrl m_methods;
    CListCtrl m_attributes;
    CTreeCtrl m_tree;
    CComboBox m_attributeFilter;
    CComboBox m_methodFilter;
    int m_attributeFilterIndex = -1;
    int m_methodFilterIndex = -1;
    BOOL m_bases;
    CImageList m_treeImages;
    CImageList m_memberImages;
    QLMKERNELID m_class;
    BOOL m_empty = FALSE;
    CSize m_firstSize{0, 0};
    CSize m_laidOut{0, 0};
    BOOL m_initialised = FALSE;
    static CSize s_lastSize;
    static int s_toggle;
    std::unordered_map<QLMKERNELID, std::vector<QLMKERNELID>> m_related;

    DECLARE_MESSAGE_MAP()
};
