#include "quilma/dialogs/DLGTypeSheets.h"

#include "framework/ui/CWinApp.h"
#include "quilma/dialogs/DLGEnumeratedTypeSheet.h"
#include "quilma/dialogs/DLGSubdomainSheet.h"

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
