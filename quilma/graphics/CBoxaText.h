#pragma once
// A text box: centred text of one or more lines whose size follows the text,
// edited in place after a double click, with a font dialog on its context
// menu.

#include "quilma/graphics/CSimbol.h"

class CFont;
class IInPlaceEditor;

class CBoxaText : public CSimbol
{
    DECLARE_SERIAL(CBoxaText)
public:
    CBoxaText();
    // Ends an open edit first.
    ~CBoxaText() override;

    // The symbol record, then the 60 bytes of the font, the colour, the text.
    void Serialize(CArchive& ar) override;
    // Measures the text in the document's text-box font and centres the box
    // on the point; nothing changes when the font cannot be made.
    void Place(int x, int y) override;
    void Draw(CDC* dc, BOOL normal) override;
    // The text once in white and once, a unit higher, in the box's colour.
    void DrawAlternate(CDC* dc, BOOL normal) override;
    // A rectangle on the bounds while no editor window exists.
    void DrawOutline(CDC* dc) override;
    void OnDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Deselecting and moving commit an open edit.
    void Deselect() override;
    void MoveBy(int dx, int dy) override;
    UINT GetCursorId() override { return 902; }

    // The font dialog; the document is marked modified either way.
    virtual void ChooseFont();
    // Takes the editor's text, closes it and places the box again at its centre.
    virtual void EndEdit();
    virtual void SetText(CString text) { m_text = text; }

    CString GetText() const { return m_text; }
    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    BOOL HasEditor() const { return m_editor != nullptr; }
    // The Delete key inside the editor: the selection, or the character after the caret.
    void ClearEditSelection();

    // The bounds of the text measured in the font, centred on the point, as
    // placing gives them; FALSE when the font cannot be made.
    static BOOL MeasureText(const CString& text, const LOGFONT& font, int x, int y, CRect& bounds);

protected:
    // Opens the editor with a copy of the font given (in device units; the
    // box's own font too when it is the one given); TRUE when it shows the text.
    BOOL StartEdit(IGraficView* view, CDC* dc, LOGFONT font, BOOL ownFont);
    // Draws the text centred in the rectangle (top and bottom exchanged).
    void DrawTextIn(CDC* dc, const LOGFONT& font, COLORREF color, CRect rect);
    void DrawDragOutline(CDC* dc);

    int m_savedFontHeight = 0;
    CString m_text = "TEXT...";
    LOGFONT m_font{};
    IInPlaceEditor* m_editor = nullptr;
    CFont* m_editorFont = nullptr;
    COLORREF m_textColor = 0;
};
