#pragma once
// Memory nothing reads any more, given back to the system on a thread of
// its own. Closing a large project frees millions of blocks, and giving
// them back costs as much as the rest of the close: the window need not
// wait for it. Only plain data goes there (containers of numbers, pointers
// and strings, raw blocks whose objects are destroyed already): nothing
// whose destruction reaches the model, the reclaimer or a window.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace background_free
{
// Runs the work on the freeing thread, after what was handed over before
// it; here and now when no thread can be had.
void Run(std::function<void()> work);

// Destroys the value on the freeing thread.
template <class T> void Hand(T&& value)
{
    static_assert(!std::is_reference_v<T>, "handed over by moving: the caller keeps nothing of it");
    auto held = std::make_shared<T>(std::move(value));
    Run([held]() mutable { held.reset(); });
}

// While one lives, the work handed over waits: freeing beside the work that
// hands it over would make both wait for the heap's lock.
class Hold
{
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

// Waits until everything handed over is given back (before the program's
// windows go, and in tests).
void Wait();
} // namespace background_free
