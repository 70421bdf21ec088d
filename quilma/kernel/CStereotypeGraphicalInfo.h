#pragma once
// The colour and font of a stereotype's label.

#include "quilma/kernel/CGraphicalInfo.h"

class CStereotypeGraphicalInfo : public CGraphicalInfo
{
    DECLARE_SERIAL(CStereotypeGraphicalInfo)
public:
    CStereotypeGraphicalInfo();

    virtual void SetColor(int color) { m_color = COLORREF(color); }
    virtual int GetColor() { return int(m_color); }
    virtual void SetFont(LOGFONT font) { m_font = font; }
    virtual LOGFONT* GetFont(LOGFONT* font);

    // Copies both fields whatever the change codes.
    void CopyFrom(CStereotypeGraphicalInfo* source);
    // Colour (DWORD), then the font: 64 bytes.
    void Transfer(CFile* file, BOOL storing, DWORD version) override;
    void Serialize(CArchive& ar) override;

private:
    COLORREF m_color = 0x0000FF;
    LOGFONT m_font = MakeRecordFont(-10);
};
