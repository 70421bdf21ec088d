#pragma once
// The Arial fonts the dialog mock-ups draw their captions with.

#include "framework/core/WinTypes.h"

#include <cstring>

inline LOGFONT MockupFont(LONG height, LONG weight)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = 0;
    font.lfOutPrecision = 1;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 26;
    std::strncpy(font.lfFaceName, "Arial", LF_FACESIZE - 1);
    return font;
}
