#pragma once
// Drawing attributes of plain relation lines (generalisations and others).

#include "quilma/kernel/CGraphicalInfo.h"

class CRelationGraphicalInfo : public CGraphicalInfo
{
    DECLARE_SERIAL(CRelationGraphicalInfo)
public:
    CRelationGraphicalInfo();

    virtual void SetVisible(int visible) { m_visible = visible; }
    virtual int GetVisible() { return m_visible; }
    virtual void SetLineColor(int color) { m_lineColor = COLORREF(color); }
    virtual int GetLineColor() { return int(m_lineColor); }

    // Codes 20 (visible) and 21 (line colour).
    void CopyFrom(CRelationGraphicalInfo* source);
    void Transfer(CFile* file, BOOL storing, DWORD version) override;
    void Serialize(CArchive& ar) override;

protected:
    // The relation part alone (derived records append theirs).
    void CopyRelationFrom(CRelationGraphicalInfo* source);
    void TransferRelation(CFile* file, BOOL storing);
    void SerializeRelation(CArchive& ar);

private:
    int m_visible = 1;
    COLORREF m_lineColor = 0;
};
