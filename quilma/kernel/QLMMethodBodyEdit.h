#pragma once
// Storing a method body edited in its text window: the method takes the new
// body and end, and the recorded ranges of the methods after it in the same
// file move with the text.

#include "framework/core/CString.h"

class QLMMethod;

// text: the whole file as it is written; newEnd: the body's end in it (bytes).
void QLMStoreEditedBody(QLMMethod* method, const CString& text, int newEnd);
