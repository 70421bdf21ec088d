#pragma once
// The bytes of a font as the graphical records store it.

#include "tests/quilma/kernel/KernelTestSupport.h"

#include <cstdint>

// The 60 bytes of a record font of the given height, in Arial.
inline void AddFont(Bytes& bytes, LONG height)
{
    bytes.u32(std::uint32_t(height)).u32(0).u32(0).u32(0).u32(400);
    bytes.u8(0).u8(0).u8(0).u8(0).u8(1).u8(2).u8(1).u8(0x1A);
    const char face[32] = "Arial";
    for (char c : face)
        bytes.u8(BYTE(c));
}
