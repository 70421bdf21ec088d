#pragma once
// Quilma's main window: the multiple-document frame holding the diagram
// frames, with the toolbars, the status bar and the docked bars.

#include "framework/core/CollectionsBase.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "quilma/kernel/QLMKernelId.h"

#include <cstdint>
#include <memory>

class CView;
class CDocument;
class CGraficDoc;
class CObiectGrafic;
class CStatusBar;
class CFlatToolBar;
class CEditToolBar;
class CZoomBox;
class COutputBar;
class COstrel;
class CProjectBar;
class CPraxtel;
class CProgressCtrlEx;
class CBarState;
class CommandManager;
class CHandOffReceiver;

class CMainFrame : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    // Diagram kinds whose tools the tools toolbar shows.
    enum ViewKind : WORD
    {
        kNoKind = 0,
        kClassKind = 1,
        kStateKind = 2,
        kObjectKind = 3,
        kModuleKind = 4,
        kOtherKind = 5,
        kUseCaseKind = 6,
    };
    // Ids of the bars and of the progress control.
    static constexpr UINT kProjectBarId = 109;
    static constexpr UINT kOutputBarId = 0xE805;
    static constexpr UINT kProgressId = 132;

    CMainFrame();
    ~CMainFrame() override;

    // Title: the application's name in capitals, the project name in braces,
    // then the active diagram's text unless the active child is maximised.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle, LPCTSTR lpszProjectName);
    // The project name the title shows (null: none); the application sets it.
    void SetProjectName(LPCTSTR lpszProjectName);

    // The tools toolbar follows the diagram kind of the view made active.
    void SetupToolsForView(CView* pView);

    // The analyser's hand-off (WM_APP+23, N in lParam, or the command variant
    // with N in the low 16 bits of lParam): only a frame the listener checked
    // is imported, its file removed afterwards whatever the import did.
    static constexpr UINT kAnalyserOutput = 0x8017;
    LRESULT OnAnalyserOutput(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The listener from creation to close (null when the folder was refused).
    CHandOffReceiver* GetHandOffReceiver() const { return m_pHandOff.get(); }
    WORD GetViewKind() const { return m_viewKind; }

    // Open diagrams: a scan over all templates' documents by parent id, and
    // the first view of the diagram of an element or showing its symbol.
    void BeginDiagramScan();
    CGraficDoc* FindNextDiagram(QLMKERNELID parentId);
    virtual CView* FindDiagramView(QLMKERNELID elementId);
    virtual CView* FindSymbolView(QLMKERNELID elementId);
    CObiectGrafic* GetFoundSymbol() const { return m_pFoundSymbol; }

    // Progress in status pane 0: created on demand, removed at 100 or more.
    void SetProgress(int nPercent);
    CProgressCtrlEx* GetProgressCtrl() const { return m_pProgressCtrl.get(); }
    // Status text in pane 0 (CFrameWnd::SetMessageText does the same).
    void SetStatusText(LPCTSTR lpszText);
    // What the active view's tool waits for (empty when it waits for
    // nothing): the status line shows it in place of the idle text, kept up
    // to date at idle.
    CString GetIdlePrompt() const;
    LRESULT OnIdleUpdateFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStatusMessage(WPARAM wParam, LPARAM lParam);

    // The bars.
    CStatusBar* GetStatusBar() const;
    CEditToolBar* GetStandardToolBar() const;
    CFlatToolBar* GetToolsToolBar() const;
    CFlatToolBar* GetFormatToolBar() const;
    CFlatToolBar* GetTextToolBar() const;
    CFlatToolBar* GetFullScreenToolBar() const;
    CZoomBox* GetZoomBox() const;
    COutputBar* GetOutputBar() const;
    // The output window's control (null before creation).
    COstrel* GetOutputCtrl() const;
    // Shows the output bar (hidden at creation) and lays the frame out.
    void ShowOutputBar(BOOL bShow = TRUE);
    // The docked bar holding the properties window and its grid.
    CProjectBar* GetProjectBar() const;
    CPraxtel* GetPropertiesGrid() const;

    // Full-screen mode (View, "To&ggle Full Screen View"): hides the six bars,
    // covers the screen and shows a floating toolbar; again restores them.
    void OnToggleFullScreen();
    static BOOL IsFullScreen();

    // The command manager whose undo and redo texts are the prompts of Undo and Redo.
    void SetCommandManager(CommandManager* manager) { m_pCommandManager = manager; }
    void GetMessageString(UINT nID, CString& rMessage) const override;
    // Toolbar drop-downs (Undo, Redo) answer 0; the rest goes to the framework.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The "Toolbar" popup at a screen point, its items updated first.
    void ShowToolbarPopup(CPoint screenPoint);

    // Tools: the model check into the output window, then its closing box;
    // code generation after the check, a saved project and the options
    // dialog; undefined types replaced by the types their future-type names
    // now find.
    void OnVerifyModel();
    void OnAutomaticCodeGeneration();
    void OnReplaceUndefinedTypes();
    // Browser commands: the filter dialog (the tree is rebuilt after OK with
    // a change) and a new modeless find dialog.
    void OnBrowserOptions();
    void OnBrowserFind();
    // Tools/Stereotypes: the manager's sheet, and the exchange file out and in.
    void OnStereotypeManager();
    void OnStereotypesExport();
    void OnStereotypesImport();
    // Next and previous pane: the active view, the project bar, the output bar.
    void GetPanes(std::vector<CWnd*>& panes) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnUpdateFrameMenu(CMDIChildWnd* pActive) override;

protected:
    void OnViewToolsToolBar();
    void OnUpdateViewToolsToolBar(CCmdUI* pCmdUI);
    void OnViewStandardToolBar();
    void OnUpdateViewStandardToolBar(CCmdUI* pCmdUI);
    void OnViewFormatToolBar();
    void OnUpdateViewFormatToolBar(CCmdUI* pCmdUI);
    void OnViewProjectBar();
    void OnUpdateViewProjectBar(CCmdUI* pCmdUI);
    void OnViewOutputBar();
    void OnUpdateViewOutputBar(CCmdUI* pCmdUI);
    void OnViewFullScreen();
    DECLARE_MESSAGE_MAP()

private:
    struct Bars;
    void ToggleBar(CControlBar* pBar);
    void UpdateBarCheck(CControlBar* pBar, CCmdUI* pCmdUI, BOOL bEnable);
    void ArrangeMinimisedChildren();
    CString DocumentTitleText(CDocument* pDoc) const;
    void StartHandOffListener();
    void ReceiveHandOff(uint32_t number);

    std::unique_ptr<Bars> m_bars;
    CObiectGrafic* m_pFoundSymbol = nullptr;
    POSITION m_scanTemplate = nullptr;
    POSITION m_scanDocument = nullptr;
    WORD m_viewKind = kNoKind;
    std::unique_ptr<CProgressCtrlEx> m_pProgressCtrl;
    std::unique_ptr<CFlatToolBar> m_pFullScreenBar;
    std::unique_ptr<CBarState> m_pBarState;
    CommandManager* m_pCommandManager = nullptr;
    CString m_projectName;
    BOOL m_hasProjectName = FALSE;
    CString m_idlePrompt;
    std::unique_ptr<CHandOffReceiver> m_pHandOff;
};
