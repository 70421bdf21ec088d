#pragma once
// The undo or redo list: the commands in the order the next steps would take
// them; the row the user goes to (a click, a Shift+click, the arrow keys,
// Home, End) picks it and every row above it, those rows alone stay
// highlighted, and OK undoes or redoes that many.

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
    void OnItemChangedList(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // Highlights the rows from the first to the row gone to, and shows and
    // keeps their count.
    void PickThroughCurrentRow();

    int m_selected = 0;
    bool m_shown = false;   // the rows are in and the user may pick
    bool m_picking = false; // the highlighting is being set to the pick
    int m_kind;
    const CmdCommandList& m_commands;
    CListCtrl m_list;

    DECLARE_MESSAGE_MAP()
};
