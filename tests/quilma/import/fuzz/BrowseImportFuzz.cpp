// Any bytes as an analyser hand-off file: read into a fresh root and, when
// that works, imported into a fresh project whose windows answer Yes To All;
// every body file is served from the same bytes.

#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/import/ImportPorts.h"
#include "quilma/import/VxlImport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/StereotypeManager.h"

#include "browsefile/vxlpriv.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// The input of the current run. It is global because the body reader is a plain function and has
// no parameter through which the bytes could be passed.
std::string g_bytes;

// Ignores the file name. Returns 2 with the bytes filled in, or 1 when the range is refused.
int ServeBody(const CString&, uint32_t start, uint32_t end, std::string& bytes)
{
    if (end >= g_bytes.size() || end - start > kMaxBodyBytes)
        return 1;
    // The end is inclusive, hence the 1 added: start 3 and end 5 give three bytes.
    bytes = g_bytes.substr(start, size_t(end - start) + 1);
    return 2;
}

// Windows that answer Yes To All and make one diagram document for every request.
class AgreeingWindows : public IImportWindows
{
public:
    void SetProgress(int) override {}
    void ShowMessage(const CString&) override {}
    bool AskYesNo(const CString&) override { return true; }
    // 3 is the answer Yes To All.
    int AskYesNoYesToAll(const CString&) override { return 3; }
    // The address of a member serves as the handle: never null and the same for each request.
    ImportDocument NewClassDiagram() override { return &m_document; }
    void SetElementId(ImportDocument, QLMKERNELID) override {}
    void SetParentElementId(ImportDocument, QLMKERNELID) override {}
    void SetDiskFile(QLMKERNELID, ImportDocument) override {}
    void UpdateFrameTitle(ImportDocument) override {}
    void HideMemberGroups(ImportDocument) override {}
    ImportView FindModuleView(QLMKERNELID) override { return nullptr; }
    // Document and view share one handle, so asking a view for its document leads back to the
    // document it came from.
    ImportView GetFirstView(ImportDocument document) override { return document; }
    ImportDocument GetDocument(ImportView view) override { return view; }
    // No symbol is ever found, so the importer always takes its paths for entities not yet on a
    // diagram.
    ImportSymbol FindSymbolOnDocument(ImportDocument, QLMKERNELID) override { return nullptr; }
    void PlaceClassEntity(ImportView, QLMKERNELID) override {}
    void SetPrincipal(ImportSymbol) override {}
    ImportSymbol FindSymbol(QLMKERNELID) override { return nullptr; }
    void RemoveSymbol(ImportSymbol) override {}
    void ArrangeDiagram(ImportDocument) override {}
    void ArrangeDiagrams(const std::set<QLMKERNELID>&, const std::set<QLMKERNELID>&) override {}
    void Relayout(const std::set<QLMKERNELID>&, const std::set<QLMKERNELID>&) override {}

private:
    // Only its address is used, never its value.
    int m_document = 0;
};

// A new project needs the types that type words are mapped to. "Undefined" is a simple class, the
// others are standard types, and each is both added to the module and registered with the project.
void AddPredefinedTypes(QLMKernelInterface& kernel)
{
    auto* basic = static_cast<QLMBasicModule*>(kernel.GetEntity(kernel.AddTopModule(0)));
    basic->SetName("BasicTypes");
    auto* undefined = new QLMSimpleClass("Undefined", "", basic);
    basic->AddClass(undefined);
    kernel.GetProject()->RegisterEntity(undefined);
    for (const char* name : {"Integer", "Real", "Char", "Boolean", "String", "Void"})
    {
        auto* type = new QLMStandardType(name, "", basic);
        basic->AddStandardType(type);
        kernel.GetProject()->RegisterEntity(type);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer calls this function many times in one process; the static initialiser makes the
    // registration run only once.
    static const bool registered = []
    {
        QLMRegisterKernelClasses();
        QLMRegisterCodegenClasses();
        return true;
    }();
    (void)registered;
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    static const std::string path = "/tmp/import-fuzz-" + std::to_string(::getpid()) + ".vxl";
    g_bytes.assign(reinterpret_cast<const char*>(data), size);
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    VxlNode* root = nullptr;
    const int code = ReadBrowseFile(path.c_str(), root);
    // The file can go as soon as it is read, because bodies are served from g_bytes.
    std::remove(path.c_str());
    if (code != 0)
        return 0;
    {
        // Lives in an inner block so that the project is destroyed before the shared instances
        // below are released.
        QLMKernelInterface kernel;
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("Fuzz");
        kernel.NewProject(arguments);
        // Must come before the import, which looks these types up.
        AddPredefinedTypes(kernel);
        AgreeingWindows windows;
        SetImportWindows(&windows);
        SetBodyReader(&ServeBody);
        ImportBrowseTree(root);
        // Both ports are reset while the windows object still exists, so no pointer to it outlives
        // the block.
        SetImportWindows(nullptr);
        SetBodyReader(nullptr);
    }
    // The tree is needed until the import has finished and is freed by hand here.
    delete root;
    ResetNodeRegistry();
    // Process-wide state is torn down after each imported input, so that the next one does not
    // depend on it.
    GarbageCollector::Destroy();
    StereotypeManager::ReleaseInstance();
    CLWManager::DestroyInstance();
    return 0;
}
