#pragma once
// The model tree on the project bar's first page. The kernel mirrors every
// registration, rename, move and removal of an entity into it through its
// adapter, which the tree attaches to the kernel for as long as it lives.
// A double click shows an entity's properties or opens a diagram; the
// right button offers the browser's popups.

#include "framework/ui/CImageList.h"
#include "quilma/dialogs/ModelTreeAdapter.h"
#include "quilma/shell/CFindList.h"

class CCmdUI;
class Library;
class QLMProjectEntity;

class CProjectList : public CFindList
{
    DECLARE_DYNAMIC(CProjectList)
public:
    // The popups of the shared popup menu the tree shows.
    static constexpr int kBrowserPopup = 2;
    static constexpr int kLibraryPopup = 24;
    static constexpr int kOptionsPopup = 25;
    static constexpr int kDiagramsPopup = 26;

    CProjectList();
    ~CProjectList() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    ModelTreeAdapter& GetAdapter() { return m_adapter; }
    // The kernel's view of the tree (the same adapter).
    IProjectList* GetProjectList() { return &m_adapter; }

    // The entity of the item's data, or null.
    QLMProjectEntity* GetItemEntity(HTREEITEM item) const;
    QLMKERNELID GetSelectedId() const;

    // Rebuilds the project's items and the libraries', keeping the selection
    // on its path (or on the deepest part of it still there).
    void OnRefresh();
    void OnOpenDiagram();
    void OnProperties();
    void OnGoToDiagram();
    void OnHeaderFile();
    void OnSourceFile();
    void OnClients();
    // The modeless class hierarchy of the selected type.
    void OnBaseClasses();
    void OnDerivedClasses();
    // The "Code generation" sheet of the selected module: its requested files.
    void OnCodeGeneration();
    void OnBrowserOptions();
    void OnBrowserFind();
    // The library commands on a loaded library's project item.
    void OnLibraryOpenGraphics();
    void OnLibraryCloseGraphics();
    void OnLibraryClose();

    // Dragging a class from the tree onto a class diagram places it there.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void OnUpdateGoToDiagram(CCmdUI* pCmdUI);
    void OnUpdateHeaderFile(CCmdUI* pCmdUI);
    void OnUpdateSourceFile(CCmdUI* pCmdUI);
    void OnUpdateProperties(CCmdUI* pCmdUI);
    void OnUpdateTypeCommand(CCmdUI* pCmdUI);
    void OnUpdateCodeGeneration(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void BuildImageList();
    // The popup of the row (none: the options popup) at a client point.
    void ShowItemMenu(HTREEITEM item, CPoint point);
    // The entity the popup's commands act on: the selected item's.
    QLMProjectEntity* SelectedEntity() const;
    void OpenCode(BOOL header);
    // The loaded library whose project item is selected, or null.
    Library* SelectedLibrary() const;

    // Shows a cursor of the program's over the tree.
    void ShowCursor(UINT cursorId);
    // Imports a library class into the project's collector of its library
    // when the drop asks for it; FALSE when the drop is skipped.
    BOOL PrepareDrop(QLMKERNELID diagramModule);

    ModelTreeAdapter m_adapter;
    CImageList m_images;
    CPoint m_mouseDown;
    // The entity pressed with the left button (0: no drag), and whether
    // releasing it over a class diagram drops it.
    QLMKERNELID m_dragged = 0;
    BOOL m_dropAllowed = FALSE;
};
