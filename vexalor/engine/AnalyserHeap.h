// How the analyser's process uses its heap. A parse allocates hundreds of
// megabytes and frees them all at once; the result read right after it needs
// a good part of that again, and the next analysis all of it. Fresh pages
// cost the system a fault and a zeroing each, so the freed memory is kept for
// that read and for the next analysis, within a limit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Called first in the program, before anything else: when the system hands
// huge pages (2 MB) to the programs that ask for them, starts the program
// again with the same arguments and the C library told to ask for them for
// its heap, which it reads only from its environment as a program starts.
// A parse's fresh memory then costs a fault per 2 MB instead of per 4 KB:
// about a third of a parse's time on a large header. The heap is also told
// to keep more freed small blocks at hand for each thread (HeapTunablesOver);
// where freed huge pages go back to the host (FreedHugePagesGoBackToTheHost)
// the program is started again for that alone.
// Returns when that is not needed or not possible, and in the program started
// again, with the environment as it was (programs started from here do not
// inherit it).
void StartWithHugeHeapPages(char** argv);
// The restart itself, whatever the system's setting: the program started
// again by its own file's path (so the system lists it under its name), with
// the same arguments and the heap's tunables, huge pages asked for when
// `hugePages`; returns only when it could not be started again.
void StartAgainWithHeapTunables(char** argv, bool hugePages);
// The C library's tunables the program is started again with, after the
// user's own (null for none), huge pages asked for when `hugePages`; the
// user's own size of the cache stands.
std::string HeapTunablesOver(const char* tunables, bool hugePages = true);
// The same where the user set none: for a comparison with another program on
// like terms.
std::string HeapTunables();
// Whether this process's heap asks for huge pages (started again for them,
// or the user's own setting).
bool HeapAsksForHugePages();

// Whether the system hands blocks of free memory as large as a huge page
// back to the machine it runs on: a virtual machine whose balloon reports its
// free pages. A huge page given back costs the host's work again at its next
// fault (about 7 ms for 2 MB on such a machine, against about 1 ms for the
// same memory in small pages), and a parse's heap grows into such memory, so
// the program is not started again for huge pages there.
bool FreedHugePagesGoBackToTheHost();
// The rule, from the feature bits of each balloon device the system lists
// ('0' or '1' for each bit, bit 0 first): one of them reports free pages.
bool ReportsFreedPages(const std::vector<std::string>& balloonFeatures);

// Called first in the program, before it starts any thread: every thread
// allocates from one heap (a parse runs on a thread of its own, the read on
// another), and blocks of up to 32 MB come from that heap, not from mappings
// of their own that a free would unmap at once.
void ShareOneHeap();

// While an analysis runs, memory freed is kept for what comes next instead of
// being handed back as soon as the heap's top grows past the usual limit.
// Calls nest; the last GiveBackFreedMemory restores the usual limit.
void KeepFreedMemory();
// Ends one KeepFreedMemory. The memory freed then stays with the heap for
// the next analysis while it is no more than a quarter of the machine's
// memory (KeepsFreedMemory); beyond that, everything free goes back to the
// system. Free memory handed back splits the huge pages it shares with what
// the program holds, and a parse on those pages takes about a third longer.
void GiveBackFreedMemory();
// Whether the heap keeps `freeInHeap` bytes free after an analysis on a
// machine of `machineMemory` bytes (0: not known, nothing kept).
bool KeepsFreedMemory(size_t freeInHeap, size_t machineMemory);
