/*
 * Holds the defaults of use-case diagrams and carries changed settings over to the symbols on
 * show. RelayoutUseCases serves changes that affect the size of the use cases; the three
 * visibility methods each pass a line class and its flag to ApplyLineVisibility. Both ways do
 * nothing without a document and end by redrawing the first view.
 */
#include "quilma/diagrams/CUseCaseDiagGraphicalInfo.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/graphics/COMTUseCaseExtends.h"
#include "quilma/graphics/COMTUseCaseInclude.h"
#include "quilma/kernel/CGraphicalInfo.h"

IMPLEMENT_SERIAL(CUseCaseDiagGraphicalInfo, CDocGraphicalInfo, VERSIONABLE_SCHEMA | 37)

void CUseCaseDiagGraphicalInfo::ResetToDefaults()
{
    CDocGraphicalInfo::ResetToDefaults();
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    // The switches are ints used as flags, and by default they are on, so the three kinds of line
    // start out visible.
    m_firstFlag = m_actorFixedSize = m_automaticSize = 1;
    m_showCommunicates = m_showExtends = m_showInclude = 1;
    m_useCaseFont = MakeRecordFont(-12);
    m_furtherColor1 = white;
    m_useCaseTextColor = black;
    m_actorFont = MakeRecordFont(-12);
    m_actorTextColor = black;
    m_furtherColor2 = white;
    m_furtherFont1 = m_furtherFont2 = MakeRecordFont(-10);
    m_includeColor = m_extendsColor = black;
    m_furtherFont3 = MakeRecordFont(-10);
    m_communicatesColor = m_actorInheritanceColor = black;
}

void CUseCaseDiagGraphicalInfo::RelayoutUseCases()
{
    if (GetDocument() == nullptr)
        return;
    const std::vector<CObiectGrafic*> objects = GetDocument()->GetObjectArray();
    for (CObiectGrafic* object : objects)
        if (object->IsKindOf(RUNTIME_CLASS(COMTUseCase)))
        {
            // The centre is read first and handed back, so a use case that changes its size grows
            // or shrinks around the same point.
            const CPoint centre = object->GetCenter();
            object->Place(centre.x, centre.y);
        }
    // A separate pass, because line ends depend on the symbols they meet: recomputed earlier, a
    // line could end at the old outline of a use case not yet placed again. Objects that are no
    // relation lines give null and are skipped.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(*it))
            line->RecomputeEnds();
    GetDocument()->InvalidateFirstView(FALSE);
}

// Treats the lines of one class alike. With m_showExtends at 0, for example, each extends line and
// its label are hidden, while the other kinds keep their state.
void CUseCaseDiagGraphicalInfo::ApplyLineVisibility(CRuntimeClass* kind, int visible)
{
    if (GetDocument() == nullptr)
        return;
    const std::vector<CObiectGrafic*> objects = GetDocument()->GetObjectArray();
    for (CObiectGrafic* object : objects)
        if (object->IsKindOf(kind))
        {
            // The cast is unchecked, so kind must be a class derived from CRelatieGraficaCompusa.
            auto* line = static_cast<CRelatieGraficaCompusa*>(object);
            line->SetVisible(visible != 0);
            // A line may have no label; where there is one, it follows the line, or its text would
            // remain alone on the diagram.
            if (line->GetLabel() != nullptr)
                line->GetLabel()->SetVisible(visible != 0);
            line->RecomputeEnds();
        }
    GetDocument()->InvalidateFirstView(FALSE);
}

void CUseCaseDiagGraphicalInfo::ApplyCommunicatesVisibility()
{
    ApplyLineVisibility(RUNTIME_CLASS(COMTCommunicates), m_showCommunicates);
}

void CUseCaseDiagGraphicalInfo::ApplyExtendsVisibility()
{
    ApplyLineVisibility(RUNTIME_CLASS(COMTUseCaseExtends), m_showExtends);
}

void CUseCaseDiagGraphicalInfo::ApplyIncludeVisibility()
{
    ApplyLineVisibility(RUNTIME_CLASS(COMTUseCaseInclude), m_showInclude);
}
