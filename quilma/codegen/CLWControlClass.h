#pragma once
// What a dialog control's kind, as the resource script gives it (the
// statement keyword, "RADIO" or "CHECK" for button styles, or the window
// class of a generic CONTROL statement), means to the class wizard: the
// framework library class of its control variable, the kind under which the
// message-handler database lists its notifications, and the values a
// variable of it may exchange.

#include "framework/core/CString.h"

// Never empty: a control of an unknown kind is a plain window.
CString CLWControlClassOf(const CString& kind);
// The kind whose notifications the control sends: a default push button's
// are a push button's, a window class is taken whatever its case ("Edit" is
// an EDITTEXT, "RichEdit20A" a RICHEDIT); "" for a control that sends none
// (static texts, scroll bars) or a kind the wizard does not know.
CString CLWNotificationKindOf(const CString& kind);
// Whether a database record of that owner lists a control kind's
// notification: the owner is one of the kinds CLWNotificationKindOf gives,
// spelt exactly so.
BOOL CLWIsNotificationKind(const CString& owner);
// The model types a value variable of the control may have, in the order
// the wizard offers them: "String", "Integer", "Real", "Boolean" for the
// standard controls, "Integer" alone for a slider (its position), none for
// the other common controls, which exchange no value.
const char* const* CLWValueTypesOf(const CString& kind);
