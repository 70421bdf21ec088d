#pragma once
// Brings other projects into the open project: each chosen project file is
// read whole and taken in as a project library. Component files (".ocx",
// ".dll") are listed but import nothing until their reader exists.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"

class QLMKernelInterface;
class QLMProject;
class QLMProjectLib;

class CQLMKernelInterfaceImport
{
public:
    // With a file name that file; without one the files the user chooses.
    CQLMKernelInterfaceImport(QLMKernelInterface* kernel, const char* fileName);
    virtual ~CQLMKernelInterfaceImport() = default;
    CQLMKernelInterfaceImport(const CQLMKernelInterfaceImport&) = delete;
    CQLMKernelInterfaceImport& operator=(const CQLMKernelInterfaceImport&) = delete;

    // Lists the file; one that does not open may be replaced through a file dialog.
    void AddFile(const CString& name);
    // Lists the files chosen in a multiple-selection dialog (none when cancelled).
    void ChooseFiles(const CString& defaultName);
    // The name at the index, or null outside the list.
    const CString* GetFileName(int index) const;
    int GetFileCount() const { return int(m_fileNames.GetSize()); }
    // The project read from the file at the index, or null. A project file
    // that cannot be opened is reported; one that fails to read leaves
    // nothing behind and its archive error goes on to the caller.
    QLMProject* ImportFile(int index);
    // Takes each listed file in as a project library (the given one: a reload).
    virtual void Run(QLMProjectLib* lib);
    // The file Run was importing last (the one whose error ended it), or null.
    const CString* GetFileInProgress() const { return GetFileName(m_current); }

private:
    CStringArray m_fileNames;
    QLMKernelInterface* m_kernel = nullptr;
    int m_current = -1;
};

// Whether the name ends in the extension, ignoring case.
bool HasExtension(const CString& name, const char* extension);
