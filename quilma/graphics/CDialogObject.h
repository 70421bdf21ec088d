#pragma once
// The mock-up of one dialog resource: a window of the dialog's size in dialog
// units under a 14-unit caption bar, with the mock-ups of its controls. The
// controls are selected, moved, placed and deleted with it.

#include "quilma/graphics/CNod.h"

#include <vector>

class CControlObject;

class CDialogObject : public CNod
{
    DECLARE_SERIAL(CDialogObject)
public:
    CDialogObject();
    CDialogObject(const CString& caption, const CString& identifier, int cx, int cy);
    // The controls go with it (through the reclaimer, so never twice).
    ~CDialogObject() override;

    // The node record, then identifier, cx, cy, the control count and each
    // control; a control read must name this dialog as its parent (or none
    // yet, while it is itself being read), once.
    void Serialize(CArchive& ar) override;
    void Draw(CDC* dc, BOOL normal) override;
    void DrawOutline(CDC* dc) override;
    // The point becomes the centre; the controls follow.
    void Place(int x, int y) override;
    // Inside the bounds narrowed by 5: 1 on the caption bar, 2 below it; 0
    // outside.
    int HitTestPart(int x, int y) override;
    void Select() override;
    void Deselect() override;
    void SetDocument(IGraficDoc* document) override;
    CRect GetBoundingRect() override;
    void FollowMove(int ndx, int ndy, BOOL moveLines) override;
    // The node's rule, then each control's; the controls are not freed here.
    BOOL PrepareToDelete() override;
    UINT GetCursorId() override { return 284; }
    // The identifier of the control under the point, if any.
    CString GetToolTipText(CPoint point) override;

    virtual CString GetDialogId() { return m_identifier; }
    // Gives the control this dialog's document and makes the dialog its parent.
    void AddControl(CControlObject* control);
    // The first control, in order, that the point hits; null if none.
    CControlObject* ControlAt(int x, int y);
    const std::vector<CControlObject*>& GetControls() const { return m_controls; }
    CSize GetDialogSize() const { return m_size; }

private:
    CString m_identifier;
    CSize m_size;
    std::vector<CControlObject*> m_controls;
};
