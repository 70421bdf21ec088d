#pragma once
// The "Add-Ins" page of the Options sheet: the add-in manager's list with
// each add-in's start-up flag and state; it loads and unloads add-ins,
// registers a new add-in server from a file and removes add-ins. Every action
// takes effect at once on the manager (and a removal on the settings).

#include "framework/com/ComTypes.h"
#include "framework/core/CString.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CToolBarCtrl.h"

#include <vector>

struct DispInterfaceInfo;

class CAddInsPropertyPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CAddInsPropertyPage)
public:
    static constexpr UINT IDD = 356;
    static constexpr UINT kList = 1509;
    static constexpr UINT kDescription = 1510;
    static constexpr UINT kLoaded = 1511;
    static constexpr UINT kStartup = 1513;
    static constexpr UINT kPlaceholder = 1387;
    static constexpr UINT kToolBar = 1390;
    static constexpr UINT kNew = 32956;
    static constexpr UINT kDelete = 32957;
    static constexpr UINT kUp = 32958;
    static constexpr UINT kDown = 32959;

    CAddInsPropertyPage();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDestroy() override;

    CListCtrl& GetList() { return m_list; }
    CToolBarCtrl& GetToolBar() { return m_toolBar; }

    void OnLoadedClicked();
    void OnStartupClicked();
    void OnNewAddIn();
    void OnDeleteAddIn();
    void OnSelectionUp();
    void OnSelectionDown();

    // Runs the file's registration entry point, then reads the type library
    // it registered for the file: the classes whose default interface has
    // "Register" and "UnRegister" go into the list.
    static HRESULT RegisterAddInServer(LPCTSTR path, std::vector<CLSID>& classes);
    static BOOL HasMethod(const DispInterfaceInfo& info, LPCTSTR name);
    // Appends an add-in of the ProgID, named by its part before the first ".".
    static void AddAddIn(LPCTSTR progId);

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    int GetSelectedIndex() const;
    void FillList();
    void UpdateControls();
    void Select(int row);

    CListCtrl m_list;
    CToolBarCtrl m_toolBar;
    CImageList m_rowImages;
    CImageList m_headerImages;
};
