#pragma once
// A guard for walks over owners and contents. Diagram files are read from
// outside, so owners and children may form cycles or very deep chains: a walk
// stops at a depth bound, and one walk (with the walks it starts) visits a
// bounded number of objects.

class SymbolWalk
{
public:
    static constexpr int kMaxDepth = 64;
    static constexpr long kMaxSteps = 1L << 16;

    SymbolWalk()
    {
        if (s_depth++ == 0)
            s_steps = 0;
        ++s_steps;
    }
    ~SymbolWalk() { --s_depth; }
    SymbolWalk(const SymbolWalk&) = delete;
    SymbolWalk& operator=(const SymbolWalk&) = delete;

    // Whether this step may go on.
    bool Allowed() const { return s_depth <= kMaxDepth && s_steps <= kMaxSteps; }

private:
    static inline thread_local int s_depth = 0;
    static inline thread_local long s_steps = 0;
};
