#pragma once
// What a framework class's model and symbol decide without the model: which
// handler an item index names, and which type a control variable's C++ type
// text stands for.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"

#include <vector>

// The item of a framework class: handler `handler` of the class's window
// messages (control -1) or of the dialog's control `control`; handler -1 is
// the class itself.
struct CLWItem
{
    int control = -1;
    int handler = -1;
    bool IsClass() const { return handler < 0; }
    bool operator==(const CLWItem&) const = default;
};

// Items count the class's window handlers first, then the handlers of the
// dialog's controls in control order; any other index is the class.
CLWItem CLWLocateItem(int index, int windowHandlers, const std::vector<int>& controlHandlers, bool hasDialog);

// A control variable's type: a predefined type (through the engine's type
// map) or the framework library's class of that name ("" finds none).
struct CLWVariableType
{
    bool predefined = false;
    CString name;
};

CLWVariableType CLWControlVariableType(const CString& typeText, const CMapStringToString& typeMap);
