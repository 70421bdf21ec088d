#pragma once
// The import's windows: progress on the main frame, message boxes and the
// three-answer question, the class diagrams it makes or finds, their views
// and symbols, and the files page of the project bar, which lists the headers
// and method sources the import reports. Installed at start-up.

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/import/ImportPorts.h"
#include "quilma/kernel/KernelPorts.h"

#include <memory>

class CQuilmaApp;
class CView;
class QLMModule;
class QLMTemplateClass;

class ShellImportWindows : public IImportWindows, public IProjectFiles
{
public:
    explicit ShellImportWindows(CQuilmaApp& app);

    void SetProgress(int percent) override;
    void ShowMessage(const CString& text) override;
    bool AskOkCancel(const CString& text) override;
    bool AskYesNo(const CString& text) override;
    int AskYesNoYesToAll(const CString& text) override;
    void AddOutputInformation(const CString& text) override;
    void CollectModelMessages(bool on) override;
    std::vector<CString> TakeModelMessages() override;

    ImportDocument NewClassDiagram() override;
    void SetElementId(ImportDocument document, QLMKERNELID id) override;
    void SetParentElementId(ImportDocument document, QLMKERNELID id) override;
    void SetDiskFile(QLMKERNELID id, ImportDocument document) override;
    void UpdateFrameTitle(ImportDocument document) override;
    void HideMemberGroups(ImportDocument document) override;

    ImportView FindModuleView(QLMKERNELID module) override;
    ImportView GetFirstView(ImportDocument document) override;
    ImportDocument GetDocument(ImportView view) override;
    ImportSymbol FindSymbolOnDocument(ImportDocument document, QLMKERNELID id) override;
    void PlaceClassEntity(ImportView view, QLMKERNELID cls) override;
    void SetPrincipal(ImportSymbol symbol) override;
    ImportSymbol FindSymbol(QLMKERNELID id) override;
    // The symbol leaves its document; the reclaimer keeps it, as a command
    // may still hold it.
    void RemoveSymbol(ImportSymbol symbol) override;

    void ArrangeDiagram(ImportDocument document) override;
    void HoldDiagramLayouts(bool hold) override;
    void ArrangeDiagrams(const std::set<QLMKERNELID>& touchedModules, const std::set<QLMKERNELID>& classes) override;
    void Relayout(const std::set<QLMKERNELID>& touchedModules, const std::set<QLMKERNELID>& classes) override;
    ImportDocument NewModuleDiagram() override;
    void RegisterDiagramEntity(ImportDocument document) override;
    void LayoutAllDiagrams() override;
    void LayoutAllDiagramsWithProgress(const std::function<void(int)>& progress) override;

    // The project bar's files page (nothing before the main frame has one).
    void AddHeaderFile(const CString& fileName, QLMProjectEntity* entity) override;
    void AddSourceFile(const CString& fileName, QLMProjectEntity* entity) override;

    // A class diagram for the module, made as the import makes one: the
    // module its element, the root module its parent, listed among the
    // diagram files, every member group hidden. Null when none is made.
    CGraficDoc* MakeModuleClassDiagram(QLMKERNELID module);
    // Shows the template on the module's open class diagram, or on a new one
    // made for it; an open diagram that shows it already gets nothing.
    void ShowTemplateOnModuleDiagram(QLMModule* module, QLMTemplateClass* templateClass);

private:
    // The open diagrams an import reached (see IImportWindows::ArrangeDiagrams).
    std::vector<CGraficDoc*> ReachedDiagrams(const std::set<QLMKERNELID>& touchedModules,
                                             const std::set<QLMKERNELID>& classes) const;

    CQuilmaApp& m_app;
    std::unique_ptr<CGraficDoc::RelayoutHold> m_layoutHold;
    std::vector<CString> m_modelMessages;
};
