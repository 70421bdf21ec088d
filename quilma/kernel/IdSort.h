#pragma once
// Sorts identifiers in ascending order. A project's identifier list after a
// load holds a hundred thousand identifiers or more in the readers' order, in
// many short runs: a radix sort of three passes over 11-bit digits is linear,
// and a digit all identifiers share (the project number, most often) costs
// only its count. A list already in order is left after one check.

#include "quilma/kernel/QLMKernelId.h"

#include <cstddef>

void SortIds(QLMKERNELID* ids, std::size_t count);
