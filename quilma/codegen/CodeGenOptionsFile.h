#pragma once
// The code-generation options last chosen for a project (the invariant form,
// the MFC-project flag and the build version), kept in the file
// ".codegen-options" in the project's folder, beside the record of generated
// files: they shape what the generator writes, so they go with the project
// (a restart and another user who opens it get them) and stay out of the
// project file, whose bytes are fixed. The file is text, one line each:
//
//   Quilma code generation options 1
//   invariant 2          0 comments, 1 assertions, 2 exceptions
//   mfc 0                0 or 1
//   version 1            0 test (debug), 1 final (release)

#include "framework/core/CString.h"

struct CodeGenOptions
{
    // As a project starts: assertions, a test build, no MFC.
    int invariantMode = 1;
    int mfcProject = 0;
    int buildKind = 0;
    bool operator==(const CodeGenOptions&) const = default;
};

class CodeGenOptionsFile
{
public:
    enum class Outcome
    {
        None, // no file: the options are the defaults
        Read, // the options are the file's
        Unreadable, // the file is there but could not be read or is not one of ours: defaults, why says so
    };
    // The options kept in the folder; every outcome but Read leaves the defaults.
    static Outcome Read(const CString& folder, CodeGenOptions& options, CString& why);
    // Writes them in the folder, whole or not at all; FALSE with why when that fails.
    static bool Write(const CString& folder, const CodeGenOptions& options, CString& why);
    // The file's path in the folder.
    static CString PathIn(const CString& folder);

    static const char* const kFileName;
};
