#pragma once
// The read of a project file beside the open project (a library, an
// import): the facade holds the file's version text while the readers run
// and its own again afterwards; the project read keeps the open project's
// stereotypes and class-wizard record; a read that fails leaves nothing
// behind (what it made is freed, its stereotypes leave the manager).

#include "framework/core/CString.h"

#include <vector>

class CArchive;
class CObject;
class QLMProject;

class SideProjectRead
{
public:
    SideProjectRead();
    ~SideProjectRead();
    SideProjectRead(const SideProjectRead&) = delete;
    SideProjectRead& operator=(const SideProjectRead&) = delete;

    // The version text, which the facade then holds until the read ends.
    CString ReadVersion(CArchive& ar);
    // The project object, read on a large stack (see DeepArchive); a null one
    // raises the archive's error.
    QLMProject* ReadProject(CArchive& ar);
    // The read is complete: what it made stays.
    void Succeeded() { m_succeeded = true; }

    // Nested side reads (a library that links the libraries it uses) are
    // bounded; a read past the bound raises the archive's error.
    static constexpr int kMaxDepth = 16;

private:
    unsigned long long m_mark = 0;
    CString m_version;
    std::vector<CObject*> m_stereotypes;
    bool m_succeeded = false;
};
