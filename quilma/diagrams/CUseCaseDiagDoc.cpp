/*
 * Sets up use-case diagrams and their file part. The settings never reach the file: StoreKindPart
 * writes a version number, and LoadKindPart checks it and returns fresh defaults. Symbols get the
 * look through GetUseCaseDiagramLook, which copies it out of the settings.
 */
#include "quilma/diagrams/CUseCaseDiagDoc.h"

#include "framework/core/CArchive.h"
#include "quilma/diagrams/CUseCaseDiagGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"

IMPLEMENT_DYNCREATE(CUseCaseDiagDoc, CGraficDoc)

namespace
{
// Written on storing and used as the limit on loading. It is a LONG on both sides, so its size in
// the file agrees.
constexpr LONG kUseCaseVersion = 1;
}

CUseCaseDiagDoc::CUseCaseDiagDoc()
{
    m_cursorId = 900;
    SetKindCode("UCD");
}

CUseCaseDiagGraphicalInfo* CUseCaseDiagDoc::GetKindGraphicalInfo() const
{
    return static_cast<CUseCaseDiagGraphicalInfo*>(m_settings);
}

BOOL CUseCaseDiagDoc::GetUseCaseDiagramLook(UseCaseDiagramLook& look)
{
    CUseCaseDiagGraphicalInfo* s = GetKindGraphicalInfo();
    // Without settings the caller's structure stays untouched, so its contents count only after
    // TRUE.
    if (s == nullptr)
        return FALSE;
    look.actorFixedSize = s->m_actorFixedSize;
    look.automaticSize = s->m_automaticSize;
    look.useCaseFont = s->m_useCaseFont;
    look.useCaseTextColor = s->m_useCaseTextColor;
    look.actorFont = s->m_actorFont;
    look.actorTextColor = s->m_actorTextColor;
    look.includeColor = s->m_includeColor;
    look.extendsColor = s->m_extendsColor;
    look.communicatesColor = s->m_communicatesColor;
    look.actorInheritanceColor = s->m_actorInheritanceColor;
    return TRUE;
}

CDocGraphicalInfo* CUseCaseDiagDoc::MakeGraphicalInfo()
{
    auto* settings = new CUseCaseDiagGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

void CUseCaseDiagDoc::StoreKindPart(CArchive& ar)
{
    ar << kUseCaseVersion;
}

CDocGraphicalInfo* CUseCaseDiagDoc::LoadKindPart(CArchive& ar)
{
    LONG version = -1;
    ar >> version;
    // Checked before any settings are made, so a version that is refused leaves no object behind.
    CheckDiagramVersion(version, kUseCaseVersion, "its use-case part is of a newer version.");
    return MakeGraphicalInfo();
}
