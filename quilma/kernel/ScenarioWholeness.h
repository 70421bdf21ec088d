#pragma once
// What the object scenarios of a project and the messages its methods list
// must hold to be read again: each instance and link of a scenario is its
// own and listed once; a link joins two instances of its scenario that both
// list it; a link's messages are its own and go to an instance of the
// scenario; a dialog and its controls name each other; an instance lists
// only links of its scenario ending at it; a method lists only messages that
// call it and that a link of a scenario or a state of a class's chart
// holds; a message on a link that calls a method of the model is listed by
// it. The save's check also finds a member its class lists twice, which the
// read refuses outright.
//
// The save asks for the first fault before it writes anything; the read
// mends what it finds, leaving out what does not hold together. One walk
// serves both, so that what the save lets through the read accepts. Linear
// in the scenarios' contents and the classes' methods.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <unordered_set>
#include <vector>

class QLMComposedModule;
class QLMProjectEntity;

struct ScenarioFault
{
    // The entity at fault (it may leave the model when mended).
    QLMProjectEntity* entity = nullptr;
    // An entity that stays in the model, for the line that names the fault.
    QLMKERNELID shownId = 0;
    // What is wrong, naming the entity: "link Link1 of object scenario S
    // joins an object that does not list it".
    CString text;
    // What the read did about it: "it was left out".
    CString mended;
};

class ScenarioWholeness
{
public:
    // The first fault of the model under the root; false when it holds together.
    static bool FindFault(QLMComposedModule* root, ScenarioFault& fault);
    // Mends every fault, in the order found: what does not hold together
    // leaves its lists (a message a link holds and its method does not list
    // is listed again). The messages taken out of the model are added to
    // leftOut (the read does not register them).
    static std::vector<ScenarioFault> Mend(QLMComposedModule* root, std::unordered_set<QLMProjectEntity*>& leftOut);
};
