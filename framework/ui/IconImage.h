#pragma once
// An icon as a Qt image, its transparent pixels clear (window layer only).

#include "framework/ui/IconResources.h"

#include <QImage>

QImage QlmIconImage(const BitmapResource& icon);
