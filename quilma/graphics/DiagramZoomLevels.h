#pragma once
// The diagram view's zoom levels, as the zoom box lists them: the text shown
// and the percentage passed to the view ("50%" passes 75.5, not 75). Text
// measuring sizes boxes for every one of them.

#include <cstddef>

struct DiagramZoomLevel
{
    const char* text;
    float percentage;
};

inline constexpr DiagramZoomLevel kDiagramZoomLevels[] = {{"200%", 300.0f}, {"150%", 225.0f}, {"100%", 150.0f},
                                                          {"75%", 112.5f},  {"50%", 75.5f},   {"25%", 37.5f},
                                                          {"10%", 15.0f}};
inline constexpr int kDiagramZoomLevelCount = int(std::size(kDiagramZoomLevels));

// Window extent of the view's mapping at a zoom percentage; its viewport
// extent is the device's pixels for one inch.
inline int DiagramWindowExtent(float percentage)
{
    return int(100 / (percentage / 100));
}
