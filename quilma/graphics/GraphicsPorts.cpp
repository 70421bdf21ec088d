#include "quilma/graphics/GraphicsPorts.h"

namespace
{
IDiagramShell* g_shell = nullptr;
}

IDiagramShell* GetDiagramShell()
{
    return g_shell;
}

void SetDiagramShell(IDiagramShell* shell)
{
    g_shell = shell;
}
