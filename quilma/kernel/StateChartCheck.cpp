// The check of a class's state chart ("Verify state diagram"): input states,
// states the start cannot reach, trap states and trap cycles, and transitions
// the legality rules refuse. Reachability is a graph search over the chart's
// nodes: a transition leaving a composite state leaves from one stand-in of
// that state, which every state inside it reaches, instead of from each of
// them.

#include "quilma/kernel/QLMConcreteState.h"

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/SCheckResult.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kCheckCode = 1;

// The nodes (states that take part) first, then one stand-in per composite
// state; edges run from source to target.
class ChartGraph
{
public:
    explicit ChartGraph(int nodes) : m_nodes(nodes), m_edges(std::size_t(nodes)) {}

    int AddStandIn()
    {
        m_edges.emplace_back();
        return int(m_edges.size()) - 1;
    }
    void AddEdge(int from, int to) { m_edges[std::size_t(from)].push_back(to); }
    int Nodes() const { return m_nodes; }
    int Size() const { return int(m_edges.size()); }
    const std::vector<int>& Next(int vertex) const { return m_edges[std::size_t(vertex)]; }

    // Which vertices some start vertex reaches by at least one edge.
    std::vector<char> ReachedFrom(const std::vector<int>& starts) const
    {
        // A start is not marked merely for being one; it is marked when an edge leads back to it.
        // From start 0 with the edges 0 to 1 and 1 to 2, only 1 and 2 are marked.
        std::vector<char> reached(std::size_t(Size()), 0);
        std::vector<int> work;
        for (int start : starts)
            Visit(start, reached, work);
        while (!work.empty())
        {
            const int vertex = work.back();
            work.pop_back();
            Visit(vertex, reached, work);
        }
        return reached;
    }

    // The strongly connected components (iteratively): the component of each
    // vertex, numbered so that every edge between two components goes from a
    // higher number to a lower one or stays.
    std::vector<int> Components(int& count) const
    {
        // Tarjan's algorithm with an explicit call stack, so a long chain of states cannot exhaust
        // the thread's stack. index is the order of first visit; low is the smallest index known
        // to be reachable within the open component; -1 means not visited, or not yet assigned.
        const int size = Size();
        std::vector<int> index(std::size_t(size), -1), low(std::size_t(size), 0), component(std::size_t(size), -1);
        std::vector<char> onStack(std::size_t(size), 0);
        std::vector<int> stack;
        // Each entry is a vertex and the position of its next edge to follow, which is where the
        // walk resumes once a child is done.
        std::vector<std::pair<int, std::size_t>> calls;
        int next = 0;
        count = 0;
        for (int root = 0; root < size; ++root)
        {
            if (index[std::size_t(root)] != -1)
                continue;
            calls.emplace_back(root, 0);
            while (!calls.empty())
            {
                // These references point into calls, and emplace_back below may move its storage.
                // That is why the edge is advanced before the push and nothing reads them between
                // the push and the continue.
                auto& [vertex, edge] = calls.back();
                const std::size_t v = std::size_t(vertex);
                if (edge == 0 && index[v] == -1)
                {
                    index[v] = low[v] = next++;
                    stack.push_back(vertex);
                    onStack[v] = 1;
                }
                const std::vector<int>& out = m_edges[v];
                if (edge < out.size())
                {
                    const int to = out[edge++];
                    // An edge to a vertex already off the stack is ignored: its component is
                    // closed and cannot lead back here.
                    if (index[std::size_t(to)] == -1)
                        calls.emplace_back(to, 0);
                    else if (onStack[std::size_t(to)])
                        low[v] = std::min(low[v], index[std::size_t(to)]);
                    continue;
                }
                // The vertex is the first visited of its component, and everything above it on the
                // stack belongs with it. With the edges 0 to 1, 1 to 2 and 2 to 1, the component
                // of 1 and 2 closes first as number 0, and vertex 0 then becomes number 1.
                if (low[v] == index[v])
                {
                    int member = -1;
                    do
                    {
                        member = stack.back();
                        stack.pop_back();
                        onStack[std::size_t(member)] = 0;
                        component[std::size_t(member)] = count;
                    } while (member != vertex);
                    ++count;
                }
                // Copied before the pop, which ends the entry that vertex refers to.
                const int done = vertex;
                calls.pop_back();
                if (!calls.empty())
                {
                    const std::size_t parent = std::size_t(calls.back().first);
                    low[parent] = std::min(low[parent], low[std::size_t(done)]);
                }
            }
        }
        return component;
    }

private:
    void Visit(int vertex, std::vector<char>& reached, std::vector<int>& work) const
    {
        for (int to : m_edges[std::size_t(vertex)])
        {
            // Marked when queued rather than when taken out, so a vertex enters the work list once
            // at most, and cycles end.
            if (!reached[std::size_t(to)])
            {
                reached[std::size_t(to)] = 1;
                work.push_back(to);
            }
        }
    }

    int m_nodes;
    std::vector<std::vector<int>> m_edges;
};

bool IsNode(QLMState* state, QLMConcreteState* top, QLMClass* cls)
{
    if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
        return concrete != top && !concrete->IsComposite();
    if (state->IsPseudoState(QLMPseudoState::kindFinal) || state->IsPseudoState(QLMPseudoState::kindHistory))
        return true;
    // An initial state counts only in one of the top state's own regions.
    return state->IsPseudoState(QLMPseudoState::kindInitial) && state->GetEnclosingState() == top &&
           top->GetOwner() == cls;
}

// True for a state without regions, as there is none to lack an initial state.
bool HasInputStates(QLMConcreteState* state)
{
    QLMOrtogonalStateMachineArray& regions = state->GetRegions();
    for (int i = 0; i < int(regions.GetSize()); ++i)
    {
        if (!regions[i]->HasInitialState())
            return false;
    }
    return true;
}
} // namespace

int QLMConcreteState::CheckStateChart()
{
    int errors = 0, warnings = 0;
    return CheckStateChartCounted(errors, warnings);
}

// Builds the graph, gathers the findings in records and only at the end counts and prints them.
// The result is a bit set: 0 for no finding, 1 for errors, 2 for warnings, 3 for both. For
// anything but a top state it is 0, with both counts cleared.
int QLMConcreteState::CheckStateChartCounted(int& errors, int& warnings)
{
    errors = warnings = 0;
    if (!IsTopState())
        return 0;
    // An unchecked cast, which relies on the IsTopState test above.
    auto* cls = static_cast<QLMClass*>(GetOwner());
    SCheckResultArray records;
    auto error = [&records](const CString& text, QLMKERNELID id) {
        records.Add(SCheckResult(SCheckResult::kindError, text, kCheckCode, id));
    };
    auto warning = [&records](const CString& text, QLMKERNELID id) {
        records.Add(SCheckResult(SCheckResult::kindWarning, text, kCheckCode, id));
    };

    // The nodes, in the order of the leaf list, and the composite states.
    std::unique_ptr<QLMStateArray> leaves(CollectLeafStates());
    std::vector<QLMState*> nodes;
    std::unordered_map<QLMState*, int> nodeIndex;
    for (int i = 0; i < int(leaves->GetSize()); ++i)
    {
        QLMState* leaf = (*leaves)[i];
        // The emplace fails for a leaf listed twice, so a state keeps one index, and that index
        // equals its position in nodes.
        if (IsNode(leaf, this, cls) && nodeIndex.emplace(leaf, int(nodes.size())).second)
            nodes.push_back(leaf);
    }
    std::vector<QLMConcreteState*> composites;
    ForEachInside([&composites](QLMState* state) {
        auto* concrete = dynamic_cast<QLMConcreteState*>(state);
        if (concrete != nullptr && concrete->IsComposite())
            composites.push_back(concrete);
        return true;
    });

    ChartGraph graph(int(nodes.size()));
    std::unordered_map<QLMConcreteState*, int> standIn;
    for (QLMConcreteState* composite : composites)
        standIn.emplace(composite, graph.AddStandIn());
    // Whatever leaves a composite leaves from each state inside it.
    auto enclosingStandIn = [&standIn](QLMState* state) {
        QLMConcreteState* enclosing = state->GetEnclosingState();
        auto found = enclosing != nullptr ? standIn.find(enclosing) : standIn.end();
        return found != standIn.end() ? found->second : -1;
    };
    for (int i = 0; i < int(nodes.size()); ++i)
    {
        const int up = enclosingStandIn(nodes[std::size_t(i)]);
        if (up != -1)
            graph.AddEdge(i, up);
    }
    for (QLMConcreteState* composite : composites)
    {
        const int up = composite != this ? enclosingStandIn(composite) : -1;
        if (up != -1)
            graph.AddEdge(standIn[composite], up);
    }
    // Entering a composite enters its default entries.
    std::unordered_map<QLMConcreteState*, std::vector<int>> entries;
    // A composite's entries are collected once and read in place after.
    auto entriesOf = [&](QLMConcreteState* composite) -> const std::vector<int>& {
        auto known = entries.find(composite);
        if (known != entries.end())
            return known->second;
        std::vector<int> found;
        std::unique_ptr<QLMStateArray> defaults(composite->CollectDefaultEntryStates());
        for (int i = 0; i < int(defaults->GetSize()); ++i)
        {
            // Default entries that are not nodes, such as composites, have no index and are
            // dropped.
            auto node = nodeIndex.find((*defaults)[i]);
            if (node != nodeIndex.end())
                found.push_back(node->second);
        }
        // The returned reference stays valid while further composites are added, since an
        // unordered_map does not move its elements when it rehashes.
        return entries.emplace(composite, std::move(found)).first->second;
    };
    QLMTransitionArray& transitions = cls->GetTransitions();
    for (int t = 0; t < int(transitions.GetSize()); ++t)
    {
        QLMState* source = transitions[t]->GetSourceState();
        QLMState* target = transitions[t]->GetTargetState();
        // A transition lacking an end adds no edge; the legality pass further down still looks at
        // it.
        if (source == nullptr || target == nullptr)
            continue;
        int from = -1;
        auto* concrete = dynamic_cast<QLMConcreteState*>(source);
        if (concrete != nullptr && concrete->IsComposite())
        {
            auto found = standIn.find(concrete);
            from = found != standIn.end() ? found->second : -1;
        }
        else
        {
            auto found = nodeIndex.find(source);
            from = found != nodeIndex.end() ? found->second : -1;
        }
        if (from == -1)
            continue;
        auto* composite = dynamic_cast<QLMConcreteState*>(target);
        if (composite != nullptr && composite->IsComposite())
        {
            // One edge per default entry: entering a composite whose two regions each have one
            // gives two edges, and both states become reachable. Without entries the transition
            // adds nothing.
            for (int to : entriesOf(composite))
                graph.AddEdge(from, to);
            continue;
        }
        auto found = nodeIndex.find(target);
        if (found != nodeIndex.end())
            graph.AddEdge(from, found->second);
    }

    // Input states of the chart and of composite states entered.
    {
        // One error for the whole chart, however many of its regions lack an initial state.
        bool missing = false;
        for (int i = 0; i < int(m_regions.GetSize()) && !missing; ++i)
            missing = !m_regions[i]->HasInitialState();
        if (missing)
            error(" State Chart " + GetName() + " must have input state(s).", GetId());
    }
    for (QLMConcreteState* composite : composites)
    {
        if (composite == this)
            continue;
        const bool hasInputs = HasInputStates(composite);
        QLMRelationArray& relations = composite->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            // Reported once per relation that ends at the composite: three incoming transitions
            // give three errors, and a composite that none enters gives no error.
            if (relations[i] != nullptr && relations[i]->GetTarget() == composite && !hasInputs)
                error(" Composed state " + composite->GetName() + " needs input state(s).", composite->GetId());
        }
    }

    const int n = int(nodes.size());
    std::vector<int> starts;
    std::vector<char> isStart(std::size_t(n), 0), isFinal(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
    {
        // IsNode let in only the initial states of the top state's own regions, so the search
        // starts there and not from those of nested composites.
        if (nodes[std::size_t(i)]->IsPseudoState(QLMPseudoState::kindInitial))
        {
            starts.push_back(i);
            isStart[std::size_t(i)] = 1;
        }
        if (nodes[std::size_t(i)]->IsPseudoState(QLMPseudoState::kindFinal))
            isFinal[std::size_t(i)] = 1;
    }

    // States the start cannot reach.
    const std::vector<char> reached = graph.ReachedFrom(starts);
    std::vector<char> inaccessible(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
    {
        // Starts are exempt because the search leaves them unmarked unless an edge returns to
        // them.
        if (isStart[std::size_t(i)] || reached[std::size_t(i)])
            continue;
        inaccessible[std::size_t(i)] = 1;
        error(" State " + nodes[std::size_t(i)]->GetName() + " is not accessible.", nodes[std::size_t(i)]->GetId());
    }

    // Components, and for each whether a node outside it is reachable from it.
    int componentCount = 0;
    const std::vector<int> component = graph.Components(componentCount);
    std::vector<char> holdsNode(std::size_t(componentCount), 0), leadsOut(std::size_t(componentCount), 0),
        cyclic(std::size_t(componentCount), 0);
    std::vector<int> componentSize(std::size_t(componentCount), 0);
    for (int v = 0; v < graph.Size(); ++v)
    {
        ++componentSize[std::size_t(component[std::size_t(v)])];
        if (v < n)
            holdsNode[std::size_t(component[std::size_t(v)])] = 1;
    }
    // Components are numbered sinks first: those an edge leads to are done.
    std::vector<std::vector<int>> byComponent(static_cast<std::size_t>(componentCount));
    for (int v = 0; v < graph.Size(); ++v)
        byComponent[std::size_t(component[std::size_t(v)])].push_back(v);
    for (int c = 0; c < componentCount; ++c)
    {
        for (int v : byComponent[std::size_t(c)])
        {
            for (int to : graph.Next(v))
            {
                const int other = component[std::size_t(to)];
                if (other == c)
                {
                    // Also set by an edge from a vertex to itself, so a single state with a
                    // self-transition counts as cyclic.
                    cyclic[std::size_t(c)] = 1;
                    continue;
                }
                if (holdsNode[std::size_t(other)] || leadsOut[std::size_t(other)])
                    leadsOut[std::size_t(c)] = 1;
            }
        }
        if (componentSize[std::size_t(c)] > 1)
            cyclic[std::size_t(c)] = 1;
    }

    // Trap states: nothing reachable, not even the state itself.
    std::vector<std::vector<int>> traps;
    for (int i = 0; i < n; ++i)
    {
        const int c = component[std::size_t(i)];
        // A node on a cycle can at least reach itself and is left to the next pass, so the two
        // passes never report the same node. Final states are meant to have no way out and are
        // exempt here.
        const bool reachesANode = leadsOut[std::size_t(c)] || (cyclic[std::size_t(c)] && holdsNode[std::size_t(c)]);
        if (!reachesANode && !isFinal[std::size_t(i)])
            traps.push_back({i});
    }
    // Trap cycles: the nodes on a cycle with a reachable node, when nothing
    // outside them is reachable.
    std::vector<char> examined(std::size_t(componentCount), 0);
    for (int i = 0; i < n; ++i)
    {
        const int c = component[std::size_t(i)];
        if (inaccessible[std::size_t(i)] || !cyclic[std::size_t(c)] || examined[std::size_t(c)])
            continue;
        // Marked at the first accessible member, so a cycle of three states gives one warning
        // instead of three.
        examined[std::size_t(c)] = 1;
        if (leadsOut[std::size_t(c)])
            continue;
        std::vector<int> group;
        for (int v : byComponent[std::size_t(c)])
        {
            if (v < n)
                group.push_back(v);
        }
        std::sort(group.begin(), group.end());
        traps.push_back(group);
    }
    for (const std::vector<int>& group : traps)
    {
        if (group.size() == 1)
        {
            QLMState* state = nodes[std::size_t(group.front())];
            warning("State " + state->GetName() + " is a trap state.", state->GetId());
            continue;
        }
        CString text = "States ";
        // Joins all but the last name with commas, giving "States A, B, C are making a trap
        // cicle." The entity id is 0 because the line concerns several states.
        for (std::size_t k = 0; k + 1 < group.size(); ++k)
            text += nodes[std::size_t(group[k])]->GetName() + ", ";
        text += nodes[std::size_t(group.back())]->GetName() + " are making a trap cicle.";
        warning(text, 0);
    }

    // Transitions the legality rules refuse (each says why in its box).
    for (int t = 0; t < int(transitions.GetSize()); ++t)
    {
        QLMTransition* transition = transitions[t];
        QLMState* source = transition->GetSourceState();
        // The null test comes first, as the source is what judges the transition; one without a
        // source is reported as invalid outright.
        if (source == nullptr || !source->CheckExistingTransition(transition))
            error(" Transition " + transition->GetName() + " is invalid.", transition->GetId());
    }

    int result = 0;
    QLMKernelInterface* kernel = GetKernelInterface();
    // Without a kernel or an application nothing is printed, but the counts and the result are
    // still worked out.
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    for (int i = 0; i < int(records.GetSize()); ++i)
    {
        const SCheckResult& record = records[i];
        // Sets bit 1 for an error and bit 2 for a warning, so repeated findings of a kind leave
        // the result unchanged while the counts grow.
        result |= record.kind == SCheckResult::kindError ? 1 : 2;
        ++(record.kind == SCheckResult::kindError ? errors : warnings);
        if (application != nullptr)
            application->AddOutputLine(record.kind, record.text, record.code, record.entity);
    }
    return result;
}
