/*
 * Gives the class diagram document its settings object and its part of the archive.
 * MakeGraphicalInfo creates the settings with defaults, and the getters hand out pointers into the
 * current ones, or null while there are none. Storing writes a version number and four parts;
 * loading reads the number and then follows the layout of that version, so both must keep the same
 * order.
 */
#include "quilma/diagrams/CClassDiagDoc.h"

#include "framework/core/CArchive.h"
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"

IMPLEMENT_DYNCREATE(CClassDiagDoc, CGraficDoc)

namespace
{
// Raise this when StoreKindPart changes what it writes, and give LoadKindPart a branch for it, or
// documents stored before will be read out of step.
constexpr LONG kClassVersion = 3;
// Fonts and values of the first layouts, read and dropped.
constexpr UINT kOldFontBlock = 8 * sizeof(LOGFONT) + 6 * sizeof(LONG);

void Skip(CArchive& ar, UINT bytes)
{
    // Reads through a small buffer: 600 bytes go as 256, 256 and 88. A short read throws, as the
    // archive ended early.
    BYTE buffer[256];
    while (bytes > 0)
    {
        const UINT n = bytes < sizeof buffer ? bytes : UINT(sizeof buffer);
        if (ar.Read(buffer, n) != n)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        bytes -= n;
    }
}
} // namespace

CClassDiagDoc::CClassDiagDoc()
{
    m_cursorId = 1311;
    SetKindCode("CD");
}

CClassDiagGraphicalInfo* CClassDiagDoc::GetKindGraphicalInfo() const
{
    return static_cast<CClassDiagGraphicalInfo*>(m_settings);
}

CClassGraphicalInfo* CClassDiagDoc::GetClassGraphicalInfo() const
{
    return m_settings != nullptr ? &GetKindGraphicalInfo()->m_classInfo : nullptr;
}

CRelationGraphicalInfo* CClassDiagDoc::GetInheritanceInfo() const
{
    return m_settings != nullptr ? &GetKindGraphicalInfo()->m_inheritanceInfo : nullptr;
}

CRelationGraphicalInfo* CClassDiagDoc::GetDerivationInfo() const
{
    return m_settings != nullptr ? &GetKindGraphicalInfo()->m_derivationInfo : nullptr;
}

void CClassDiagDoc::CreateGraphicalInfo()
{
    m_associationTool = TRUE;
    m_generalizationTool = TRUE;
    CGraficDoc::CreateGraphicalInfo();
}

CDocGraphicalInfo* CClassDiagDoc::MakeGraphicalInfo()
{
    m_associationTool = TRUE;
    m_generalizationTool = TRUE;
    auto* settings = new CClassDiagGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

void CClassDiagDoc::StoreKindPart(CArchive& ar)
{
    CClassDiagGraphicalInfo* settings = GetKindGraphicalInfo();
    ar << kClassVersion;
    settings->m_classInfo.Serialize(ar);
    settings->m_associationInfo.Serialize(ar);
    settings->m_inheritanceInfo.Serialize(ar);
    settings->m_derivationInfo.Serialize(ar);
}

CDocGraphicalInfo* CClassDiagDoc::LoadKindPart(CArchive& ar)
{
    LONG version = -1;
    ar >> version;
    CheckDiagramVersion(version, kClassVersion, "its class part is of a newer version.");
    // Starting from defaults gives the parts an older layout lacks a usable value.
    auto* settings = static_cast<CClassDiagGraphicalInfo*>(MakeGraphicalInfo());
    // The blocks follow the archive's order. Below version 2 come the font block, six flags and
    // six dropped values; version 2 has the font block, six dropped values, then the class and
    // association parts; version 3 has just the four parts.
    if (version < 3)
        Skip(ar, kOldFontBlock);
    if (version < 2)
    {
        LONG flags[6] = {};
        for (LONG& flag : flags)
            ar >> flag;
        CClassGraphicalInfo& info = settings->m_classInfo;
        info.SetPublicAttributes(int(flags[0]));
        info.SetProtectedAttributes(int(flags[1]));
        info.SetPrivateAttributes(int(flags[2]));
        info.SetPublicMethods(int(flags[3]));
        info.SetProtectedMethods(int(flags[4]));
        info.SetPrivateMethods(int(flags[5]));
    }
    if (version < 3)
        Skip(ar, 6 * sizeof(LONG));
    if (version >= 2)
    {
        settings->m_classInfo.Serialize(ar);
        settings->m_associationInfo.Serialize(ar);
    }
    if (version >= 3)
    {
        settings->m_inheritanceInfo.Serialize(ar);
        settings->m_derivationInfo.Serialize(ar);
    }
    return settings;
}
