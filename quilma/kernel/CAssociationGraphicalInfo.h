/*
 * Holds the role flags and the colour and font pairs in members that parallel arrays keep under
 * one enum index. The accessors store and return values without checks or notices: colours travel
 * as int and are cast to COLORREF, fonts go in by value and come out through the caller's buffer.
 * CopyFrom, Transfer and Serialize move the same members to another record, an exchange file or an
 * archive.
 */
#pragma once
// Drawing attributes of association lines: the relation's, then the roles,
// multiplicities and qualifiers.

#include "quilma/kernel/CRelationGraphicalInfo.h"

class CAssociationGraphicalInfo : public CRelationGraphicalInfo
{
    DECLARE_SERIAL(CAssociationGraphicalInfo)
public:
    CAssociationGraphicalInfo();

    virtual void SetServerRole(int show) { m_serverRole = show; }
    virtual int GetServerRole() { return m_serverRole; }
    virtual void SetClientRole(int show) { m_clientRole = show; }
    virtual int GetClientRole() { return m_clientRole; }
    virtual void SetServerRoleColor(int color) { m_colors[kServer] = COLORREF(color); }
    virtual int GetServerRoleColor() { return int(m_colors[kServer]); }
    virtual void SetServerRoleFont(LOGFONT font) { m_fonts[kServer] = font; }
    virtual LOGFONT* GetServerRoleFont(LOGFONT* font) { return CopyFont(kServer, font); }
    virtual void SetClientRoleColor(int color) { m_colors[kClient] = COLORREF(color); }
    virtual int GetClientRoleColor() { return int(m_colors[kClient]); }
    virtual void SetClientRoleFont(LOGFONT font) { m_fonts[kClient] = font; }
    virtual LOGFONT* GetClientRoleFont(LOGFONT* font) { return CopyFont(kClient, font); }
    virtual void SetMultiplicityColor(int color) { m_colors[kMultiplicity] = COLORREF(color); }
    virtual int GetMultiplicityColor() { return int(m_colors[kMultiplicity]); }
    virtual void SetMultiplicityFont(LOGFONT font) { m_fonts[kMultiplicity] = font; }
    virtual LOGFONT* GetMultiplicityFont(LOGFONT* font) { return CopyFont(kMultiplicity, font); }
    virtual void SetQualifierColor(int color) { m_colors[kQualifier] = COLORREF(color); }
    virtual int GetQualifierColor() { return int(m_colors[kQualifier]); }
    virtual void SetQualifierFont(LOGFONT font) { m_fonts[kQualifier] = font; }
    virtual LOGFONT* GetQualifierFont(LOGFONT* font) { return CopyFont(kQualifier, font); }

    // Codes 20, 21, then 22 to 31.
    void CopyFrom(CAssociationGraphicalInfo* source);
    void Transfer(CFile* file, BOOL storing, DWORD version) override;
    void Serialize(CArchive& ar) override;

private:
    // The order is shared with the change-code table beside CopyFrom and with the loops that store
    // the pairs. Moving an entry would give old files' pairs to other labels: kClient is 1, so its
    // colour and font are the second pair in a file.
    enum
    {
        kServer,
        kClient,
        kMultiplicity,
        kQualifier
    };
    LOGFONT* CopyFont(int index, LOGFONT* font);

    int m_serverRole = 1;
    int m_clientRole = 1;
    COLORREF m_colors[4] = {0, 0, 0, 0};
    LOGFONT m_fonts[4] = {MakeRecordFont(-10), MakeRecordFont(-10), MakeRecordFont(-10), MakeRecordFont(-10)};
};
