#pragma once
// The list control of the program's dialogs.

#include "framework/ui/CListCtrl.h"

class KXListCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(KXListCtrl)
};
