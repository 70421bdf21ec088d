// A project whose class diagram shows 1,000 classes with 3 attributes and 2
// methods each. Opening it (the project file, the diagram files, the windows)
// and painting the class diagram once, against loading its project file
// alone; the least processor time of five rounds that run the two in turn.
// Bound: at most 6x.
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/com/ComClient.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"

#include "bench/BenchTiming.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The same number sizes the generated project, picks out its class diagram among the open ones and
// sets how many boxes the result must have.
constexpr int kClasses = 1000;
constexpr double kBound = 6.0;
constexpr int kRounds = 5;

// Makes the project and saves it into folder/Big; the path of Big.prj.
std::string MakeProject(CQuilmaApp& app, const fs::path& folder)
{
    // The new project becomes the kernel's current one, so the identifiers below belong to it and
    // are used only while it is open.
    app.OnNewProject();
    QLMKernelInterface& kernel = app.GetKernel();
    const QLMKERNELID module = kernel.AddTopModule(0);
    kernel.GetEntity(module)->Rename("Shop");
    for (int i = 0; i < kClasses; ++i)
    {
        const QLMKERNELID cls = kernel.AddClass(module, 0, CString("C") + std::to_string(i).c_str());
        for (const char* attribute : {"a", "b", "c"})
            kernel.AddAttributeTyped(attribute, "Integer", cls);
        kernel.AddMethod("m", 0, cls);
        kernel.AddMethod("n", 0, cls);
    }
    // The diagram is opened and filled from the model before saving, so that reopening the project
    // has a full diagram to bring back.
    CGraficDoc* diagram = app.OpenClassDiagramOf(module);
    diagram->UpdateFromModel();
    // Directory and name are set, and the directory made, before the save. With folder /tmp/x the
    // file returned is /tmp/x/Big/Big.prj; an empty string tells main that the save failed.
    kernel.SetProjectDir(AfxPathJoin(folder.string().c_str(), "Big"));
    kernel.SetProjectName("Big");
    fs::create_directories(folder / "Big");
    if (!app.SaveProjectFile())
        return {};
    return (folder / "Big" / "Big.prj").string();
}

// Loads into the app's own kernel without going through OpenProjectFile, so no project may be open
// on entry and the caller closes this one afterwards. Opening the file and closing the archive
// count in the time; a failed load ends the process with code 2.
double LoadProjectFileAlone(CQuilmaApp& app, const std::string& path)
{
    const double start = bench::ProcessSeconds();
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load, 4096);
    const BOOL loaded = app.GetKernel().LoadProject(ar);
    ar.Close();
    const double seconds = bench::ProcessSeconds() - start;
    if (!loaded)
        std::exit(2);
    return seconds;
}

double OpenAndPaint(CQuilmaApp& app, const std::string& path, int& classBoxes)
{
    const double start = bench::ProcessSeconds();
    if (!app.OpenProjectFile(path.c_str()))
        std::exit(3);
    // Stays 0 when no open diagram is large enough, which makes the final check in main fail.
    classBoxes = 0;
    for (CGraficDoc* diagram : app.GetOpenDiagrams())
    {
        // Diagrams with fewer than 1,000 objects are passed over and not painted here.
        if (diagram->GetObjectArray().size() < size_t(kClasses))
            continue;
        classBoxes = int(diagram->GetObjectArray().size());
        POSITION pos = diagram->GetFirstViewPosition();
        CView* view = diagram->GetNextView(pos);
        // Invalidate only marks the view as needing paint; UpdateWindow paints it at once, inside
        // the timed span. No message loop runs here that would do it later.
        view->Invalidate(FALSE);
        view->UpdateWindow();
    }
    return bench::ProcessSeconds() - start;
}
// The main frame hosts the output and project bars' components: the build
// tree's, registered in the bench's own store as ./build.sh run does.
bool RegisterBuildComponents()
{
    std::ifstream list(QLM_BINARY_DIR "/components.txt");
    std::string library;
    while (std::getline(list, library))
    {
        if (!library.empty() && ComRegisterServer(library) != S_OK)
        {
            std::fprintf(stderr, "open_diagram: cannot register %s\n", library.c_str());
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    bench::KeepFreedMemory();
    // The process number keeps runs at the same time in separate folders.
    const fs::path folder = fs::temp_directory_path() / ("quilma-bench-open-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Set before the components are registered, and replacing any inherited value, so that
    // registration goes to the bench's store. The platform below gives way to a value already set,
    // and must precede QApplication, which reads it.
    setenv("MORVENT_STORE_DIR", (folder / "store").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    if (!RegisterBuildComponents())
        return 1;
    QlmAddMenus(*AfxGetAppResources());
    QlmAddFrameResources(*AfxGetAppResources());
    CScriptedModalHook hook; // every question is answered No
    hook.onMessageBox = [](const CScriptedModalHook::MessageBoxRecord&) { return IDNO; };
    int result = 0;
    {
        // The enclosing block ends the app's life before the stereotype manager and the garbage
        // collector are released below.
        CQuilmaApp app;
        app.SetDataFolder(QLM_BINARY_DIR "/data");
        app.RegisterDocTemplates();
        auto* frame = new CMainFrame;
        app.m_pMainWnd = frame;
        if (!frame->LoadFrame(IDR_QUILMA_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        {
            std::fprintf(stderr, "open_diagram: the main frame could not be made\n");
            return 1;
        }
        frame->ShowWindow(SW_SHOW); // painting happens in shown windows only
        const std::string path = MakeProject(app, folder);
        if (path.empty())
            return 1;
        // Closes the project just built, so that the first round starts from the file on disk.
        app.CloseProject();

        // Starting values far above any real time, so the first round replaces them.
        double alone = 1e9, opened = 1e9;
        int boxes = 0;
        for (int round = 0; round < kRounds; ++round)
        {
            alone = std::min(alone, LoadProjectFileAlone(app, path));
            // Each side starts with no project open; otherwise one load would meet the model left
            // by the other.
            app.CloseProject();
            opened = std::min(opened, OpenAndPaint(app, path, boxes));
            app.CloseProject();
        }
        // For example, 100 ms alone and 550 ms opened give 5.5, within the bound; 650 ms gives 6.5
        // and exit code 1.
        const double ratio = opened / alone;
        std::printf("open_diagram: %d boxes; project file alone %.1f ms, open and paint %.1f ms: %.2fx (bound %.1fx)\n",
                    boxes, alone * 1000, opened * 1000, ratio, kBound);
        // The box count, taken from the last round, guards against a good ratio from a diagram
        // that did not open in full.
        result = boxes >= kClasses && ratio <= kBound ? 0 : 1;
        frame->DestroyWindow();
    }
    StereotypeManager::ReleaseInstance();
    GarbageCollector::Destroy();
    // With an error code remove_all reports failure without throwing, so a leftover folder does
    // not change the result.
    std::error_code ec;
    fs::remove_all(folder, ec);
    return result;
}
