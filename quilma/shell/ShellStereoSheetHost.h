#pragma once
// The stereotype sheet's domain button: the model's entity selection dialog.

#include "quilma/properties/ui/StereoSheetPorts.h"

class ShellStereoSheetHost : public IStereoSheetHost
{
public:
    BOOL SelectEntity(CWnd* parent, QLMProjectEntity*& chosen) override;
};
