#pragma once
// The constraint rows of the property pages ("Invariants", "Precondition",
// "Postcondition"): the constraint dialog on the current text, the entity's
// analysis, errors and warnings to the output window, the outcome in the
// constraint record. Not undoable. Change callbacks: 1 when a text was
// accepted, 0 when cancelled or rejected.

#include "quilma/kernel/QLMPropertyStruct.h"

int EditClassInvariant(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties);
int EditMethodPrecondition(CObjectWithProperties* object, const char* text, INT_PTR number,
                           _QLMProperties* properties);
int EditMethodPostcondition(CObjectWithProperties* object, const char* text, INT_PTR number,
                            _QLMProperties* properties);
int EditStateInvariant(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties);
int EditTransitionPrecondition(CObjectWithProperties* object, const char* text, INT_PTR number,
                               _QLMProperties* properties);
int EditTransitionPostcondition(CObjectWithProperties* object, const char* text, INT_PTR number,
                                _QLMProperties* properties);
