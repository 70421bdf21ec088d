#pragma once
// The box of a framework class on a class diagram: a class box with one more
// compartment, below the methods, that lists in red the class's message
// handlers and those of its dialog's controls.

#include "framework/core/Collections.h"
#include "quilma/graphics/COMTClass.h"

class CLWClass : public COMTClass
{
    DECLARE_SERIAL(CLWClass)
public:
    CLWClass();

    // The class box's record, the handler line height and the compartment
    // offset; laid out again around the stored centre after reading.
    void Serialize(CArchive& ar) override;
    // The class box, then the handler compartment's offset (0 for a box that
    // is not the class's principal one).
    void Place(int x, int y) override;
    // The class compartments and the handler compartment, one above the other.
    CSize GetCompartmentsExtent() override;
    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    // Below the separator, the handler of that line (the class below the
    // last one); elsewhere as the class box.
    QLMKERNELID GetEntityAt(int x, int y) override;

    // The handler compartment: width of the widest line and height of all
    // lines (6 without any; 0 x 13 when the font cannot be made).
    CSize GetHandlersExtent();
    int GetHandlerLineHeight() const { return m_handlerLineHeight; }
    int GetHandlerOffset() const { return m_handlerOffset; }
    const CStringList& GetHandlerLines() const { return m_handlerLines; }

private:
    void RefillHandlerLines();

    CStringList m_handlerLines;
    int m_handlerLineHeight = 1;
    short m_handlerOffset = 0;
};
