#pragma once
// What the model kernel asks of the application: the symbols of the open
// diagrams, the diagram-file list, the folder lists, messages and the
// windows that show the model.

#include "quilma/kernel/KernelPorts.h"

#include <memory>
#include <vector>

class CQuilmaApp;
class CWaitCursor;

class ShellKernelApplication : public IKernelApplication
{
public:
    explicit ShellKernelApplication(CQuilmaApp& app);
    ~ShellKernelApplication() override;

    CObiectGrafic* FindSymbol(QLMKERNELID id) override;
    void CopyStereotypeSettings(CObiectGrafic* symbol, Stereotype* stereotype) override;
    void UpdateEntityDocuments(QLMKERNELID id) override;
    void SetProgress(int percent) override;
    BOOL PassesBrowserFilter(QLMProjectEntity* entity) override;
    // The files tree of the project bar lists the reported files.
    void ReportHeaderFile(const CString& fileName, QLMProjectEntity* owner) override;
    void ReportSourceFile(const CString& fileName, QLMProjectEntity* owner) override;
    void ShowMessage(const CString& text) override;
    // While a sink is set, ShowMessage appends its text there instead of
    // showing a box (an import reports the model's refusals together).
    void SetMessageSink(std::vector<CString>* sink) { m_messageSink = sink; }
    void ShowModuleUseOnDiagram(QLMModuleUse* use) override;
    void ShowTemplateOnModuleDiagram(QLMModule* module, QLMTemplateClass* templateClass) override;
    // The first symbol of the entity over the open diagrams is laid out again
    // around its present centre, taking the entity's new label and size.
    void ReplaceSymbolAtCentre(QLMKERNELID id) override;
    QLMMessage* NewDrawnLinkMessage(QLMInstanceLink* link, QLMObject* receiver, QLMMethod* operation) override;
    CString GetDirectories(const CString& valueName) override;
    void SetStatusText(const CString& text) override;
    // An hourglass while the outermost operation runs; when it ends, the
    // status line's text (set for the operation) goes back to the idle text.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    BOOL ChooseFiles(const CString& defaultExtension, const CString& fileName, const CString& filter, BOOL multiple,
                     CStringArray& chosen) override;
    void RemoveDiskFile(QLMKERNELID key) override;
    void SetDiskFile(QLMKERNELID key, const CString& path) override;
    BOOL ShowDiagramWindow(QLMKERNELID id) override;
    void ClearPropertiesWindow() override;
    void ShowStopMessage(const CString& text) override;
    // The output window of the main frame (nothing before it exists).
    void ClearOutput() override;
    void ShowOutputBar() override;
    void AddOutputLine(int kind, const CString& text, int code, QLMKERNELID id) override;
    int GetOutputLineCount() override;
    void ShowOutputLine(int line) override;
    // The document, the marker 0xAA for a project, or null.
    CDocument* OpenDocumentFile(const CString& path) override;
    void SaveAndCloseDocuments(const CString& path) override;
    void ShowClassHeader(CDocument* document, QLMClass* cls) override;
    void ShowMethodBody(CDocument* document, QLMMethod* method, const CString& title, BOOL appendToOwnTitle) override;
    void CloseMethodBodyWindows(QLMProjectEntity* entity) override;
    BOOL AskYesNo(const CString& text) override;
    // Sent to the main frame as its menu item sends it.
    void RunAutomaticCodeGeneration() override;
    void AddTemporaryFile(const CString& path) override;
    // The private folder the programs share (empty when it is refused).
    CString GetTemporaryFolder() override;
    // The "Change Directory" dialog on the folder.
    BOOL ChooseFolder(CString& folder) override;
    // The constraint editor over the main frame.
    std::unique_ptr<IConstraintDialog> MakeConstraintDialog(BOOL readOnly, QLMProjectEntity* entity,
                                                            int kind) override;
    _QLMPropertiesPage* AddViewSettingsPage(CObiectGrafic* symbol, QLMProjectEntity* entity,
                                            _QLMProperties* properties) override;

private:
    CQuilmaApp& m_app;
    std::vector<CString>* m_messageSink = nullptr;
    int m_waitDepth = 0;
    std::unique_ptr<CWaitCursor> m_wait;
};
