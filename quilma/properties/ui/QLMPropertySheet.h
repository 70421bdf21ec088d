#pragma once
// The project bar's sheet: its pages are windows the bar made already.

#include "quilma/properties/ui/CXPropertySheet.h"

class QLMPropertySheet : public CXPropertySheet
{
    DECLARE_DYNAMIC(QLMPropertySheet)
public:
    void CreatePage(CWnd*) override {}
};
