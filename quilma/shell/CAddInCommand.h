#pragma once
// One menu command an add-in added: the menu item's text and id, and the
// add-in method it calls.

#include "framework/core/CString.h"

struct CAddInCommand
{
    long m_cookie = 0;       // the add-in that added it
    CString m_name;          // the add-in's method
    CString m_description;   // the menu item's text
    UINT m_id = 0;           // the menu item's command id
};
