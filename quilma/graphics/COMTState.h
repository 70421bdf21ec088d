#pragma once
// A state on a state diagram: a rounded box with the name at the top, the
// state's lists (invariants, variables, entry and exit actions) at the
// bottom, and between them its orthogonal regions side by side. The box
// sizes itself around its regions and texts whenever it, or anything nested
// in it, is placed again.

#include "framework/core/Collections.h"
#include "quilma/graphics/CNod.h"

#include <vector>

class COrtogonal;

class COMTState : public CNod
{
    DECLARE_SERIAL(COMTState)
public:
    COMTState() = default;
    // Frees its regions through the reclaimer.
    ~COMTState() override;

    // The node record, the regions, the current region, name and lists heights.
    void Serialize(CArchive& ar) override;
    void Place(int x, int y) override;
    void Draw(CDC* dc, BOOL normal) override;
    // The rounded box, the line under the name and the line over the lists.
    void DrawOutline(CDC* dc) override;
    // Inside the region area between the two compartments.
    BOOL HitTestInner(int x, int y) override;
    // 1 in the name compartment, else 0.
    int HitTestPart(int x, int y) override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // The regions first (their contents go to this state's container).
    BOOL PrepareToDelete() override;
    UINT GetCursorId() override { return 1300; }
    // The box sizes itself around its regions and texts: no handles.
    BOOL HasSizeHandles() override { return FALSE; }

    virtual int RegionAt(int x, int y);
    // index -1: the last region.
    virtual void AddToRegion(CObiectGrafic* child, int index);
    virtual void AddChildAt(CObiectGrafic* child, int x, int y);
    virtual void AddRegion(COrtogonal* region);
    // "&Ortogonal+": a region 26 wide to the right of the last one.
    virtual void AddOrthogonal();
    // "O&rtogonal-": the right-most empty region goes.
    virtual void RemoveOrthogonal();
    // The empty region at that index leaves the box, which closes the gap;
    // the caller keeps it. Null for an index out of range or a region
    // holding symbols.
    COrtogonal* TakeOutRegion(int index);
    // Whether the state shown has a sub-machine (the facade's answer).
    virtual BOOL IsComposite();

    // The first region of a new state.
    void AddOrthogonalRegion();
    void SetCurrentRegion(COrtogonal* region) { m_currentRegion = region; }
    COrtogonal* GetCurrentRegion() const { return m_currentRegion; }
    const std::vector<COrtogonal*>& GetRegions() const { return m_regions; }
    // Undo gives the box back the regions it had (they stay its children).
    void SetRegions(const std::vector<COrtogonal*>& regions) { m_regions = regions; }
    int GetNameHeight() const { return m_nameHeight; }
    int GetListsHeight() const { return m_listsHeight; }

private:
    // The lists shown: invariants, variables, entry, exit.
    void GetLists(CStringArray* lists);
    void LayoutRegions();
    CString GetShownName();

    int m_nameHeight = 0;
    int m_listsHeight = 0;
    std::vector<COrtogonal*> m_regions;
    COrtogonal* m_currentRegion = nullptr;
    CStringArray m_entryTexts;
    CStringArray m_exitTexts;
    CStringArray m_actionTexts;
    CStringArray m_variableTexts;
    CStringArray m_invariantTexts;
};
