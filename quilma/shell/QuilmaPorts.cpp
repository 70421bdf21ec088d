/*
 * Builds the objects through which lower layers reach the application, then registers them with
 * the kernel interface and with setters shared by the whole program. The constructor registers
 * nothing; Install hands out the pointers and Remove takes them back. Those pointers are plain
 * addresses of objects held by the unique_ptr members, and the destructor does not call Remove, so
 * Remove has to run while this object is still alive. The library manager is the exception: it
 * belongs to the application and is only passed on.
 */
#include "quilma/shell/QuilmaPorts.h"

#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/KernelCommands.h"
#include "quilma/diagrams/DiagramFileDialogs.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/dialogs/DLGTypeSheets.h"
#include "quilma/dialogs/DialogsPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/import/ImportPorts.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/shell/ShellCodeGenWindows.h"
#include "quilma/shell/ShellCommandPorts.h"
#include "quilma/shell/ShellDesignPatterns.h"
#include "quilma/shell/ShellDiagramShell.h"
#include "quilma/shell/ShellDialogsApplication.h"
#include "quilma/shell/ShellGraficViewHost.h"
#include "quilma/shell/ShellDocuments.h"
#include "quilma/shell/ShellImportWindows.h"
#include "quilma/shell/ShellKernelApplication.h"
#include "quilma/shell/ShellPropertiesApplication.h"
#include "quilma/shell/ShellStereoSheetHost.h"
#include "quilma/shell/ShellVcProject.h"
#include "quilma/diagrams/VcProjectCommands.h"
#include "quilma/kernel/CPropertiesObject.h"

QuilmaPorts::QuilmaPorts(CQuilmaApp& app)
    : m_app(app), m_kernelApplication(std::make_unique<ShellKernelApplication>(app)),
      m_documents(std::make_unique<ShellDocuments>(app)), m_diagramShell(std::make_unique<ShellDiagramShell>(app)),
      m_commandPorts(std::make_unique<ShellCommandPorts>(app)),
      m_viewHost(std::make_unique<ShellGraficViewHost>(app)),
      m_dialogsApplication(std::make_unique<ShellDialogsApplication>(app)),
      m_propertiesApplication(std::make_unique<ShellPropertiesApplication>(app)),
      m_designPatterns(std::make_unique<ShellDesignPatterns>(app)),
      m_importWindows(std::make_unique<ShellImportWindows>(app)),
      m_codeGenWindows(std::make_unique<ShellCodeGenWindows>(app)),
      m_typeSheets(std::make_unique<DLGTypeSheets>()),
      m_stereoSheetHost(std::make_unique<ShellStereoSheetHost>()),
      m_vcProject(std::make_unique<ShellVcProject>())
{
    // The commands are made in the body because their factory has to be filled first. The
    // application's command manager must therefore be available by the time this constructor runs.
    DeleteCommandFactory factory;
    DeletionCommands::FillFactory(factory, app.GetCommandManager());
    m_kernelCommands = std::make_unique<KernelCommands>(app.GetCommandManager(), factory);
}

// Defined here because unique_ptr needs the complete type to delete its object, and the header
// only forward-declares these classes.
QuilmaPorts::~QuilmaPorts() = default;

void QuilmaPorts::Install()
{
    QLMKernelInterface& kernel = m_app.GetKernel();
    kernel.SetApplication(m_kernelApplication.get());
    kernel.SetDocuments(m_documents.get());
    kernel.SetLibraryManager(&m_app.GetLibraryManager());
    kernel.SetCommands(m_kernelCommands.get());
    kernel.SetDialogs(m_typeSheets.get());
    SetDiagramShell(m_diagramShell.get());
    // The diagram shell is registered twice, once for each role, so Remove has to test and clear
    // both registrations.
    SetDiagramFileDialogs(m_diagramShell.get());
    ShellCommandPorts* ports = m_commandPorts.get();
    // One object serves all six slots, so the same pointer is repeated; each slot converts it to
    // its own type.
    SetCommandPorts(CommandPorts{ports, ports, ports, ports, ports, ports});
    SetGraficViewHost(m_viewHost.get());
    SetDialogsApplication(m_dialogsApplication.get());
    CPropertiesObject::SetApplication(m_propertiesApplication.get());
    SetDesignPatternsApplication(m_designPatterns.get());
    SetImportWindows(m_importWindows.get());
    SetImportFiles(m_importWindows.get());
    SetCodeGenWindows(m_codeGenWindows.get());
    SetStereoSheetHost(m_stereoSheetHost.get());
    SetVcProjectCommands(m_vcProject.get());
}

// Clears what Install set, in two ways. Four of the kernel's pointers and the command ports are
// reset whatever they hold. The others are reset only while they still hold this object's pointer,
// so a replacement registered after Install stays in place.
void QuilmaPorts::Remove()
{
    QLMKernelInterface& kernel = m_app.GetKernel();
    kernel.SetApplication(nullptr);
    kernel.SetDocuments(nullptr);
    kernel.SetLibraryManager(nullptr);
    kernel.SetCommands(nullptr);
    // If someone else has set other dialogs since Install, the pointers differ and theirs are
    // kept.
    if (kernel.GetDialogs() == m_typeSheets.get())
        kernel.SetDialogs(nullptr);
    if (GetDiagramShell() == m_diagramShell.get())
        SetDiagramShell(nullptr);
    if (GetDiagramFileDialogs() == m_diagramShell.get())
        SetDiagramFileDialogs(nullptr);
    SetCommandPorts(CommandPorts{});
    if (GetGraficViewHost() == m_viewHost.get())
        SetGraficViewHost(nullptr);
    if (GetDialogsApplication() == m_dialogsApplication.get())
        SetDialogsApplication(nullptr);
    if (CPropertiesObject::GetApplication() == m_propertiesApplication.get())
        CPropertiesObject::SetApplication(nullptr);
    if (GetDesignPatternsApplication() == m_designPatterns.get())
        SetDesignPatternsApplication(nullptr);
    if (GetImportWindows() == m_importWindows.get())
        SetImportWindows(nullptr);
    // Tested apart from the import windows, although both hold the same object: either one may
    // have been replaced alone.
    if (GetImportFiles() == m_importWindows.get())
        SetImportFiles(nullptr);
    if (GetCodeGenWindows() == m_codeGenWindows.get())
        SetCodeGenWindows(nullptr);
    if (GetStereoSheetHost() == m_stereoSheetHost.get())
        SetStereoSheetHost(nullptr);
    if (GetVcProjectCommands() == m_vcProject.get())
        SetVcProjectCommands(nullptr);
}
