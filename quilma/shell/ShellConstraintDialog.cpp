/*
 * Passes the constructor's arguments on to the wrapped dialog, without opening it.
 */
#include "quilma/shell/ShellConstraintDialog.h"

ShellConstraintDialog::ShellConstraintDialog(BOOL readOnly, QLMProjectEntity* entity, int kind, CWnd* parent)
    : m_dialog(readOnly, entity, kind, parent)
{
}
