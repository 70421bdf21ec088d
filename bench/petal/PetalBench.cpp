// Petal files of 1,000 and 10,000 classes (in categories of 100, each class
// with two attributes, two operations with a parameter, a superclass and an
// association) are imported into a new project, and the larger file is read
// into its parse tree and, beside it, only cut into tokens. After each import
// a plain walk goes over the project it made (the registry and the module
// lists). Bounds: from 1,000 to 10,000 classes the import grows at most 1.3x
// as much as the walk; parsing a file takes at most 10x tokenizing it.
//
// Every figure is processor time and the least of five rounds, the two sides
// of each ratio run in turn.
#include "framework/core/CFile.h"
#include "quilma/import/ImportExport.h"
#include "quilma/import/ImportExportPtl.h"
#include "quilma/import/ImportExportStream.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ImportProject.h"
#include "bench/ModelWalk.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kRounds = 5;
constexpr int kPerCategory = 100;
// Larger than the last-level cache of the machines this runs on.
std::string ClassName(int i)
{
    return "C" + std::to_string(i);
}

std::string Qualified(int i)
{
    return "\"Logical View::P" + std::to_string(i / kPerCategory) + "::" + ClassName(i) + "\"";
}

// A Petal file of the given number of classes.
std::string MakeFile(int classes)
{
    std::string text = "(object Petal\n    version 42)\n\n(object Design \"Logical View\"\n"
                       "    root_category (object Class_Category \"Logical View\"\n"
                       "        logical_models (list unit_reference_list\n";
    for (int first = 0; first < classes; first += kPerCategory)
    {
        text += "            (object Class_Category \"P" + std::to_string(first / kPerCategory) + "\"\n"
                "                logical_models (list unit_reference_list\n";
        for (int i = first; i < first + kPerCategory && i < classes; ++i)
        {
            const int next = (i + 1) % classes;
            text += "                    (object Class \"" + ClassName(i) + "\"\n";
            // The first class of each category is the superclass of the others.
            if (i != first)
                text += "                        superclasses (list inheritance_relationship_list\n"
                        "                            (object Inheritance_Relationship\n"
                        "                                supplier " + Qualified(first) + "))\n";
            text += "                        class_attributes (list class_attribute_list\n"
                    "                            (object ClassAttribute \"count\"\n"
                    "                                type \"int\"\n"
                    "                                initv \"0\"\n"
                    "                                exportControl \"Public\")\n"
                    "                            (object ClassAttribute \"name\"\n"
                    "                                type \"String\"))\n"
                    "                        operations (list Operations\n"
                    "                            (object Operation \"run\"\n"
                    "                                parameters (list Parameters\n"
                    "                                    (object Parameter \"times\"\n"
                    "                                        type \"long\"))\n"
                    "                                result \"double\")\n"
                    "                            (object Operation \"stop\"\n"
                    "                                opExportControl \"Protected\")))\n"
                    "                    (object Association \"$UNNAMED$" + std::to_string(i) + "\"\n"
                    "                        roles (list role_list\n"
                    "                            (object Role \"from\"\n"
                    "                                supplier " + Qualified(i) + ")\n"
                    "                            (object Role \"to\"\n"
                    "                                supplier " + Qualified(next) + "\n"
                    "                                client_cardinality (value cardinality \"0..n\")\n"
                    "                                is_navigable TRUE)))\n";
        }
        text += "                ))\n";
    }
    return text + "        )))\n";
}

// Imports of the file, each into a new project, until they last long enough
// for the import side; the walk side times a plain walk over the project the
// last one made. The classes made are counted.
void TimeImport(const std::string& path, bench::Side& import, bench::Side& walk, int& classes)
{
    import.Accumulate(
        [&]
        {
            double seconds = 0;
            {
                QLMKernelInterface kernel;
                bench::NewImportProject(kernel);
                ImportExport converter(&kernel, nullptr);
                seconds = bench::ProcessTime([&] { converter.Import(path.c_str()); });
                QLMIdArray& ids = kernel.GetProject()->GetIdList();
                classes = 0;
                for (int i = 0; i < int(ids.GetSize()); ++i)
                    if (kernel.GetEntity(ids[i]) != nullptr && kernel.GetEntity(ids[i])->IsA("QLMSimpleClass"))
                        ++classes;
                walk.Time([&] { bench::Consume(bench::WalkModel(kernel)); });
            }
            StereotypeManager::ReleaseInstance();
            GarbageCollector::Destroy();
            return seconds;
        });
}

double TimeParse(std::vector<BYTE>& bytes, int& objects)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    ImportExport::PtlFile tree;
    ImportExport::Stream stream(file);
    const double seconds = bench::ProcessTime([&] { tree.Read(stream); });
    objects = tree.GetCount();
    return seconds;
}

double TimeTokens(std::vector<BYTE>& bytes, long& tokens)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    ImportExport::Stream stream(file);
    return bench::ProcessTime(
        [&]
        {
            tokens = 0;
            for (stream.Get(); !stream.Stopped(); stream.Get())
                ++tokens;
        });
}
} // namespace

int main()
{
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    const fs::path folder = fs::temp_directory_path() / ("bench-petal-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string small = (folder / "small.ptl").string();
    const std::string large = (folder / "large.ptl").string();
    const std::string largeText = MakeFile(10000);
    std::ofstream(small, std::ios::binary) << MakeFile(1000);
    std::ofstream(large, std::ios::binary) << largeText;

    int smallClasses = 0;
    int largeClasses = 0;
    bench::Sides import;
    bench::Sides walk;
    for (int round = 0; round < kRounds; ++round)
    {
        TimeImport(small, import.small, walk.small, smallClasses);
        TimeImport(large, import.large, walk.large, largeClasses);
    }

    std::vector<BYTE> bytes(largeText.begin(), largeText.end());
    int objects = 0;
    long tokens = 0;
    const bench::Best parse =
        bench::Interleaved(kRounds, [&] { return TimeParse(bytes, objects); }, [&] { return TimeTokens(bytes, tokens); });
    fs::remove_all(folder);

    // Besides the file's classes, the project's "Undefined".
    bool ok = smallClasses == 1001 && largeClasses == 10001 && objects == 2 && tokens > 0;
    const bool grows = bench::CheckGrowth("petal", "import 1,000 -> 10,000 classes", import, walk);
    std::printf("petal: parse %.3f s, tokens only %.3f s of %ld tokens: %.2fx (bound 10x)\n", parse.first,
                parse.second, tokens, parse.Ratio());
    if (!ok)
        std::printf("petal: the imports made %d and %d classes, the parse %d objects\n", smallClasses, largeClasses,
                    objects);
    ok = ok && grows && parse.Ratio() <= 10.0;
    std::printf("%s\n", ok ? "petal: within bounds" : "petal: BOUND MISSED");
    return ok ? 0 : 1;
}
