/*
 * Holds the one process-wide host pointer: null until set, never deleted here.
 */
#include "quilma/properties/ui/StereoSheetPorts.h"

namespace
{
IStereoSheetHost* g_host = nullptr;
}

IStereoSheetHost* GetStereoSheetHost()
{
    return g_host;
}

void SetStereoSheetHost(IStereoSheetHost* host)
{
    g_host = host;
}
