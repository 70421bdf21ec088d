/*
 * Builds the main window with its docked bars and keeps those bars, the title and the status line
 * in step with the active view. OnCreate fills the Bars structure that the other methods work on,
 * and SetupToolsForView swaps the tool buttons when the kind of diagram changes. Searches over the
 * open documents either run in one go or, for FindNextDiagram, resume from a position that
 * BeginDiagramScan must set first. Full-screen mode keeps its flag and window rectangle for the
 * whole process, but the visibility of the bars in the frame that entered it.
 */
#include "quilma/shell/CMainFrame.h"

#include "framework/ui/Caret.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/HandOffReceiver.h"
#include "framework/ui/Resources.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/CContextMenu.h"
#include "quilma/dialogs/CEditToolBar.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/CProgressCtrlEx.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CBarState.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CStdioFileView.h"

#include <vector>

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_QLM_VIEW_EDIT_TOOLBAR, OnViewToolsToolBar)
    ON_UPDATE_COMMAND_UI(ID_QLM_VIEW_EDIT_TOOLBAR, OnUpdateViewToolsToolBar)
    ON_COMMAND(ID_VIEW_STANDARD_TOOLBAR, OnViewStandardToolBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STANDARD_TOOLBAR, OnUpdateViewStandardToolBar)
    ON_COMMAND(ID_VIEW_FORMAT_TOOLBAR, OnViewFormatToolBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FORMAT_TOOLBAR, OnUpdateViewFormatToolBar)
    ON_COMMAND(ID_VIEW_BROWSER, OnViewProjectBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BROWSER, OnUpdateViewProjectBar)
    ON_COMMAND(ID_VIEW_OUTPUT, OnViewOutputBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, OnUpdateViewOutputBar)
    ON_COMMAND(ID_VIEW_FULL_SCREEN, OnViewFullScreen)
    ON_MESSAGE(CMainFrame::kAnalyserOutput, OnAnalyserOutput)
    ON_COMMAND(ID_TOOLS_CODE_GENERATION, OnAutomaticCodeGeneration)
    ON_COMMAND(ID_TOOLS_VERIFY_MODEL, OnVerifyModel)
    ON_COMMAND(ID_TOOLS_REPLACE_UNDEFINED, OnReplaceUndefinedTypes)
    ON_COMMAND(ID_BROWSER_OPTIONS, OnBrowserOptions)
    ON_COMMAND(ID_BROWSER_FIND, OnBrowserFind)
    ON_COMMAND(ID_STEREOTYPE_MANAGER, OnStereotypeManager)
    ON_COMMAND(ID_STEREOTYPES_EXPORT, OnStereotypesExport)
    ON_COMMAND(ID_STEREOTYPES_IMPORT, OnStereotypesImport)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateFrame)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetStatusMessage)
END_MESSAGE_MAP()

namespace
{
// Full-screen mode is one for the process, as is the rectangle it saved.
BOOL g_fullScreen = FALSE;
CRect g_savedRect;

// The first pane, index 0, is also the one that SetProgress covers with its progress control.
constexpr UINT kIndicators[] = {ID_SEPARATOR, 0xE701, 0xE702, 0xE703};

// Pairs a command id with its picture in the tools bar. The picture cannot follow from the id:
// 30998 has picture 5 for class diagrams but 25 for use case diagrams.
struct ToolButton
{
    UINT id;
    int image;
};

// The lists are static, so the returned reference stays valid. Each non-empty list starts with the
// same two buttons, and a kind without tools gets the empty list, not an error.
const std::vector<ToolButton>& ToolsOf(WORD kind)
{
    static const std::vector<ToolButton> none;
    static const std::vector<ToolButton> classTools = {{30982, 0},  {31013, 1},  {30984, 2},  {30990, 3}, {30994, 4},
                                                        {30998, 5},  {31004, 6},  {31002, 7},  {31098, 8}};
    static const std::vector<ToolButton> stateTools = {{30982, 0},  {31013, 1},  {31017, 9},  {31020, 10},
                                                        {31022, 11}, {32840, 12}, {31024, 13}, {31082, 14}};
    static const std::vector<ToolButton> objectTools = {{30982, 0},  {31013, 1},  {31087, 15}, {31088, 16},
                                                         {31036, 17}, {31106, 18}, {31105, 19}};
    static const std::vector<ToolButton> moduleTools = {{30982, 0}, {31013, 1}, {31021, 20}, {31054, 21}, {31025, 22}};
    static const std::vector<ToolButton> useCaseTools = {{30982, 0},  {31013, 1},  {32921, 23}, {32922, 24},
                                                          {30998, 25}, {32943, 26}, {32923, 27}, {32924, 28}};
    switch (kind) {
    case CMainFrame::kClassKind: return classTools;
    case CMainFrame::kStateKind: return stateTools;
    case CMainFrame::kObjectKind: return objectTools;
    case CMainFrame::kModuleKind: return moduleTools;
    case CMainFrame::kUseCaseKind: return useCaseTools;
    default: return none;
    }
}

// The diagram kind of a view, by the document it shows.
WORD KindOfView(CView* pView)
{
    // A null view, a view without a document and a document of no listed type all end as
    // kOtherKind, so callers may pass what they have without a check.
    CDocument* doc = pView ? pView->GetDocument() : nullptr;
    if (dynamic_cast<CClassDiagDoc*>(doc)) return CMainFrame::kClassKind;
    if (dynamic_cast<CStateDiagDoc*>(doc)) return CMainFrame::kStateKind;
    if (dynamic_cast<CObjectDiagDoc*>(doc)) return CMainFrame::kObjectKind;
    if (dynamic_cast<CModuleDiagDoc*>(doc)) return CMainFrame::kModuleKind;
    if (dynamic_cast<CUseCaseDiagDoc*>(doc)) return CMainFrame::kUseCaseKind;
    return CMainFrame::kOtherKind;
}

// Every open document of every template, in the application's order.
template <class Visit> void ForEachDocument(Visit visit)
{
    // The visitor returns true to stop the whole walk, not just the current template. Both
    // positions move on before the visitor runs, because GetNextDocTemplate and GetNextDoc advance
    // them.
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
        CDocTemplate* tmpl = app->GetNextDocTemplate(t);
        for (POSITION d = tmpl->GetFirstDocPosition(); d;)
            if (visit(tmpl->GetNextDoc(d))) return;
    }
}

CView* FirstView(CDocument* doc)
{
    // A document may have no view, and the result is then null.
    POSITION pos = doc->GetFirstViewPosition();
    return pos ? doc->GetNextView(pos) : nullptr;
}
} // namespace

// The frame owns all its permanent bars through one unique_ptr to this structure. The constructor
// and destructor of CMainFrame must stay below it, because the unique_ptr needs the complete type
// there.
struct CMainFrame::Bars
{
    CStatusBar status;
    CProjectBar project;
    COutputBar output;
    CFlatToolBar tools;
    CFlatToolBar format;
    CFlatToolBar text;
    CEditToolBar standard;
};

CMainFrame::CMainFrame() : m_bars(std::make_unique<Bars>()) {}

CMainFrame::~CMainFrame()
{
    // A frame going while in full-screen mode leaves the mode behind it.
    if (m_pBarState) g_fullScreen = FALSE;
}

// Each step that fails returns -1, which makes Windows give up creating the window. The order
// matters: bars are created first, then given their docking sides and styles, and docked last.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    Bars& b = *m_bars;

    if (!b.standard.Create(this)) return -1;

    if (!b.project.Create(this, 0x1000, kProjectBarId)) return -1;
    b.project.ModifyStyle(WS_CLIPSIBLINGS, 0);
    // Registers the address of a window inside m_bars; OnDestroy takes it back before the frame
    // goes.
    CPropertiesObject::SetPropertiesWnd(&b.project.GetPropertiesWindow());

    const DWORD toolStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM;
    if (!b.tools.Create(this, toolStyle, AFX_IDW_TOOLBAR) || !b.tools.LoadToolBar(117)) return -1;
    if (!b.format.Create(this, toolStyle, AFX_IDW_TOOLBAR) || !b.format.LoadToolBar(181)) return -1;
    if (!b.text.Create(this, toolStyle | CBRS_TOOLTIPS, AFX_IDW_TOOLBAR) || !b.text.LoadToolBar(305)) return -1;

    if (!b.status.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !b.status.SetIndicators(kIndicators, int(std::size(kIndicators))))
        return -1;

    if (!b.output.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kOutputBarId)) return -1;

    for (CFlatToolBar* bar : {static_cast<CFlatToolBar*>(&b.standard), &b.tools, &b.format, &b.text})
        bar->SetFlatStyle();

    // The frame must allow docking before a bar can be docked to it. The sides given to each bar
    // below then limit where the user may drag it.
    EnableDocking(CBRS_ALIGN_ANY);
    b.standard.EnableDocking(CBRS_ALIGN_ANY);
    b.tools.EnableDocking(CBRS_ALIGN_TOP);
    b.text.EnableDocking(CBRS_ALIGN_TOP);
    b.format.EnableDocking(CBRS_ALIGN_RIGHT);
    b.output.EnableDocking(CBRS_ALIGN_BOTTOM);

    const DWORD helpStyles = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    // The old side is masked out before the new one is added. The format bar was created with
    // CBRS_TOP, so without the mask it would carry top and right at once.
    b.tools.SetBarStyle((b.tools.GetBarStyle() & ~CBRS_ALIGN_ANY) | helpStyles | CBRS_ALIGN_TOP);
    b.format.SetBarStyle((b.format.GetBarStyle() & ~CBRS_ALIGN_ANY) | helpStyles | CBRS_ALIGN_RIGHT);
    b.project.SetBarStyle(CBRS_ALIGN_LEFT | helpStyles);
    b.output.SetBarStyle(CBRS_ALIGN_BOTTOM | helpStyles);

    // No side is passed, so a bar docks by the alignment in its style. That is why the styles are
    // set above: the format bar goes right, the project bar left and the output bar to the bottom.
    DockControlBar(&b.standard);
    DockControlBar(&b.tools);
    DockControlBar(&b.format);
    DockControlBar(&b.text);
    ShowControlBar(&b.standard, TRUE, FALSE);
    // The project bar's permitted sides have to be set before its own docking call on the next
    // line.
    b.project.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    DockControlBar(&b.project);
    ShowControlBar(&b.output, TRUE, FALSE);
    DockControlBar(&b.output);

    DragAcceptFiles();
    // The output bar is docked but starts hidden, so the view command only has to show it. The
    // layout is recalculated afterwards to give its space back to the client area.
    b.output.ShowWindow(SW_HIDE);
    RecalcLayout();
    // Comes after every step that can fail, so a frame whose creation is given up does not start
    // listening.
    StartHandOffListener();
    return 0;
}

void CMainFrame::OnDestroy()
{
    // Released first, while the frame's window and its bars still exist.
    m_pHandOff.reset();
    // The properties controller must not keep the window that goes with the frame.
    if (CPropertiesObject::GetPropertiesWnd() == &m_bars->project.GetPropertiesWindow())
        CPropertiesObject::SetPropertiesWnd(nullptr);
    CMDIFrameWnd::OnDestroy();
}

// ---- title ---------------------------------------------------------------------------------------

void CMainFrame::SetProjectName(LPCTSTR lpszProjectName)
{
    // Null and empty differ: null means no project and leaves the braces out of the title, while
    // an empty name still shows as "{}".
    m_hasProjectName = lpszProjectName != nullptr;
    m_projectName = lpszProjectName ? lpszProjectName : "";
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The framework's call carries no project name, so the one stored last is passed on, or null
    // when there is none.
    OnUpdateFrameTitle(bAddToTitle, m_hasProjectName ? m_projectName.GetString() : nullptr);
}

CString CMainFrame::DocumentTitleText(CDocument* pDoc) const
{
    auto* diagram = dynamic_cast<CGraficDoc*>(pDoc);
    if (!diagram) return CString(); // source texts come with their own windows
    // The prefix stays empty for a diagram of a kind not tested here, and the text is then the
    // element's name alone.
    CString text;
    if (dynamic_cast<CModuleDiagDoc*>(pDoc)) text = "Module ";
    else if (dynamic_cast<CClassDiagDoc*>(pDoc)) text = "Classes diagram for ";
    else if (dynamic_cast<CStateDiagDoc*>(pDoc)) text = "States diagram for ";
    else if (dynamic_cast<CObjectDiagDoc*>(pDoc)) text = "Object diagram ";
    QLMKernelInterface* kernel = GetKernelInterface();
    // Without a kernel or an entity for the id, the prefix stands alone: a module diagram gives
    // "Module ".
    if (QLMProjectEntity* element = kernel ? kernel->GetEntity(diagram->GetElementId()) : nullptr)
        text += element->GetName();
    return text;
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle, LPCTSTR lpszProjectName)
{
    SetProjectName(lpszProjectName);
    CString title = AfxGetAppName() ? AfxGetAppName() : "Quilma";
    // Upper case is applied before the project name is added, so the name keeps its own spelling:
    // application "Quilma" with project "Shop" gives "QUILMA {Shop}".
    title.MakeUpper();
    if (lpszProjectName) title += CString(" {") + lpszProjectName + "}";
    // The base title is stored even when the style test below stops the window text from being
    // changed.
    SetTitle(title);
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;

    BOOL maximised = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximised);
    // Windows adds the caption of a maximised child to the frame's text by itself, so the document
    // text would appear twice if it were added here.
    if (!bAddToTitle || !child || maximised) {
        SetWindowText(title);
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (!doc) doc = child->GetActiveDocument();
    const CString text = doc ? DocumentTitleText(doc) : CString();
    // For a class diagram of the element "Sales" the result is "QUILMA {Shop} - Classes diagram
    // for Sales".
    SetWindowText(text.IsEmpty() ? title : title + " - " + text);
}

void CMainFrame::OnUpdateFrameMenu(CMDIChildWnd* pActive)
{
    CMDIFrameWnd::OnUpdateFrameMenu(pActive);
    // The menu is updated when the active child changes, so the title is rebuilt at the same
    // moment to match the new document.
    OnUpdateFrameTitle(TRUE);
}

// ---- tools toolbar ------------------------------------------------------------------------------

void CMainFrame::SetupToolsForView(CView* pView)
{
    Bars& b = *m_bars;
    const WORD kind = KindOfView(pView);
    // Nothing changes between two views of the same diagram kind. kOtherKind is not skipped,
    // because text windows and other non-diagram views share it and need different bars.
    if (kind != kOtherKind && kind == m_viewKind) return;
    m_viewKind = kind;
    if (dynamic_cast<CStdioFileView*>(pView)) {
        // A text window brings its own bar back on every activation.
        ShowControlBar(&b.standard, TRUE, FALSE);
        ShowControlBar(&b.text, TRUE, FALSE);
        ShowControlBar(&b.tools, FALSE, FALSE);
        ShowControlBar(&b.format, FALSE, FALSE);
    } else if (kind == kOtherKind) {
        // With a minimised frame the bars stay as they are; with no view or no frame they are
        // hidden.
        CFrameWnd* frame = pView ? pView->GetParentFrame() : nullptr;
        if (!frame || !frame->IsIconic()) {
            ShowControlBar(&b.tools, FALSE, FALSE);
            ShowControlBar(&b.format, FALSE, FALSE);
        }
    } else {
        const std::vector<ToolButton>& tools = ToolsOf(kind);
        std::vector<UINT> ids;
        for (const ToolButton& t : tools) ids.push_back(t.id);
        // SetButtons fixes the count and the ids, and the loop then gives each button its own
        // picture. The third state tool, 31017, needs picture 9, which does not follow from its
        // position.
        b.tools.SetButtons(ids.data(), int(ids.size()));
        for (int i = 0; i < int(tools.size()); ++i)
            b.tools.SetButtonInfo(i, tools[std::size_t(i)].id, TBBS_BUTTON, tools[std::size_t(i)].image);
        ShowControlBar(&b.tools, TRUE, FALSE);
        ShowControlBar(&b.format, TRUE, FALSE);
        // The text bar is hidden for the other diagram kinds, but a use case diagram leaves it as
        // it was.
        if (kind != kUseCaseKind) ShowControlBar(&b.text, FALSE, FALSE);
    }
    RecalcLayout();
    ArrangeMinimisedChildren();
}

void CMainFrame::ArrangeMinimisedChildren()
{
    // The MDI client keeps minimised children in a row of its own.
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIFrameWnd::OnSize(nType, cx, cy);
    ArrangeMinimisedChildren();
}

// ---- open diagrams -----------------------------------------------------------------------------

void CMainFrame::BeginDiagramScan()
{
    // Both positions are cleared first, so without an application or a template the next
    // FindNextDiagram simply returns null.
    m_scanTemplate = nullptr;
    m_scanDocument = nullptr;
    CWinApp* app = AfxGetApp();
    if (!app) return;
    m_scanTemplate = app->GetFirstDocTemplatePosition();
    if (m_scanTemplate) {
        // A copy is advanced, because m_scanTemplate must keep naming the template whose documents
        // are being walked, not the one after it.
        POSITION pos = m_scanTemplate;
        CDocTemplate* tmpl = app->GetNextDocTemplate(pos);
        m_scanDocument = tmpl->GetFirstDocPosition();
    }
}

CGraficDoc* CMainFrame::FindNextDiagram(QLMKERNELID parentId)
{
    // Each call returns one more diagram under the parent element, and null ends the scan. The
    // positions live in members between calls, so the document lists should not change until the
    // scan is finished.
    CWinApp* app = AfxGetApp();
    while (app && m_scanTemplate) {
        POSITION next = m_scanTemplate;
        CDocTemplate* tmpl = app->GetNextDocTemplate(next);
        while (m_scanDocument) {
            // GetNextDoc moves m_scanDocument on before the test, so after a match the next call
            // continues with the document behind it.
            auto* doc = dynamic_cast<CGraficDoc*>(tmpl->GetNextDoc(m_scanDocument));
            if (doc && doc->GetParentElementId() == parentId) return doc;
        }
        // The documents of this template are used up, so the scan moves to the next one. A
        // template without documents gives a null position and is passed over in the next round.
        m_scanTemplate = next;
        if (m_scanTemplate) {
            POSITION pos = m_scanTemplate;
            m_scanDocument = app->GetNextDocTemplate(pos)->GetFirstDocPosition();
        }
    }
    return nullptr;
}

CView* CMainFrame::FindDiagramView(QLMKERNELID elementId)
{
    CView* found = nullptr;
    ForEachDocument([&](CDocument* doc) {
        auto* diagram = dynamic_cast<CGraficDoc*>(doc);
        // The walk ends at the first diagram of the element, even if that document has no view, in
        // which case the result is null.
        if (!diagram || diagram->GetElementId() != elementId) return false;
        found = FirstView(doc);
        return true;
    });
    return found;
}

CView* CMainFrame::FindSymbolView(QLMKERNELID elementId)
{
    CView* found = nullptr;
    // The symbol is a second result beside the view. It is cleared first, so a search that meets
    // no diagram does not leave the symbol of an earlier one.
    m_pFoundSymbol = nullptr;
    ForEachDocument([&](CDocument* doc) {
        auto* diagram = dynamic_cast<CGraficDoc*>(doc);
        if (!diagram) return false;
        m_pFoundSymbol = diagram->FindSymbolOf(elementId);
        // A class box counts only when it is the diagram's own, and an instantiated class only
        // when it is the principal one; for other symbols being found is enough. A symbol that
        // does not count lets the search go on to the next document.
        bool counts = m_pFoundSymbol != nullptr;
        if (auto* box = dynamic_cast<COMTClass*>(m_pFoundSymbol)) counts = box->IsOwn();
        else if (auto* inst = dynamic_cast<COMTInstantiatedClass*>(m_pFoundSymbol)) counts = inst->IsPrincipal();
        if (!counts) return false;
        found = FirstView(doc);
        return true;
    });
    return found;
}

// ---- status bar and progress ---------------------------------------------------------------------

void CMainFrame::SetStatusText(LPCTSTR lpszText)
{
    SetMessageText(lpszText);
}

CString CMainFrame::GetIdlePrompt() const
{
    // The design pattern's tool has no button: the line says what it waits for.
    constexpr int kPatternTool = 34;
    CMDIChildWnd* child = MDIGetActive();
    // An empty result means that the normal idle text applies: no active child, a view that is not
    // a class diagram, or another tool.
    auto* view = child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
    CString prompt;
    if (view != nullptr && view->GetTool() == kPatternTool)
        prompt.Format("Click in the diagram where the design pattern %s goes (Esc cancels)",
                      view->GetPatternName().GetString());
    return prompt;
}

LRESULT CMainFrame::OnIdleUpdateFrame(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = OnIdleUpdateCmdUI(wParam, lParam);
    // The idle text as the frame shows it.
    CString ready;
    AfxLoadResourceString(AFX_IDS_IDLEMESSAGE, ready);
    // Gives the comparison below a text to work with when the resource string is missing or empty.
    if (ready.IsEmpty())
        ready = "Ready";
    const CString prompt = GetIdlePrompt();
    const CString shown = GetMessageText();
    // A menu item's or a button's prompt being shown stays; the idle text follows the tool.
    const bool idleShown = shown == ready || (!m_idlePrompt.IsEmpty() && shown == m_idlePrompt);
    // Stored after the comparison above, which needs the previous prompt. When the pattern tool is
    // dropped, the shown text equals the old prompt, so it counts as idle text and is replaced by
    // the ready text.
    m_idlePrompt = prompt;
    const CString wanted = prompt.IsEmpty() ? ready : prompt;
    // The text is set only when it differs, so repeated idle passes do not redraw the status line.
    if (idleShown && shown != wanted)
        SetMessageText(wanted);
    return result;
}

LRESULT CMainFrame::OnSetStatusMessage(WPARAM wParam, LPARAM lParam)
{
    // A request for the idle message without a string of its own gets the tool's prompt, so the
    // prompt returns when a menu closes. All other requests go to the base class.
    if (wParam == AFX_IDS_IDLEMESSAGE && lParam == 0 && !m_idlePrompt.IsEmpty())
    {
        SetMessageText(m_idlePrompt);
        return 0;
    }
    return OnSetMessageString(wParam, lParam);
}

void CMainFrame::SetProgress(int nPercent)
{
    CStatusBar& status = m_bars->status;
    if (!status.GetSafeHwnd()) return;
    CRect pane;
    status.GetItemRect(0, &pane);
    // The control is made on the first call and laid over the first pane. The member is set only
    // after a successful Create, so a failed one is tried again at the next call.
    if (!m_pProgressCtrl) {
        auto control = std::make_unique<CProgressCtrlEx>();
        if (!control->Create(WS_CHILD | WS_VISIBLE, pane, &status, kProgressId)) return;
        m_pProgressCtrl = std::move(control);
    }
    m_pProgressCtrl->SetPos(nPercent);
    // Reaching 100 removes the control, and a later call starts a new one. A caller that stops at
    // 90 leaves it on the status bar.
    if (nPercent >= 100) {
        m_pProgressCtrl->DestroyWindow();
        m_pProgressCtrl.reset();
    }
}

// ---- bars --------------------------------------------------------------------------------------------

CStatusBar* CMainFrame::GetStatusBar() const { return &m_bars->status; }
CEditToolBar* CMainFrame::GetStandardToolBar() const { return &m_bars->standard; }
CFlatToolBar* CMainFrame::GetToolsToolBar() const { return &m_bars->tools; }
CFlatToolBar* CMainFrame::GetFormatToolBar() const { return &m_bars->format; }
CFlatToolBar* CMainFrame::GetTextToolBar() const { return &m_bars->text; }
// Null outside full-screen mode, unlike the permanent bars, which live as long as the frame.
CFlatToolBar* CMainFrame::GetFullScreenToolBar() const { return m_pFullScreenBar.get(); }
CZoomBox* CMainFrame::GetZoomBox() const { return &m_bars->standard.GetZoomBox(); }
COutputBar* CMainFrame::GetOutputBar() const { return &m_bars->output; }
CProjectBar* CMainFrame::GetProjectBar() const { return &m_bars->project; }

COstrel* CMainFrame::GetOutputCtrl() const
{
    COstrel& ostrel = m_bars->output.GetOstrel();
    // Returns null while the control has no window, so callers must test the result before using
    // it. GetPropertiesGrid follows the same rule.
    return ostrel.GetSafeHwnd() ? &ostrel : nullptr;
}

CPraxtel* CMainFrame::GetPropertiesGrid() const
{
    CPraxtel& grid = m_bars->project.GetPropertiesWindow().GetPraxtel();
    return grid.GetSafeHwnd() ? &grid : nullptr;
}

void CMainFrame::ShowOutputBar(BOOL bShow)
{
    ShowControlBar(&m_bars->output, bShow, FALSE);
    RecalcLayout();
}

void CMainFrame::ToggleBar(CControlBar* pBar)
{
    // The new state comes from what is visible now, not from a stored flag, so it stays right when
    // SetupToolsForView has shown or hidden the bar meanwhile.
    ShowControlBar(pBar, !pBar->IsWindowVisible(), FALSE);
    RecalcLayout();
}

void CMainFrame::UpdateBarCheck(CControlBar* pBar, CCmdUI* pCmdUI, BOOL bEnable)
{
    // FALSE leaves the item's enabled state as it is; among the callers here only the project bar
    // passes it.
    if (bEnable) pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pBar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnViewToolsToolBar() { ToggleBar(&m_bars->tools); }
void CMainFrame::OnUpdateViewToolsToolBar(CCmdUI* pCmdUI) { UpdateBarCheck(&m_bars->tools, pCmdUI, TRUE); }
void CMainFrame::OnViewStandardToolBar() { ToggleBar(&m_bars->standard); }
void CMainFrame::OnUpdateViewStandardToolBar(CCmdUI* pCmdUI) { UpdateBarCheck(&m_bars->standard, pCmdUI, TRUE); }
void CMainFrame::OnViewFormatToolBar() { ToggleBar(&m_bars->format); }
void CMainFrame::OnUpdateViewFormatToolBar(CCmdUI* pCmdUI) { UpdateBarCheck(&m_bars->format, pCmdUI, TRUE); }
void CMainFrame::OnViewProjectBar() { ToggleBar(&m_bars->project); }
void CMainFrame::OnUpdateViewProjectBar(CCmdUI* pCmdUI) { UpdateBarCheck(&m_bars->project, pCmdUI, FALSE); }
void CMainFrame::OnViewOutputBar() { ToggleBar(&m_bars->output); }
void CMainFrame::OnUpdateViewOutputBar(CCmdUI* pCmdUI) { UpdateBarCheck(&m_bars->output, pCmdUI, TRUE); }
void CMainFrame::OnViewFullScreen() { OnToggleFullScreen(); }

void CMainFrame::ShowToolbarPopup(CPoint screenPoint)
{
    CContextMenu menu(IDR_TOOLBAR_POPUP, 0);
    menu.Track(screenPoint.x, screenPoint.y, this);
}

// A right click on the bars (the frame's own area outside its children)
// opens the toolbar popup; elsewhere the click is the window's own.
void CMainFrame::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // The output and project bars are control bars too, so they must be excluded by type, or the
    // toolbar popup would replace the handling of their own right clicks.
    if (dynamic_cast<CControlBar*>(pWnd) && !dynamic_cast<COutputBar*>(pWnd) &&
        !dynamic_cast<CProjectBar*>(pWnd)) {
        ShowToolbarPopup(point);
        return;
    }
    CMDIFrameWnd::OnContextMenu(pWnd, point);
}

// ---- full screen -------------------------------------------------------------------------------------

BOOL CMainFrame::IsFullScreen()
{
    return g_fullScreen;
}

void CMainFrame::OnToggleFullScreen()
{
    Bars& b = *m_bars;
    // This order must match both flag lists below, since bars and flags are paired by index.
    // Swapping two entries in one list would restore the wrong bars.
    CControlBar* const bars[] = {&b.tools, &b.standard, &b.format, &b.project, &b.status, &b.output};
    if (!g_fullScreen) {
        ASSERT(!m_pBarState);
        m_pBarState = std::make_unique<CBarState>(this);
        BOOL* const flags[] = {&m_pBarState->m_bToolsToolBar, &m_pBarState->m_bStandardToolBar,
                               &m_pBarState->m_bFormatToolBar, &m_pBarState->m_bProjectBar,
                               &m_pBarState->m_bStatusBar, &m_pBarState->m_bOutputBar};
        for (std::size_t i = 0; i < std::size(bars); ++i) {
            *flags[i] = bars[i]->IsWindowVisible();
            bars[i]->ShowWindow(SW_HIDE);
        }
        ModifyStyle(WS_CAPTION, 0);
        GetWindowRect(&g_savedRect);
        const int cx = GetSystemMetrics(SM_CXSCREEN);
        const int cy = GetSystemMetrics(SM_CYSCREEN);
        // The window reaches 4 pixels past each screen edge, which puts its border out of sight:
        // on a 1024 by 768 screen it starts at -4,-4 and measures 1032 by 776.
        MoveWindow(-4, -4, cx + 8, cy + 8);
        BOOL maximised = FALSE;
        if (CMDIChildWnd* child = MDIGetActive(&maximised); child && !maximised) MDIMaximize(child);

        m_pFullScreenBar = std::make_unique<CFlatToolBar>();
        if (m_pFullScreenBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR) &&
            m_pFullScreenBar->LoadToolBar(364)) {
            m_pFullScreenBar->SetBarStyle(m_pFullScreenBar->GetBarStyle() | CBRS_TOOLTIPS);
            // With no side allowed the bar can only float. It is placed 100 pixels from the right
            // edge, at x 924 on a screen 1024 wide.
            m_pFullScreenBar->EnableDocking(0);
            FloatControlBar(m_pFullScreenBar.get(), CPoint(cx - 100, 50), CBRS_ALIGN_TOP);
        }
    } else {
        ASSERT(m_pBarState && m_pBarState->IsValid());
        if (m_pFullScreenBar) {
            // The window is destroyed while its C++ object still exists, and the reset then frees
            // the object.
            m_pFullScreenBar->DestroyWindow();
            m_pFullScreenBar.reset();
        }
        // The caption returns before the move, so the saved rectangle is applied to a window that
        // has its normal frame again.
        ModifyStyle(0, WS_CAPTION);
        MoveWindow(&g_savedRect, TRUE);
        if (m_pBarState) {
            const BOOL flags[] = {m_pBarState->m_bToolsToolBar, m_pBarState->m_bStandardToolBar,
                                  m_pBarState->m_bFormatToolBar, m_pBarState->m_bProjectBar,
                                  m_pBarState->m_bStatusBar,    m_pBarState->m_bOutputBar};
            // Only bars that were visible on entry are shown. An output bar hidden before
            // full-screen mode stays hidden after it.
            for (std::size_t i = 0; i < std::size(bars); ++i)
                if (flags[i]) bars[i]->ShowWindow(SW_SHOW);
        }
        // Must be cleared, because the destructor takes a remaining state to mean that this frame
        // is still in full-screen mode.
        m_pBarState.reset();
    }
    // Flipped once for both branches, before the layout is recalculated for the new set of bars.
    g_fullScreen = !g_fullScreen;
    RecalcLayout();
}

// ---- prompts and notifications ------------------------------------------------------------------------

void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    // With a command manager the prompt names the command to be undone or redone; without one the
    // base class supplies its usual text.
    if (m_pCommandManager && nID == ID_QLM_EDIT_UNDO) {
        rMessage = m_pCommandManager->GetUndoText();
        return;
    }
    if (m_pCommandManager && nID == ID_QLM_EDIT_REDO) {
        rMessage = m_pCommandManager->GetRedoText();
        return;
    }
    CMDIFrameWnd::GetMessageString(nID, rMessage);
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == TBN_DROPDOWN) {
        const auto* info = reinterpret_cast<const NMTOOLBAR*>(lParam);
        // For this notification iItem holds the button's command id, not its position, so it can
        // be compared with the command ids directly.
        if (info->iItem == int(ID_QLM_EDIT_UNDO) || info->iItem == int(ID_QLM_EDIT_REDO)) {
            // The arrows open the lists as their menu items do.
            SendMessage(WM_COMMAND, info->iItem == int(ID_QLM_EDIT_UNDO) ? ID_EDIT_UNDO_LIST : ID_EDIT_REDO_LIST, 0);
            // Zero tells the toolbar that the drop-down was handled, and TRUE keeps the
            // notification from going on to the base class.
            if (pResult) *pResult = 0;
            return TRUE;
        }
    }
    return CMDIFrameWnd::OnNotify(wParam, lParam, pResult);
}
