#pragma once
// The bodies the user wrote into the methods that "Update code from model"
// defines: the update writes each method's definition anew, and a body that
// the user changed in the project's implementation file since (in Visual
// C++) is what the new definition holds, not the model's older text.

#include "framework/core/CString.h"

// The definition with the body that the class's zone of method definitions
// in implementation holds for the method, when it holds one that differs;
// the definition as it is otherwise. Line ends as in the definition ("\n").
CString CLWKeepWrittenBody(const CString& definition, const CString& implementation, const CString& className,
                           const CString& methodName);
