#pragma once
// The zoom box of the standard toolbar: choosing an entry zooms the active
// diagram view; Enter copies the shown text to the top of the list.

#include "framework/ui/CComboBox.h"

class CZoomBox : public CComboBox
{
    DECLARE_DYNAMIC(CZoomBox)
public:
    static constexpr int kEntries = 7;
    // The entries' texts and the percentages they give the diagram view.
    static const char* GetEntryText(int position);
    static float GetZoomValue(int position);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSelChange();
    DECLARE_MESSAGE_MAP()
};

// Gives the diagram view of the main frame's active child the percentage
// (150 is the scale 1.5); FALSE when no diagram view is active.
BOOL ZoomActiveDiagramView(float percent);
