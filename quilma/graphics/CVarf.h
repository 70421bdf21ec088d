#pragma once
// A node reduced to a point: the control vertex of a relation line, the link
// end of a comment note, the base of control mock-ups. Lines attach to it as
// to any node.

#include "quilma/graphics/CNod.h"

class CVarf : public CNod
{
    DECLARE_SERIAL(CVarf)
public:
    CVarf() = default;

    // The node record, then the parent as a reference.
    void Serialize(CArchive& ar) override;
    void DrawOutline(CDC*) override {}
    void DrawHandles(CDC*) override {}
    // The bounds become the point; the attached lines refit.
    void Place(int x, int y) override;

    void SetParent(CObiectGrafic* parent) { m_parent = parent; }
    CObiectGrafic* GetParent() const { return m_parent; }

private:
    CObiectGrafic* m_parent = nullptr;
};
