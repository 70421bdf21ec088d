#pragma once
// A symbol to which relation lines attach. It keeps the lines whose source
// or target it is (in attachment order, not owned) and makes them follow when
// it moves, is placed again, hidden or deleted.

#include "quilma/graphics/CSimbol.h"

#include <vector>

class CRelatieGrafica;

class CNod : public CSimbol
{
    DECLARE_SERIAL(CNod)
public:
    CNod() = default;

    // The symbol record, then the lines as an object list.
    void Serialize(CArchive& ar) override;

    void Show(BOOL visible, BOOL withLines) override;
    void Place(int x, int y) override;
    void FollowMove(int ndx, int ndy, BOOL moveLines) override;
    CRect GetBoundingRect() override;
    CRect GetExtent() override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Prepares the deletion of each attached line that is neither being
    // deleted nor selected, once and in list order, then detaches the node.
    BOOL PrepareToDelete() override;

    // Every line reroutes its end at this node without offset.
    virtual void UpdateLines();
    virtual void AddLine(CRelatieGrafica* line);
    // Removes the first entry equal to the line.
    virtual void RemoveLine(CRelatieGrafica* line);
    virtual int GetLineCount() { return int(m_lines.size()); }

    const std::vector<CRelatieGrafica*>& GetLines() const { return m_lines; }
    // Undo gives the node back the lines it had.
    void SetLines(const std::vector<CRelatieGrafica*>& lines) { m_lines = lines; }

private:
    std::vector<CRelatieGrafica*> m_lines;
};
