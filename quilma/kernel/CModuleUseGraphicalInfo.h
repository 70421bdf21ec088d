#pragma once
// Drawing attributes of module-use lines: the relation's line colour is the
// intention-of-use colour; the effective-use colour follows. Its class record
// names CGraphicalInfo as base, so the kind test does not count it as a
// relation record.

#include "quilma/kernel/CRelationGraphicalInfo.h"

class CModuleUseGraphicalInfo : public CRelationGraphicalInfo
{
    DECLARE_SERIAL(CModuleUseGraphicalInfo)
public:
    CModuleUseGraphicalInfo();

    virtual void SetEffectiveUseColor(int color) { m_effectiveUseColor = COLORREF(color); }
    virtual int GetEffectiveUseColor() { return int(m_effectiveUseColor); }

    // Codes 20, 21 and 32.
    void CopyFrom(CModuleUseGraphicalInfo* source);
    void Transfer(CFile* file, BOOL storing, DWORD version) override;
    void Serialize(CArchive& ar) override;

private:
    COLORREF m_effectiveUseColor = 0x0000FF;
};
