#pragma once
// What the headless commands call of the windows. The application installs
// the implementations at start-up (SetCommandPorts); tests install recording
// fakes. Each interface holds exactly the operations the commands call, and
// the commands skip a port that is not installed (a program without windows).

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

// The main frame's output bar and the output control inside it.
class ICommandOutput
{
public:
    virtual ~ICommandOutput() = default;
    // Shows the output bar (SW_SHOW).
    virtual void ShowOutputBar() = 0;
    // Adds an error (an information) line; the identifier is the entity the line concerns.
    virtual void AddError(const CString& text, int code, QLMKERNELID id) = 0;
    virtual void AddInformation(const CString& text, int code, QLMKERNELID id) = 0;
    // The main frame lays out its control bars again (RecalcLayout (TRUE)).
    virtual void RecalcLayout() = 0;
};

// The lock of the properties window (the application's properties
// controller): while it is held the window drops refresh requests. Locks nest.
class ICommandProperties
{
public:
    virtual ~ICommandProperties() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// The installed ports; null members are ports not installed.
struct CommandPorts
{
    ICommandOutput* output = nullptr;
    ICommandProperties* properties = nullptr;
};

// The ports the commands reach (none installed at first).
const CommandPorts& GetCommandPorts();
// Installs the ports; a default-made CommandPorts removes them all (tests).
void SetCommandPorts(const CommandPorts& ports);
