#pragma once
// The About box.

#include "framework/ui/CDialog.h"

class CAboutDlg : public CDialog
{
public:
    CAboutDlg();
};
