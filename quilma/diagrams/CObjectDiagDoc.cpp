#include "quilma/diagrams/CObjectDiagDoc.h"

#include "framework/core/CArchive.h"
#include "quilma/diagrams/CObjectDiagGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"
#include "quilma/graphics/CObiectGrafic.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CObjectDiagDoc, CGraficDoc)

CObjectDiagDoc::CObjectDiagDoc()
{
    m_cursorId = 1319;
    SetKindCode("OD");
}

CObjectDiagDoc::~CObjectDiagDoc()
{
    FreeObjects(m_otherSymbols);
}

void CObjectDiagDoc::DeleteContents()
{
    CGraficDoc::DeleteContents();
    FreeObjects(m_otherSymbols);
}

CObjectDiagGraphicalInfo* CObjectDiagDoc::GetKindGraphicalInfo() const
{
    return static_cast<CObjectDiagGraphicalInfo*>(m_settings);
}

CDocGraphicalInfo* CObjectDiagDoc::MakeGraphicalInfo()
{
    auto* settings = new CObjectDiagGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

void CObjectDiagDoc::StoreKindPart(CArchive& ar)
{
    CObjectDiagGraphicalInfo* s = GetKindGraphicalInfo();
    ar.WriteCount(m_otherSymbols.size());
    for (CObiectGrafic* object : m_otherSymbols)
        ar.WriteObject(object);
    WriteDiagramFont(ar, s->m_objectFont);
    ar << DWORD(s->m_objectTextColor);
    WriteDiagramFont(ar, s->m_classFont);
    ar << DWORD(s->m_classTextColor);
    WriteDiagramFont(ar, s->m_messageFont);
    ar << DWORD(s->m_objectColor) << DWORD(s->m_messageColor);
    WriteDiagramFont(ar, s->m_interactionObjectFont);
    ar << DWORD(s->m_interactionObjectTextColor);
    WriteDiagramFont(ar, s->m_furtherFont);
    ar << DWORD(s->m_furtherFontColor);
    WriteDiagramFont(ar, s->m_interactionMessageFont);
    ar << DWORD(s->m_interactionObjectColor) << DWORD(s->m_interactionMessageColor);
    ar << DWORD(s->m_otherBackground);
    for (WORD value : m_lifeline)
        ar << value;
    ar << WORD(m_interaction ? 1 : 0);
}

CDocGraphicalInfo* CObjectDiagDoc::LoadKindPart(CArchive& ar)
{
    m_loadedOther.clear();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
        m_loadedOther.push_back(static_cast<CObiectGrafic*>(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic))));
    auto* s = static_cast<CObjectDiagGraphicalInfo*>(MakeGraphicalInfo());
    ReadDiagramFont(ar, s->m_objectFont);
    SerializeColor(ar, s->m_objectTextColor);
    ReadDiagramFont(ar, s->m_classFont);
    SerializeColor(ar, s->m_classTextColor);
    ReadDiagramFont(ar, s->m_messageFont);
    SerializeColor(ar, s->m_objectColor);
    SerializeColor(ar, s->m_messageColor);
    ReadDiagramFont(ar, s->m_interactionObjectFont);
    SerializeColor(ar, s->m_interactionObjectTextColor);
    ReadDiagramFont(ar, s->m_furtherFont);
    SerializeColor(ar, s->m_furtherFontColor);
    ReadDiagramFont(ar, s->m_interactionMessageFont);
    SerializeColor(ar, s->m_interactionObjectColor);
    SerializeColor(ar, s->m_interactionMessageColor);
    SerializeColor(ar, s->m_otherBackground);
    for (WORD& value : m_loadedLifeline)
        ar >> value;
    WORD flag = 0;
    ar >> flag;
    m_loadedInteraction = flag == 1;
    return s;
}

void CObjectDiagDoc::CommitKindPart()
{
    FreeObjects(m_otherSymbols);
    m_otherSymbols = std::move(m_loadedOther);
    m_loadedOther.clear();
    for (CObiectGrafic* object : m_otherSymbols)
        if (object->GetDocument() != this)
            object->SetDocument(this);
    std::copy(std::begin(m_loadedLifeline), std::end(m_loadedLifeline), std::begin(m_lifeline));
    m_interaction = m_loadedInteraction;
}

void CObjectDiagDoc::DiscardKindPart()
{
    // What was read belongs to the reclaimer, which frees it.
    m_loadedOther.clear();
}
