#pragma once
// The class-diagram view: the diagram view with the tools that create
// classes, template and instantiated classes, generalizations, associations,
// association classes and association constraints (each through an undoable
// command handed to the command manager), the empty diagram's context menu,
// the commands of the class and relation context menus, and placing an
// existing class on the diagram.
//
// Tool codes: 7 class, 8 instantiated class, 9 template class, 10
// generalization, 11 association, 13 association class, 14 association
// constraint, 34 design pattern (the pattern chosen last is inserted at the
// click). The stereotype sheet and the stereotyped-members dialog are the
// host's (IGraficViewHost).

#include "quilma/diagrams/ui/CGraficView.h"

#include <vector>

class CClassDiagDoc;
class CNod;
class CRelatieGrafica;
class QLMClass;

// The empty diagram's design-pattern submenu: one command per pattern, in
// the order of the library's pattern names.
enum : UINT
{
    ID_DESIGN_PATTERN_FIRST = 33001,
    ID_DESIGN_PATTERN_LAST = 33040,
};

class QLMMember;

class CClassDiagView : public CGraficView
{
    DECLARE_DYNCREATE(CClassDiagView)
public:
    CClassDiagView();
    ~CClassDiagView() override;

    CClassDiagDoc* GetClassDiagDoc() const;

    // Puts an existing class on the diagram as a further (not principal)
    // symbol at a screen point; an element of another kind adds nothing.
    // Answers the new symbol (null: none).
    CObiectGrafic* PlaceClassEntity(QLMKERNELID id, CPoint screenPoint);
    // Whether the source symbol's class may use the target's; the refusals
    // write an error line into the output window.
    BOOL CheckClientVisibility(CObiectGrafic* source, CObiectGrafic* target);
    // The template's owner is the diagram's module, which sees itself.
    BOOL IsTemplateOfModule(QLMKERNELID classId, QLMKERNELID moduleId);
    // Shows a module use on the open module diagram of its composed module:
    // its line becomes implied (repainted when that changes it), or a new
    // implied line joins the two module symbols. Without an open module
    // diagram, or without both module symbols, nothing changes.
    static void ShowModuleUseOnDiagram(QLMKERNELID useId);

    void DrawRubberBand(CDC* pDC) override;
    // A press with the select tool highlights the member under it.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;

    // ---- commands
    void OnGoToStateDiagram();
    void OnNewAttribute();
    // "&Clients": the clients dialog for the entity of the symbol under the
    // last click.
    void OnClassClients();
    void OnStereotypes();
    // The members dialog for the class under the last point, or for every
    // class of the diagram's module.
    void OnClassStereotypedMembers();
    void OnDiagramStereotypedMembers();
    void ShowStereotypedMembers(const std::vector<QLMMember*>& members);
    void OnNewMethod();
    void OnSetPrincipal();
    void OnGoToParent();
    void OnHide(UINT nID);
    // "Add &Design Pattern" / "Load Design Pattern ...": loads the library
    // when none is loaded, else picks tool 34.
    void OnAddDesignPattern();
    // A pattern of the submenu: as above, for the pattern the update chose.
    void OnDesignPattern(UINT nID);
    // Takes the pattern of the item's place among the names as current.
    void OnUpdateDesignPattern(CCmdUI* pCmdUI);
    const CString& GetPatternName() const { return m_patternName; }
    // "&Enumerated...", "&Subdomain...": a new type in the diagram's module,
    // kept only when its definition sheet ends with OK.
    void OnNewEnumeratedType();
    void OnNewSubdomainType();
    void NewStandardType(bool enumerated);

protected:
    // The last symbol in drawing order, of the kinds the test accepts, under the point.
    template <class Accept> CObiectGrafic* SymbolAt(CPoint point, Accept accept);
    CObiectGrafic* ClassLikeAt(CPoint point);
    // Runs a class's creation and selects its new box alone, so that the
    // properties window shows the new class at once.
    void CreateAndSelect(CmdCommand* creation);
    // Writes an error line into the output window, shown first.
    static void OutputError(const CString& text, int code = 0, QLMKERNELID id = 0);
    UINT ToolCursor(const CreationTool& tool) override;
    // Generalization and association follow the diagram's settings; design
    // patterns need a writable diagram.
    BOOL IsToolEnabled(const CreationTool& tool) override;
    void StartOwnGesture(CDC* pDC, CPoint logical) override;
    void DragOwnGesture(CDC* pDC, CPoint logical) override;
    void XorOwnGesture(CDC* pDC) override;
    void CreateAtRelease(CPoint logical) override;
    void ShowEmptyDiagramMenu(CPoint clientPoint) override;
    // The pattern names as a submenu in place of "Add &Design Pattern", or
    // that item as "Load Design Pattern ..." when there are none.
    void AddDesignPatternMenu(CMenu* popup);

    CString m_patternName;

    DECLARE_MESSAGE_MAP()
};
