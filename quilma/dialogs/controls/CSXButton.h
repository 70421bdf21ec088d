#pragma once
// A push button that draws a bitmap and its text: the bitmap at the left
// (centred when there is no text), the text in the space left beside it.

#include "framework/gdi/CBitmap.h"
#include "framework/ui/CDialog.h"

class CSXButton : public CButton
{
    DECLARE_DYNAMIC(CSXButton)
public:
    // Loads the bitmap resource twice, its transparent colour once made the
    // button face (the normal image) and once white (the disabled image),
    // each copied to the size; TRUE when both were made.
    BOOL SetBitmap(UINT nIDResource, int width, int height, COLORREF transparent);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CSize GetImageSize() const { return m_imageSize; }
    int GetImageMargin() const { return m_imageMargin; }
    int GetTextMargin() const { return m_textMargin; }

private:
    static BOOL MakeImage(CBitmap& image, UINT nIDResource, int width, int height, COLORREF transparent,
                          COLORREF replacement);
    void DrawFocus(CDC* dc, const CRect& r, UINT state, UINT action);

    int m_imageMargin = 4;
    int m_textMargin = 8;
    CBitmap m_normal;
    CBitmap m_disabled;
    CSize m_imageSize{0, 0};
    UINT m_lastAction = 0;
    UINT m_lastState = 0;
};
