// 1,000 generated classes with one invariant each (navigation, arithmetic,
// a let, a conditional and a collection operation): parsing, checking and
// translating against a floor of the same kinds of work, in one run: parsing,
// then looking every name of the invariant up in the model once (the class of
// self, its attributes, methods and roles by name, the navigation through
// next and peers), without the checks and the translation. Bound: at most 5
// times the floor. Each side counts the least processor time of rounds that
// run the two in turn; a side is repeated within its round until it lasts
// 20 ms, and the rounds are many, so that a busy moment of the machine
// cannot last through all of them.
#include "OclModelBuilder.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/OclAnalysis.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/TranslationContext.h"

#include "ResolveNames.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr double BOUND = 5.0;
constexpr int CLASSES = 1000;
constexpr int ROUNDS = 25;
// The names of each generated invariant that the floor finds in the model
// (declarations and collection operations are not looked up).
constexpr std::size_t NAMES = 23;

} // namespace

int main()
{
    bench::KeepFreedMemory();
    RegisterOclMessages();
    auto* kernel = new QLMKernelInterface();
    auto* project = new QLMProject("Bench");
    kernel->SetCurrentProject(project);
    project->RegisterEntity(project);
    OclModel::Shop shop;
    shop.Build(project);
    QLMBasicModule* module = OclModel::AddBasicModule(project, "Generated");
    std::vector<QLMSimpleClass*> classes;
    for (int i = 0; i < CLASSES; ++i)
        classes.push_back(OclModel::AddClass(module, ("Gen" + std::to_string(i)).c_str()));
    for (int i = 0; i < CLASSES; ++i)
    {
        OclModel::AddAttribute(classes[i], "balance", shop.types.integer, 0);
        OclModel::AddAttribute(classes[i], "limit", shop.types.real, 0);
        OclModel::AddAttribute(classes[i], "open", shop.types.boolean, 0);
        OclModel::AddAttribute(classes[i], "next", classes[(i + 1) % CLASSES], 0, true);
        OclModel::AddMethod(classes[i], "size", shop.types.integer);
        // The role peers: the next class, 0..n, ordering Set.
        auto* association = dynamic_cast<QLMAssociation*>(
            kernel->GetEntity(kernel->AddAssociation(classes[i]->GetId(), classes[(i + 1) % CLASSES]->GetId()).first));
        QLMRole* peers = association->GetServerRole();
        peers->Rename("peers");
        CString message;
        peers->SetMultiplicity("0..n", message);
        peers->SetOrdering(1);
    }
    std::vector<std::string> texts;
    for (int i = 0; i < CLASSES; ++i)
        texts.push_back("let x : Integer = self.next.balance + " + std::to_string(i) +
                        " * 2, (if open and self.next.open then (x - balance) * 3 >= self.next.size() else "
                        "self.next.next.limit / 2.0 < limit endif) and self.peers->forAll(p | p.balance >= x)");

    bool failed = false;
    for (int i = 0; i < CLASSES && !failed; ++i)
        if (const std::size_t found = bench::ResolveNames(*kernel, classes[i]->GetId(), texts[i]); found != NAMES)
        {
            std::printf("bench_ocl: the floor finds %zu names of an invariant, not %zu\n", found, NAMES);
            failed = true;
        }
    bench::Side floorSide;
    bench::Side fullSide;
    for (int round = 0; round < ROUNDS; ++round)
    {
        floorSide.Time([&] {
            std::size_t found = 0;
            for (int i = 0; i < CLASSES; ++i)
            {
                EAExpression* root = nullptr;
                if (ParseOcl(texts[i].c_str(), &root) != 0 && !failed)
                {
                    std::printf("bench_ocl: a generated invariant does not parse\n");
                    failed = true;
                }
                found += bench::ResolveNames(*kernel, classes[i]->GetId(), texts[i]);
                delete root;
            }
            bench::Consume(found);
        });
        fullSide.Time([&] {
            for (int i = 0; i < CLASSES; ++i)
            {
                OclAnalysisResult result;
                OclAnalysis::Run(texts[i].c_str(), TranslationContext::ClassInvariant, classes[i], classes[i],
                                 nullptr, "//Class invariant analysis results\r\n", nullptr, result);
                if (result.nStatus != OclAnalysisResult::Translated && !failed)
                {
                    std::printf("bench_ocl: a generated invariant does not translate:\n%s\n",
                                result.strMessages.GetString());
                    failed = true;
                }
            }
        });
    }
    if (failed)
        return 1;
    const double floor = floorSide.Best();
    const double full = fullSide.Best();
    const double ratio = full / floor;
    std::printf("bench_ocl: parse+look-up %.4f s, parse+check+translate %.4f s (processor time, best of %d), ratio "
                "%.2f (bound %.1f)\n",
                floor, full, ROUNDS, ratio, BOUND);
    return ratio <= BOUND ? 0 : 1;
}
