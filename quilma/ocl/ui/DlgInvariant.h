#pragma once
// The modal editor of one OCL constraint of a model element: the expression
// in an OCL editor, a history of earlier expressions, the element's analysis
// on demand or after every edit with the errors marked in the text, and the
// translation or the error report below.

#include "framework/ui/CDialog.h"
#include "framework/ui/EventSinkMap.h"
#include "quilma/dialogs/CSpComboBox.h"
#include "quilma/dialogs/controls/CSXButton.h"
#include "quilma/ocl/OclMark.h"
#include "quilma/ocl/ui/CORichEdit.h"

#include <vector>

class QLMProjectEntity;
class QLMSemanticInfo;
class QLMType;

class DlgInvariant : public CDialog
{
    DECLARE_DYNAMIC(DlgInvariant)
public:
    static constexpr UINT IDD = 342;
    static constexpr UINT kHistory = 1508;
    static constexpr UINT kDelete = 1530;
    static constexpr UINT kType = 1528;
    static constexpr UINT kExpressionEditor = 1446;
    static constexpr UINT kTranslationLabel = 1093;
    static constexpr UINT kDisableCheck = 1449;
    static constexpr UINT kTranslationEditor = 1447;
    static constexpr UINT kCheck = 1448;
    static constexpr UINT kDeleteCurrent = 7666;
    static constexpr UINT kDeleteAll = 7667;
    static constexpr UINT kDeleteBitmap = 290;

    // Modes: what the dialog edits.
    enum
    {
        classInvariant = 0,
        precondition = 1,
        postcondition = 2,
        stateInvariant = 3,
        transitionPrecondition = 4,
        transitionPostcondition = 5
    };

    DlgInvariant(BOOL readOnly, QLMProjectEntity* element, int mode, CWnd* pParentWnd = nullptr);

    // The text with its "//" line comments blanked: each character keeps its
    // index as long as the comment ends with a line end.
    static CString StripComments(const CString& text);

    // Where the analysis's marks go in the editor, as (column, row): rows
    // end at each line end; a mark just past a name moves back onto it. A
    // mark outside the expression's lines is reported and left out.
    static std::vector<CPoint> MarkPlaces(const CString& expression, const OclMarkList& marks);

    // The text with every line longer than the columns broken after its last
    // blank that fits (or at the columns when none does), lines ending "\r\n".
    static CString WrapLines(const CString& text, int columns);

    // The size every new dialog takes (0, 0 before the first), and the
    // rounding toggle of odd heights; shared by all dialogs.
    static CSize GetLastSize();
    static void ResetSharedState();

    // The expression: set before showing, the editor's text after "&Ok".
    CString m_expression;

    CORichEdit& GetExpressionEditor() { return m_expressionEditor; }
    CORichEdit& GetTranslationEditor() { return m_translationEditor; }
    CSpComboBox& GetHistoryBox() { return m_history; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape cancels the dialog even while the keyboard is in an OCL editor
    // (the editors want every other key).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy) override;

    void OnCheck();
    void OnSelchangeHistory();
    void OnDeleteButton();
    void OnDeleteCurrent();
    void OnDeleteAll();
    void OnModifiedExpression();
    void OnContextInfo();

private:
    void FillHistory();
    // Runs the mode's analysis on the expression.
    void Analyse(CString& result, CString& warnings, CString& translation, OclMarkList& marks, QLMType*& type);
    // Moves the child's edges by the amounts (client coordinates).
    void MoveEdges(CWnd* child, int left, int top, int right, int bottom);
    CSize MinimumSize() const;
    // Shows the text in the translation editor, wrapped to its width, from its start.
    void ShowReport(const CString& report);

    BOOL m_readOnly;
    QLMProjectEntity* m_element;
    QLMSemanticInfo* m_record = nullptr;
    int m_mode;
    CSpComboBox m_history;
    CSXButton m_deleteButton;
    CORichEdit m_expressionEditor;
    CORichEdit m_translationEditor;
    CSize m_initialSize;
    CSize m_frameSize;
    BOOL m_initialised = FALSE;

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};
