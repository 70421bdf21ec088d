#pragma once
// The ports through which the headless model, commands and symbols reach
// the application and its windows: made with the application, installed at
// its construction and removed at its end.

#include <memory>

class CQuilmaApp;
class DLGTypeSheets;
class KernelCommands;
class ShellCodeGenWindows;
class ShellCommandPorts;
class ShellDesignPatterns;
class ShellDiagramShell;
class ShellDialogsApplication;
class ShellGraficViewHost;
class ShellDocuments;
class ShellImportWindows;
class ShellKernelApplication;
class ShellPropertiesApplication;
class ShellStereoSheetHost;
class ShellVcProject;

class QuilmaPorts
{
public:
    explicit QuilmaPorts(CQuilmaApp& app);
    ~QuilmaPorts();

    // The kernel's application, documents, libraries and commands; the
    // symbols' shell; the commands' windows; what the property rows and the
    // design patterns ask; the import's windows and files page; the
    // stereotype sheet's entity selection; the class diagram's Visual C++
    // commands.
    void Install();
    void Remove();

private:
    CQuilmaApp& m_app;
    std::unique_ptr<ShellKernelApplication> m_kernelApplication;
    std::unique_ptr<ShellDocuments> m_documents;
    std::unique_ptr<KernelCommands> m_kernelCommands;
    std::unique_ptr<ShellDiagramShell> m_diagramShell;
    std::unique_ptr<ShellCommandPorts> m_commandPorts;
    std::unique_ptr<ShellGraficViewHost> m_viewHost;
    std::unique_ptr<ShellDialogsApplication> m_dialogsApplication;
    std::unique_ptr<ShellPropertiesApplication> m_propertiesApplication;
    std::unique_ptr<ShellDesignPatterns> m_designPatterns;
    std::unique_ptr<ShellImportWindows> m_importWindows;
    std::unique_ptr<ShellCodeGenWindows> m_codeGenWindows;
    std::unique_ptr<DLGTypeSheets> m_typeSheets;
    std::unique_ptr<ShellStereoSheetHost> m_stereoSheetHost;
    std::unique_ptr<ShellVcProject> m_vcProject;
};
