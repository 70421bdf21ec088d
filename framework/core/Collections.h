#pragma once
// The platform's collections: arrays, lists and maps with positions.

#include "framework/core/CArray.h"
#include "framework/core/CList.h"
#include "framework/core/CMap.h"
