#pragma once
// The process-wide storage of the one OCL parse that runs at a time: the
// three text stacks, the number slot, the serial keys of the position map
// and the root slot. Begin and End bracket every parse; Reset returns
// everything to its first state, the auxiliary counter of translations
// included (between tests).

#include "framework/core/WinTypes.h"
#include "quilma/ocl/OclTextStack.h"

class EAExpression;

namespace OclParseState
{

OclTextStack& Names();
OclTextStack& TypeNames();
OclTextStack& Strings();

// Resets the text stacks to their sentinels, empties the number slot and the
// position map and restarts the serial keys; false when memory runs out.
bool Begin();
// Frees the stacks' lists with all their texts and a number text nobody
// took, and clears the position map.
void End();
// TRUE between Begin and End.
bool IsActive();
void Reset();

// A new key for a scanned text: a serial number per parse, never 0.
DWORD NextKey();
// Records a text's source position under its key.
void RecordPosition(DWORD key, int nLine, int nOffset, int nLength);
void GetPosition(DWORD key, int& nLine, int& nOffset, int& nLength);

// The text of the last number scanned (a malloc'd copy, or null). Setting
// it frees a text still held; taking it empties the slot and hands the
// copy to the caller.
void SetNumber(char* pszCopy, DWORD key);
OclText TakeNumber();

// The root of the last tree the parser built; the tree's owner empties it.
EAExpression* GetRoot();
void SetRoot(EAExpression* pRoot);

} // namespace OclParseState
