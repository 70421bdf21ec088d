#pragma once
// The lowest address the current thread's stack may reach while work of
// unknown depth runs (objects nested in objects in a file). Set by whoever
// knows the stack's size (LargeStack); null when nobody does. Archives read
// and write no further object below it.

const void* AfxGetStackLimit();
// Sets the limit for this thread and answers the one before.
const void* AfxSetStackLimit(const void* limit);
// TRUE when the caller's frame lies below the limit.
bool AfxStackBelowLimit();
