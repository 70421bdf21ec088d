// Starts itself again as Vexalor starts for its heap (with "restart" as its
// argument, or "restart-small" for a heap on small pages), then prints what
// the system calls the process, the tunables it runs with ("-" for none) and
// whether its heap asks for huge pages.
#include "vexalor/engine/AnalyserHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "restart") == 0 || std::strcmp(argv[1], "restart-small") == 0)) {
        char again[] = "again";
        char* args[] = {argv[0], again, nullptr};
        StartAgainWithHeapTunables(args, std::strcmp(argv[1], "restart") == 0);
        return 3;
    }
    // In the program started again: its environment is put back here.
    StartWithHugeHeapPages(argv);
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("%s|%s|%d\n", name.c_str(), tunables ? tunables : "-", HeapAsksForHugePages() ? 1 : 0);
    return 0;
}
