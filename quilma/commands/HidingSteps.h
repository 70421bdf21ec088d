#pragma once
// What hiding a class or a module asks of the model and the diagrams, beyond
// the flag: the model's reactions (members typed with a hidden class become
// "Undefined" and keep its name as their future type; such members get their
// types back; a hidden module hands over the commands that remove the uses
// other modules make of it) and the deletion of a diagram's selection (the
// clients dialog shown). The model and the selection deletion install their
// operations; a step not installed does nothing (and no deletion is built).

#include <functional>

class IGraficDoc;
class CmdCommand;
class IGraficView;
class QLMClass;
class QLMModule;
class QLMProject;

namespace HidingSteps
{
struct Steps
{
    std::function<void(QLMProject* project, QLMClass* cls)> classHidden;
    std::function<void(QLMProject* project)> resolveFutureTypes;
    std::function<void(QLMModule* module)> moduleHidden;
    // A new command deleting the document's selection (the clients dialog
    // shown), or null.
    std::function<CmdCommand*(IGraficDoc* document, IGraficView* view)> deleteSelection;
};
void Install(Steps steps);
const Steps& Get();
} // namespace HidingSteps
