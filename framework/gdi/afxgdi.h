#pragma once
// Everything the system's drawing code uses.

#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/gdi/CPen.h"
#include "framework/gdi/CRgn.h"
#include "framework/gdi/GdiTypes.h"
