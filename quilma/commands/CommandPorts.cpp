/*
 * Keeps the one set of ports, replaced whole when set.
 */
#include "quilma/commands/CommandPorts.h"

namespace
{
CommandPorts g_ports;
}

const CommandPorts& GetCommandPorts()
{
    return g_ports;
}

void SetCommandPorts(const CommandPorts& ports)
{
    g_ports = ports;
}
