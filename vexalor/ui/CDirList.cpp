#include "vexalor/ui/CDirList.h"

#include "browsefile/vxlpriv.h"
#include "framework/ui/CWinApp.h"
#include "vexalor/engine/CompilerFolders.h"

#include <filesystem>
#include <vector>

CDirList::CDirList(LPCTSTR lpszSection, LPCTSTR lpszEntryFormat)
    : m_strSection(lpszSection ? lpszSection : ""), m_strEntryFormat(lpszEntryFormat ? lpszEntryFormat : "")
{
}

void CDirList::NormalizeDirectory(CString& strDir)
{
    if (strDir.IsEmpty()) return;
    // The project's own rule (NormalizePath), so both sides agree on duplicates.
    std::vector<char> buffer(strDir.GetString(), strDir.GetString() + strDir.GetLength() + 1);
    NormalizePath(buffer.data());
    CString result = buffer.data();
    if (result.GetLength() > 1 && result[result.GetLength() - 1] == '/') result = result.Left(result.GetLength() - 1);
    strDir = result;
}

void CDirList::SetProject(VxlProject* pProject, BOOL bPush)
{
    m_pProject = pProject;
    if (!m_pProject) return;
    if (bPush) {
        UpdateProject();
        return;
    }
    RemoveAll();
    for (int i = 0; i < m_pProject->GetDirectoryCount(); ++i) {
        CString dir = m_pProject->GetDirectory(i) ? m_pProject->GetDirectory(i) : "";
        NormalizeDirectory(dir);
        Add(dir);
    }
}

BOOL CDirList::AddDirectory(LPCTSTR lpszDir)
{
    CString wanted = lpszDir ? lpszDir : "";
    NormalizeDirectory(wanted);
    for (int i = 0; i < GetSize(); ++i) {
        CString have = GetAt(i);
        NormalizeDirectory(have);
        if (have == wanted) return FALSE;
    }
    // The project keeps its own rules (absolute folders only, a limited number).
    if (m_pProject) m_pProject->AddDirectory(lpszDir);
    Add(CString(lpszDir ? lpszDir : ""));
    return TRUE;
}

void CDirList::RemoveDirectory(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize()) return;
    if (m_pProject) {
        // The project holds the canonical form of the folder.
        CString dir = GetAt(nIndex);
        NormalizeDirectory(dir);
        m_pProject->RemoveDirectory(dir);
    }
    RemoveAt(nIndex);
}

void CDirList::MoveDirectory(int nFrom, int nTo)
{
    if (nFrom == nTo || nFrom < 0 || nFrom >= GetSize() || nTo < 0 || nTo >= GetSize()) return;
    CString dir = GetAt(nFrom);
    RemoveAt(nFrom);
    InsertAt(nTo, dir);
    UpdateProject();
}

void CDirList::UpdateProject()
{
    if (!m_pProject) return;
    m_pProject->RemoveAllDirectories();
    for (int i = 0; i < GetSize(); ++i) m_pProject->AddDirectory(GetAt(i));
}

void CDirList::GetDirectoryString(CString& str, char chSeparator, BOOL bPresentOnly) const
{
    str.Empty();
    for (int i = 0; i < GetSize(); ++i) {
        std::error_code ec;
        if (bPresentOnly && !std::filesystem::is_directory(GetAt(i).GetString(), ec)) continue;
        str += GetAt(i);
        str += chSeparator;
    }
}

void CDirList::LoadFromProfile()
{
    RemoveAll();
    CWinApp* app = AfxGetApp();
    if (!app || m_strSection.IsEmpty() || m_strEntryFormat.IsEmpty()) return;
    for (int n = 1;; ++n) {
        CString entry;
        entry.Format(m_strEntryFormat, n);
        CString dir = app->GetProfileString(m_strSection, entry, "");
        if (dir.IsEmpty()) break;
        AddDirectory(dir);
    }
    // A profile that never stored a list starts with the compiler's own
    // folders, written at once (a program that does not end normally keeps
    // them): a list stored later, even empty, is the user's. A mark left
    // without its list (SEEDED_MARK_ONLY) seeds again.
    if (GetSize() == 0 && app->GetProfileInt(m_strSection, SEEDED_ENTRY, 0) != SEEDED_WITH_LIST) {
        for (const std::string& folder : GetCompilerFolders()) AddDirectory(folder.c_str());
        SaveToProfile();
    }
}

void CDirList::SaveToProfile() const
{
    CWinApp* app = AfxGetApp();
    if (!app || m_strSection.IsEmpty() || m_strEntryFormat.IsEmpty()) return;
    app->WriteProfileString(m_strSection, nullptr, nullptr);
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        app->WriteProfileString(m_strSection, entry, GetAt(i));
    }
    app->WriteProfileInt(m_strSection, SEEDED_ENTRY, SEEDED_WITH_LIST);
}
