/*
 * Copies, reads and writes what an association line adds to its relation's attributes: two role
 * flags and four colour and font pairs. All three paths handle the relation part first, so its
 * data leads in both stored forms. CopyFrom asks Passes about each value under its change code,
 * while Transfer and Serialize carry every value.
 */
#include "quilma/kernel/CAssociationGraphicalInfo.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/ExchangeIO.h"

IMPLEMENT_SERIAL(CAssociationGraphicalInfo, CRelationGraphicalInfo, VERSIONABLE_SCHEMA | 1)

namespace
{
// The change codes of the colour and font pairs: server role, client role,
// multiplicity, qualifier.
constexpr int kColorCodes[4] = {26, 24, 28, 30};
} // namespace

CAssociationGraphicalInfo::CAssociationGraphicalInfo() = default;

// The caller's buffer gets a copy, so changing it leaves the record alone; a null buffer gives
// null back. The index is not checked and must be 0 to 3.
LOGFONT* CAssociationGraphicalInfo::CopyFont(int index, LOGFONT* font)
{
    ASSERT(font != nullptr);
    if (font != nullptr)
        *font = m_fonts[index];
    return font;
}

void CAssociationGraphicalInfo::CopyFrom(CAssociationGraphicalInfo* source)
{
    ASSERT(source != nullptr);
    if (source == nullptr)
        return;
    CopyRelationFrom(source);
    if (Passes(source, 22))
        m_serverRole = source->m_serverRole;
    if (Passes(source, 23))
        m_clientRole = source->m_clientRole;
    for (int i = 0; i < 4; ++i)
    {
        // With i = 1 the client role's colour passes under code 24 and its font under 25.
        if (Passes(source, kColorCodes[i]))
            m_colors[i] = source->m_colors[i];
        if (Passes(source, kColorCodes[i] + 1))
            m_fonts[i] = source->m_fonts[i];
    }
}

void CAssociationGraphicalInfo::Transfer(CFile* file, BOOL storing, DWORD)
{
    TransferRelation(file, storing);
    if (storing)
    {
        ExchangeIO::WriteDword(file, DWORD(m_serverRole));
        ExchangeIO::WriteDword(file, DWORD(m_clientRole));
    }
    else
    {
        m_serverRole = int(ExchangeIO::ReadDword(file));
        m_clientRole = int(ExchangeIO::ReadDword(file));
    }
    // This class stores no version in this form and ignores the argument, so the order of the
    // fields is the format.
    for (int i = 0; i < 4; ++i)
    {
        if (storing)
        {
            ExchangeIO::WriteDword(file, m_colors[i]);
            ExchangeIO::WriteFont(file, m_fonts[i]);
        }
        else
        {
            m_colors[i] = ExchangeIO::ReadDword(file);
            m_fonts[i] = ExchangeIO::ReadFont(file);
        }
    }
}

void CAssociationGraphicalInfo::Serialize(CArchive& ar)
{
    SerializeRelation(ar);
    if (ar.IsStoring())
    {
        ar << LONG(1) << LONG(m_serverRole) << LONG(m_clientRole);
        for (int i = 0; i < 4; ++i)
        {
            ar << DWORD(m_colors[i]);
            WriteFont(ar, m_fonts[i]);
        }
        return;
    }
    // The result is not needed, but the LONG must be consumed, or the server role would be read
    // from it.
    ReadVersion(ar, 1);
    LONG value = 0;
    ar >> value;
    m_serverRole = value;
    ar >> value;
    m_clientRole = value;
    for (int i = 0; i < 4; ++i)
    {
        DWORD color = 0;
        ar >> color;
        m_colors[i] = color;
        ReadFont(ar, m_fonts[i]);
    }
}
