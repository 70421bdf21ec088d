// The state-chart check ("Verify state diagram") of a class whose chart has
// an initial and a final state on top and composites in a ring, each with
// its initial state and ten inner states; each inner state leads to the next
// and to the one three on. At 1,000 composites: about 12,000 states and
// 22,000 transitions; against the same shape at 100. The least processor
// time of three rounds that run the two sides in turn.
// Bound: the large chart at most 12x the small one.
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchTiming.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kSmall = 100;
constexpr int kLarge = 1000;
constexpr int kInner = 10;
constexpr double kGrowthBound = 12.0;
constexpr int kRounds = 9;

void Join(QLMClass* cls, QLMState* source, QLMState* target)
{
    auto* transition = new QLMTransition("", "", cls);
    transition->SetSource(source);
    transition->SetTarget(target);
    source->AddRelation(transition);
    target->AddRelation(transition);
    cls->AddTransition(transition);
}

// The chart of composites in a ring; answers the number of states.
int BuildChart(QLMClass* cls, int composites)
{
    QLMConcreteState* top = cls->GetStateMachine();
    QLMOrtogonalStateMachine* main = top->GetRegions()[0];
    auto* start = new QLMPseudoState("Start", "", main, QLMPseudoState::kindInitial);
    main->AddState(start);
    std::vector<QLMConcreteState*> ring;
    int states = 1;
    for (int c = 0; c < composites; ++c)
    {
        const std::string name = "C" + std::to_string(c);
        auto* composite = new QLMConcreteState(name.c_str(), "", main);
        main->AddState(composite);
        QLMOrtogonalStateMachine* region = composite->AddNewRegion();
        auto* initial = new QLMPseudoState((name + "_I").c_str(), "", region, QLMPseudoState::kindInitial);
        region->AddState(initial);
        std::vector<QLMConcreteState*> inner;
        for (int i = 0; i < kInner; ++i)
        {
            auto* state = new QLMConcreteState((name + "_" + std::to_string(i)).c_str(), "", region);
            region->AddState(state);
            inner.push_back(state);
        }
        Join(cls, initial, inner[0]);
        for (int i = 0; i < kInner; ++i)
        {
            Join(cls, inner[std::size_t(i)], inner[std::size_t((i + 1) % kInner)]);
            Join(cls, inner[std::size_t(i)], inner[std::size_t((i + 3) % kInner)]);
        }
        ring.push_back(composite);
        states += 2 + kInner;
    }
    auto* final = new QLMPseudoState("End", "", main, QLMPseudoState::kindFinal);
    main->AddState(final);
    Join(cls, start, ring.front());
    for (std::size_t c = 0; c < ring.size(); ++c)
        Join(cls, ring[c], ring[(c + 1) % ring.size()]);
    Join(cls, ring.back(), final);
    return states + 1;
}
} // namespace

int main()
{
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    int result = 0;
    {
        QLMKernelInterface kernel;
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel.NewProject(arguments);
        const QLMKERNELID module = kernel.AddTopModule(0);
        auto* small = dynamic_cast<QLMClass*>(kernel.GetEntity(kernel.AddClass(module, 0, "Small")));
        auto* large = dynamic_cast<QLMClass*>(kernel.GetEntity(kernel.AddClass(module, 0, "Large")));
        if (small == nullptr || large == nullptr)
        {
            std::fprintf(stderr, "state_chart: the classes could not be made\n");
            return 1;
        }
        BuildChart(small, kSmall);
        const int states = BuildChart(large, kLarge);
        int smallResult = -1;
        int largeResult = -1;
        const bench::Best best = bench::Interleaved(
            kRounds,
            [&] { return bench::ProcessTime([&] { largeResult = large->GetTopState()->CheckStateChart(); }); },
            [&] { return bench::ProcessTime([&] { smallResult = small->GetTopState()->CheckStateChart(); }); });
        const double growth = best.Ratio();
        std::printf("state_chart: %d states, %d transitions %.1f ms; %d composites %.1f ms: %.2fx (bound %.1fx)\n",
                    states, int(large->GetTransitions().GetSize()), best.first * 1000, kSmall, best.second * 1000,
                    growth, kGrowthBound);
        // The ring is legal and leads everywhere: no finding on either side.
        if (smallResult != 0 || largeResult != 0)
            std::fprintf(stderr, "state_chart: expected no findings, got %d and %d\n", smallResult, largeResult);
        result = smallResult == 0 && largeResult == 0 && growth <= kGrowthBound ? 0 : 1;
    }
    StereotypeManager::ReleaseInstance();
    GarbageCollector::Destroy();
    return result;
}
