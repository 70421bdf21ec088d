// The analyser's worker on a generated header of many small blocks, each a
// namespace pair holding an enum class, a class template with a default
// argument, a class deriving virtually from its instantiation with a nested
// struct and defaulted members, an extern "C" struct and function, a typedef
// and an alias; against `clang++-14 -fsyntax-only` on the same header, with
// the bounds of WorkerVsClang.h.
#include "bench/frontend/WorkerVsClang.h"

using namespace frontendbench;

namespace {

constexpr int BLOCKS = 12000;

std::string Block(int i)
{
    const std::string n = std::to_string(i);
    return "namespace lib" + n + " { namespace detail {\n"
           "enum class Mode" + n + " { Off, On = 3, Auto };\n"
           "template <typename T, int N = 4> class Box" + n + " { public: Box" + n + "() = default;\n"
           "    T get(int k) const; void set(const T &v); private: T items[N]; };\n"
           "class Derived" + n + " : public virtual Box" + n + "<int> { public:\n"
           "    struct Node { int key; Node *next; };\n"
           "    Derived" + n + "() = default; Derived" + n + "(const Derived" + n + " &) = default;\n"
           "    ~Derived" + n + "() = default; Mode" + n + " mode() const; private: Node *head = nullptr; };\n"
           "extern \"C\" { struct c_rec" + n + " { int a; double b; }; int c_call" + n + "(struct c_rec" + n +
           " *r, int n); }\n"
           "typedef Box" + n + "<double, 2> DoubleBox" + n + ";\n"
           "using Ptr" + n + " = Derived" + n + " *;\n"
           "} }\n";
}

} // namespace

int main(int, char** argv)
{
    StartWorkerBench(argv);
    return WorkerAgainstClang("frontend_shape", (std::to_string(BLOCKS) + " blocks").c_str(), size_t(BLOCKS) * 4,
                              [](std::ostream& out) {
                                  for (int i = 0; i < BLOCKS; ++i) out << Block(i);
                              });
}
