#pragma once
// The undo or redo list: the commands in the order the next steps would take
// them; a click on a row picks it and every row above it, and OK undoes or
// redoes that many.

#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "quilma/commands/CmdMacro.h"

class DLGCommandList : public CDialog
{
    DECLARE_DYNAMIC(DLGCommandList)
public:
    static constexpr UINT IDD = 331;
    static constexpr UINT kList = 1109;
    static constexpr UINT kStatus = 1432;

    // Kind 0 the undo list, otherwise the redo list.
    DLGCommandList(int kind, const CmdCommandList& commands, CWnd* pParentWnd = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // How many commands the user picked (0 until a row is clicked).
    int GetSelectedCount() const { return m_selected; }
    CListCtrl& GetList() { return m_list; }

protected:
    void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);

private:
    int m_selected = 0;
    int m_kind;
    const CmdCommandList& m_commands;
    CListCtrl m_list;

    DECLARE_MESSAGE_MAP()
};
