// Binding of the outside tool libraries (the preprocessor "cpp.so" and the C++
// front end "cc1plus.so"): the record of their entry points, the binder and
// the signatures every tool library exports.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Entry signatures shared by the analyser and the tool libraries.
typedef const char* (*ToolStringFn)(void);
typedef int (*ToolExecFn)(const char* commandLine);
typedef int (*ToolExeclFn)(const char* arg0, ...);
typedef int (*ToolExecvFn)(const char* const* argv);
typedef void (*ToolSetFileFn)(const char* path);
typedef unsigned (*ToolLineFn)(void);
typedef void (*ToolInputNameFn)(char* buffer, int size);
typedef int (*ToolPreprocessFn)(const char* input, const char* output, const char* error,
                                const char* macroDump, const char* macros, const char* directories,
                                int, int, int, int, int, int);
typedef void (*ToolAbortFn)(void);
typedef void (*ToolProgressFn)(unsigned* files, unsigned* entities);
}

// The record of one bound library. Its size counts 4 bytes per field, as the
// callers set it: 60 binds every entry, less leaves the optional tail unbound.
struct ToolBinding {
    enum Kind : uint32_t { PREPROCESSOR = 0, COMPILER = 1, ASSEMBLER = 2, LINKER = 3 };
    static constexpr uint32_t FIELD_SIZE = 4;
    static constexpr uint32_t FULL_SIZE = 60;

    uint32_t size = 0;
    void* handle = nullptr;
    uint32_t kind = 0;
    ToolStringFn get_language_string = nullptr;
    ToolStringFn get_version_string = nullptr;
    ToolStringFn get_target_string = nullptr;
    ToolExecFn exec = nullptr;
    ToolExeclFn execl = nullptr;
    ToolExecvFn execv = nullptr;
    ToolSetFileFn set_input_file = nullptr;
    ToolSetFileFn set_output_file = nullptr;
    ToolSetFileFn set_error_file = nullptr;
    ToolLineFn get_lineno = nullptr;              // size 52 and more
    ToolInputNameFn get_input_filename = nullptr; // size 56 and more
    ToolPreprocessFn preprocess = nullptr;        // size 60
};

// Loads the library at `path` (absolute; no search) and fills the record.
// Fails (0) for a null name or record, a size of 48 or less (record untouched),
// a library that cannot be loaded, or one without a complete exec triple.
int BindToolDll(const char* path, ToolBinding* binding);
// Releases the library the record holds and clears the handle; 0 when none.
int UnbindToolDll(ToolBinding* binding);
// An entry outside the record (the libraries' `abort_processing` and
// `get_progress`); null when unbound or missing.
void* FindToolEntry(const ToolBinding& binding, const char* name);
