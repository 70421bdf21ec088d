/*
 * Keeps six visibility flags, the border and fill colours, four colour and font pairs and a
 * separate method-parameters flag. The accessors reach the arrays through literal indices, and the
 * same indices give the change codes in CopyFrom and the order in both stored forms, so they have
 * to stay in step. Setters only store the value; they neither check it nor tell anyone of the
 * change.
 */
#pragma once
// Drawing attributes of class symbols: which member groups show, colours and
// fonts of the name, formal parameters, attributes and methods.

#include "quilma/kernel/CGraphicalInfo.h"

class CClassGraphicalInfo : public CGraphicalInfo
{
    DECLARE_SERIAL(CClassGraphicalInfo)
public:
    CClassGraphicalInfo();

    // Member groups shown (1) or hidden (0).
    virtual void SetPublicAttributes(int show) { m_flags[0] = show; }
    virtual int GetPublicAttributes() { return m_flags[0]; }
    virtual void SetProtectedAttributes(int show) { m_flags[1] = show; }
    virtual int GetProtectedAttributes() { return m_flags[1]; }
    virtual void SetPrivateAttributes(int show) { m_flags[2] = show; }
    virtual int GetPrivateAttributes() { return m_flags[2]; }
    virtual void SetPublicMethods(int show) { m_flags[3] = show; }
    virtual int GetPublicMethods() { return m_flags[3]; }
    virtual void SetProtectedMethods(int show) { m_flags[4] = show; }
    virtual int GetProtectedMethods() { return m_flags[4]; }
    virtual void SetPrivateMethods(int show) { m_flags[5] = show; }
    virtual int GetPrivateMethods() { return m_flags[5]; }
    virtual void SetBorderColor(int color) { m_borderColor = COLORREF(color); }
    virtual int GetBorderColor() { return int(m_borderColor); }
    virtual void SetFillColor(int color) { m_fillColor = COLORREF(color); }
    virtual int GetFillColor() { return int(m_fillColor); }
    virtual void SetTextColor(int color) { m_colors[0] = COLORREF(color); }
    virtual int GetTextColor() { return int(m_colors[0]); }
    virtual void SetTextFont(LOGFONT font) { m_fonts[0] = font; }
    // The caller supplies the buffer and gets the same pointer back, as with the other font
    // getters; the record's own font is never exposed.
    virtual LOGFONT* GetTextFont(LOGFONT* font) { return CopyFont(0, font); }
    virtual void SetFormalParametersColor(int color) { m_colors[1] = COLORREF(color); }
    virtual int GetFormalParametersColor() { return int(m_colors[1]); }
    virtual void SetFormalParametersFont(LOGFONT font) { m_fonts[1] = font; }
    virtual LOGFONT* GetFormalParametersFont(LOGFONT* font) { return CopyFont(1, font); }
    virtual void SetAttributesColor(int color) { m_colors[2] = COLORREF(color); }
    virtual int GetAttributesColor() { return int(m_colors[2]); }
    virtual void SetAttributesFont(LOGFONT font) { m_fonts[2] = font; }
    virtual LOGFONT* GetAttributesFont(LOGFONT* font) { return CopyFont(2, font); }
    virtual void SetMethodsColor(int color) { m_colors[3] = COLORREF(color); }
    virtual int GetMethodsColor() { return int(m_colors[3]); }
    virtual void SetMethodsFont(LOGFONT font) { m_fonts[3] = font; }
    virtual LOGFONT* GetMethodsFont(LOGFONT* font) { return CopyFont(3, font); }
    virtual void SetMethodParameters(int show) { m_methodParameters = show; }
    virtual int GetMethodParameters() { return m_methodParameters; }

    // Codes 4 to 9 the flags, 10 border, 11 fill, 12 to 19 the colour and
    // font pairs, 33 the method parameters.
    void CopyFrom(CClassGraphicalInfo* source);
    // The version goes only to the base class: in this form the method-parameters flag is read and
    // written whatever its value.
    void Transfer(CFile* file, BOOL storing, DWORD version) override;
    // Version 2; a version 1 record has no method-parameters flag (shown).
    void Serialize(CArchive& ar) override;

private:
    LOGFONT* CopyFont(int index, LOGFONT* font);

    // Public, protected and private attributes at 0 to 2, then the methods in the same order at 3
    // to 5. The change code is the index plus 4, so private methods, at 5, have code 9.
    int m_flags[6] = {1, 1, 1, 1, 1, 1};
    COLORREF m_borderColor = 0;
    COLORREF m_fillColor = 0xFFFFFF;
    // Text, formal parameters, attributes, methods.
    COLORREF m_colors[4] = {0, 0, 0, 0};
    // Same index as m_colors: the name and the formal parameters start with -12, attributes and
    // methods with -10.
    LOGFONT m_fonts[4] = {MakeRecordFont(-12), MakeRecordFont(-12), MakeRecordFont(-10), MakeRecordFont(-10)};
    // Kept out of m_flags because it is stored last: inserted among the flags, it would shift
    // every later value of a version 1 record. The default equals what Serialize gives such a
    // record.
    int m_methodParameters = 1;
};
