#pragma once
// The docked bar at the main frame's left edge. Its sheet (tabs at the
// bottom) holds the pages: 0 the model tree, 1 the overview, 2 the files
// tree, 3 the properties window (with the Praxtel grid), which the
// application's properties controller shows objects in. Delete in the model
// tree removes the element through the diagram that shows it.

#include "framework/ui/CControlBar.h"
#include "quilma/dialogs/CDlgFilterEntities.h"
#include "quilma/shell/COverview.h"
#include "quilma/shell/CProjectFiles.h"
#include "quilma/shell/CProjectList.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/properties/ui/QLMPropertySheet.h"

class QLMConcreteState;
class QLMObjectScenario;
class QLMProjectEntity;
class QLMUseCaseModule;

class CProjectBar : public CControlBar
{
    DECLARE_DYNAMIC(CProjectBar)
public:
    static constexpr int kDefaultWidth = 250;
    static constexpr UINT kSheetId = 113;
    static constexpr UINT kPropertiesId = 500;
    static constexpr UINT kModelTreeId = 111;
    static constexpr UINT kFilesId = 1341;
    static constexpr int kModelTreePage = 0;
    static constexpr int kFilesPage = 2;
    static constexpr UINT kOverviewId = 134;
    static constexpr int kOverviewPage = 1;
    static constexpr int kPropertiesPage = 3;
    // The sheet's margins: at (8, 8), 16 narrower and 24 lower than the bar.
    static constexpr int kMinimumWidth = 16;
    static constexpr int kMinimumHeight = 16;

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

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The model tree's keys: Escape does nothing, Delete the delete step.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Removes the model tree's selected element as the diagram that shows
    // it would; FALSE when the element is not the bar's to delete.
    BOOL DeleteSelectedElement();

private:
    CSize DockedSize(BOOL bHorz) const;
    // Empties the open diagram and the open diagrams below it, closes them
    // and lets the diagram entity go; nothing when its diagram is not open.
    void DeleteDiagram(QLMProjectEntity* diagram);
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
    int m_width = kDefaultWidth;
};
