#pragma once
// A diagram view's creation tools: the command that picks each one, its tool
// code, the cursor resource it shows and the gesture a press starts.

#include "framework/core/WinTypes.h"

#include <span>

// A place where the release drops a symbol, a rubber line from the press to
// the release, or a gesture the kind view draws itself.
enum class ToolGesture
{
    place,
    line,
    own,
};

struct CreationTool
{
    UINT id;
    int tool;
    UINT cursor;
    ToolGesture gesture;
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
