#pragma once
#include "framework/core/WinTypes.h"

#include <vector>

class CGraficView;
class QLMMember;
struct CPrintInfo;

// What the diagram views ask of the main frame and the overview pane; the
// application installs it, tests install a recording one.
class IGraficViewHost
{
public:
    virtual ~IGraficViewHost() = default;
    // The main frame adapts its tool buttons to the view's kind.
    virtual void SetupToolsForView(CGraficView* view) = 0;
    // The zoom box selects an entry.
    virtual void SelectZoomEntry(int entry) = 0;
    // The overview pane shows the view (null: none) and its visible rectangle.
    virtual void AttachOverview(CGraficView* view) = 0;
    virtual void UpdateOverview(CGraficView* view) = 0;
    // The application's copy of the printer settings goes into the dialog.
    virtual void PreparePrintDialog(CPrintInfo* info) { (void)info; }
    // Whether a project or diagram file was opened since the last paint
    // asked; asking clears it.
    virtual BOOL TakeRefreshPending() { return FALSE; }
    // Opens a module diagram file recorded for an element; FALSE when it
    // cannot be opened.
    virtual BOOL OpenModuleDiagram(const char* path)
    {
        (void)path;
        return FALSE;
    }
    // The stereotype manager's sheet, modal over the main frame.
    virtual void ShowStereotypeSheet() {}
    // The stereotyped-members dialog over the members (each class's methods,
    // then its attributes); TRUE when it ended with OK.
    virtual BOOL ShowStereotypedMembers(const std::vector<QLMMember*>& members)
    {
        (void)members;
        return FALSE;
    }
};

IGraficViewHost* GetGraficViewHost();
void SetGraficViewHost(IGraficViewHost* host);
