#pragma once
// The docked bar at the main frame's left edge. Its sheet (tabs at the
// bottom) holds the pages: 0 the model tree, 1 the overview, 2 the files
// tree, 3 the properties window (with the Praxtel grid), which the
// application's properties controller shows objects in. The edge facing the
// rest of the frame is a splitter: dragging it makes the bar wider or
// narrower. Delete in the model tree removes the element through the
// diagram that shows it.

#include "framework/ui/CControlBar.h"
#include "framework/ui/CRectTracker.h"
#include "quilma/dialogs/CDlgFilterEntities.h"
#include "quilma/shell/COverview.h"
#include "quilma/shell/CProjectFiles.h"
#include "quilma/shell/CProjectList.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/properties/ui/QLMPropertySheet.h"

#include <memory>

class QLMConcreteState;
class QLMObjectScenario;
class QLMProjectEntity;
class QLMUseCaseModule;

class CProjectBar : public CControlBar
{
    DECLARE_DYNAMIC(CProjectBar)
public:
    static constexpr UINT kSheetId = 113;
    static constexpr UINT kPropertiesId = 500;
    static constexpr UINT kModelTreeId = 111;
    static constexpr UINT kFilesId = 1341;
    static constexpr int kModelTreePage = 0;
    static constexpr int kFilesPage = 2;
    static constexpr UINT kOverviewId = 134;
    static constexpr int kOverviewPage = 1;
    static constexpr int kPropertiesPage = 3;
    // The smallest docked width and height, and the sheet's margins: at
    // (8, 8), 16 narrower and 24 lower than the bar.
    static constexpr int kMinimumWidth = 16;
    static constexpr int kMinimumHeight = 16;
    // The splitter bands along the client edges, and their hit codes.
    static constexpr int kEdgeBand = 4;
    static constexpr UINT kHitLeft = 118;
    static constexpr UINT kHitRight = 119;
    static constexpr UINT kHitTop = 120;
    static constexpr UINT kHitBottom = 121;
    // The sizes it takes floating, and docked (width beside the frame's
    // client, height above or below it) before the user drags an edge.
    static constexpr int kFloatingWidth = 200;
    static constexpr int kFloatingHeight = 400;
    static constexpr int kDockedWidth = 220;
    static constexpr int kDockedHeight = 400;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    CQLMPraxtel& GetPropertiesWindow() { return m_properties; }
    CProjectList& GetModelTree() { return m_modelTree; }
    CProjectFiles& GetFilesTree() { return m_files; }
    COverview& GetOverview() { return m_overview; }
    // The browser filter's settings, which the model tree's filter test reads.
    CDlgFilterEntities& GetBrowserFilter() { return m_filter; }
    QLMPropertySheet& GetSheet() { return m_sheet; }
    // Makes page 0 to 3 current through the sheet; a page the bar does not
    // hold yet is left alone.
    void SelectPage(int page);

    // Floating (200, 400); docked left or right, the docked width and the
    // height of the frame's client area plus 4; docked top or bottom, that
    // area's width and the docked height; (-1, -1) without the frame's
    // client. The sheet follows the size.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // The bar keeps its size in step with the frame's client area.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    CSize GetDockedSize() const { return m_dockedSize; }

    // The splitter: the edge facing the frame's client (the right one when
    // docked left) shows the sizing cursor, and a drag along it moves a
    // tracking line; the release adds the drag to the docked width (or
    // height), never below 16.
    LRESULT OnNcHitTest(CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCancelMode() override;
    BOOL IsTracking() const { return m_tracking; }
    // The tracking line shown (screen coordinates; empty when none).
    CRect GetTrackingLine() const { return m_tracker ? m_tracker->GetShownRect() : CRect(); }
    // The model tree's keys: Escape does nothing, Delete the delete step.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Removes the model tree's selected element as the diagram that shows
    // it would; FALSE when the element is not the bar's to delete.
    BOOL DeleteSelectedElement();

private:
    // The frame's client area (screen coordinates); FALSE without one.
    BOOL GetClientArea(CRect& rect) const;
    // The hit code of the edge that faces the frame's client area, 0 when floating.
    UINT ActiveEdge() const;
    // The tracking line of the edge at a screen point.
    CRect TrackingLine(CPoint point) const;
    void DrawTrackingLine(CPoint point);
    void EndTracking();
    // Empties the open diagram and the open diagrams below it, closes them
    // and lets the diagram entity go; nothing when its diagram is not open,
    // or when the user cancels the warning that the undo history will be
    // cleared or keeps a symbol in the clients question.
    void DeleteDiagram(QLMProjectEntity* diagram);
    // The three deletions below close an open diagram, which clears the undo
    // history: each warns first when there are steps to lose, and a cancel
    // changes nothing.

    // Delete on a scenario's item: the scenario leaves the model (one undo
    // step) and its open diagram closes.
    void DeleteScenario(QLMObjectScenario* scenario);
    // Delete on a class's top state: the class's state machine goes (one
    // undo step), its open state diagram closes and its diagram file is
    // forgotten, so the next one starts afresh.
    void DeleteStateMachine(QLMConcreteState* top);
    // Delete on a use-case model: the model and all it holds go (one undo
    // step), its open diagram closes and its diagram file is forgotten.
    void DeleteUseCaseModel(QLMUseCaseModule* model);

    CProjectFiles m_files;
    CProjectList m_modelTree;
    COverview m_overview;
    CQLMPraxtel m_properties;
    CDlgFilterEntities m_filter;
    QLMPropertySheet m_sheet;
    CPoint m_trackPoint;
    CSize m_minimumSize{kMinimumWidth, kMinimumHeight};
    UINT m_trackHitCode = 0;
    BOOL m_tracking = FALSE;
    CPoint m_trackStart;
    std::unique_ptr<CRectTracker> m_tracker;
    CSize m_dockedSize{kDockedWidth, kDockedHeight};
    CSize m_laidOutSize{-1, -1};
};
