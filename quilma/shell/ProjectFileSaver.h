#pragma once
// Writes a project as one step that either happens whole or not at all: the
// diagram files and the project file are written under temporary names beside
// their targets; a journal naming them is then written and committed by a
// rename, and the temporaries are renamed over their targets, the project
// file last; files the previous save wrote and this one no longer needs are
// removed after that, except the files the open could not read (Keep), which
// a save into another folder copies there as they are (Carry). A
// failure before the commit removes the temporary files and leaves every old
// file as it was; a crash after it is finished from the journal by the next
// open or save, so the folder holds the old project or the new one, never a
// mix.

#include "framework/core/CString.h"
#include "framework/core/Collections.h"
#include "quilma/kernel/QLMKernelId.h"

#include <functional>
#include <string>
#include <vector>

class CArchive;
class CException;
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
    // A file of the folder the open could not read, under its name there:
    // no diagram gets the name and no save removes the file. Given before
    // ChooseNames.
    void Keep(const CString& name) { m_kept.push_back(name); }
    // For a file kept by a save into another folder: the name, unless a
    // file kept already has it or a file of it is in the folder that the
    // previous save did not write, then the name with the first free number
    // before its extension.
    CString FreeName(const CString& name) const;
    // Copies the file at the source path byte for byte into the folder under
    // the name given to Keep, with the other files of the save: a copy that fails
    // fails the save, naming the file and why.
    void Carry(const CString& source, const CString& name) { m_carried.emplace_back(source, name); }
    // Writes the diagrams, then the project file (writeProject fills its
    // archive), then renames them all into place and removes the previous
    // save's files that no diagram uses now. FALSE when anything failed
    // before the renaming: nothing old changed then.
    BOOL Save(std::vector<Diagram>& diagrams, const CString& projectFileName,
              const std::function<void(CArchive&)>& writeProject);

    // Finishes a save of the project file in the folder that was committed
    // but interrupted (its journal is there): TRUE when all of it is done,
    // FALSE when there was none or a move failed (the journal stays then).
    // Why the last Save failed, naming the file: "" after one that worked.
    const CString& GetFailure() const { return m_failure; }

    static BOOL FinishCommitted(const CString& folder, const CString& projectFileName);
    // Whether a committed save of the project file waits in the folder to be finished.
    static BOOL HasCommitted(const CString& folder, const CString& projectFileName);

    // Removes what an interrupted save of the project file left in the folder
    // (see RemoveTemporaries), unless a committed save still waits there to
    // be finished: its temporaries are the new project then. diagramFiles:
    // the project's diagram files, as its file lists them. TRUE when it
    // removed something, so that an interrupted save was undone.
    static BOOL RemoveLeftovers(const CString& folder, const CString& projectFileName,
                                const std::vector<CString>& diagramFiles);

    // For tests: answers TRUE for a path whose writing must fail.
    static std::function<bool(const CString& path)>& FailWriteSeam();
    // For tests: asked once everything new is written, after the commit and
    // after each step that follows it; TRUE stops the save there, as a crash
    // would.
    static std::function<bool()>& StopSeam();

private:
    BOOL WriteJournal(const CString& projectFileName, const std::vector<CString>& moves,
                      const std::vector<CString>& removals);
    // Removes the temporaries that an interrupted save left in the folder:
    // only the project file's, its journal's and those of the named diagram
    // files (each file's side file of ".~new"), never another file that ends
    // so. TRUE when it removed something.
    static BOOL RemoveTemporaries(const CString& folder, const CString& projectFileName,
                                  const std::vector<CString>& diagramFiles);
    static bool IsOwnTemporary(const CString& folder, const std::string& name, const CString& projectFileName,
                               const std::vector<CString>& diagramFiles);
    bool IsTaken(const CString& name, const std::vector<CString>& chosen) const;
    BOOL WriteTemporary(const CString& target, const std::function<void(CArchive&)>& write, CString& temporary);
    void NoteFailure(const CException& error, const CString& target);

    CString m_folder;
    std::vector<std::pair<QLMKERNELID, CString>> m_previous;
    std::vector<CString> m_kept;
    std::vector<std::pair<CString, CString>> m_carried; // source, name
    CString m_failure;
};
