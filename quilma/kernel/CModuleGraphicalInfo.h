/*
 * Holds five colours and two fonts, all given defaults by member initialisers, so a new record is
 * complete before any setter runs. Colours pass through the interface as int and are kept as
 * COLORREF.
 */
#pragma once
// Drawing attributes of module symbols.

#include "quilma/kernel/CGraphicalInfo.h"

class CModuleGraphicalInfo : public CGraphicalInfo
{
    DECLARE_SERIAL(CModuleGraphicalInfo)
public:
    CModuleGraphicalInfo();

    virtual void SetTextColor(int color) { m_textColor = COLORREF(color); }
    virtual int GetTextColor() { return int(m_textColor); }
    virtual void SetTextFont(LOGFONT font) { m_textFont = font; }
    virtual LOGFONT* GetTextFont(LOGFONT* font);
    virtual void SetFillColor(int color) { m_fillColor = COLORREF(color); }
    virtual int GetFillColor() { return int(m_fillColor); }
    virtual void SetBorderColor(int color) { m_borderColor = COLORREF(color); }
    virtual int GetBorderColor() { return int(m_borderColor); }
    virtual void SetUseColor(int color) { m_useColor = COLORREF(color); }
    virtual int GetUseColor() { return int(m_useColor); }
    virtual void SetStereotypeColor(int color) { m_stereotypeColor = COLORREF(color); }
    virtual int GetStereotypeColor() { return int(m_stereotypeColor); }
    virtual void SetStereotypeFont(LOGFONT font) { m_stereotypeFont = font; }
    virtual LOGFONT* GetStereotypeFont(LOGFONT* font);

    // Knows codes 1 to 3 and 10 to 13, besides 0 for all; a source with another code, such as 20,
    // changes nothing.
    void CopyFrom(CModuleGraphicalInfo* source);
    void Transfer(CFile* file, BOOL storing, DWORD version) override;
    void Serialize(CArchive& ar) override;

private:
    COLORREF m_textColor = 0;
    // A negative height asks GDI for the character height, without the internal leading.
    LOGFONT m_textFont = MakeRecordFont(-12);
    COLORREF m_fillColor = 0xFFFFFF;
    COLORREF m_borderColor = 0;
    COLORREF m_useColor = 0;
    // COLORREF keeps red in the lowest byte, so 100 is a dark red.
    COLORREF m_stereotypeColor = 100;
    LOGFONT m_stereotypeFont = MakeRecordFont(-10);
};
