// "&Verify model" on a project of 10,000 classes, each with one attribute of
// an undefined type: the command (check, output lines, summary, box) against
// its floor, the model check plus the same lines added to the output control
// directly; and the command on 1,000 and on 10,000 classes beside a plain
// walk over the same models (the registry and the module lists). Each round
// makes the small project and then the large one afresh and times the sides
// on each in turn; each side is the least processor time of its rounds.
// Bounds: at most 2x the floor; from 1,000 to 10,000 classes the command
// grows at most 1.3x as much as the walk.
#include "framework/com/ComClient.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/SCheckResult.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ModelWalk.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int kSmall = 1000;
constexpr int kLarge = 10000;
constexpr double kFloorBound = 2.0;
// Enough rounds that the least of each side is a quiet one on a busy machine.
constexpr int kRounds = 5;

void AddClasses(QLMKernelInterface& kernel, QLMKERNELID module, int from, int to)
{
    for (int i = from; i < to; ++i)
    {
        const QLMKERNELID cls = kernel.AddClass(module, 0, CString("C") + std::to_string(i).c_str());
        kernel.AddAttributeTyped("total", "Money", cls);
    }
}

// The check and the same lines straight into the control.
void Floor(QLMKernelInterface& kernel, COstrel& output)
{
    output.Clear();
    SCheckResultArray results;
    kernel.CheckModel(results);
    for (int i = 0; i < int(results.GetSize()); ++i)
        output.AddError(results[i].text, results[i].code, LONG(results[i].entity));
    output.AddText("   0 Errors   0 Warnnings", 0, 0);
}

bool RegisterBuildComponents()
{
    std::ifstream list(QLM_BINARY_DIR "/components.txt");
    std::string library;
    while (std::getline(list, library))
        if (!library.empty() && ComRegisterServer(library) != S_OK)
        {
            std::fprintf(stderr, "verify_model: cannot register %s\n", library.c_str());
            return false;
        }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    bench::KeepFreedMemory();
    const fs::path folder = fs::temp_directory_path() / ("quilma-bench-verify-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    setenv("MORVENT_STORE_DIR", (folder / "store").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    if (!RegisterBuildComponents())
        return 1;
    QlmAddMenus(*AfxGetAppResources());
    QlmAddFrameResources(*AfxGetAppResources());
    CScriptedModalHook hook; // the closing box is answered OK
    int result = 0;
    {
        CQuilmaApp app;
        app.SetDataFolder(QLM_BINARY_DIR "/data");
        app.RegisterDocTemplates();
        auto* frame = new CMainFrame;
        app.m_pMainWnd = frame;
        if (!frame->LoadFrame(IDR_QUILMA_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        {
            std::fprintf(stderr, "verify_model: the main frame could not be made\n");
            return 1;
        }
        frame->ShowWindow(SW_SHOW);
        QLMKernelInterface& kernel = app.GetKernel();
        COstrel* output = frame->GetOutputCtrl();
        if (output == nullptr)
        {
            std::fprintf(stderr, "verify_model: no output control\n");
            return 1;
        }
        auto newProject = [&](int classes)
        {
            app.OnNewProject();
            AddClasses(kernel, kernel.AddTopModule(0), 0, classes);
        };
        bench::Sides command;
        bench::Sides walk;
        bench::Side floor;
        int smallErrors = 0;
        int largeErrors = 0;
        for (int round = 0; round < kRounds; ++round)
        {
            newProject(kSmall);
            command.small.Time([&] { frame->OnVerifyModel(); });
            smallErrors = int(output->GetNumberOfErrors());
            walk.small.Time([&] { bench::Consume(bench::WalkModel(kernel)); });
            newProject(kLarge);
            command.large.Time([&] { frame->OnVerifyModel(); });
            largeErrors = int(output->GetNumberOfErrors());
            floor.Time([&] { Floor(kernel, *output); });
            walk.large.Time([&] { bench::Consume(bench::WalkModel(kernel)); });
        }
        const double floorRatio = command.large.Best() / floor.Best();
        std::printf("verify_model: %d errors; command %.1f ms, check and lines alone %.1f ms: %.2fx (bound %.1fx)\n",
                    largeErrors, command.large.Best() * 1000, floor.Best() * 1000, floorRatio, kFloorBound);
        const bool grows = bench::CheckGrowth("verify_model", "command 1,000 -> 10,000 classes", command, walk);
        const bool counted = smallErrors == kSmall && largeErrors == kLarge;
        if (!counted)
            std::fprintf(stderr, "verify_model: expected %d and %d errors\n", kSmall, kLarge);
        result = counted && floorRatio <= kFloorBound && grows ? 0 : 1;
        app.CloseProject();
        frame->DestroyWindow();
    }
    StereotypeManager::ReleaseInstance();
    GarbageCollector::Destroy();
    std::error_code ec;
    fs::remove_all(folder, ec);
    return result;
}
