// The application's services over all open diagrams.

#include "quilma/shell/CQuilmaApp.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/OwnedEntities.h"

void CQuilmaApp::LayoutAllDiagrams(const std::function<void(int)>& progress)
{
    // The entities by owner are found once for every diagram; the progress
    // counts the diagrams done.
    const OwnedEntities owned(GetKernel());
    const std::vector<CGraficDoc*> diagrams = GetOpenDiagrams();
    for (std::size_t i = 0; i < diagrams.size(); ++i)
    {
        diagrams[i]->UpdateFromModel(owned);
        if (progress)
            progress(int((i + 1) * 100 / diagrams.size()));
    }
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
