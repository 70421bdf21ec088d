#pragma once
// The mock-up of one control of a dialog resource: drawn from its statement's
// keyword, caption and rectangle in dialog units inside its dialog mock-up,
// which is its parent. Lines attach to it as to any node.

#include "quilma/graphics/CVarf.h"

class CControlObject : public CVarf
{
    DECLARE_SERIAL(CControlObject)
public:
    CControlObject();
    CControlObject(const CString& identifier, const CString& keyword, const CRect& rect);

    // The vertex record, then identifier, keyword and the rectangle (left,
    // top, right, bottom).
    void Serialize(CArchive& ar) override;
    void Draw(CDC* dc, BOOL normal) override;
    void DrawOutline(CDC* dc) override;
    // Laid out from the parent dialog's rectangle; the point is ignored.
    void Place(int x, int y) override;
    CString GetToolTipText(CPoint) override { return m_identifier; }

    virtual CString GetControlId() { return m_identifier; }
    const CString& GetKeyword() const { return m_keyword; }
    const CRect& GetDialogRect() const { return m_rect; }

private:
    CString m_identifier;
    CString m_keyword;
    CRect m_rect;
};
