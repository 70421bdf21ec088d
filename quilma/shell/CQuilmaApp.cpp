#include "quilma/shell/CQuilmaApp.h"

#include "framework/core/PathUtil.h"
#include "framework/system/RecentFileList.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/ModalHook.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/GraphicsRegistration.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/ocl/OclConstraintAnalysis.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/QuilmaStrings.h"
#include "quilma/shell/AddInStrings.h"
#include "quilma/shell/CAddInManager.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CQuilmaAppFactory.h"
#include "quilma/shell/MainFrameCalls.h"
#include "quilma/shell/QuilmaPorts.h"
#include "quilma/shell/ShellStrings.h"
#include "quilma/shell/StartupSteps.h"

#include <filesystem>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CQuilmaApp, CWinApp)

BEGIN_MESSAGE_MAP(CQuilmaApp, CWinApp)
    ON_COMMAND(ID_QLM_FILE_NEW, OnNewProject)
    ON_COMMAND(ID_QLM_FILE_OPEN, OnOpenProject)
    ON_COMMAND(ID_FILE_SAVE_PROJECT, OnSaveProjectCmd)
    ON_COMMAND(ID_FILE_SAVE_PROJECT_AS, OnSaveProjectAs)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT, OnUpdateSaveProject)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT_AS, OnUpdateSaveProject)
    ON_COMMAND(ID_FILE_CLOSE_PROJECT, OnCloseProject)
    ON_COMMAND(ID_WINDOW_CLOSE_ALL, OnCloseAll)
    ON_COMMAND(ID_IMPORT_ANALYSER_FILE, OnImportAnalyserFile)
    ON_COMMAND(ID_FILE_OPEN_VEXALOR_PROJECT, OnOpenAnalyserProject)
    ON_COMMAND(ID_QLM_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_QLM_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_UNDO_LIST, OnEditUndoList)
    ON_COMMAND(ID_EDIT_REDO_LIST, OnEditRedoList)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_LIST, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO_LIST, OnUpdateEditRedo)
    ON_COMMAND(ID_FILE_IMPORT_PROJECT, OnImportProject)
    ON_COMMAND(ID_FILE_IMPORT_PETAL, OnImportPetal)
    ON_COMMAND(ID_QLM_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_TOOLS_OPTIONS, OnToolsOptions)
    ON_COMMAND(ID_OPTIONS_USER_DIRECTORY, OnChangeUserDirectory)
    ON_COMMAND(ID_PROJECT_OPEN_LIBRARY, OnOpenLibrary)
END_MESSAGE_MAP()

namespace {

constexpr UINT kFirstAddInCommand = CAddInManager::kFirstCommandId;
constexpr UINT kLastAddInCommand = CAddInManager::kLastCommandId;

// Where the shipped data lies: beside the build tree's program folder
// ("<build>/data") or under the install prefix ("<prefix>/share/morvent").
CString FindDataFolder()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return CString();
    const fs::path parent = program.parent_path().parent_path();
    for (const fs::path& candidate : {parent / "data", parent / "share" / "morvent"})
        if (fs::is_directory(candidate, ec))
            return CString(candidate.string().c_str());
    return CString();
}

} // namespace

CQuilmaApp* QlmGetApp()
{
    return dynamic_cast<CQuilmaApp*>(AfxGetApp());
}

CQuilmaApp::CQuilmaApp() : CWinApp("Quilma"), m_kernel(std::make_unique<QLMKernelInterface>())
{
    QLMRegisterKernelClasses();
    QLMRegisterPropertiesClasses();
    QLMRegisterGraphicsClasses();
    QLMRegisterDiagramClasses();
    // The model reaches code generation, the class-wizard engine and the OCL
    // analysis through the kernel's ports.
    QLMRegisterCodegenClasses();
    QLMRegisterOclAnalysis();
    QLMRegisterQuilmaStrings();
    QLMRegisterShellStrings();
    QLMRegisterAddInStrings();
    m_analyserFileName.Empty();
    m_liveDrag = TRUE;
    m_refreshPending = FALSE;
    m_projectManager.SetIdPool(&m_idPool);
    m_libraryManager.SetIdPool(&m_idPool);
    m_dataFolder = FindDataFolder();
    QLMSetComponentDataFolder(m_dataFolder);
    SetKernelInterface(m_kernel.get());
    m_ports = std::make_unique<QuilmaPorts>(*this);
    InstallPorts();
}

void CQuilmaApp::SetDataFolder(const CString& folder)
{
    m_dataFolder = folder;
    QLMSetComponentDataFolder(m_dataFolder);
    // The user guide lies in the data folder.
    m_strHelpFilePath = folder.IsEmpty() ? CString() : folder + "/Quilma.html";
}

CQuilmaApp::~CQuilmaApp()
{
    // Normally done by ExitInstance; no client may reach a freed application.
    StopAutomation();
    // The documents go before the model they show, the ports after them.
    m_pDocManager.reset();
    FreeDiskFiles();
    m_commandManager.Clear();
    m_libraryManager.CloseAll();
    RemovePorts();
    m_kernel.reset();
    SetKernelInterface(nullptr);
}

void CQuilmaApp::InstallPorts()
{
    m_ports->Install();
}

void CQuilmaApp::RemovePorts()
{
    if (m_ports)
        m_ports->Remove();
}

BOOL CQuilmaApp::InitInstance()
{
    // 1-2: the component layer needs no initialisation here.
    // 3-4: the profile under "Morvent", four recent projects.
    SetRegistryKey("Morvent");
    LoadStdProfileSettings(4);
    // 5-7: the build counter, then the required components.
    UpdateBuildCounter(GetProfile());
    if (!CheckRequiredComponents([](const CString& text) { AfxMessageBox(text, MB_OK); }))
    {
        m_startFailed = TRUE;
        return FALSE;
    }
    // 8: the start folder, kept as a value (the current folder never changes).
    std::error_code ec;
    m_startFolder = CString(std::filesystem::current_path(ec).string().c_str());
    // 9: the document templates.
    RegisterDocTemplates();
    // 10-11: the application's class object in the process's running table
    // (in-process clients only; nothing is written to the registry file),
    // then the add-ins. 12: file types come with the installation.
    StartAutomation();
    // 13-14: the command line, the main frame.
    CCommandLineInfo info;
    ParseCommandLine(info);
    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_QUILMA_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        m_pMainWnd = nullptr;
        m_startFailed = TRUE;
        return FALSE;
    }
    frame->SetCommandManager(&m_commandManager);
    frame->GetProjectBar()->GetPropertiesWindow().SetController(&m_properties);
    frame->RecalcLayout();
    // 15-16: the command line is acted on before the window shows.
    if (!ProcessCommandLine(info))
    {
        m_startFailed = TRUE;
        return FALSE;
    }
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    // The windows of the new project were cascaded in the frame's size before
    // it showed: they are cascaded again in the work area it has now.
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen)
        QlmCascadeWindows(frame);
    return TRUE;
}

int CQuilmaApp::ExitInstance()
{
    StopAutomation();
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    const int code = CWinApp::ExitInstance();
    return m_startFailed && code == 0 ? 1 : code;
}

BOOL CQuilmaApp::ProcessCommandLine(CCommandLineInfo& info)
{
    ASSERT(m_kernel->GetProject() == nullptr);
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen)
        return ProcessShellCommand(info);
    const CString name = info.m_strFileName;
    if (IsProjectFileName(name))
        return OpenProjectFile(AfxPathJoin(m_startFolder, name));
    const std::string first = FirstProjectFileIn(m_startFolder.GetString());
    if (first.empty())
        return FALSE;
    return OpenProjectFile(first.c_str());
}

BOOL CQuilmaApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (pHandlerInfo != nullptr || nID < kFirstAddInCommand || nID > kLastAddInCommand)
        return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // An add-in's command: run by the add-in manager; the message is consumed
    // whatever the add-in does.
    if (nCode == CN_COMMAND)
        CAddInManager::GetInstance()->RunCommand(nID);
    else if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr)
        static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
    return TRUE;
}

BOOL CQuilmaApp::SaveAllModified()
{
    if (!CloseProject())
        return FALSE;
    return CWinApp::SaveAllModified();
}
