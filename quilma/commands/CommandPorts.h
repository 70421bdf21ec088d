#pragma once
// What the headless commands call of the windows. The application installs
// the implementations at start-up (SetCommandPorts); tests install recording
// fakes. Each interface holds exactly the operations the commands call, and
// the commands skip a port that is not installed (a program without windows).

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/kernel/QLMKernelId.h"

#include <vector>

class CDocument;
class CObiectGrafic;
class CObjectWithProperties;
class IGraficView;
class QLMProjectEntity;

// The main frame's output bar and the output control inside it.
class ICommandOutput
{
public:
    virtual ~ICommandOutput() = default;
    // Shows the output bar (SW_SHOW).
    virtual void ShowOutputBar() = 0;
    // Adds an error (an information) line; the identifier is the entity the line concerns.
    virtual void AddError(const CString& text, int code, QLMKERNELID id) = 0;
    virtual void AddInformation(const CString& text, int code, QLMKERNELID id) = 0;
    // The main frame lays out its control bars again (RecalcLayout (TRUE)).
    virtual void RecalcLayout() = 0;
};

// The lock of the properties window (the application's properties
// controller): while it is held the window drops refresh requests. Locks nest.
class ICommandProperties
{
public:
    virtual ~ICommandProperties() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// The properties window as the commands refresh it (the application's
// properties controller, CPropertiesObject).
class ICommandPropertiesWindow
{
public:
    virtual ~ICommandPropertiesWindow() = default;
    // Shows the object again (later, coalesced; dropped while locked).
    virtual void Refresh(CObjectWithProperties* object) = 0;
    // Lets refresh requests through until ResumeLock gives the lock back.
    virtual void SuspendLock() = 0;
    virtual void ResumeLock() = 0;
};

// The main frame as the commands reach it: the diagram windows, their
// frames and the window updates.
class ICommandFrame
{
public:
    virtual ~ICommandFrame() = default;
    // Shows (SW_SHOW) or hides (SW_HIDE) the frame window of the view.
    virtual void ShowViewFrame(IGraficView* view, int showCommand) = 0;
    // Activates the next child window of the main frame (MDINext).
    virtual void MDINext() = 0;
    // Locks the main frame's window updates; FALSE when the lock was not
    // obtained (then it is not released either).
    virtual BOOL LockWindowUpdate() = 0;
    virtual void UnlockWindowUpdate() = 0;
    // Invalidates the whole client area of the view, erasing the background.
    virtual void InvalidateView(IGraficView* view) = 0;
};

// The application as the commands reach it: its documents, template by
// template, the overview pane, the symbols of the open diagrams and the
// refresh of the diagrams that show an entity.
class ICommandApplication
{
public:
    virtual ~ICommandApplication() = default;
    // The number of document templates and the open documents of one, in
    // the application's order (the second template holds the class diagrams).
    virtual int GetDocTemplateCount() = 0;
    virtual std::vector<CDocument*> GetDocuments(int templateIndex) = 0;
    // The document's first view (null: none).
    virtual IGraficView* GetFirstView(CDocument* document) = 0;
    // Invalidates the overview pane, erasing it.
    virtual void InvalidateOverview() = 0;
    // The symbol of the entity across the open diagrams (CQuilmaApp::FindSymbol):
    // the first own class box or other symbol, else the last reference box;
    // null when the entity is drawn nowhere.
    virtual CObiectGrafic* FindSymbol(QLMKERNELID id) = 0;
    // Marks every open diagram that shows the entity modified and updates the
    // views of the diagrams.
    virtual void UpdateEntityDocuments(QLMKERNELID id) = 0;
    // The same for many entities at once (the end of an undo or a redo):
    // each diagram's views are updated once. By default each in turn.
    virtual void UpdateEntitiesDocuments(const std::vector<QLMKERNELID>& ids)
    {
        for (QLMKERNELID id : ids)
            UpdateEntityDocuments(id);
    }
    // The entity becomes the selected one of the active diagram's document.
    virtual void SelectEntityInActiveDiagram(QLMProjectEntity* entity) = 0;
    // The open project holds a change to save: closing it asks first.
    virtual void SetProjectModified() {}
};

// Modal boxes and the wait cursor.
class ICommandDialogs
{
public:
    virtual ~ICommandDialogs() = default;
    // A message box with the text and the style (MB_OK, MB_ICONSTOP ...);
    // answers the button pressed (IDOK ...).
    virtual int MessageBox(const CString& text, UINT type) = 0;
    // The wait cursor, shown from Begin to End.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // How far long work is, 0 to 100 (100 ends it).
    virtual void ShowProgress(int percent) { (void)percent; }
};

// The installed ports; null members are ports not installed. The diagram
// views and the clients dialog are reached through the symbols' shell
// (IDiagramShell: FindDiagramView, ShowClients).
struct CommandPorts
{
    ICommandOutput* output = nullptr;
    ICommandProperties* properties = nullptr;
    ICommandPropertiesWindow* propertiesWindow = nullptr;
    ICommandFrame* frame = nullptr;
    ICommandApplication* application = nullptr;
    ICommandDialogs* dialogs = nullptr;
};

// The ports the commands reach (none installed at first).
const CommandPorts& GetCommandPorts();
// Installs the ports; a default-made CommandPorts removes them all (tests).
void SetCommandPorts(const CommandPorts& ports);
