#pragma once
// Writes a project as one step that either happens whole or not at all: the
// diagram files and the project file are written under temporary names beside
// their targets and renamed over them once everything new is written, the
// project file last; files the previous save wrote and this one no longer
// needs are removed after that. A failure removes the temporary files and
// leaves every old file as it was.

#include "framework/core/CString.h"
#include "framework/core/Collections.h"
#include "quilma/kernel/QLMKernelId.h"

#include <functional>
#include <vector>

class CArchive;
class CDocument;

class ProjectFileSaver
{
public:
    struct Diagram
    {
        QLMKERNELID key = 0;
        CDocument* document = nullptr; // written through its Serialize
        CString elementName;
        CString extension; // ".der" ...
        CString fileName; // chosen by ChooseNames
    };

    // previousNames: the diagram-file list of the last save, by key.
    ProjectFileSaver(const CString& folder, std::vector<std::pair<QLMKERNELID, CString>> previousNames);

    // A file name made from an element name: "/" and NUL become "_".
    static CString MakePlainName(const CString& elementName);
    // The element name, a suffix and the extension: no suffix when the name
    // is free, else the first of 0, 1, 2 ... that is. A name is taken when
    // this save chose it already, or a file of that name exists that the
    // previous save did not write. A diagram keeps its previous name when
    // that name is still one of its own and free.
    void ChooseNames(std::vector<Diagram>& diagrams);
    // Writes the diagrams, then the project file (writeProject fills its
    // archive), then renames them all into place and removes the previous
    // save's files that no diagram uses now. FALSE when anything failed
    // before the renaming: nothing old changed then.
    BOOL Save(std::vector<Diagram>& diagrams, const CString& projectFileName,
              const std::function<void(CArchive&)>& writeProject);

    // For tests: answers TRUE for a path whose writing must fail.
    static std::function<bool(const CString& path)>& FailWriteSeam();

private:
    bool IsTaken(const CString& name, const std::vector<CString>& chosen) const;
    BOOL WriteTemporary(const CString& target, const std::function<void(CArchive&)>& write, CString& temporary);

    CString m_folder;
    std::vector<std::pair<QLMKERNELID, CString>> m_previous;
};
