/*
 * Adapts a DlgInvariant to IConstraintDialog: the text is set before RunModal and read afterwards,
 * both through the dialog's m_expression.
 */
#pragma once
// The constraint editor as the property pages' handlers use it.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/ocl/ui/DlgInvariant.h"

class ShellConstraintDialog : public IConstraintDialog
{
public:
    ShellConstraintDialog(BOOL readOnly, QLMProjectEntity* entity, int kind, CWnd* parent);

    void SetExpression(const CString& text) override { m_dialog.m_expression = text; }
    CString GetExpression() override { return m_dialog.m_expression; }
    CString GetExpressionWithoutComments() override { return DlgInvariant::StripComments(m_dialog.m_expression); }
    // Any result but IDOK gives FALSE, so callers can tell an accepted text.
    BOOL RunModal() override { return m_dialog.DoModal() == IDOK; }

private:
    DlgInvariant m_dialog;
};
