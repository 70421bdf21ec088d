#include "quilma/diagrams/CStateDiagDoc.h"

#include "framework/core/CArchive.h"
#include "quilma/diagrams/CStateDiagGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"
#include "quilma/graphics/CObiectGrafic.h"

IMPLEMENT_DYNCREATE(CStateDiagDoc, CGraficDoc)

CStateDiagDoc::CStateDiagDoc()
{
    m_cursorId = 1312;
    SetKindCode("SD");
}

CStateDiagGraphicalInfo* CStateDiagDoc::GetKindGraphicalInfo() const
{
    return static_cast<CStateDiagGraphicalInfo*>(m_settings);
}

CDocGraphicalInfo* CStateDiagDoc::MakeGraphicalInfo()
{
    auto* settings = new CStateDiagGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

void CStateDiagDoc::StoreKindPart(CArchive& ar)
{
    CStateDiagGraphicalInfo* s = GetKindGraphicalInfo();
    WriteDiagramFont(ar, s->m_stateFont);
    ar << DWORD(s->m_stateTextColor);
    WriteDiagramFont(ar, s->m_stateInfoFont);
    ar << DWORD(s->m_stateInfoColor);
    WriteDiagramFont(ar, s->m_transitionFont);
    WriteColorWords(ar, s->m_stateColor);
    WriteColorWords(ar, s->m_transitionColor);
    ar << m_reserved;
}

CDocGraphicalInfo* CStateDiagDoc::LoadKindPart(CArchive& ar)
{
    auto* s = static_cast<CStateDiagGraphicalInfo*>(MakeGraphicalInfo());
    ReadDiagramFont(ar, s->m_stateFont);
    SerializeColor(ar, s->m_stateTextColor);
    ReadDiagramFont(ar, s->m_stateInfoFont);
    SerializeColor(ar, s->m_stateInfoColor);
    ReadDiagramFont(ar, s->m_transitionFont);
    s->m_stateColor = ReadColorWords(ar);
    s->m_transitionColor = ReadColorWords(ar);
    ar >> m_loadedReserved;
    return s;
}

LOGFONT CStateDiagDoc::GetStateFont()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateFont : IGraficDoc::GetStateFont();
}

COLORREF CStateDiagDoc::GetStateFontColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateTextColor : IGraficDoc::GetStateFontColor();
}

COLORREF CStateDiagDoc::GetStateColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateColor : IGraficDoc::GetStateColor();
}

LOGFONT CStateDiagDoc::GetStateInfoFont()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateInfoFont : IGraficDoc::GetStateInfoFont();
}

COLORREF CStateDiagDoc::GetStateInfoColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateInfoColor : IGraficDoc::GetStateInfoColor();
}

LOGFONT CStateDiagDoc::GetTransitionFont()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_transitionFont : IGraficDoc::GetTransitionFont();
}

COLORREF CStateDiagDoc::GetTransitionColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_transitionColor : IGraficDoc::GetTransitionColor();
}

BOOL CStateDiagDoc::DeleteSelection(IGraficView* view, CDC* dc)
{
    if (m_selection.empty())
        return TRUE;
    const std::vector<CObiectGrafic*> chosen = m_selection;
    for (CObiectGrafic* object : chosen)
        object->Deselect();
    m_selection.clear();
    BOOL result = TRUE;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
    {
        CObiectGrafic* object = *it;
        // One deleted earlier may have taken this one with it.
        if (IndexOf(object) < 0 || object->IsEditing())
            continue;
        object->Select();
        m_selection.assign(1, object);
        if (!CGraficDoc::DeleteSelection(view, dc))
            result = FALSE;
    }
    return result;
}
