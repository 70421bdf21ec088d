#pragma once
// The display settings every diagram owns: page, comment notes and text
// boxes, header font and tooltips. One subclass per diagram kind adds the
// fonts and colours of that kind's symbols. Settings are what the properties
// window shows while no single symbol is selected.

#include "framework/core/WinTypes.h"
#include "quilma/kernel/CObjectWithProperties.h"

class CArchive;
class CGraficDoc;

class CDocGraphicalInfo : public CObjectWithProperties
{
    DECLARE_SERIAL(CDocGraphicalInfo)
public:
    CDocGraphicalInfo();
    explicit CDocGraphicalInfo(CGraficDoc* document);

    // Every default of the settings; subclasses call the base version first.
    virtual void ResetToDefaults();
    // The first page ("General properties"): name, background, comments,
    // page and tooltips; each kind adds its own page after it.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;

    // Carrying a changed setting into the diagram; each repaints only the
    // document's first view.
    // Repaints, erasing the background.
    virtual void RedrawView();
    // Lays every comment note out again at its centre.
    virtual void RelayoutComments();
    // Lays every node out again at its centre, then every line, last first.
    virtual void RelayoutSymbols();
    // Lays every line out again.
    virtual void RelayoutLines();

    // The settings record of the diagram file, without object tag: version
    // 3 is written. Reading keeps the access-specifier flag of the file in
    // GetReadAccessFlag; the document applies it once the whole file is read.
    void Serialize(CArchive& ar) override;
    int GetReadAccessFlag() const { return m_readAccessFlag; }

    // Printable width and height of a page in hundredths of an inch; in
    // landscape the stored width and height change places.
    int GetPageWidth() const;
    int GetPageHeight() const;

    CGraficDoc* GetDocument() const { return m_document; }
    void SetDocument(CGraficDoc* document) { m_document = document; }

    LOGFONT m_headerFont{};
    LOGFONT m_commentFont{};
    COLORREF m_commentTextColor = 0;
    COLORREF m_commentColor = 0;
    LONG m_raisedLook = 0;
    COLORREF m_background = 0;
    COLORREF m_textBoxColor = 0;
    LOGFONT m_textBoxFont{};
    WORD m_orientation = 1;
    RECT m_reserved{};
    RECT m_margins{};
    WORD m_paperSize = 10;
    LONG m_pageWidth = 8260;
    LONG m_pageHeight = 11690;
    int m_showTooltips = 1;

private:
    CGraficDoc* m_document = nullptr;
    int m_readAccessFlag = 1;
};
