#pragma once
// The front end's tool libraries, as the build tree places them beside Vexalor.

#include "tests/TestPaths.h"

#include <string>

inline std::string ToolPath(const char* name)
{
    return QlmBinaryDir() + "/vexalor/" + name;
}
