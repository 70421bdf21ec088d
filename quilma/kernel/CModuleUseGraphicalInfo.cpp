/*
 * Extends the relation record with one more colour. Copying, exchange and archiving each let the
 * inherited relation helper do its part first and then handle the effective-use colour, so that
 * colour comes last in both file forms.
 */
#include "quilma/kernel/CModuleUseGraphicalInfo.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/ExchangeIO.h"

IMPLEMENT_SERIAL(CModuleUseGraphicalInfo, CGraphicalInfo, VERSIONABLE_SCHEMA | 1)

CModuleUseGraphicalInfo::CModuleUseGraphicalInfo()
{
    // Replaces the line colour set by the base constructor with pure green.
    SetLineColor(0x00FF00);
}

void CModuleUseGraphicalInfo::CopyFrom(CModuleUseGraphicalInfo* source)
{
    ASSERT(source != nullptr);
    if (source == nullptr)
        return;
    CopyRelationFrom(source);
    if (Passes(source, 32))
        m_effectiveUseColor = source->m_effectiveUseColor;
}

void CModuleUseGraphicalInfo::Transfer(CFile* file, BOOL storing, DWORD)
{
    TransferRelation(file, storing);
    if (storing)
        ExchangeIO::WriteDword(file, m_effectiveUseColor);
    else
        m_effectiveUseColor = ExchangeIO::ReadDword(file);
}

void CModuleUseGraphicalInfo::Serialize(CArchive& ar)
{
    SerializeRelation(ar);
    if (ar.IsStoring())
    {
        ar << LONG(1) << DWORD(m_effectiveUseColor);
        return;
    }
    // Checks this part's own version, which follows the relation part.
    ReadVersion(ar, 1);
    DWORD color = 0;
    ar >> color;
    m_effectiveUseColor = color;
}
