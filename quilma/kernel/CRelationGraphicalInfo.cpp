/*
 * Carries a relation line's visible flag and colour through attribute copying, the CFile exchange
 * and the CArchive. The public CopyFrom, Transfer and Serialize only forward to the protected
 * relation functions, which run the CGraphicalInfo part first when they read or write. Neither
 * format tags its fields, so reading must follow the writing order: flag, then colour.
 */
#include "quilma/kernel/CRelationGraphicalInfo.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/ExchangeIO.h"

IMPLEMENT_SERIAL(CRelationGraphicalInfo, CGraphicalInfo, VERSIONABLE_SCHEMA | 1)

CRelationGraphicalInfo::CRelationGraphicalInfo() = default;

void CRelationGraphicalInfo::CopyRelationFrom(CRelationGraphicalInfo* source)
{
    // Each attribute is asked for under its own code, so one can be taken over while the target
    // keeps its other value.
    if (Passes(source, 20))
        m_visible = source->m_visible;
    if (Passes(source, 21))
        m_lineColor = source->m_lineColor;
}

void CRelationGraphicalInfo::CopyFrom(CRelationGraphicalInfo* source)
{
    ASSERT(source != nullptr);
    if (source != nullptr)
        CopyRelationFrom(source);
}

void CRelationGraphicalInfo::TransferRelation(CFile* file, BOOL storing)
{
    // The base part is given version 1 whatever version the caller passed to Transfer.
    CGraphicalInfo::Transfer(file, storing, 1);
    if (storing)
    {
        ExchangeIO::WriteDword(file, DWORD(m_visible));
        ExchangeIO::WriteDword(file, m_lineColor);
        return;
    }
    m_visible = int(ExchangeIO::ReadDword(file));
    m_lineColor = ExchangeIO::ReadDword(file);
}

void CRelationGraphicalInfo::Transfer(CFile* file, BOOL storing, DWORD)
{
    TransferRelation(file, storing);
}

void CRelationGraphicalInfo::SerializeRelation(CArchive& ar)
{
    CGraphicalInfo::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(1) << LONG(m_visible) << DWORD(m_lineColor);
        return;
    }
    // Takes the leading LONG 1 off the archive before the two fields are read.
    ReadVersion(ar, 1);
    LONG visible = 0;
    DWORD color = 0;
    ar >> visible >> color;
    m_visible = visible;
    m_lineColor = color;
}

void CRelationGraphicalInfo::Serialize(CArchive& ar)
{
    SerializeRelation(ar);
}
