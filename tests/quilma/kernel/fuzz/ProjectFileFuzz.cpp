// Any bytes as a project file: loading either raises one of the framework's
// exceptions and leaves nothing behind, or gives a project that stores to
// bytes which load and store again to the same bytes.

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/StereotypeManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

std::vector<BYTE> Store(QLMKernelInterface& kernel)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        kernel.StoreProject(ar);
        ar.Close();
    }
    const BYTE* p = file.GetBufferPtr();
    return std::vector<BYTE>(p, p + file.GetLength());
}

// Loads the bytes into the facade: true when a project came of them.
bool Load(QLMKernelInterface& kernel, std::vector<BYTE> bytes)
{
    try
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        const BOOL loaded = kernel.LoadProject(ar);
        ar.Close();
        return loaded != FALSE;
    }
    catch (CException&)
    {
        if (kernel.GetProject() != nullptr || QLMProject::GetReadNesting() != 0 ||
            kernel.GetLoadedEntities().GetCount() != 0)
            std::abort(); // a failed load leaves nothing behind
        return false;
    }
}

void Reset()
{
    GarbageCollector::Destroy();
    StereotypeManager::ReleaseInstance();
    CLWManager::DestroyInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = []
    {
        QLMRegisterKernelClasses();
        QLMRegisterCodegenClasses();
        return true;
    }();
    (void)registered;
    {
        QLMKernelInterface kernel;
        if (Load(kernel, std::vector<BYTE>(data, data + size)))
        {
            const std::vector<BYTE> first = Store(kernel);
            if (!Load(kernel, first) || Store(kernel) != first)
                std::abort(); // what loads stores to bytes that load to the same model
        }
    }
    Reset();
    return 0;
}
