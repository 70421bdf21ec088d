/*
 * Searches folders for projects and shows the path and description of the selected one.
 * OnInitDialog splits the folder list, and SearchFolder adds at most one project per sub-folder to
 * m_found. A derived dialog such as COpenLibraryDialog then adds the rows, with an index into
 * m_found as item data, and OnItemChanged depends on that index.
 */
#include "quilma/dialogs/CProjectBrowserDialog.h"

#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/ModalHook.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CProjectBrowserDialog, CDialog)

BEGIN_MESSAGE_MAP(CProjectBrowserDialog, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, CProjectBrowserDialog::kList, OnItemChanged)
END_MESSAGE_MAP()

namespace
{

// The names in the folder, sorted, so that "the first found" is the same on every file system.
std::vector<fs::path> SortedEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    // Errors land in ec instead of being thrown: a missing or unreadable folder gives an empty
    // result, and a failure midway ends the loop with the names read so far.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

CProjectBrowserDialog::CProjectBrowserDialog(UINT nIDTemplate, CWnd* pParentWnd, const CString& folders)
    : CDialog(nIDTemplate, pParentWnd), m_folders(folders)
{
    // Created here rather than in OnInitDialog, so that a caller can add pictures through
    // GetImageList before the dialog runs.
    m_images.Create(32, 32, ILC_COLOR | ILC_MASK, 1, 1);
}

void CProjectBrowserDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL CProjectBrowserDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetImageList(&m_images, LVSIL_NORMAL);
    CWaitCursor wait;
    for (const CString& folder : AfxSplitFolderList(m_folders))
        SearchFolder(folder);
    return TRUE;
}

void CProjectBrowserDialog::SearchFolder(const CString& folder)
{
    std::error_code ec;
    for (const fs::path& entry : SortedEntries(folder.GetString()))
    {
        if (!fs::is_directory(entry, ec))
            continue;
        // The extension has to match exactly, case included. With a.prj and b.prj in one
        // sub-folder, the break leaves b.prj out.
        for (const fs::path& file : SortedEntries(entry))
            if (file.extension() == ".prj" && !fs::is_directory(file, ec))
            {
                m_found.Add(CString(file.string().c_str()));
                break;
            }
    }
}

void CProjectBrowserDialog::OnItemChanged(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
    {
        SetDlgItemText(kDescription, "");
        SetDlgItemText(kPath, "");
        return;
    }
    const int j = int(m_list.GetItemData(selected));
    // An index outside m_found leaves both fields as they were.
    if (j < 0 || j >= m_found.GetSize())
        return;
    const CString path = m_found[j];
    SetDlgItemText(kPath, path);
    // Cuts three letters and keeps the dot: /p/a/a.prj becomes /p/a/a.txt. SearchFolder takes in
    // nothing but names ending in ".prj", so the cut fits.
    const CString description = path.Left(path.GetLength() - 3) + "txt";
    struct stat status{};
    if (::stat(description.GetString(), &status) != 0)
    {
        SetDlgItemText(kDescription, "");
        return;
    }
    // Only a regular file is a description: reading a pipe or a device might never end.
    if (!S_ISREG(status.st_mode))
    {
        SetDlgItemText(kDescription, "");
        return;
    }
    try
    {
        CFile file(description, CFile::modeRead | CFile::shareDenyNone);
        // If fewer bytes arrive than this length, the exception below is reported to the user and
        // no partial text is shown.
        const ULONGLONG length = file.GetLength();
        std::string text(std::size_t(length), '\0');
        if (file.Read(text.data(), UINT(length)) != UINT(length))
            throw CFileException(CFileException::endOfFile, -1, description);
        SetDlgItemText(kDescription, text.c_str());
    }
    catch (CException& e)
    {
        AfxMessageBox(e.GetErrorMessage(), MB_ICONEXCLAMATION);
    }
}
