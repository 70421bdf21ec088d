#pragma once
// What the basic and the composed module share: their default relation
// names, the report of a use cycle, and the basic modules under a module.

#include "framework/core/CArray.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMProject.h"

#include <vector>

namespace moduletree
{

// "Relation" with the lowest number from 1 that find does not know.
template <class Find> CString FirstFreeRelationName(Find find)
{
    for (int n = 1;; ++n)
    {
        CString name;
        name.Format("Relation%d", n);
        if (!find(name))
            return name;
    }
}

// The warning of a cycle and one line per element left over.
template <class T>
void ReportCycle(SCheckResultArray& report, QLMProject* project, const char* text, CArray<T*, T*>& left)
{
    report.Add(SCheckResult(SCheckResult::kindWarning, text, 0, 0));
    if (project != nullptr)
        project->SetValue1(0);
    for (int i = 0; i < left.GetSize(); ++i)
        report.Add(SCheckResult(SCheckResult::kindText, "     " + left[i]->GetName(), 0, left[i]->GetId()));
}

// The basic modules of the tree under module, in the tree's order; a tree
// read from a damaged file is walked no deeper than 1,000 levels.
inline void CollectBasicModules(QLMModule* module, std::vector<QLMBasicModule*>& out, int depth = 0)
{
    if (module == nullptr || depth > 1000)
        return;
    if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
    {
        QLMModuleArray& subModules = composed->GetSubModules();
        for (int i = 0; i < subModules.GetSize(); ++i)
            CollectBasicModules(subModules[i], out, depth + 1);
        return;
    }
    if (auto* basic = dynamic_cast<QLMBasicModule*>(module))
        out.push_back(basic);
}

} // namespace moduletree
