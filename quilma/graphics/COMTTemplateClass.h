#pragma once
// The box of a template class: a class box with a small dotted box of the
// formal parameters over its upper right corner. A box that shows a template
// which is itself an instantiation draws the parameters without the border.

#include "quilma/graphics/COMTClass.h"

class COMTTemplateClass : public COMTClass
{
    DECLARE_SERIAL(COMTTemplateClass)
public:
    COMTTemplateClass();
    explicit COMTTemplateClass(BOOL instantiated);
    // Laid out at the point.
    COMTTemplateClass(int x, int y);

    // The parameter box and the instantiated flag, then the class record.
    void Serialize(CArchive& ar) override;

    void Place(int x, int y) override;
    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    // Handle 5 is the parameter box's upper right corner; 9 and 10 mark its
    // lower edge and its right edge.
    CPoint GetHandlePoint(int n) override;
    void DrawHandles(CDC* dc) override;
    void ResizeByHandle(int n, int dx, int dy) override;
    BOOL HitTest(int x, int y) override;
    CRect GetRect() override;
    CRect GetBoundingRect() override;
    void MoveBy(int dx, int dy) override;
    BOOL CopyGeometry(const CObiectGrafic* from) override;
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Inside the parameter box: 0, and the formal parameter under the point
    // goes to the properties window.
    QLMKERNELID GetEntityAt(int x, int y) override;
    // Hiding hides the instantiations of the same module too.
    void Show(BOOL visible, BOOL withLines) override;
    UINT GetCursorId() override { return m_instantiated ? 1333 : 1335; }

    CRect GetParameterBox() const { return m_parameterBox; }
    CRect GetParameterDragBox() const { return m_parameterDragBox; }
    BOOL IsInstantiated() const { return m_instantiated; }
    void SetFallbackParameters(const CString& text) { m_fallbackParameters = text; }
    // The formal parameters as one text (the fallback without entity).
    CString GetParameterText();
    // The index of the formal parameter whose text, accumulated with its
    // separators, first reaches the offset; the last one when none does.
    static int ParameterIndexAt(CDC* dc, const CStringArray& labels, int offset);

private:
    // The parameter box where the drag rectangle would leave it.
    CRect ParameterBoxAtDrag();

    CRect m_parameterBox;
    CRect m_parameterDragBox;
    CString m_fallbackParameters;
    BOOL m_instantiated = FALSE;
};
