#pragma once
// One process-wide ordered map from a 32-bit key to three integers: the OCL
// lexer keeps each token's source position here for the parser's error marks.

#include "framework/core/WinTypes.h"

namespace IdTriples
{

// Stores (a, b, c) under the key, overwriting a triple already there. TRUE
// when the key was new.
BOOL Set(DWORD key, int a, int b, int c);
// The triple of the key; (-1, -1, -1) when the key was never set.
void Get(DWORD key, int& a, int& b, int& c);
// Empties the map (between analyses and between tests).
void Reset();

} // namespace IdTriples
