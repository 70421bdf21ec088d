#pragma once
// The library's resource tables: the error-mark image and the toolbox pictures.

#include "framework/ui/Resources.h"

CResourceModule& KaldrinResources();
