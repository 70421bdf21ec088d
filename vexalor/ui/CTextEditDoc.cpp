#include "vexalor/ui/CTextEditDoc.h"

#include "vexalor/ui/CTextEditView.h"

IMPLEMENT_DYNCREATE(CTextEditDoc, CDocument)

void CTextEditDoc::Serialize(CArchive& ar)
{
    POSITION pos = GetFirstViewPosition();
    if (auto* view = dynamic_cast<CTextEditView*>(GetNextView(pos))) view->SerializeText(ar);
}
