#pragma once
// The most-recently-used file list: a fixed number of slots, the newest first,
// kept in a profile section with one entry per slot ("File1".."FileN").

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <vector>

class CAppProfile;

// The most characters of a folder that a menu entry shows beside its file.
#define AFX_ABBREV_FILENAME_LEN 60

class CRecentFileList
{
public:
    // nStart: the number the first entry shows in a menu (0 counts as 1).
    // lpszEntryFormat names the entry of a slot from its 1-based number
    // ("File%d"). At most 16 slots.
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    // Slot access; an empty text is an unused slot.
    CString& operator[](int nIndex);
    const CString& operator[](int nIndex) const;

    // Puts a path at the front (moving it there when it is already listed);
    // a relative path is made absolute first. The oldest falls off the end.
    // A change is written to the profile at once.
    virtual void Add(LPCTSTR lpszPathName);
    // Removes a slot; the later ones move up and the last becomes empty; the
    // profile is written at once.
    virtual void Remove(int nIndex);

    // The text shown for a slot: only the file name when the file lies in the
    // given current folder, otherwise the name with its folder beside it,
    // shortened to the display length (AfxRecentDisplayName). FALSE for an
    // empty slot.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;

    // Read and write the profile section (the profile given by SetProfile,
    // else the application's). Writing sets the used slots' entries and
    // deletes the entries of empty slots.
    virtual void ReadList();
    virtual void WriteList();
    void SetProfile(CAppProfile* pProfile) { m_pProfile = pProfile; }

    // The entry name of slot nIndex (0-based): the format with the slot's number.
    CString GetEntryName(int nIndex) const;

    UINT m_nStart;
    int m_nSize;
    int m_nMaxDisplayLength;
    CString m_strSectionName;
    CString m_strEntryFormat;
    // The text of the menu's placeholder item, kept while entries replace it.
    CString m_strOriginal;

protected:
    CAppProfile* Profile() const;
    // Writes the list when there is a profile to write it to.
    void Store();

    std::vector<CString> m_arrNames;
    CAppProfile* m_pProfile = nullptr;
};

// A file's name with its folder beside it, "Shop.prj — /home/anna/models/shop",
// so that files of one name in different folders read apart. A folder longer
// than nMaxFolder characters keeps its start and its end around "…"; a
// character is never cut in half.
CString AfxRecentDisplayName(const CString& path, int nMaxFolder);
