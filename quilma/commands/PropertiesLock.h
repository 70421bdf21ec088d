#pragma once
// Holds the properties window's lock for the life of the object, so every
// way out of a run (failure, exception) gives it back.

#include "quilma/commands/CommandPorts.h"

class PropertiesLock
{
public:
    PropertiesLock() : m_properties(GetCommandPorts().properties)
    {
        if (m_properties != nullptr)
            m_properties->Lock();
    }
    ~PropertiesLock()
    {
        if (m_properties != nullptr)
            m_properties->Unlock();
    }
    PropertiesLock(const PropertiesLock&) = delete;
    PropertiesLock& operator=(const PropertiesLock&) = delete;

private:
    // The port that took the lock gets it back, even if the ports change meanwhile.
    ICommandProperties* m_properties;
};
