// The application's services over all open diagrams.

#include "quilma/shell/CQuilmaApp.h"

#include "quilma/diagrams/CGraficDoc.h"

void CQuilmaApp::LayoutAllDiagrams()
{
    for (CGraficDoc* diagram : GetOpenDiagrams())
        diagram->UpdateFromModel();
}

void CQuilmaApp::ArrangeAllDiagrams()
{
    for (CGraficDoc* diagram : GetOpenDiagrams())
    {
        diagram->ArrangeDiagram();
        for (POSITION position = diagram->GetFirstViewPosition(); position != nullptr;)
        {
            CView* view = diagram->GetNextView(position);
            if (view != nullptr && view->IsWindowVisible())
                view->OnUpdate(nullptr, 0, nullptr);
        }
    }
}
