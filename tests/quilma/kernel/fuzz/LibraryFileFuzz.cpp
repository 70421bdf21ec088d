// Any bytes as a library file and as an imported project: opening either
// gives a library or an import that the open project keeps, or fails and
// leaves nothing behind (no library, no number, no project library), and
// the open project keeps its version text throughout.

#include "framework/core/CException.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/CQLMKernelInterfaceImport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/ProjectIdPool.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/StereotypeManager.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Aborts the process, which the fuzzer reports together with the input that caused it. Unlike
// assert, it also works in builds that define NDEBUG.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// These singletons outlive the kernel objects of a run; without this, one input could influence
// the next.
void Reset()
{
    GarbageCollector::Destroy();
    StereotypeManager::ReleaseInstance();
    CLWManager::DestroyInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The entry point is called many times in one process, and the static initialiser makes the
    // registration happen on the first call alone.
    static const bool registered = []
    {
        QLMRegisterKernelClasses();
        QLMRegisterCodegenClasses();
        return true;
    }();
    (void)registered;
    namespace fs = std::filesystem;
    // The process id keeps fuzzers running side by side out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("qlm-library-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Fuzzed.prj").string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before anything opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        QLMKernelInterface kernel;
        ProjectIdPool pool;
        LibraryManager manager;
        manager.SetIdPool(&pool);
        kernel.SetLibraryManager(&manager);
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("Main");
        kernel.NewProject(arguments);
        const CString version = kernel.GetVersion();

        Library* library = manager.OpenLibrary(path.c_str(), 0);
        Check(kernel.GetVersion() == version);
        if (library == nullptr)
        {
            // Number 1 is the first a library would get, so a failed opening must have returned it
            // to the pool.
            Check(manager.GetCount() == 0 && !pool.IsInUse(1));
        }
        else
        {
            Check(library->GetLibraryNumber() == 1 && library->GetProjectEntity() != nullptr);
            (void)library->FindClassByName("Point");
            manager.CloseAll();
        }

        // The same file now goes through the import. A CException is an accepted outcome; any
        // other exception leaves the function and counts as a crash.
        CQLMKernelInterfaceImport import(&kernel, path.c_str());
        try
        {
            import.Run(nullptr);
        }
        catch (CException&)
        {
            Check(kernel.GetProject()->GetProjectLibs().GetSize() == 0);
        }
        Check(kernel.GetVersion() == version && kernel.GetProject() != nullptr);
    }
    // Runs after the inner block has ended, when the kernel, the manager and the pool are already
    // destroyed.
    Reset();
    fs::remove_all(folder);
    return 0;
}
