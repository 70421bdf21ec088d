#pragma once
// The diagram view: shows a diagram document as a sheet of pages, scrolls
// and zooms over it, lets the user select, move and resize symbols and drop
// comments with the mouse, prints the pages and copies the selection. Kind
// views hand it their table of creation tools: this class picks and checks
// them, shows their cursors and runs their press, drag and release; the kind
// view draws its own gestures and makes what a release drops.
//
// Coordinates: the scroll view runs in MM_LOENGLISH; a diagram lies at x >= 0,
// y <= 0 with its top-left corner at the origin; at zoom z one diagram unit is
// z hundredths of a logical inch. Scroll positions are in the scroll view's
// own units, in which the diagram spans its size times the zoom.

#include "framework/core/Assert.h"
#include "framework/gdi/CBrush.h"
#include "framework/ui/CScrollView.h"
#include "framework/ui/CToolTipCtrl.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CreationTools.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/GraphicsPorts.h"

#include <span>
#include <string>

class CMenu;
class CmdCommand;
class CInPlaceEditor;
class CObiectGrafic;

class CGraficView : public CScrollView, public IGraficView
{
    DECLARE_DYNCREATE(CGraficView)
public:
    CGraficView();
    ~CGraficView() override;

    CGraficDoc* GetGraficDoc() const;

    // ---- tools and gesture state
    // 0 select, 1 comment; the kind views own the other codes.
    int GetTool() const { return m_tool; }
    void SetTool(int tool) { m_tool = tool; }
    // 0 none, 1 rubber band, 2 moving the selection, 3 resizing one symbol.
    int GetDragMode() const { return m_dragMode; }
    CPoint GetAnchorPoint() const { return m_anchor; }
    CPoint GetLastPoint() const { return m_last; }
    void SetLastPoint(CPoint point) { m_last = point; }
    // Where the left button was last released (client coordinates).
    CPoint GetReleasePoint() const { return m_release; }
    void SetReleasePoint(CPoint point) { m_release = point; }
    // The cursor resource the view shows now (900: the plain arrow).
    UINT GetCursorId() const { return m_cursorId; }
    // The rubber line of the line tools (never in a document).
    CRelatieGraficaCompusa& GetRubberLine() { return m_rubberLine; }
    // Draws the rubber line in XOR on a context the view prepared; a second
    // call erases it.
    void XorRubberLine(CDC* pDC);
    // The in-place editor of a text box open now (null: none).
    CInPlaceEditor* GetEditor() const { return m_editor; }
    // The text of the symbol under the pointer that the view's tip shows
    // (empty: no tip, or the diagram shows none).
    const CString& GetToolTip() const { return m_tooltip; }

    // ---- coordinates, each through a client context prepared by OnPrepareDC;
    // in place. The logical rectangle is not normalised; the client one is.
    void ClientToLogical(CPoint& point);
    void ClientToLogicalRect(CRect& rect);
    void LogicalToClient(CPoint& point);
    void LogicalToClientRect(CRect& rect);

    // ---- zoom, scrolling and pages
    float GetZoom() override { return m_zoom; }
    // The document writes the zoom read with a diagram file (no other steps).
    void SetZoom(float zoom) override { m_zoom = zoom; }
    // The zoom box's entry: the percentage of its table (150 is "100%"); the
    // diagram point at the window's centre stays there.
    void SetZoomPercentage(float percentage);
    // The zoom-box entry showing a zoom (0, "200%", for a value outside the
    // table) and the entries' texts.
    static int ZoomBoxEntry(float zoom);
    static const char* ZoomBoxText(int entry);
    // Total size = (diagram size + margin) * zoom.
    void UpdateScrollSizes();
    virtual void ScrollTo(int x, int y);
    virtual void CenterOn(int x, int y);
    int GetCurrentPage() const { return m_currentPage; }
    // Columns and rows of the diagram's pages (at least one each).
    CSize GetPageGrid();

    // ---- drawing hooks
    virtual void DrawRubberBand(CDC* pDC);
    virtual void DrawPageFrame(CDC* pDC);
    virtual void NudgeUp();
    virtual void NudgeLeft();
    virtual void NudgeRight();
    virtual void NudgeDown();
    // Moves the selection by logical units, as one undoable move.
    void MoveSelectionBy(int dx, int dy);
    // Runs before each printed page; nothing here.
    virtual void OnPrintPage(CDC* pDC) { (void)pDC; }
    virtual void DrawPageFooter(CDC* pDC);

    // ---- framework
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- copying: the selection as SVG (and PNG) in selection order
    // The SVG document of the selection drawn at 0.01 inch per unit, no zoom.
    std::string SelectionAsSvg();
    // Puts the selection on the clipboard; FALSE when empty or refused.
    BOOL CopySelection();

    // ---- what the symbols call
    void InvalidateRect(const CRect& deviceRect) override;
    void UpdateWindow() override;
    void ClientToScreen(CPoint& point) override;
    BOOL TrackPopupMenu(int subMenu, CPoint screenPoint, const std::vector<UINT>& grayed,
                        const std::vector<UINT>& checked) override;
    IInPlaceEditor* CreateEditor(const CRect& deviceRect, DWORD style, UINT id) override;
    IGraficDoc* GetDocument() override;
    BOOL UpdateFrameTitle() override;
    // The settings may have changed the pages (orientation): the scroll sizes follow.
    void InvalidateView(BOOL erase) override
    {
        UpdateScrollSizes();
        Invalidate(erase);
    }
    void ActivateFrame() override;
    void ActivateFrameAsIs() override;

    // ---- messages
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    // Shift+F10 and the context-menu key: the menu of the one selected
    // symbol at its centre, else the diagram's own menu.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The menu a right click on the empty diagram shows, at a client point.
    virtual void ShowEmptyDiagramMenu(CPoint clientPoint) { (void)clientPoint; }
    void OnRButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    // The in-place editor of a text box paints in the diagram's colours.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

    // ---- commands of every diagram kind
    void OnToolSelect();
    void OnToolComment();
    void OnToolDrop();
    void OnUpdateToolSelect(CCmdUI* pCmdUI);
    void OnUpdateToolComment(CCmdUI* pCmdUI);
    // The creation tools of the kind view: picking one, its button's state.
    void OnToolCommand(UINT nID);
    void OnUpdateToolCommand(CCmdUI* pCmdUI);
    void OnSelectAll();
    void OnUpdateSelectAll(CCmdUI* pCmdUI);
    void OnEditDelete();
    void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
    void OnBackToFront();
    void OnFrontToBack();
    void OnAlignCommand(UINT nID);
    void OnUpdateAlignCommand(CCmdUI* pCmdUI);
    void OnSymbolProperties();
    void OnTextFont();
    void OnNavigateBack();
    void OnUpdateNavigateBack(CCmdUI* pCmdUI);
    void OnEditCopy();

    // The aligned change: the document's operation between two snapshots,
    // handed to the command manager as one undoable move.
    void AlignedChange(int operation, int mode);
    // The symbol under the last point (null: none).
    CObiectGrafic* ObjectAtLastPoint();
    // The symbol a select-tool press takes: a selected one whose handle is
    // under the point, else the last one in drawing order under it.
    CObiectGrafic* GrabbedAt(CPoint logical);
    // Activates the view of the diagram's parent element, else opens the file
    // recorded for it; without one, says so.
    void GoToParentDiagram();
    // The use-case diagram of the diagram's module, its use-case model made
    // first when it has none: an open one is activated, a recorded one
    // opened, else a new one started.
    void OnGoToUseCaseDiagram();
    // Making a use-case model is refused on a read-only diagram.
    void OnUpdateGoToUseCaseDiagram(CCmdUI* pCmdUI);
    // Hides the symbol under the last point with its lines and repaints at once.
    void HideObjectAtLastPoint();
    // "Select in browser": the project bar's model tree shows and selects the
    // element of the symbol under the last point.
    void OnSelectInBrowser();

protected:
    // The document as the kind view's own diagram (null without a document).
    template <class Diagram> Diagram* DocumentAs() const
    {
        CDocument* document = CView::GetDocument();
        auto* diagram = dynamic_cast<Diagram*>(document);
        ASSERT(document == nullptr || diagram != nullptr);
        return diagram;
    }
    // The symbol of the kind drawn last (on top) for which hits(symbol)
    // holds (null: none).
    template <class Symbol, class Hits> Symbol* TopSymbolWhere(Hits hits) const
    {
        CGraficDoc* doc = GetGraficDoc();
        if (doc == nullptr)
            return nullptr;
        const auto& objects = doc->GetObjectArray();
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            if (auto* symbol = dynamic_cast<Symbol*>(*object); symbol != nullptr && hits(*symbol))
                return symbol;
        return nullptr;
    }
    // The symbol of the kind drawn last whose hit test holds the point.
    template <class Symbol> Symbol* TopSymbolAt(CPoint logical) const
    {
        return TopSymbolWhere<Symbol>([logical](Symbol& symbol)
                                      { return symbol.HitTest(logical.x, logical.y) != FALSE; });
    }
    // Where the pointer is now, in the diagram's logical units.
    CPoint PointerLogical();

    // ---- creation tools: the kind view's table and what stays its own
    // The table lives as long as the view; with focusOnRelease the view takes
    // the focus again when a press ends.
    void SetCreationTools(std::span<const CreationTool> tools, bool focusOnRelease);
    // The tool picked now (null: select, comment or none of the table).
    const CreationTool* CurrentCreationTool() const;
    // The cursor a tool shows over the view (its table's by default).
    virtual UINT ToolCursor(const CreationTool& tool) { return tool.cursor; }
    // Whether a tool's button is enabled (always by default).
    virtual BOOL IsToolEnabled(const CreationTool& tool);
    // Runs when a tool is picked.
    virtual void OnToolPicked() {}
    // The press and drag of the kind view's own gestures, and their XOR
    // feedback (a second call erases it).
    virtual void StartOwnGesture(CDC* pDC, CPoint logical);
    virtual void DragOwnGesture(CDC* pDC, CPoint logical);
    virtual void XorOwnGesture(CDC* pDC);
    // What the release of a tool makes on a writable diagram (nothing here).
    virtual void CreateAtRelease(CPoint logical);
    // Erases the rubber line or own feedback the current tool draws.
    void EraseToolFeedback();
    // The press, move and release of the select and comment tools (the
    // pointer's tip when no button is down).
    void PressSelectOrComment(UINT nFlags, CPoint point);
    void TrackSelectOrComment(UINT nFlags, CPoint point);
    void ReleaseSelectOrComment(UINT nFlags, CPoint point);

    // The timer that scrolls the view while a drag is outside it; the kind
    // views pass it on to this class.
    static constexpr UINT_PTR kDragTimer = 5;
    // Hands a creation command to the command manager; a refused one is freed.
    static BOOL Execute(CmdCommand* command);
    // Names the popup's use-case item after what it does: go to the module's
    // use-case diagram, or create one; answers whether it goes to one.
    bool LabelUseCaseItem(CMenu* popup);
    void OnTimer(UINT_PTR nIDEvent) override;
    // The overview pane follows the view (a repaint of it).
    void InvalidateOverview();
    // Erases / draws the XOR rectangle of the rubber band.
    void XorBand(CDC* pDC, CPoint from, CPoint to);
    void XorLine(CDC* pDC, CPoint from, CPoint to);
    // Erases / draws a symbol or a rubber line in XOR (normal as the
    // symbol's own Draw takes it).
    void XorOutline(CDC* pDC, CObiectGrafic* object, BOOL normal = FALSE);
    void AutoScroll(CDC* pDC, CPoint logical);
    // The comment tool's release: a note, linked to the symbol or line under
    // the anchor point when there is one.
    void DropComment(CDC* pDC, CPoint logical);
    // Shows a resource cursor (mapped to a standard shape).
    void ShowCursor(UINT cursorId);
    // A message box through the command ports (the modal hook without them).
    static int Message(const CString& text, UINT type = MB_OK);
    // Paints the diagram onto a context mapped by OnPrepareDC.
    void PaintDiagram(CDC* pDC, const CRect& logicalClip);

    int m_tool = 0;
    int m_dragMode = 0;
    CPoint m_anchor;
    CPoint m_last;
    CPoint m_release;
    int m_resizeHandle = 0;
    CObiectGrafic* m_resized = nullptr;
    float m_zoom = 1.5f;
    int m_currentPage = 1;
    // The page grid of the paint under way (0 by 0 outside one): each page's
    // footer is drawn with it, not with a measure of the whole diagram.
    CSize m_paintPageGrid{0, 0};
    CSize m_scrollMargin{30, 30};
    int m_drawing = 0;
    UINT m_cursorId = 900;
    bool m_timerRunning = false;
    CString m_tooltip;
    // One tip over the whole view; its text follows the symbol under the pointer.
    CToolTipCtrl m_tip;
    std::span<const CreationTool> m_creationTools;
    bool m_focusOnRelease = false;
    CRelatieGraficaCompusa m_rubberLine;
    // The last in-place editor the view made (its text box closes it).
    CInPlaceEditor* m_editor = nullptr;
    // The editor's background; valid while the control paints.
    CBrush m_editBrush;

    DECLARE_MESSAGE_MAP()
};
