#pragma once
// A diagram view's creation tools: the command that picks each one, its tool
// code and the cursor resource it shows.

#include "framework/core/WinTypes.h"

#include <span>

struct CreationTool
{
    UINT id;
    int tool;
    UINT cursor;
};

inline const CreationTool* ToolOfCommand(std::span<const CreationTool> tools, UINT id)
{
    for (const CreationTool& tool : tools)
        if (tool.id == id)
            return &tool;
    return nullptr;
}

inline const CreationTool* ToolOfCode(std::span<const CreationTool> tools, int code)
{
    for (const CreationTool& tool : tools)
        if (tool.tool == code)
            return &tool;
    return nullptr;
}
