// The state-chart check ("Verify state diagram") of a class whose chart has
// an initial and a final state on top and composites in a ring, each with
// its initial state and ten inner states; each inner state leads to the next
// and to the one three on. At 1,000 composites: about 12,000 states and
// 22,000 transitions; against the same shape at 100. Beside the check, a
// walk over the same chart that builds what the check builds (its leaf
// list, index, stand-ins, default entries, edge lists and per-vertex marks)
// without its searches. Its memory is taken and given back as the check's
// is, so a machine where freed memory goes back to the system at once (each
// round then faults its pages anew) charges both sides alike. Rounds time
// the check and the walk on both charts in turn; each side is the least
// processor time per run. Bound: from the small chart to the large one the
// check grows at most 1.3x as much as the walk.
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kSmall = 100;
constexpr int kLarge = 1000;
constexpr int kInner = 10;
constexpr int kRounds = 10;
// Each build of the charts leaves glibc's heap in a state of its own. Where
// freed memory goes back to the system at once (MALLOC_TRIM_THRESHOLD_=0
// MALLOC_TOP_PAD_=0), whether a side's maps and lists at 1,000 composites
// come from holes in the heap or from fresh pages that fault on every call
// depends on that state, for each side on its own. Each side keeps its least
// time over the builds.
constexpr int kBuilds = 6;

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
// What a check of the chart builds, built once without its searches: the
// leaf list and an index of it, the composite states with a stand-in each,
// an edge list per vertex (each state to its composite's stand-in, each
// transition from its source, into a composite through its default entries,
// collected once per composite), and a mark and a number per vertex.
std::size_t WalkChart(QLMClass* cls)
{
    QLMConcreteState* top = cls->GetTopState();
    std::unique_ptr<QLMStateArray> leaves(top->CollectLeafStates());
    std::vector<QLMState*> nodes;
    std::unordered_map<QLMState*, int> nodeIndex;
    for (int i = 0; i < int(leaves->GetSize()); ++i)
        if (nodeIndex.emplace((*leaves)[i], int(nodes.size())).second)
            nodes.push_back((*leaves)[i]);
    std::vector<QLMConcreteState*> composites;
    top->ForEachInside(
        [&](QLMState* state)
        {
            auto* concrete = dynamic_cast<QLMConcreteState*>(state);
            if (concrete != nullptr && concrete->IsComposite())
                composites.push_back(concrete);
            return true;
        });
    std::vector<std::vector<int>> edges(nodes.size());
    std::unordered_map<QLMState*, int> standIn;
    for (QLMConcreteState* composite : composites)
    {
        standIn.emplace(composite, int(edges.size()));
        edges.emplace_back();
    }
    auto vertexOf = [&](QLMState* state)
    {
        auto found = standIn.find(state);
        if (found != standIn.end())
            return found->second;
        auto node = nodeIndex.find(state);
        return node != nodeIndex.end() ? node->second : -1;
    };
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        auto up = standIn.find(nodes[i]->GetEnclosingState());
        if (up != standIn.end())
            edges[i].push_back(up->second);
    }
    std::unordered_map<QLMState*, std::vector<int>> entries;
    QLMTransitionArray& transitions = cls->GetTransitions();
    for (int i = 0; i < int(transitions.GetSize()); ++i)
    {
        const int from = vertexOf(transitions[i]->GetSourceState());
        QLMState* target = transitions[i]->GetTargetState();
        if (from == -1)
            continue;
        auto* composite = dynamic_cast<QLMConcreteState*>(target);
        if (composite == nullptr || standIn.count(composite) == 0)
        {
            const int to = vertexOf(target);
            if (to != -1)
                edges[std::size_t(from)].push_back(to);
            continue;
        }
        auto known = entries.find(composite);
        if (known == entries.end())
        {
            std::vector<int> found;
            std::unique_ptr<QLMStateArray> defaults(composite->CollectDefaultEntryStates());
            for (int d = 0; d < int(defaults->GetSize()); ++d)
                found.push_back(vertexOf((*defaults)[d]));
            known = entries.emplace(composite, std::move(found)).first;
        }
        for (int to : known->second)
            edges[std::size_t(from)].push_back(to);
    }
    std::vector<char> marks(edges.size(), 0);
    std::vector<int> numbers(edges.size(), -1);
    std::size_t sum = 0;
    for (std::size_t v = 0; v < edges.size(); ++v)
    {
        marks[v] = char(edges[v].empty());
        numbers[v] = int(edges[v].size());
        sum += std::size_t(numbers[v]) + std::size_t(marks[v]);
    }
    return sum;
}

// One build of both charts in a project of its own, its rounds timed into
// the sides; answers the number of states of the large chart.
int MeasureBuild(bench::Sides& check, bench::Sides& walk, int& smallResult, int& largeResult)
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
        return -1;
    }
    BuildChart(small, kSmall);
    const int states = BuildChart(large, kLarge);
    for (int round = 0; round < kRounds; ++round)
    {
        check.small.Time([&] { smallResult = small->GetTopState()->CheckStateChart(); });
        walk.small.Time([&] { bench::Consume(WalkChart(small)); });
        check.large.Time([&] { largeResult = large->GetTopState()->CheckStateChart(); });
        walk.large.Time([&] { bench::Consume(WalkChart(large)); });
    }
    std::printf("state_chart: %d states, %d transitions at %d composites\n", states,
                int(large->GetTransitions().GetSize()), kLarge);
    StereotypeManager::ReleaseInstance();
    return states;
}
} // namespace

int main()
{
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    int smallResult = -1;
    int largeResult = -1;
    bench::Sides check;
    bench::Sides walk;
    for (int build = 0; build < kBuilds; ++build)
        if (MeasureBuild(check, walk, smallResult, largeResult) < 0)
            return 1;
    const bool met = bench::CheckGrowth("state_chart", "check 100 -> 1000 composites", check, walk);
    // The ring is legal and leads everywhere: no finding on either side.
    if (smallResult != 0 || largeResult != 0)
        std::fprintf(stderr, "state_chart: expected no findings, got %d and %d\n", smallResult, largeResult);
    GarbageCollector::Destroy();
    return smallResult == 0 && largeResult == 0 && met ? 0 : 1;
}
