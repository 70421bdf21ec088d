// Feeds arbitrary bytes to the Petal reader, walks the tree it read and
// converts its model into a new project.
#include "framework/core/CFile.h"
#include "quilma/import/ImportExport.h"
#include "quilma/import/ImportExportPtl.h"
#include "quilma/import/ImportExportStream.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/StereotypeManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
using IE = ImportExport;

// Counts a node and everything below it. A null node or one deeper than 1000 counts 0, which
// bounds the recursion on deeply nested input. Attributes are not counted themselves, only their
// values: an object with two attributes that hold leaf values gives 3.
std::size_t Walk(const IE::PtlData* node, int depth)
{
    if (node == nullptr || depth > 1000)
        return 0;
    std::size_t count = 1;
    if (auto* object = dynamic_cast<const IE::PtlObject*>(node))
    {
        for (int i = 0; i < object->GetValueCount(); ++i)
            count += Walk(object->GetValue(i), depth + 1);
        for (int i = 0; i < object->GetAttributeCount(); ++i)
            count += Walk(object->GetAttributeAt(i)->GetValue(), depth + 1);
    }
    else if (auto* list = dynamic_cast<const IE::PtlList*>(node))
    {
        for (int i = 0; i < list->GetCount(); ++i)
            count += Walk(list->GetAt(i), depth + 1);
    }
    else if (auto* sequence = dynamic_cast<const IE::PtlSequence*>(node))
    {
        for (int i = 0; i < sequence->GetCount(); ++i)
            count += Walk(sequence->GetAt(i), depth + 1);
    }
    else if (auto* value = dynamic_cast<const IE::PtlValue*>(node))
    {
        count += Walk(value->GetData(), depth + 1);
    }
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy, because the memory file takes a writable buffer while the input is const. It is
    // declared first so that it outlives the file.
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    IE::PtlFile tree;
    {
        // The stream is gone before the walk starts; the tree, declared outside the block, stays.
        IE::Stream stream(file);
        tree.Read(stream);
    }
    std::size_t nodes = 0;
    for (int i = 0; i < tree.GetCount(); ++i)
        nodes += Walk(tree.GetAt(i), 0);

    static const bool registered = []
    {
        QLMRegisterKernelClasses();
        return true;
    }();
    (void)registered;
    // Input without a model is only read and walked.
    if (IE::PtlData* model = IE::FindModel(&tree))
    {
        {
            QLMKernelInterface kernel;
            CStringArray arguments;
            arguments.Add("new");
            arguments.Add("Fuzz");
            kernel.NewProject(arguments);
            // Declared after the kernel it points to and therefore destroyed before it. Both are
            // gone when the shared instances are released below.
            IE converter(&kernel, nullptr);
            converter.Convert(model, kernel.GetRootModule());
        }
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
    }
    // The result is 0 either way; the condition merely gives the count a use.
    return nodes == 0 ? 0 : 0;
}
