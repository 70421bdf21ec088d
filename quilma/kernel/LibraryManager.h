#pragma once
// The open libraries: opened read-only under numbers from the shared pool,
// found in the folders of the profile value "Library files", linked to the
// projects that use them, listed under the browser's "Libraries" item.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/ProjectManagerTemplate.h"

#include <set>

class LibraryManager : public ProjectManagerTemplate<Library>, public ILibraryManager
{
public:
    LibraryManager() = default;
    ~LibraryManager() override;

    // Flags: bit 0 opens the library's diagram documents too.
    // The position of the library (a new one loaded and numbered); -1 when
    // no number is free or the file cannot be read.
    int AddLibrary(const CString& path, int flags);
    // The open library of the same file title, or the file opened, marked,
    // linked to what it uses and listed; null (after saying why) otherwise.
    Library* OpenLibrary(const CString& path, int flags);
    // Opens and binds every library the container's project uses; FALSE
    // after the first that cannot be found, opened or bound.
    bool LinkLibraries(Project* container, int flags);
    bool CloseLibrary(WORD number);
    void CloseAll();
    void RebuildTree();
    // The path of the file in a sub-folder of a listed folder; empty when none.
    CString FindLibraryFile(const CString& fileName);
    bool IsLibraryId(QLMKERNELID id);

    // ---- ILibraryManager
    QLMProjectEntity* FindLibraryForId(QLMKERNELID id) override;
    void AppendLibraryIds(CArray<QLMKERNELID, QLMKERNELID>& ids) override;
    void AppendLibraryProjects(std::vector<QLMProject*>& projects) override;
    // The open project's libraries, with their documents.
    BOOL LinkLibraries() override;
    bool Accept(Visitor* visitor) override;
    void ForgetTreeItems() override;

    // Libraries that use libraries are opened at most this deep.
    static constexpr int kMaxDepth = 16;

private:
    void ShowMessage(const CString& text);
    void SetStatus(const CString& text);
    // The open project's delegates of the library forget its classes.
    void UnbindDelegates(WORD number);
    // Closes the library unless an OpenLibrary is still building it.
    void CloseUnlessBuilding(WORD number);

    QLMTreeItem m_librariesItem = nullptr;
    int m_depth = 0;
    std::set<WORD> m_building;
};
