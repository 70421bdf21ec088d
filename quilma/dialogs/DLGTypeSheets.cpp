/*
 * Runs each dialog modally and turns its result into 1 or 0 for the caller; a null type gives 0
 * without a dialog.
 */
#include "quilma/dialogs/DLGTypeSheets.h"

#include "framework/ui/CWinApp.h"
#include "quilma/dialogs/DLGEnumeratedTypeSheet.h"
#include "quilma/dialogs/DLGSubdomainSheet.h"
#include "quilma/dialogs/DLGTextDialog.h"

int DLGTypeSheets::EditLiterals(QLMEnumeratedType* type)
{
    if (type == nullptr)
        return 0;
    DLGEnumeratedTypeSheet sheet(type, AfxGetMainWnd());
    return sheet.DoModal() == IDCANCEL ? 0 : 1;
}

int DLGTypeSheets::EditRange(QLMSubdomainType* type)
{
    if (type == nullptr)
        return 0;
    DLGSubdomainSheet sheet(type, AfxGetMainWnd());
    return sheet.DoModal() == IDCANCEL ? 0 : 1;
}

int DLGTypeSheets::EditText(BOOL readOnly, const CString& title, CString& text)
{
    DLGTextDialog dialog(readOnly ? 1 : 0, title, AfxGetMainWnd());
    dialog.m_text = text;
    if (dialog.DoModal() != IDOK)
        return 0;
    // The caller's text changes only after OK on an editable text; OK on a read-only one still
    // returns 1.
    if (!readOnly)
        text = dialog.m_text;
    return 1;
}
