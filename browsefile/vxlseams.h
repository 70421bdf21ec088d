// Allocation seam of the browse-file library.
//
// Every allocation the library makes (node, string, record buffer) first asks
// VxlCheckAllocation, so tests can make a chosen one fail with std::bad_alloc and
// see the file operations turn it into EVexalorException 0x4000. The seam is
// per thread, so a test never disturbs an analysis running elsewhere.
#pragma once

// From now on, let `count` allocations succeed and fail the next one; -1 turns it off.
void VxlFailAllocationAfter(long count);
// Throws std::bad_alloc when the seam says this allocation fails.
void VxlCheckAllocation();

// Whether the CRC-32 may fold with the processor's carry-less multiply (it
// may unless a test says otherwise, to check the tables alone); answers
// whether it now does. Both ways give the same CRC, so the switch is global.
bool VxlCrc32Folding(bool allowed);
