// The binder of the outside tool libraries.
#include "vexalor/engine/ToolBinding.h"

#include <dlfcn.h>

namespace {

// Entry names of each tool kind: exec, execl, execv.
const char* const kEntries[4][3] = {
    {"exec_preprocessor", "execl_preprocessor", "execv_preprocessor"},
    {"exec_compiler", "execl_compiler", "execv_compiler"},
    {"exec_assembler", "execl_assembler", "execv_assembler"},
    {"exec_linker", "execl_linker", "execv_linker"},
};

// Gives null when the library does not export the name.
template <class F>
F Lookup(void* handle, const char* name)
{
    return reinterpret_cast<F>(dlsym(handle, name));
}

} // namespace

int BindToolDll(const char* path, ToolBinding* binding)
{
    if (path == nullptr || binding == nullptr || binding->size <= 48)
        return 0;
    // The caller's size is saved, capped at FULL_SIZE, because resetting the record would wipe it.
    uint32_t size = binding->size > ToolBinding::FULL_SIZE ? ToolBinding::FULL_SIZE : binding->size;
    *binding = ToolBinding{};
    binding->size = size;

    // RTLD_NOW makes unresolved functions fail here instead of at the first call. RTLD_LOCAL keeps
    // the libraries' equally named entries out of the lookups of others.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return 0;
    binding->handle = handle;
    binding->get_language_string = Lookup<ToolStringFn>(handle, "get_language_string");
    binding->get_version_string = Lookup<ToolStringFn>(handle, "get_version_string");
    binding->get_target_string = Lookup<ToolStringFn>(handle, "get_target_string");

    int kind = -1;
    // The first kind whose exec entry is exported wins, in the order of the table.
    for (int k = 0; k < 4 && kind < 0; ++k) {
        if (dlsym(handle, kEntries[k][0]) != nullptr)
            kind = k;
    }
    if (kind >= 0) {
        binding->exec = Lookup<ToolExecFn>(handle, kEntries[kind][0]);
        binding->execl = Lookup<ToolExeclFn>(handle, kEntries[kind][1]);
        binding->execv = Lookup<ToolExecvFn>(handle, kEntries[kind][2]);
    }
    // exec needs no test, as finding the kind has proved it. On failure the record is emptied, so
    // no pointer into the closed library remains.
    if (kind < 0 || binding->execl == nullptr || binding->execv == nullptr) {
        dlclose(handle);
        *binding = ToolBinding{};
        binding->size = size;
        return 0;
    }
    binding->kind = static_cast<uint32_t>(kind);
    binding->set_input_file = Lookup<ToolSetFileFn>(handle, "set_input_file");
    binding->set_output_file = Lookup<ToolSetFileFn>(handle, "set_output_file");
    binding->set_error_file = Lookup<ToolSetFileFn>(handle, "set_error_file");
    // A size of 56 binds the line and file name entries but not preprocess. Like the setters
    // above, these may be null although the result is 1.
    if (size >= 52)
        binding->get_lineno = Lookup<ToolLineFn>(handle, "get_lineno");
    if (size >= 56)
        binding->get_input_filename = Lookup<ToolInputNameFn>(handle, "get_input_filename");
    if (size >= 60)
        binding->preprocess = Lookup<ToolPreprocessFn>(handle, "preprocess");
    return 1;
}

int UnbindToolDll(ToolBinding* binding)
{
    if (binding == nullptr || binding->handle == nullptr)
        return 0;
    int result = dlclose(binding->handle) == 0 ? 1 : 0;
    // Cleared even when dlclose fails, so a second call returns 0. The function pointers keep
    // their values and must not be called any more.
    binding->handle = nullptr;
    return result;
}

void* FindToolEntry(const ToolBinding& binding, const char* name)
{
    if (binding.handle == nullptr || name == nullptr)
        return nullptr;
    return dlsym(binding.handle, name);
}
