// "&Verify model" on a project of 10,000 classes, each with one attribute of
// an undefined type: the command (check, output lines, summary, box) against
// its floor, the model check plus the same lines added to the output control
// directly; and the command on 10,000 classes against 1,000. The least
// processor time of three rounds that run the two sides in turn.
// Bounds: at most 2x the floor; 10,000 at most 12x 1,000.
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
constexpr double kGrowthBound = 12.0;
constexpr int kRounds = 3;

void AddClasses(QLMKernelInterface& kernel, QLMKERNELID module, int from, int to)
{
    for (int i = from; i < to; ++i)
    {
        const QLMKERNELID cls = kernel.AddClass(module, 0, CString("C") + std::to_string(i).c_str());
        kernel.AddAttributeTyped("total", "Money", cls);
    }
}

double Command(CMainFrame& frame)
{
    return bench::ProcessTime([&] { frame.OnVerifyModel(); });
}

// The check and the same lines straight into the control.
double Floor(QLMKernelInterface& kernel, COstrel& output)
{
    return bench::ProcessTime(
        [&]
        {
            output.Clear();
            SCheckResultArray results;
            kernel.CheckModel(results);
            for (int i = 0; i < int(results.GetSize()); ++i)
                output.AddError(results[i].text, results[i].code, LONG(results[i].entity));
            output.AddText("   0 Errors   0 Warnnings", 0, 0);
        });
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
        app.OnNewProject();
        QLMKernelInterface& kernel = app.GetKernel();
        const QLMKERNELID module = kernel.AddTopModule(0);
        COstrel* output = frame->GetOutputCtrl();
        if (output == nullptr)
        {
            std::fprintf(stderr, "verify_model: no output control\n");
            return 1;
        }
        AddClasses(kernel, module, 0, kSmall);
        double small = 1e9;
        for (int round = 0; round < kRounds; ++round)
            small = std::min(small, Command(*frame));
        const int smallErrors = int(output->GetNumberOfErrors());
        AddClasses(kernel, module, kSmall, kLarge);
        const bench::Best large =
            bench::Interleaved(kRounds, [&] { return Command(*frame); }, [&] { return Floor(kernel, *output); });
        Command(*frame);
        const int largeErrors = int(output->GetNumberOfErrors());
        const double floorRatio = large.Ratio();
        const double growth = large.first / small;
        std::printf("verify_model: %d errors; command %.1f ms, check and lines alone %.1f ms: %.2fx (bound %.1fx)\n",
                    largeErrors, large.first * 1000, large.second * 1000, floorRatio, kFloorBound);
        std::printf("verify_model: %d classes %.1f ms, %d classes %.1f ms: %.2fx (bound %.1fx)\n", kSmall,
                    small * 1000, kLarge, large.first * 1000, growth, kGrowthBound);
        const bool counted = smallErrors == kSmall && largeErrors == kLarge;
        if (!counted)
            std::fprintf(stderr, "verify_model: expected %d and %d errors\n", kSmall, kLarge);
        result = counted && floorRatio <= kFloorBound && growth <= kGrowthBound ? 0 : 1;
        app.CloseProject();
        frame->DestroyWindow();
    }
    StereotypeManager::ReleaseInstance();
    GarbageCollector::Destroy();
    std::error_code ec;
    fs::remove_all(folder, ec);
    return result;
}
