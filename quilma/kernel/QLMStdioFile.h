#pragma once
// A code file of a model entity: the framework's text file that can also
// list its name in the project's files tree, under "Header files" or
// "Source files", with the entity as the item's data. Reporting does not
// need the file to be open, so a project load lists the known code files
// without touching them.

#include "framework/core/CFile.h"

class QLMProjectEntity;

class QLMStdioFile : public CStdioFile
{
public:
    // The owner is required; it is not owned, it becomes the tree item's data.
    QLMStdioFile(QLMProjectEntity* owner, BOOL bHeader);

    using CStdioFile::Open;
    // With bReport, the name is reported first, even when the open then fails;
    // the open itself is the text file's.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError, BOOL bReport);
    // Lists the name in the files tree (a name already listed stays once).
    virtual void Report(const CString& fileName);

    BOOL IsHeader() const { return m_bHeader; }
    QLMProjectEntity* GetOwner() const { return m_pOwner; }

private:
    BOOL m_bHeader;
    QLMProjectEntity* m_pOwner;
};

// The network form of a path: the path itself on this platform.
CString ToNetworkPath(const CString& path);
