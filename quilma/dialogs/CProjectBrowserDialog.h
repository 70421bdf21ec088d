#pragma once
// The base of the dialogs that list the projects found one folder below each
// folder of a ";"-separated list, with the description file beside the
// chosen one.

#include "framework/core/Collections.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"

class CProjectBrowserDialog : public CDialog
{
    DECLARE_DYNAMIC(CProjectBrowserDialog)
public:
    static constexpr UINT kList = 1382;
    static constexpr UINT kDescription = 1389;
    static constexpr UINT kPath = 1387;

    CProjectBrowserDialog(UINT nIDTemplate, CWnd* pParentWnd, const CString& folders);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CListCtrl& GetList() { return m_list; }
    CImageList& GetImageList() { return m_images; }
    const CStringArray& GetFoundFiles() const { return m_found; }

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The first "*.prj" file of each sub-folder of the folder.
    void SearchFolder(const CString& folder);

    CListCtrl m_list;
    CString m_folders;
    CStringArray m_found;
    CImageList m_images;
};
