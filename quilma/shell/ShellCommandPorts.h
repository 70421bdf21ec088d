#pragma once
// What the undo commands ask of the windows: the output window, the lock of
// the properties window, the diagram frames, the application's documents and
// message boxes.

#include "quilma/commands/CommandPorts.h"

#include <memory>
#include <vector>

class BusyWork;
class CQuilmaApp;

class ShellCommandPorts : public ICommandOutput,
                          public ICommandProperties,
                          public ICommandPropertiesWindow,
                          public ICommandFrame,
                          public ICommandApplication,
                          public ICommandDialogs
{
public:
    explicit ShellCommandPorts(CQuilmaApp& app);
    ~ShellCommandPorts() override;

    // ---- output
    void ShowOutputBar() override;
    void AddError(const CString& text, int code, QLMKERNELID id) override;
    void AddInformation(const CString& text, int code, QLMKERNELID id) override;
    void RecalcLayout() override;
    // ---- properties
    void Lock() override;
    void Unlock() override;
    void Refresh(CObjectWithProperties* object) override;
    void SuspendLock() override;
    void ResumeLock() override;
    // ---- frames
    void ShowViewFrame(IGraficView* view, int showCommand) override;
    void MDINext() override;
    BOOL LockWindowUpdate() override;
    void UnlockWindowUpdate() override;
    void InvalidateView(IGraficView* view) override;
    // ---- documents
    int GetDocTemplateCount() override;
    std::vector<CDocument*> GetDocuments(int templateIndex) override;
    IGraficView* GetFirstView(CDocument* document) override;
    void InvalidateOverview() override;
    CObiectGrafic* FindSymbol(QLMKERNELID id) override;
    void UpdateEntityDocuments(QLMKERNELID id) override;
    void UpdateEntitiesDocuments(const std::vector<QLMKERNELID>& ids) override;
    void SelectEntityInActiveDiagram(QLMProjectEntity* entity) override;
    void SetProjectModified() override;
    // ---- dialogs
    int MessageBox(const CString& text, UINT type) override;
    // The wait cursor as the program's long work shows it: the windows
    // repaint and the progress bar moves while it lasts.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ShowProgress(int percent) override;

private:
    CQuilmaApp& m_app;
    std::vector<std::unique_ptr<BusyWork>> m_busy;
};
