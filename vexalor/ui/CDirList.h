#pragma once
// The include folders: an ordered list of folder names, kept in step with
// the open project's folders and remembered in the profile ("Dir1", "Dir2"
// ... of its section). The analysis receives it as one string, each folder
// followed by a separator byte.

#include "framework/core/CArray.h"
#include "framework/core/CString.h"

class VxlProject;

class CDirList : public CStringArray
{
public:
    CDirList(LPCTSTR lpszSection, LPCTSTR lpszEntryFormat);

    // The canonical form of a folder: "/" separators, runs of them collapsed
    // (two at the very start stay), no trailing "/" except on the root.
    static void NormalizeDirectory(CString& strDir);

    // Binds the project (or none). With bPush the project takes the list's
    // folders; otherwise the list takes the project's.
    void SetProject(VxlProject* pProject, BOOL bPush);
    VxlProject* GetProject() const { return m_pProject; }
    // Appends the folder as given; FALSE when an equal folder (in canonical
    // form, compared exactly) is already there.
    BOOL AddDirectory(LPCTSTR lpszDir);
    const CString& GetDirectory(int nIndex) const { return GetAt(nIndex); }
    void RemoveDirectory(int nIndex);
    void MoveDirectory(int nFrom, int nTo);
    // The project's folders become the list's, in order.
    void UpdateProject();
    // Each folder followed by the separator; empty for an empty list.
    // bPresentOnly leaves out the folders that are no folder on this machine
    // (a project made elsewhere keeps them, the parse cannot use them).
    void GetDirectoryString(CString& str, char chSeparator, BOOL bPresentOnly = FALSE) const;

    // The profile value that records that the list was seeded: the list
    // stored beside it is complete (SEEDED_WITH_LIST), or only the mark was
    // written (SEEDED_MARK_ONLY, by earlier versions at start-up).
    static constexpr const char* SEEDED_ENTRY = "Seeded";
    static constexpr int SEEDED_MARK_ONLY = 1;
    static constexpr int SEEDED_WITH_LIST = 2;

    // The profile section: read up to the first missing or empty entry
    // (duplicates dropped); written anew from the list. A section never
    // seeded with its list, with no folder stored, takes the compiler's
    // search folders and stores them at once.
    void LoadFromProfile();
    void SaveToProfile() const;

private:
    VxlProject* m_pProject = nullptr;
    CString m_strSection;
    CString m_strEntryFormat;
};
