#pragma once
// Project files nest their objects as deep as the model's reference chains
// run: a class is written where it is first referenced, inside the class,
// relation or role that references it, so chains of generalisations and
// associations across modules nest thousands of objects deep. Diagram files
// likewise: a symbol is written inside the first line that reaches it, so a
// chain of uses or associations nests two objects deep per symbol. Both are
// read and written on a stack of their own with a raised, still finite
// bound on that nesting: deep legal files load, while a hostile file that
// nests deeper is refused with the archive's generic error before the stack
// runs out.

#include "framework/core/WinTypes.h"

#include <cstddef>
#include <functional>

class CArchive;

class DeepArchive
{
public:
    // Ten times what a model of 10,000 classes with generalisation chains
    // and associations across its modules needs (some 2,000 objects deep).
    static constexpr UINT kMaxObjectDepth = 20000;
    // Reserved, committed only as the nesting touches it: room for the
    // bound at several KiB per nested object.
    static constexpr std::size_t kStackBytes = std::size_t(256) << 20;

    // Runs work (which reads or writes through ar) on the large stack with
    // the raised bound, and gives ar its own bound back afterwards. Where no
    // stack can be had, work runs on the caller's stack under ar's own bound.
    // Exceptions of the work reach the caller.
    static void Run(CArchive& ar, const std::function<void()>& work);
};
