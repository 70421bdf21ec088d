// A model generated through the creation facade (composed modules of basic
// modules of classes with attributes, methods, inheritance chains across
// modules, an association per class towards another module and a template
// per module with an instantiation used as a type) is stored and loaded.
// Bounds: store at most 5x a walk over the model's entities with a plain
// write of the same bytes, and load at most 10x a plain read of the same
// bytes with the load's own allocations made again (as many blocks of the
// same sizes, each written once, freed where the load freed them): each
// floor pays the kinds of cost its work pays (the allocator, the memory's
// first touch, the bytes), so a machine whose page faults are slow slows
// both sides alike. Peak resident memory at most 1 KiB per stored byte;
// from 1,000 to 10,000 classes, store, load, generation, refresh and the
// cycle check each grow at most 1.3x as much as a plain walk over the
// model's entities (the registry and the module lists) timed in the same
// rounds. A load starts with no model open.
//
// Every figure is processor time, so time the machine gives to other
// programs does not count, and the least of five rounds. A round generates
// each model afresh and times each step a few times, each store and load
// beside the floor it is held against, so that a machine busy with other
// programs loads both sides of each ratio alike.
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ModelWalk.h"
#include "bench/model/AllocationTrace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Rounds; every figure is the least of them.
constexpr int kRounds = 5;
// Runs per round of the stores and loads held against plain I/O: each is
// short, and a few give the least a fair chance on a busy machine.
constexpr int kFloorRuns = 3;

// Processor time, the least of the rounds.
struct Figures
{
    double store = 1e9;
    double load = 1e9;
    double close = 0; // the longest close of a model before a load
    double storeFloor = 1e9; // the walk and the plain write
    double loadFloor = 1e9;  // the plain read and the load's allocations
    double plainWrite = 1e9;
    double plainRead = 1e9;
    std::size_t bytes = 0;
    std::size_t objects = 0;
    // The sides of the growth figures.
    bench::Side generate;
    bench::Side storeGrowth;
    bench::Side loadGrowth;
    bench::Side refresh;
    bench::Side cycles;
    bench::Side walk;
    // The allocations of a load of this model, recorded once.
    bench::AllocationTrace loadAllocations;
};

void KeepLeast(double& best, double seconds)
{
    best = std::min(best, seconds);
}

// classesPerModule classes in each of 10 x 10 basic modules (or, with one
// module, all of them in one basic module).
void Generate(QLMKernelInterface& kernel, int composedCount, int basicCount, int classesPerModule)
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel.NewProject(arguments);
    const QLMKERNELID basicTypes = kernel.AddTopModule(0);
    kernel.GetEntity(basicTypes)->SetName("BasicTypes");
    kernel.AddClass(basicTypes, 0, "Undefined");
    std::vector<QLMKERNELID> previousModuleClasses;
    int serial = 0;
    for (int c = 0; c < composedCount; ++c)
    {
        const QLMKERNELID composed = kernel.AddTopModule(1);
        for (int b = 0; b < basicCount; ++b)
        {
            const QLMKERNELID module = kernel.AddSubModule(composed, 0);
            auto* generic = static_cast<QLMTemplateClass*>(kernel.GetEntity(
                kernel.AddClass(module, 1, CString("Tpl") + CString(std::to_string(serial).c_str()))));
            generic->CreateNamedFormalArgument("T", 0, "", "");
            std::vector<QLMKERNELID> classes;
            for (int k = 0; k < classesPerModule; ++k, ++serial)
            {
                const CString name = CString("C") + CString(std::to_string(serial).c_str());
                const QLMKERNELID cls = kernel.AddClass(module, 0, name);
                for (int a = 0; a < 3; ++a)
                    kernel.AddAttributeTyped(CString("a") + CString(std::to_string(a).c_str()),
                                             classes.empty() ? CString("Undefined") : kernel.GetName(classes.back()),
                                             cls);
                for (int m = 0; m < 2; ++m)
                {
                    const QLMKERNELID method =
                        kernel.AddMethodTyped(CString("m") + CString(std::to_string(m).c_str()), "Undefined", cls);
                    kernel.AddParameterTyped("p", name, method);
                    kernel.AddParameterTyped("q", "Undefined", method);
                }
                // Chains of depth 5; the first of each chain derives from the previous module's last class.
                if (k % 5 != 0)
                    kernel.AddInheritance(cls, classes.back());
                else if (!previousModuleClasses.empty() && k == 0)
                    kernel.AddInheritance(cls, previousModuleClasses.back());
                if (!previousModuleClasses.empty())
                    kernel.AddAssociation(cls, previousModuleClasses[std::size_t(k) % previousModuleClasses.size()]);
                classes.push_back(cls);
            }
            const QLMIdTuple made = kernel.InstantiateTemplate(module, generic->GetId());
            kernel.AddAttribute("list", made.first, classes.front());
            // Relations point into the first module of each composed module
            // (and from there into the previous one's), so that reference
            // chains in the file stay short.
            if (b == 0)
                previousModuleClasses = classes;
        }
    }
}

double PlainWrite(const fs::path& path, const std::vector<BYTE>& bytes)
{
    return bench::ProcessTime([&] {
        FILE* f = std::fopen(path.c_str(), "wb");
        for (std::size_t at = 0; at < bytes.size(); at += 4096)
            std::fwrite(bytes.data() + at, 1, std::min<std::size_t>(4096, bytes.size() - at), f);
        std::fclose(f);
    });
}

double PlainRead(const fs::path& path, std::vector<BYTE>& buffer)
{
    return bench::ProcessTime([&] {
        FILE* f = std::fopen(path.c_str(), "rb");
        for (std::size_t at = 0; at < buffer.size(); at += 4096)
            if (std::fread(buffer.data() + at, 1, std::min<std::size_t>(4096, buffer.size() - at), f) == 0)
                break;
        std::fclose(f);
    });
}

void ReleaseModel(std::unique_ptr<QLMKernelInterface>& kernel)
{
    kernel.reset();
    StereotypeManager::ReleaseInstance();
    GarbageCollector::Destroy();
}

// One round of one model: each figure of f that this round betters.
void MeasureRound(int composedCount, int basicCount, int classesPerModule, const fs::path& folder, Figures& f)
{
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses();
    std::unique_ptr<QLMKernelInterface> kernel;
    f.generate.Accumulate(
        [&]
        {
            if (kernel != nullptr)
                ReleaseModel(kernel);
            kernel = std::make_unique<QLMKernelInterface>();
            return bench::ProcessTime([&] { Generate(*kernel, composedCount, basicCount, classesPerModule); });
        });
    f.objects = std::size_t(kernel->GetProject()->GetIdList().GetSize());
    f.walk.Time([&] { bench::Consume(bench::WalkModel(*kernel)); });

    const fs::path path = folder / "model.prj";
    auto storeModel = [&] {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        kernel->StoreProject(ar);
        ar.Close();
        file.Close();
    };
    const fs::path plain = folder / "plain.bin";
    KeepLeast(f.store, bench::ProcessTime(storeModel));
    f.bytes = std::size_t(fs::file_size(path));
    std::vector<BYTE> bytes(f.bytes);
    {
        FILE* in = std::fopen(path.c_str(), "rb");
        if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
            std::fprintf(stderr, "short read\n");
        std::fclose(in);
    }
    // What a store cannot do without: reach every object and write the bytes.
    auto storeFloor = [&] {
        return bench::ProcessTime([&] {
            bench::Consume(bench::WalkModel(*kernel));
            PlainWrite(plain, bytes);
        });
    };
    KeepLeast(f.storeFloor, storeFloor());
    KeepLeast(f.plainWrite, PlainWrite(plain, bytes));
    for (int run = 1; run < kFloorRuns; ++run)
    {
        KeepLeast(f.store, bench::ProcessTime(storeModel));
        KeepLeast(f.storeFloor, storeFloor());
        KeepLeast(f.plainWrite, PlainWrite(plain, bytes));
    }
    f.storeGrowth.Time(storeModel);

    // The model in memory is closed first: freeing it is not part of reading
    // the file, and is reported on its own.
    auto closeModel = [&] { f.close = std::max(f.close, bench::ProcessTime([&] { kernel->CloseProject(); })); };
    auto loadModel = [&] {
        try
        {
            CFile file(path.c_str(), CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            kernel->LoadProject(ar);
            ar.Close();
            file.Close();
        }
        catch (CArchiveException& e)
        {
            std::fprintf(stderr, "the stored model does not load (cause %d)\n", e.m_cause);
            std::exit(1);
        }
    };
    if (f.loadAllocations.Allocations() == 0)
    {
        closeModel();
        f.loadAllocations.Record(loadModel);
    }
    // What a load cannot do without: read the bytes and make its objects.
    // It starts, as the load does, with the model closed; what it made is
    // freed afterwards, as closing the model is.
    auto loadFloor = [&] {
        closeModel();
        const double seconds = bench::ProcessTime([&] {
            PlainRead(plain, bytes);
            f.loadAllocations.Replay();
        });
        f.loadAllocations.Release();
        return seconds;
    };
    for (int run = 0; run < kFloorRuns; ++run)
    {
        closeModel();
        KeepLeast(f.load, bench::ProcessTime(loadModel));
        KeepLeast(f.loadFloor, loadFloor());
        KeepLeast(f.plainRead, PlainRead(plain, bytes));
    }
    f.loadGrowth.Accumulate(
        [&]
        {
            closeModel();
            return bench::ProcessTime(loadModel);
        });
    f.walk.Time([&] { bench::Consume(bench::WalkModel(*kernel)); });

    f.refresh.Time([&] { kernel->GetProject()->BroadcastRefresh(); });
    SCheckResultArray report;
    f.cycles.Time(
        [&]
        {
            report.RemoveAll();
            kernel->GetProject()->GetRootModule()->CheckCycles(report);
        });

    ReleaseModel(kernel);
}

void Print(const char* what, const Figures& f)
{
    std::printf("%s: %zu objects, %zu bytes; processor time: store %.3f s (%.0f objects/s), load %.3f s "
                "(%.0f objects/s; closing the model before it %.3f s); walk and write %.4f s (plain write "
                "%.4f s), read and allocate %.4f s (plain read %.4f s; %zu allocations of %.1f MiB, %zu kept); "
                "generate %.3f s, refresh %.4f s, cycle check %.4f s, walk %.4f s\n",
                what, f.objects, f.bytes, f.store, double(f.objects) / f.store, f.load, double(f.objects) / f.load,
                f.close, f.storeFloor, f.plainWrite, f.loadFloor, f.plainRead, f.loadAllocations.Allocations(),
                double(f.loadAllocations.Bytes()) / (1024.0 * 1024.0), f.loadAllocations.Kept(), f.generate.Best(),
                f.refresh.Best(), f.cycles.Best(), f.walk.Best());
}

bool Check(const char* what, double ratio, double bound)
{
    const bool ok = ratio <= bound;
    std::printf("  %-40s %8.2f (bound %.0f)%s\n", what, ratio, bound, ok ? "" : "  MISSED");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bench::KeepFreedMemory();
    const fs::path folder = fs::temp_directory_path() / ("bench-model-" + std::to_string(getpid()));
    fs::create_directories(folder);
    if (argc > 3)
    {
        Figures given;
        for (int round = 0; round < kRounds; ++round)
            MeasureRound(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), folder, given);
        Print("given", given);
        fs::remove_all(folder);
        return 0;
    }
    Figures small, large, single;
    for (int round = 0; round < kRounds; ++round)
    {
        MeasureRound(10, 10, 10, folder, small);
        MeasureRound(10, 10, 100, folder, large);
        MeasureRound(1, 1, 10000, folder, single);
    }
    Print("1,000 classes", small);
    Print("10,000 classes", large);
    Print("10,000 classes in one module", single);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakBytes = double(usage.ru_maxrss) * 1024.0;
    std::printf("peak resident memory %.1f MiB\n", peakBytes / (1024.0 * 1024.0));

    bool ok = true;
    ok &= Check("store / (walk and plain write)", large.store / large.storeFloor, 5);
    ok &= Check("load / (plain read and allocations)", large.load / large.loadFloor, 10);
    std::printf("  %-40s %8.2f\n  %-40s %8.2f\n", "(store / plain write alone", large.store / large.plainWrite,
                " load / plain read alone)", large.load / large.plainRead);
    ok &= Check("peak memory / stored byte (KiB)", peakBytes / 1024.0 / double(large.bytes), 1);
    const bench::Sides walk{small.walk, large.walk};
    auto grows = [&](const char* what, const bench::Side Figures::*side)
    { return bench::CheckGrowth("model", what, {small.*side, large.*side}, walk); };
    ok &= grows("store 1,000 -> 10,000 classes", &Figures::storeGrowth);
    ok &= grows("load 1,000 -> 10,000 classes", &Figures::loadGrowth);
    ok &= grows("generation 1,000 -> 10,000 classes", &Figures::generate);
    ok &= grows("refresh 1,000 -> 10,000 classes", &Figures::refresh);
    ok &= grows("cycle check 1,000 -> 10,000 classes", &Figures::cycles);
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
