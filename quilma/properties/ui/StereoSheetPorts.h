#pragma once
// What the stereotype sheet asks of the windows above it: the entity
// selection dialog that chooses a stereotype's domain. The program installs
// it; without one the domain button stays disabled.

#include "framework/core/WinTypes.h"

class CWnd;
class QLMProjectEntity;

class IStereoSheetHost
{
public:
    virtual ~IStereoSheetHost() = default;
    // Runs the entity selection dialog; TRUE on OK, with the chosen entity
    // (null when none was chosen).
    virtual BOOL SelectEntity(CWnd* parent, QLMProjectEntity*& chosen) = 0;
};

IStereoSheetHost* GetStereoSheetHost();
void SetStereoSheetHost(IStereoSheetHost* host);
