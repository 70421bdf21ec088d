#pragma once
// What the class line of a framework class's header says: the class it
// derives from. The ClassWizard file may leave out a class's BaseClass= (as
// it often does for the About dialog); the header still names the base.

#include "framework/core/CString.h"

// The first base class named on the line that opens "class className"
// ("class CAboutDlg : public CDialog" gives CDialog); "" when the header
// has no such class line or the class names no base. Export macros between
// "class" and the name, and "virtual" or an access word before the base,
// are passed over; comments are not read.
CString CLWBaseClassFromHeader(const CString& header, const CString& className);
