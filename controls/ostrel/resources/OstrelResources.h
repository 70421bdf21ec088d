#pragma once
// The library's resource tables: strings, the context menu, the property
// page's dialog template and the bitmaps.

#include "framework/ui/Resources.h"

CResourceModule& OstrelResources();
