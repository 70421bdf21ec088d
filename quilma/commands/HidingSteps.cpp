/*
 * Keeps one set of steps, made at first use; each Install replaces the whole set.
 */
#include "quilma/commands/HidingSteps.h"

namespace
{
HidingSteps::Steps& Installed()
{
    static HidingSteps::Steps steps;
    return steps;
}
} // namespace

namespace HidingSteps
{
void Install(Steps steps)
{
    Installed() = std::move(steps);
}

const Steps& Get()
{
    return Installed();
}
} // namespace HidingSteps
