// A user's session on a model of 5,000 and of 50,000 classes, in Quilma as
// the user runs it (offscreen): "Import From Petal File" of the model (a
// hundred categories, 40 % of the classes derived, 40 % associated with the
// next, "Hub" used by one class in a hundred, through an attribute and an
// association), then the
// rename of "Hub" on its page with its undo and redo, Select all and Delete
// in the first category's class diagram (a hundredth of the classes) with
// its undo and redo, Save Project, Close Project and Open Project. Each step
// is timed at both sizes in the same run (processor time, and the longest
// the window went without answering). Bound: from 5,000 to 50,000 classes,
// ten times the model, each step grows at most 12x; the renamed class's
// users and the deleted category grow tenfold as well, so each step's work
// is tenfold and a scan of the model per changed entity grows a hundredfold.
// The 50,000-class session's peak resident size is bounded too.
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

#include "bench/BenchApplication.h"
#include "bench/BenchTiming.h"
#include "bench/model_scale/AppSession.h"
#include "bench/model_scale/PetalModel.h"

#include <QApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr double kGrowthBound = 12.0;
// The largest session's memory at its peak, in megabytes: what a machine
// that runs it beside the desktop has for it.
constexpr int kPeakClasses = 50000;
constexpr double kPeakBoundMb = 1680.0;

struct Step
{
    double seconds = 0;  // processor time
    double elapsed = 0;  // on the clock
    double silence = 0;  // the window's longest gap
    double ordinary = 0; // the longest gap with the ordinary cursor
};

using Steps = std::vector<std::pair<std::string, Step>>;

template <class Work> void Time(Steps& steps, const char* name, Work&& work)
{
    bench::SilenceWatch watch;
    Step step;
    const double start = bench::ElapsedSeconds();
    step.seconds = bench::ProcessTime(work);
    step.elapsed = bench::ElapsedSeconds() - start;
    // With QLM_SCALE_MARKS set each step's span on the monotonic clock, to
    // cut a profile (perf record -k CLOCK_MONOTONIC) into its steps.
    if (std::getenv("QLM_SCALE_MARKS") != nullptr)
        std::fprintf(stderr, "model_scale: %s from %.6f to %.6f\n", name, start, start + step.elapsed);
    watch.Stop();
    step.silence = watch.longest;
    step.ordinary = watch.longestNotBusy;
    steps.emplace_back(name, step);
}

CClassDiagDoc* CategoryDiagram(bench::AppSession& session, const CString& name)
{
    for (CGraficDoc* diagram : session.app->GetOpenDiagrams())
        if (session.Kernel().GetName(diagram->GetElementId()) == name)
            if (auto* classes = dynamic_cast<CClassDiagDoc*>(diagram))
                return classes;
    return nullptr;
}

bool Fail(const std::string& what)
{
    std::printf("model_scale: %s\n", what.c_str());
    return false;
}

// The session at one size; false when a step did not do what it should.
bool Session(int classes, const fs::path& folder, Steps& steps)
{
    const fs::path petal = folder / ("model" + std::to_string(classes) + ".ptl");
    std::ofstream(petal, std::ios::binary) << bench::PetalModel(classes);
    const fs::path project = folder / ("Project" + std::to_string(classes)) / "Scale.prj";
    fs::create_directories(project.parent_path());

    bench::AppSession session(folder);
    session.chosen = {petal.string(), project.string()};
    Time(steps, "import", [&] { session.Choose("&File", "Import From Petal File"); });
    QLMProject* model = session.Kernel().GetProject();
    if (model == nullptr)
        return Fail("the import made no project");
    QLMProjectEntity* hub = model->FindType("Hub");
    if (hub == nullptr)
        return Fail("the import made no Hub");
    const QLMKERNELID hubId = hub->GetId();

    IKernelCommands* commands = session.Kernel().GetCommands();
    Time(steps, "rename", [&] { commands->ChangeText(hub, 0, "Center"); AfxPumpMessages(); });
    if (session.Kernel().GetName(hubId) != "Center")
        return Fail("the rename did not take");
    Time(steps, "rename undo", [&] { session.Choose("&Edit", "&Undo"); });
    if (session.Kernel().GetName(hubId) != "Hub")
        return Fail("the rename's undo did not take");
    Time(steps, "rename redo", [&] { session.Choose("&Edit", "&Redo"); });
    if (session.Kernel().GetName(hubId) != "Center")
        return Fail("the rename's redo did not take");

    CClassDiagDoc* category = CategoryDiagram(session, bench::PetalCategoryName(0).c_str());
    auto* view = category != nullptr
                     ? dynamic_cast<CGraficView*>(session.app->FindDiagramView(category->GetElementId()))
                     : nullptr;
    if (view == nullptr)
        return Fail("the first category's diagram is not open");
    const std::size_t drawn = category->GetObjectArray().size();
    if (drawn < std::size_t(classes / bench::kPetalCategories))
        return Fail("the first category's diagram lacks classes");
    view->GetParentFrame()->ActivateFrame();
    AfxPumpMessages();
    Time(steps, "delete", [&] {
        session.Choose("&Edit", "Select &all");
        session.Choose("&Edit", "&Delete");
    });
    if (!category->GetObjectArray().empty())
        return Fail("the deletion left symbols");
    Time(steps, "delete undo", [&] { session.Choose("&Edit", "&Undo"); });
    if (category->GetObjectArray().size() != drawn)
        return Fail("the deletion's undo did not give every symbol back");
    Time(steps, "delete redo", [&] { session.Choose("&Edit", "&Redo"); });
    if (!category->GetObjectArray().empty())
        return Fail("the deletion's redo left symbols");

    Time(steps, "save", [&] { session.Choose("&File", "&Save Project"); });
    Time(steps, "close", [&] { session.Choose("&File", "Close Project"); });
    if (session.Kernel().GetProject() != nullptr)
        return Fail("the project stayed open");
    // The save made the project's own folder inside the one chosen.
    fs::path saved;
    for (const auto& entry : fs::recursive_directory_iterator(project.parent_path()))
        if (entry.path().extension() == ".prj")
            saved = entry.path();
    if (saved.empty())
        return Fail("the save wrote no project file");
    session.chosen = {saved.string()};
    Time(steps, "open", [&] { session.Choose("&File", "&Open Project...") || session.Choose("&File", "&Open..."); });
    if (session.Kernel().GetProject() == nullptr)
    {
        for (const std::string& text : session.messages)
            std::printf("model_scale: told: %s\n", text.c_str());
        return Fail("the project did not open");
    }
    if (!session.reports.empty())
        return Fail(std::to_string(session.reports.size()) + " internal checks failed, the first at " +
                    session.reports.front());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::BenchApplication<QApplication> application(argc, argv, {});
    // One size alone (QLM_SCALE_CLASSES=50000) for a profile.
    const char* only = std::getenv("QLM_SCALE_CLASSES");
    const std::vector<int> sizes = only != nullptr ? std::vector<int>{std::atoi(only)} : std::vector<int>{5000, 50000};
    // With QLM_SCALE_PETAL=path the model is only written there (for a session by hand).
    if (const char* petal = std::getenv("QLM_SCALE_PETAL"))
    {
        std::ofstream(petal, std::ios::binary) << bench::PetalModel(sizes.back());
        return 0;
    }
    const fs::path folder = fs::temp_directory_path() / ("bench-model-scale-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    setenv("HOME", folder.c_str(), 1);
    std::vector<Steps> figures;
    bool ok = true;
    for (int classes : sizes)
    {
        figures.emplace_back();
        ok = Session(classes, folder, figures.back()) && ok;
        // The program's peak resident size so far: after the larger session, its own
        // (the smaller one's memory is freed for it to take again).
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double peakMb = double(usage.ru_maxrss) / 1024.0;
        const bool small = classes != kPeakClasses || peakMb <= kPeakBoundMb;
        if (classes == kPeakClasses)
            std::printf("model_scale: %d classes: peak resident size %.0f MB (bound %.0f MB)%s\n", classes, peakMb,
                        kPeakBoundMb, small ? "" : "  MISSED");
        else
            std::printf("model_scale: %d classes: peak resident size %.0f MB\n", classes, peakMb);
        ok = ok && small;
        for (const auto& [name, step] : figures.back())
            std::printf("model_scale: %d classes: %-12s %8.3f s (%.3f s on the clock), longest silence %.3f s, "
                        "with the ordinary cursor %.3f s\n",
                        classes, name.c_str(), step.seconds, step.elapsed, step.silence, step.ordinary);
        std::fflush(stdout);
    }
    fs::remove_all(folder);
    if (figures.size() == 2 && ok)
        for (std::size_t i = 0; i < figures[0].size() && i < figures[1].size(); ++i)
        {
            const double growth = figures[1][i].second.seconds / std::max(figures[0][i].second.seconds, 1e-6);
            const bool met = growth <= kGrowthBound;
            std::printf("model_scale: %-12s 5,000 -> 50,000 classes: %.3f s -> %.3f s, growth %.1fx (bound %.0fx)%s\n",
                        figures[0][i].first.c_str(), figures[0][i].second.seconds, figures[1][i].second.seconds,
                        growth, kGrowthBound, met ? "" : "  MISSED");
            ok = ok && met;
        }
    std::printf("%s\n", ok ? "model_scale: within bounds" : "model_scale: BOUND MISSED");
    return ok ? 0 : 1;
}
