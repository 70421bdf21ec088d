#pragma once
// The start of a benchmark that builds and draws diagrams: its windows drawn
// offscreen, freed memory kept in the process (see KeepFreedMemory), the
// classes its documents store registered and the drawing options at their
// defaults. Made first in main and kept until main returns.
#include "quilma/graphics/GraphicsOptions.h"

#include "bench/BenchTiming.h"

#include <cstdlib>
#include <initializer_list>

namespace bench
{
template <class QtApplication> class BenchApplication
{
public:
    BenchApplication(int& argc, char** argv, std::initializer_list<void (*)()> registrations)
        : m_application(DrawOffscreen(argc), argv)
    {
        KeepFreedMemory();
        for (void (*registration)() : registrations)
            registration();
        GraphicsOptions::Reset();
    }

private:
    // The platform is chosen when the application is made; a display the
    // caller names is kept.
    static int& DrawOffscreen(int& argc)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return argc;
    }

    QtApplication m_application;
};
} // namespace bench
