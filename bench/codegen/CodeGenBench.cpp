// Code generation of 10,000 classes (5 attributes, 5 methods with bodies and
// one association each, spread over 10 basic modules), test build, against writing the same
// files' bytes through the same temporary-and-rename writer. Bound: at most
// 2 times. Both sides count processor time, the least of seven rounds that
// run them in turn (each generation into an emptied folder, as the first
// one): most of either side is the file system's work, whose processor time
// rises for a while when other programs write much.
#include "quilma/codegen/CodeFileWriter.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"

#include "bench/BenchTiming.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr double BOUND = 2.0;
constexpr int MODULES = 10;
// With MODULES this gives 10 x 1,000 = 10,000 classes, and so 50,000 attributes, 50,000 methods
// and 10,000 associations to generate.
constexpr int CLASSES_PER_MODULE = 1000;
constexpr int ROUNDS = 7;

// The type goes both into the module's own list and into the project's registry; the id that the
// registration returns is what attributes, parameters and methods name as their type.
QLMKERNELID AddStandardType(QLMProject* project, QLMBasicModule* module, const char* name)
{
    auto* type = new QLMStandardType(name, "", module);
    module->AddStandardType(type);
    return project->RegisterEntity(type);
}

void BuildModel(QLMKernelInterface& kernel)
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel.NewProject(arguments);
    QLMProject* project = kernel.GetProject();
    const QLMKERNELID basicId = kernel.AddTopModule(0);
    auto* basic = dynamic_cast<QLMBasicModule*>(kernel.GetEntity(basicId));
    basic->SetName("BasicTypes");
    auto* undefined = new QLMSimpleClass("Undefined", "", basic);
    basic->AddClass(undefined);
    project->RegisterEntity(undefined);
    const QLMKERNELID intType = AddStandardType(project, basic, "int");
    // Attributes, parameters and method results below all use int, so only that type's id is kept.
    AddStandardType(project, basic, "Void");
    for (int m = 0; m < MODULES; ++m)
    {
        const QLMKERNELID module = kernel.AddTopModule(0);
        char name[64];
        std::snprintf(name, sizeof name, "Module_%d", m);
        kernel.GetEntity(module)->Rename(name);
        // Starts again at 0 in each module, so no association crosses modules: C1_0 is associated
        // with itself, not with C0_999.
        QLMKERNELID previous = 0;
        for (int c = 0; c < CLASSES_PER_MODULE; ++c)
        {
            // The module number keeps class names distinct across the project, as in C0_7 and
            // C1_7. The same buffer is overwritten for the attribute and method names below.
            std::snprintf(name, sizeof name, "C%d_%d", m, c);
            const QLMKERNELID cls = kernel.AddClass(module, 0, name);
            // Each class is associated with the one made before it (the first with itself).
            const QLMKERNELID made = kernel.AddAssociation(cls, previous != 0 ? previous : cls).first;
            auto* association = dynamic_cast<QLMAssociation*>(kernel.GetEntity(made));
            association->GetServerRole()->SetNavigable(1);
            association->GetServerRole()->GetMultiplicityInfo()->SetExpression("0..n");
            association->GetClientRole()->SetNavigable(1);
            previous = cls;
            for (int a = 0; a < 5; ++a)
            {
                std::snprintf(name, sizeof name, "a%d", a);
                kernel.AddAttribute(name, intType, cls);
            }
            for (int f = 0; f < 5; ++f)
            {
                std::snprintf(name, sizeof name, "f%d", f);
                const QLMKERNELID method = kernel.AddMethod(name, intType, cls);
                kernel.AddParameter("x", intType, method);
                auto* entity = dynamic_cast<QLMMethod*>(kernel.GetEntity(method));
                // The body reads the parameter x and the attribute a0, both added to the model
                // above, so renaming either there means changing this text too.
                entity->GetBody()->SetExpression("\tint y = x * 2;\n\treturn y + a0;");
            }
        }
    }
}

// Maps each regular file's full path to its bytes, read in binary so that sizes and contents match
// the disk exactly. The root must exist, since the iterator throws otherwise.
std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}
} // namespace

int main()
{
    bench::KeepFreedMemory();
    char title[64];
    // The process id keeps benchmarks running at the same time out of each other's folders.
    std::snprintf(title, sizeof title, "bench-codegen-%d", int(getpid()));
    const fs::path work = fs::temp_directory_path() / title;
    fs::create_directories(work);
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses();
    // Becomes the exit code: a failed generation, a failed write or a missed bound sets it, and
    // nothing clears it, so one bad round fails the run.
    int failed = 0;
    {
        // Lives in an inner block so that the kernel is gone before GarbageCollector::Destroy runs
        // below.
        QLMKernelInterface kernel;
        kernel.SetProjectDir(work.string().c_str());
        kernel.SetBuildKind(0);
        // Elapsed time, for the printed line only; it takes no part in the bound.
        const double build = bench::ElapsedTime([&] { BuildModel(kernel); });

        const fs::path generated = work / "CodeGen";
        // Shared by the two sides: the generation refills it each round, and the writing side then
        // writes those same bytes to the same paths.
        std::map<std::string, std::string> files;
        std::size_t bytes = 0;
        const bench::Best best = bench::Interleaved(
            ROUNDS,
            [&] {
                std::error_code error;
                fs::remove_all(generated, error);
                CString log;
                int result = 0;
                // Only the generation itself is timed. Emptying the folder before it and reading
                // the files back after it stay out of the figure.
                const double seconds = bench::ProcessTime([&] { result = kernel.GenerateCode(log); });
                if (result != 1)
                {
                    std::fprintf(stderr, "generation failed\n");
                    failed = 1;
                }
                files = ReadTree(generated);
                // Counted afresh each round, so the printed size is that of one generation and not
                // the sum of seven.
                bytes = 0;
                for (auto& [path, text] : files)
                    bytes += text.size();
                return seconds;
            },
            [&] {
                return bench::ProcessTime([&] {
                    for (auto& [path, text] : files)
                    {
                        // A refused write marks the run as failed but does not stop the loop.
                        if (!CodeFileWriter::Write(path, text))
                            failed = 1;
                    }
                });
            });
        const double ratio = best.Ratio();
        std::printf("codegen: %d classes, %zu files, %zu bytes; model %.3f s\n", MODULES * CLASSES_PER_MODULE,
                    files.size(), bytes, build);
        std::printf("codegen: generation %.3f s, writing the same bytes %.3f s (processor time, best of %d), ratio "
                    "%.2f (bound %.1f)\n",
                    best.first, best.second, ROUNDS, ratio, BOUND);
        // A ratio of exactly 2.0 still passes: 1.0 s of generation against 0.5 s of writing is
        // within the bound, 1.1 s is not.
        if (ratio > BOUND)
            failed = 1;
    }
    GarbageCollector::Destroy();
    std::error_code error;
    // Runs after failures too; an error in the removal is ignored and leaves the result as it is.
    fs::remove_all(work, error);
    return failed;
}
