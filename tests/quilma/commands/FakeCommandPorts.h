#pragma once
// Recording fakes of every window the commands reach: the output window, the
// properties lock and refreshes, the main frame, the application (documents
// by template, the overview pane, the symbols of the open diagrams), message
// boxes and the wait cursor, and the symbols' shell (diagram views, the
// clients dialog, commands and new members handed to the manager). FakeCommandPorts installs
// them all and takes them away again.

#include "framework/ui/CDocument.h"
#include "framework/ui/UiTypes.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/MemberHandOffs.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelId.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// One line of the fake output window.
struct OutputLine
{
    std::string kind; // "error" or "information"
    std::string text;
    int code;
    QLMKERNELID id;
    bool operator==(const OutputLine&) const = default;
};

class RecordingOutput : public ICommandOutput
{
public:
    void ShowOutputBar() override { calls.push_back("show"); }
    void AddError(const CString& text, int code, QLMKERNELID id) override
    {
        calls.push_back("error");
        lines.push_back({"error", text.GetString(), code, id});
    }
    void AddInformation(const CString& text, int code, QLMKERNELID id) override
    {
        calls.push_back("information");
        lines.push_back({"information", text.GetString(), code, id});
    }
    void RecalcLayout() override { calls.push_back("layout"); }

    std::vector<std::string> calls;
    std::vector<OutputLine> lines;
};

class RecordingProperties : public ICommandProperties
{
public:
    void Lock() override
    {
        ++depth;
        ++locks;
    }
    void Unlock() override { --depth; }
    int depth = 0; // 0 when every lock was given back
    int locks = 0;
};

class RecordingPropertiesWindow : public ICommandPropertiesWindow
{
public:
    void Refresh(CObjectWithProperties* object) override { refreshed.push_back(object); }
    void SuspendLock() override { ++suspended; }
    void ResumeLock() override { --suspended; }
    std::vector<CObjectWithProperties*> refreshed;
    int suspended = 0; // 0 when every suspension was resumed
};

class RecordingFrame : public ICommandFrame
{
public:
    void ShowViewFrame(IGraficView* view, int showCommand) override
    {
        shown.push_back({view, showCommand});
        if (showCommand == SW_HIDE)
            hidden[view] = true;
        else
            hidden.erase(view);
    }
    void MDINext() override { ++mdiNext; }
    BOOL LockWindowUpdate() override
    {
        ++lockDepth;
        return lockAnswer;
    }
    void UnlockWindowUpdate() override { --lockDepth; }
    void InvalidateView(IGraficView* view) override { invalidated.push_back(view); }

    struct Show
    {
        IGraficView* view;
        int command;
        bool operator==(const Show&) const = default;
    };
    std::vector<Show> shown;
    std::map<IGraficView*, bool> hidden; // views whose frame is hidden now
    int mdiNext = 0;
    int lockDepth = 0; // locks not released (a lock not obtained counts too)
    BOOL lockAnswer = TRUE;
    std::vector<IGraficView*> invalidated;
};

// The application's documents, template by template (fill `templates`;
// template 1 holds the class diagrams), and what was asked of it.
class FakeApplication : public ICommandApplication
{
public:
    int GetDocTemplateCount() override { return int(templates.size()); }
    std::vector<CDocument*> GetDocuments(int templateIndex) override
    {
        if (templateIndex < 0 || templateIndex >= int(templates.size()))
            return {};
        return templates[size_t(templateIndex)];
    }
    IGraficView* GetFirstView(CDocument* document) override
    {
        auto found = firstViews.find(document);
        return found != firstViews.end() ? found->second : nullptr;
    }
    void InvalidateOverview() override { ++overviewInvalidations; }
    // The first own class box or other symbol over the documents, else the
    // last reference box.
    CObiectGrafic* FindSymbol(QLMKERNELID id) override
    {
        CObiectGrafic* reference = nullptr;
        for (const auto& documents : templates)
            for (CDocument* document : documents)
            {
                auto* diagram = dynamic_cast<IGraficDoc*>(document);
                CObiectGrafic* symbol = diagram != nullptr ? diagram->FindSymbolOf(id) : nullptr;
                if (symbol == nullptr)
                    continue;
                auto* box = dynamic_cast<COMTClass*>(symbol);
                if (box == nullptr || box->IsOwn())
                    return symbol;
                reference = symbol;
            }
        return reference;
    }
    void UpdateEntityDocuments(QLMKERNELID id) override { updatedEntities.push_back(id); }
    void SelectEntityInActiveDiagram(QLMProjectEntity* entity) override { selectedEntities.push_back(entity); }

    std::vector<std::vector<CDocument*>> templates;
    std::map<CDocument*, IGraficView*> firstViews;
    int overviewInvalidations = 0;
    std::vector<QLMKERNELID> updatedEntities;
    std::vector<QLMProjectEntity*> selectedEntities;
};

// Message boxes answer from `answers` in order (IDOK when none is left).
class RecordingDialogs : public ICommandDialogs
{
public:
    int MessageBox(const CString& text, UINT type) override
    {
        boxes.push_back({text.GetString(), type});
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void BeginWaitCursor() override
    {
        ++waitDepth;
        ++waitCursors;
    }
    void EndWaitCursor() override { --waitDepth; }

    struct Box
    {
        std::string text;
        UINT type;
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> boxes;
    std::deque<int> answers;
    int waitDepth = 0; // 0 when every wait cursor ended
    int waitCursors = 0;
};

// The symbols' shell: diagram views by entity, the clients dialog (answers
// from `clientsAnswers`, OK when none is left) and commands handed to the
// manager (`manager`, when set).
class FakeDiagramShell : public IDiagramShell
{
public:
    IGraficDoc* GetArchiveDocument(CArchive&) override { return nullptr; }
    void SelectPage(int page) override { pages.push_back(page); }
    BOOL IsLiveDrag() override { return FALSE; }
    BOOL ChooseFont(LOGFONT&, COLORREF&) override { return FALSE; }
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override { deletedLines.push_back(line); }
    BOOL ExecuteCommand(CmdCommand* command) override
    {
        handed.push_back(command);
        return manager != nullptr && manager->Execute(command) ? TRUE : FALSE;
    }
    IGraficView* FindDiagramView(QLMKERNELID id) override
    {
        auto found = views.find(id);
        return found != views.end() ? found->second : nullptr;
    }
    BOOL CmdNewAttribute(QLMKERNELID id) override
    {
        return manager != nullptr ? RunNewAttribute(*manager, ClassOf(id)) : FALSE;
    }
    BOOL CmdNewMethod(QLMKERNELID id) override
    {
        return manager != nullptr ? RunNewMethod(*manager, ClassOf(id)) : FALSE;
    }
    static QLMClass* ClassOf(QLMKERNELID id)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        QLMProjectEntity* entity = kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
        return entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMClass)) ? static_cast<QLMClass*>(entity) : nullptr;
    }
    BOOL ShowClients(QLMKERNELID id, CObiectGrafic* symbol) override
    {
        clientsAsked.push_back(id);
        clientsSymbols.push_back(symbol);
        if (clientsAnswers.empty())
            return TRUE;
        const BOOL answer = clientsAnswers.front();
        clientsAnswers.pop_front();
        return answer;
    }

    CommandManager* manager = nullptr;
    std::map<QLMKERNELID, IGraficView*> views;
    std::deque<BOOL> clientsAnswers;
    std::vector<CObiectGrafic*> clientsSymbols; // the symbol each was asked from
    std::vector<QLMKERNELID> clientsAsked;
    std::vector<CmdCommand*> handed;
    std::vector<CRelatieGrafica*> deletedLines;
    std::vector<int> pages;
};

// A view that only records what is asked of it.
class RecordingView : public IGraficView
{
public:
    void InvalidateRect(const CRect&) override { ++invalidations; }
    void UpdateWindow() override {}
    void ClientToScreen(CPoint&) override {}
    BOOL TrackPopupMenu(int, CPoint, const std::vector<UINT>&, const std::vector<UINT>&) override { return FALSE; }
    IInPlaceEditor* CreateEditor(const CRect&, DWORD, UINT) override { return nullptr; }
    int invalidations = 0;
};

// Every fake, installed by Install and removed by Uninstall (the shell too).
struct FakeCommandPorts
{
    RecordingOutput output;
    RecordingProperties properties;
    RecordingPropertiesWindow propertiesWindow;
    RecordingFrame frame;
    FakeApplication application;
    RecordingDialogs dialogs;
    FakeDiagramShell shell;

    void Install()
    {
        SetCommandPorts(CommandPorts{&output, &properties, &propertiesWindow, &frame, &application, &dialogs});
        SetDiagramShell(&shell);
    }
    static void Uninstall()
    {
        SetCommandPorts(CommandPorts{});
        SetDiagramShell(nullptr);
    }
};
