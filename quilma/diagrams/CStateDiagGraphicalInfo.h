#pragma once
// Display settings of state diagrams: state, transition and state
// information fonts and colours, and the fill of the states.

#include "quilma/diagrams/CDocGraphicalInfo.h"

class CStateDiagGraphicalInfo : public CDocGraphicalInfo
{
    DECLARE_SERIAL(CStateDiagGraphicalInfo)
public:
    CStateDiagGraphicalInfo() = default;
    explicit CStateDiagGraphicalInfo(CGraficDoc* document) : CDocGraphicalInfo(document) {}

    void ResetToDefaults() override;
    // Adds the page "State diagram".
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    // Every state laid out again at its centre; then every line, last first.
    virtual void ApplyStateSettings();

    LOGFONT m_stateFont{};
    COLORREF m_stateTextColor = 0;
    LOGFONT m_transitionFont{};
    COLORREF m_stateInfoColor = 0;
    LOGFONT m_stateInfoFont{};
    COLORREF m_transitionColor = 0;
    COLORREF m_stateColor = 0;
};
