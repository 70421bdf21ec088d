#pragma once
// What the diagram views ask of the main frame: the tools toolbar follows the
// active view's kind, the zoom box shows its zoom, and a recorded module
// diagram opens through the application.

#include "quilma/diagrams/ui/IGraficViewHost.h"

class CMainFrame;
class CQuilmaApp;

class ShellGraficViewHost : public IGraficViewHost
{
public:
    explicit ShellGraficViewHost(CQuilmaApp& app) : m_app(app) {}

    void SetupToolsForView(CGraficView* view) override;
    void SelectZoomEntry(int entry) override;
    // The project bar's overview shows the view attached last and frames
    // what it shows after each scroll, size or zoom.
    void AttachOverview(CGraficView* view) override;
    void UpdateOverview(CGraficView* view) override;
    BOOL OpenModuleDiagram(const char* path) override;
    // The application's printer selection (CQuilmaApp::DoPrintDialog).
    void PreparePrintDialog(CPrintInfo* info) override;
    BOOL TakeRefreshPending() override;
    // The main frame's stereotype manager command.
    void ShowStereotypeSheet() override;
    BOOL ShowStereotypedMembers(const std::vector<QLMMember*>& members) override;

private:
    // The main frame once it has its window (null before and after).
    CMainFrame* MainFrame() const;

    CQuilmaApp& m_app;
};
