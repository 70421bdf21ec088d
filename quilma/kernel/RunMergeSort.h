#pragma once
// Sorts identifiers in ascending order by merging the ascending runs the list
// already has, pairwise until one is left: n log r for r runs, and one pass
// for a sorted list. A project's identifier list after a load is a few runs
// (the readers' order, then each module's contents in turn).

#include "quilma/kernel/QLMKernelId.h"

#include <cstddef>

void RunMergeSort(QLMKERNELID* ids, std::size_t count);
