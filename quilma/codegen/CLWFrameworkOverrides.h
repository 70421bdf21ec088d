#pragma once
// Handlers the framework routes without a message map entry: a dialog's OK
// and Cancel buttons call the virtual OnOK and OnCancel of the dialog class,
// and its initialisation the virtual OnInitDialog.
// A class that overrides one already handles that button; a second handler
// with a map entry would take the button over from the user's function.

#include "framework/core/CString.h"

// The framework's function for the notification of that control, or ""
// when the framework routes none (BN_CLICKED of IDOK gives OnOK).
CString CLWFrameworkOverride(const CString& controlId, const CString& code);
// The virtual the framework calls for that window message without a message
// map entry, or "" for a message that needs one (WM_INITDIALOG gives
// OnInitDialog, which a dialog class declares virtual).
CString CLWFrameworkWindowOverride(const CString& message);

// Whether text holds name as a whole identifier followed by "(" (white
// space between them allowed).
bool CLWNamesFunction(const CString& text, const CString& name);
// Whether the text defines className::function: a line naming it (white
// space allowed around "::") that does not end as a statement.
bool CLWDefinesFunction(const CString& text, const CString& className, const CString& function);
// Whether the class has the member function: defined in either file, or
// declared in the class's body in the header.
bool CLWClassHasFunction(const CString& header, const CString& implementation, const CString& className,
                         const CString& function);
