// The analyser's worker on a generated header of classes holding many
// methods with long parameter lists and long chains of derived classes
// (DenseHeader.h's second shape) against `clang++-14 -fsyntax-only` on the
// same header, at about 5 MB and at ten times that: each size within the
// bounds of WorkerVsClang.h, and the worker's time growing from the one to
// the other at most 1.3 times as fast as clang's (both with huge pages
// refused: the worker started afresh so, clang as it runs by default).
#include "bench/frontend/DenseHeader.h"
#include "bench/frontend/WorkerVsClang.h"

using namespace frontendbench;

namespace {

constexpr int SMALL_BLOCKS = 270;
constexpr int LARGE_BLOCKS = 10 * SMALL_BLOCKS;

Size Blocks(int blocks)
{
    return Size{std::to_string(blocks) + " blocks of long parameter lists",
                size_t(blocks) * densebench::LONG_LIST_CLASSES_PER_BLOCK,
                [blocks](std::ostream& out) { densebench::WriteLongListHeader(out, blocks); }};
}

} // namespace

int main(int, char** argv)
{
    StartWorkerBench(argv);
    return WorkerAgainstClangAtTwoSizes("frontend_overloads", Blocks(SMALL_BLOCKS), Blocks(LARGE_BLOCKS));
}
