#pragma once
// The properties window: hosts the property grid, defers refreshes to its
// timer 100 and hands the grid's events to the shown object's property set.

#include "framework/gdi/CBrush.h"
#include "framework/ui/CWnd.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/properties/ui/CPraxtel.h"

class CPropertiesObject;
class CObjectWithProperties;
class _QLMProperties;

class CQLMPraxtel : public CWnd, public IPropertiesWindow
{
public:
    // The refresh timer and its period.
    static constexpr UINT_PTR kRefreshTimer = 100;
    static constexpr UINT kRefreshDelay = 100;

    CQLMPraxtel();
    ~CQLMPraxtel() override;

    // The controller the timer and the grid's actions report to.
    void SetController(CPropertiesObject* controller) { m_controller = controller; }

    // IPropertiesWindow
    void RefreshLater(CObjectWithProperties* object) override;
    void SetObject(CObjectWithProperties* object, _QLMProperties* properties) override;
    void ShowGrid(BOOL show) override;
    IPropertyGrid* GetGrid() override { return &m_grid; }
    CObjectWithProperties* GetObject() override { return m_shownObject; }
    void* GetFocusWindow() override;
    void SetFocusWindow(void* window) override;
    bool ForgetObject(CObjectWithProperties* object) override;

    CPraxtel& GetPraxtel() { return m_grid; }
    CObjectWithProperties* GetPendingObject() const { return m_pendingObject; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    // The grid's events 5 to 8.
    BOOL OnControlEvent(UINT nCtrlID, DISPID dispid, const std::vector<VARIANT>& args) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CObjectWithProperties* m_pendingObject = nullptr;
    CPraxtel m_grid;
    CObjectWithProperties* m_shownObject = nullptr;
    _QLMProperties* m_properties = nullptr;
    CBrush m_background;
    CPropertiesObject* m_controller = nullptr;
};
