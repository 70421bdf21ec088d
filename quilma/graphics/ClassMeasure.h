#pragma once
// Text measuring of the class symbols: a screen context without window in
// the anisotropic mode at one to one, the previous mode restored at the end;
// each font is made from a copy of a drawing-attributes record whose face is
// terminated. A width is the largest the text takes at any of the diagram
// view's zoom levels: the font engine rounds each glyph at the zoomed size,
// so a box sized at one to one alone cuts its text when zoomed.

#include "framework/core/CString.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/DiagramZoomLevels.h"

class ClassMeasure
{
public:
    ClassMeasure();
    ~ClassMeasure();
    ClassMeasure(const ClassMeasure&) = delete;
    ClassMeasure& operator=(const ClassMeasure&) = delete;

    // FALSE when the font cannot be made (the one before stays selected).
    BOOL SelectFont(LOGFONT font);
    // Width in diagram units, enough for every zoom level; height at one to one.
    CSize Extent(const CString& text);
    // The text's extent height plus the font's external leading.
    int LineHeight(const CString& text);
    int ExternalLeading();
    CDC* GetDC() { return &m_dc; }

private:
    CDC m_dc;
    int m_oldMode = 0;
    CFont m_font;
    CFont* m_oldFont = nullptr;
    bool m_selected = false;
};

// A font record whose face is a terminated copy (faces come from files).
LOGFONT TerminatedFont(LOGFONT font);
