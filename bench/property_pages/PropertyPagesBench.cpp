// Showing an attribute's pages (its fill, the page text, the values written
// into a grid and the "Type" choices text) in a model of n interface classes
// in 100 modules, against listing its type choices and their names alone in
// the same run: at most 4 times that. From 1,000 to 10,000 classes the pages
// grow at most 1.3x as much as a plain walk over the model (the registry and
// the module lists) that builds a result of the pages' size as it goes: a
// choice (name and number) per class met, in a list grown one at a time, and
// their names joined in one text; the growth against the walk alone is
// printed beside. Each side is the least processor time of its rounds, the
// sides in turn.

#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProperties.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ModelWalk.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Each build leaves glibc's heap in a state of its own. Where freed memory
// goes back to the system at once (MALLOC_TRIM_THRESHOLD_=0
// MALLOC_TOP_PAD_=0), whether a call's lists came from a hole in the heap or
// from fresh pages depended on that state, for each side on its own: a side
// at 10,000 classes cost 1 ms in one build and 2.5 to 9 ms in another on a
// busy machine, and in some runs the pages never met a good build. So each
// timed call starts with what the last one kept freed and the holes given
// back: every call faults the pages it takes, both sides alike. Each side
// keeps its least time over the builds.
constexpr int kBuilds = 8;
constexpr int kRounds = 5;

// Keeps what the set writes, as the grid control would.
class KeepingGrid : public IPropertyGrid
{
public:
    BOOL IsWindow() override { return TRUE; }
    void HideWithoutRedraw() override {}
    void ShowWithoutRedraw() override {}
    void RepaintFromImage() override {}
    void SetText(const CString& value) override { text = value; }
    SHORT GetCurrentPage() override { return 0; }
    SHORT GetCurrentItem(SHORT*) override { return 0; }
    void SelectItem(SHORT, SHORT) override {}
    CString GetItemValue(SHORT, SHORT) override { return CString(); }
    void SetItemValue(SHORT, SHORT, const CString& value) override { values.push_back(value); }
    VARIANT GetItemVariant(SHORT, SHORT, LONG) override { return VARIANT{}; }
    void SetItemVariant(SHORT, SHORT, const VARIANT&, SHORT) override {}

    CString text;
    std::vector<CString> values;
};

struct Figures
{
    bench::Side pages;
    bench::Side choices;
    bench::Side walk;
    bench::Side plainWalk;
    int length = 0;
};

struct Choice
{
    CString text;
    INT_PTR number;
};
using Choices = std::vector<std::unique_ptr<Choice>>;

// The walk with a result of the pages' size: a choice per class, kept in
// choices until the next call as the pages keep theirs until they are filled
// again (both freed before the timed call), and the names joined in a text
// freed at the end, as the choices text is.
std::size_t ListChoices(QLMKernelInterface& kernel, Choices& choices)
{
    choices = Choices();
    CString text;
    const std::size_t sum = bench::WalkModel(
        kernel,
        [&](QLMClass& cls)
        {
            choices.push_back(std::make_unique<Choice>(Choice{cls.GetName(), INT_PTR(cls.GetId())}));
            text += choices.back()->text;
            text += "\\";
        });
    return sum + choices.size() + std::size_t(text.GetLength());
}

// Times calls of work one by one until they last kLeastSideSeconds, each
// after prepare() and, where the allocator is tuned, the heap's holes given
// back.
template <class Prepare, class Work> void TimeFromGivenBack(bench::Side& side, Prepare&& prepare, Work&& work)
{
    side.Accumulate(
        [&]
        {
            prepare();
            bench::GiveBackFreeMemoryIfTuned();
            return bench::ProcessTime(work);
        });
}

// Builds the model of the given size and times its sides into figures.
void Measure(int classes, Figures& figures)
{
    QLMKernelInterface kernel;
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel.NewProject(arguments);
    const int modules = 100;
    std::vector<QLMKERNELID> moduleIds;
    for (int m = 0; m < modules; ++m)
        moduleIds.push_back(kernel.AddTopModule(0));
    QLMKERNELID first = 0;
    for (int c = 0; c < classes; ++c)
    {
        char name[32];
        std::snprintf(name, sizeof name, "C%d", c);
        const QLMKERNELID id = kernel.AddClass(moduleIds[std::size_t(c % modules)], 0, name);
        if (first == 0)
            first = id;
    }
    const QLMKERNELID attributeId = kernel.AddAttributeTyped("a", "C1", first);
    auto* attribute = static_cast<QLMAttribute*>(kernel.GetEntity(attributeId));
    auto* cls = static_cast<QLMClass*>(kernel.GetEntity(first));
    auto* module = static_cast<QLMBasicModule*>(cls->GetOwner());

    _QLMProperties set;
    KeepingGrid grid;
    Choices listed;
    std::size_t sink = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        TimeFromGivenBack(
            figures.pages,
            [&]
            {
                set.Clear();
                grid.values.clear();
            },
            [&]
            {
                attribute->FillProperties(&set);
                set.ShowInGrid(&grid);
                _QLMPropertyStruct* type = set.GetProperty(0, 4);
                const CString choices = type != nullptr ? type->GetChoicesText() : CString();
                sink += std::size_t(set.GetText().GetLength() + choices.GetLength());
            });
        TimeFromGivenBack(
            figures.choices, [] {},
            [&]
            {
                std::unique_ptr<QLMTypeArray> types(
                    ModuleVisibility::GetTypesForClassInTemplate(module, cls));
                std::vector<CString> names;
                names.reserve(std::size_t(types->GetSize()));
                for (int i = 0; i < int(types->GetSize()); ++i)
                    names.push_back((*types)[i]->GetLabel());
                figures.length = int(names.size());
                sink += names.size();
            });
        TimeFromGivenBack(
            figures.walk, [&] { listed = Choices(); }, [&] { bench::Consume(ListChoices(kernel, listed)); });
        TimeFromGivenBack(
            figures.plainWalk, [] {}, [&] { bench::Consume(bench::WalkModel(kernel)); });
    }
    if (sink == 0)
        std::printf("property_pages: nothing measured\n");
    set.Clear();
    StereotypeManager::ReleaseInstance();
}

} // namespace

int main()
{
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses();
    Figures small, large;
    for (int build = 0; build < kBuilds; ++build)
    {
        Measure(1000, small);
        Measure(10000, large);
    }
    const double againstChoices = large.pages.Best() / large.choices.Best();
    std::printf(
        "property_pages: attribute pages at 10,000 classes %.3f ms (%d types); type choices alone %.3f ms; "
        "pages/choices %.2f (bound 4)\n",
        large.pages.Best() * 1000, large.length, large.choices.Best() * 1000, againstChoices);
    const bench::Sides pages{small.pages, large.pages};
    const bench::Sides plainWalk{small.plainWalk, large.plainWalk};
    std::printf("property_pages: against the walk alone (%.2fx): relative growth %.2f (not bound)\n",
                plainWalk.Growth(), pages.Growth() / plainWalk.Growth());
    const bool grows = bench::CheckGrowth("property_pages", "attribute pages 1,000 -> 10,000 classes", pages,
                                          {small.walk, large.walk});
    if (large.length < 10000)
    {
        std::printf("property_pages: the attribute is offered %d types, not every class\n", large.length);
        return 1;
    }
    return againstChoices <= 4.0 && grows ? 0 : 1;
}
