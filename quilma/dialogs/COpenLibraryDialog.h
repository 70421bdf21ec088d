#pragma once
// "Open Library": the projects found below the library folders, except the
// open project; the chosen one opens as a library of the open project.

#include "quilma/dialogs/CDialogResizer.h"
#include "quilma/dialogs/CProjectBrowserDialog.h"

class LibraryManager;
class QLMKernelInterface;

class COpenLibraryDialog : public CProjectBrowserDialog
{
    DECLARE_DYNAMIC(COpenLibraryDialog)
public:
    static constexpr UINT IDD = 305;
    static constexpr UINT kGraphical = 1384;
    static constexpr UINT kSourceCode = 1385;
    static constexpr UINT kOpen = 1383;
    // The picture the caller puts into the image list for every library.
    static constexpr UINT kLibraryIcon = 297;

    COpenLibraryDialog(const CString& folders, QLMKernelInterface& kernel, LibraryManager& libraries,
                       CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOpen();
    // The list takes the room; the window stays at least its first size.
    void OnSize(UINT nType, int cx, int cy) override;

protected:
    void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    QLMKernelInterface& m_kernel;
    LibraryManager& m_libraries;
    CDialogResizer m_resizer;
};
