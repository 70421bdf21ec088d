#pragma once
// The base of every line drawn between two nodes: the end nodes, a control
// vertex other lines can attach to (owned by the line), a name label (held
// by the document), how the line follows its nodes, how it is deleted and
// shown, and the stereotype caption.

#include "quilma/graphics/CObiectGrafic.h"

class CNod;
class CRelText;
class CVarf;

class CRelatieGrafica : public CObiectGrafic
{
    DECLARE_SERIAL(CRelatieGrafica)
public:
    CRelatieGrafica() = default;
    // Stores the nodes; the creator attaches the line to both (AddLine).
    CRelatieGrafica(CNod* source, CNod* target);
    // Frees the control vertex through the reclaimer; the label is the document's.
    ~CRelatieGrafica() override;

    // The base record, then source, target, label and control vertex as references.
    void Serialize(CArchive& ar) override;
    BOOL CopyGeometry(const CObiectGrafic* from) override;
    // The line, an owner, or one of its end nodes is in the selection.
    BOOL IsInSelection() override;
    // Joins a selection that is empty or holds both end nodes.
    BOOL CanDragWithSelection() override;
    void SetVisible(BOOL visible) override;
    // Showing a line of a relation shows the symbols of its two ends.
    void Show(BOOL visible, BOOL withLines) override;
    // Moves the label (unless it is selected) and the control vertex.
    void MoveBy(int dx, int dy) override;
    // Hands the line's delete command on, selects the label, prepares the vertex.
    BOOL PrepareToDelete() override;

    virtual void SetDeletePending(BOOL pending) { m_deletePending = pending; }
    virtual BOOL IsDeletePending() { return m_deletePending; }
    virtual void UpdateSourceEnd() {}
    virtual void UpdateTargetEnd() {}
    virtual int GetNodeRight(CNod* node, int y);
    virtual int GetNodeLeft(CNod* node, int y);
    virtual int GetNodeBottom(CNod* node, int x);
    virtual int GetNodeTop(CNod* node, int x);
    // The node's centre; without a node the centre of the line's bounds.
    virtual CPoint GetAttachPoint(CNod* node);
    virtual CPoint GetMidPoint() { return GetAttachPoint(nullptr); }
    // Creates the control vertex when there is none.
    virtual void CreateDecorations();
    virtual CNod* GetSource() { return m_source; }
    virtual CNod* GetTarget() { return m_target; }
    virtual void SetSource(CNod* node) { m_source = node; }
    virtual void SetTarget(CNod* node) { m_target = node; }
    // Refits both ends after a node was placed; the vertex goes to the middle.
    virtual void UpdateEnds();
    // A node moved by (-dx, -dy): refit the end at that node.
    virtual void NodeMoved(CNod* node, int dx, int dy);
    virtual CRelText* GetLabel() { return m_label; }
    // Height -18, "Arial", TrueType, proof quality, variable Swiss; black.
    virtual void GetLabelFont(LOGFONT& font);
    virtual COLORREF GetLabelColor() { return 0; }
    virtual void DrawStereotype(CDC*) {}

    CVarf* GetControlVertex() const { return m_controlVertex; }
    void SetLabel(CRelText* label) { m_label = label; }

protected:
    // Whether both end nodes exist and are selected.
    BOOL BothEndsSelected();
    // "<< name >>" of the entity's stereotype with its icon, above the point
    // (a horizontal stretch) or to its right.
    void DrawStereotypeCaption(CDC* dc, CPoint anchor, BOOL above);
    void PlaceControlVertex();
    // After the ends were refitted while drawing: the vertex goes back to the
    // middle when it is not there, so a reopened diagram stores what it read.
    void KeepControlVertexInTheMiddle();

    BOOL m_deletePending = FALSE;
    CNod* m_source = nullptr;
    CNod* m_target = nullptr;
    CVarf* m_controlVertex = nullptr;
    CRelText* m_label = nullptr;
    CRect m_dragRectangle;
    CPoint m_lastMousePoint;
};
