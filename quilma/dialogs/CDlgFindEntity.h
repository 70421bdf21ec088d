#pragma once
// The modeless "Find" dialog: finds entities by name pattern and kind in the
// open project, in the loaded libraries or in both, lists them by path and
// kind, and shows a listed one in its diagram. The names and targets
// searched are remembered in the profile ("FindHistory"). Each row keeps
// its entity's identifier: a row whose entity was deleted since does
// nothing. The dialog deletes itself when its window goes.

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CToolTipCtrl.h"
#include "quilma/kernel/QLMKernelId.h"

class CDlgFindEntity : public CDialog
{
    DECLARE_DYNAMIC(CDlgFindEntity)
public:
    static constexpr UINT IDD = 323;
    static constexpr UINT kName = 1406;
    static constexpr UINT kKind = 1407;
    static constexpr UINT kTarget = 1408;
    static constexpr UINT kBrowse = 1409;
    static constexpr UINT kStop = 1410;
    static constexpr UINT kRecurse = 1411;
    static constexpr UINT kProject = 1412;
    static constexpr UINT kLibraries = 1413;
    static constexpr UINT kBoth = 1414;
    static constexpr UINT kResults = 1415;
    static constexpr UINT kStatus = 1416;
    static constexpr UINT kWildcard = 1538;
    static constexpr UINT kCase = 1539;
    static constexpr int kMaxHistory = 100;
    enum Scope
    {
        kScopeProject = 0,
        kScopeLibraries = 1,
        kScopeBoth = 2,
    };

    // Creates the modeless window (parent: null from the command).
    explicit CDlgFindEntity(CWnd* pParentWnd = nullptr);

    // The text the browser's Find hands to the next dialog that opens: the
    // path of the browser's selected entity; it becomes the target.
    static void SetFindText(const CString& text);
    static CString GetFindText();
    // The case choice kept while the program runs (not stored).
    static BOOL GetLastCaseChoice();
    static void ResetLastCaseChoice();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "&Find": searches and lists; the dialog stays open.
    void OnOK() override;
    // "&Close" or Escape: the histories go to the profile, the window goes.
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;

    void OnBrowse();
    void OnScopeProject();
    void OnScopeLibraries();
    void OnScopeBoth();
    void OnStop() {}
    void OnResultsDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnResultsColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    // Sorts the rows by the column's text, ascending, with case.
    void SortResults(int column);
    // Shows the entity of the row in its diagram; nothing for a gone entity.
    void ShowRow(int row);

    CListCtrl& GetResults() { return m_results; }
    CComboBox& GetNameCombo() { return m_name; }
    CComboBox& GetKindCombo() { return m_kind; }
    CComboBox& GetTargetCombo() { return m_target; }
    int GetScope() const { return m_scope; }
    CString GetTipText() const { return m_tipText; }

private:
    // Puts the text at the top of the combo (an older entry of the same text,
    // in any case, goes) and keeps at most kMaxHistory entries.
    static void PushHistory(CComboBox& combo, const CString& text);
    static void ReadHistory(CComboBox& combo, const char* value);
    static void WriteHistory(CComboBox& combo, const char* value);
    void UpdateTip();
    void SetScope(int scope);

    CListCtrl m_results;
    CComboBox m_kind;
    CComboBox m_name;
    CComboBox m_target;
    int m_recurse = FALSE;
    int m_caseSensitive = FALSE;
    int m_wildcard = TRUE;
    QLMKERNELID m_chosenTarget = 0;
    CToolTipCtrl m_tip;
    CString m_tipText;
    int m_scope = kScopeProject;
    CSize m_minimum{0, 0};

    DECLARE_MESSAGE_MAP()
};
