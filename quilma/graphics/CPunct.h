#pragma once
// An archived point: a break point of a polyline relation line.

#include "framework/core/CObject.h"

#include <cstddef>

class CPunct : public CObject
{
    DECLARE_SERIAL(CPunct)
public:
    // The default point's coordinates are 0 (the archive sets them).
    CPunct();
    CPunct(LONG px, LONG py);
    ~CPunct() override;

    // Points made with new are the reclaimer's until someone deletes them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    // x, then y, each 32 bits.
    void Serialize(CArchive& ar) override;

    LONG x = 0;
    LONG y = 0;
};
