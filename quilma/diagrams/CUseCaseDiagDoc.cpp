#include "quilma/diagrams/CUseCaseDiagDoc.h"

#include "framework/core/CArchive.h"
#include "quilma/diagrams/CUseCaseDiagGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"

IMPLEMENT_DYNCREATE(CUseCaseDiagDoc, CGraficDoc)

namespace
{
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
    if (version > kUseCaseVersion)
        ThrowDamagedDiagram("its use-case part is of a newer version.");
    return MakeGraphicalInfo();
}
