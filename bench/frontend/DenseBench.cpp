// The analyser's worker on a generated header dense in members
// (DenseHeader.h) against `clang++-14 -fsyntax-only` on the same header,
// with the bounds of WorkerVsClang.h.
#include "bench/frontend/DenseHeader.h"
#include "bench/frontend/WorkerVsClang.h"

using namespace frontendbench;

namespace {

constexpr int BLOCKS = 600;

} // namespace

int main(int, char** argv)
{
    StartWorkerBench(argv);
    return WorkerAgainstClang("frontend_dense", (std::to_string(BLOCKS) + " member-dense blocks").c_str(),
                              size_t(BLOCKS) * densebench::CLASSES_PER_BLOCK,
                              [](std::ostream& out) { densebench::WriteDenseHeader(out, BLOCKS); });
}
