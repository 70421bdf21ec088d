#pragma once
// The classes of other modules that generated code names: a module header
// declares them before its class sections (a module that does not use theirs,
// or that theirs uses back, would otherwise not know them there), and a
// class source includes their module headers, where roles and bodies need
// them whole.

#include "framework/core/CString.h"

#include <vector>

class QLMBasicModule;
class QLMClass;
class QLMModule;

namespace ForeignClasses
{
// The generated classes of other modules that the module's classes name
// (bases, types of attributes, parameters and results, role ends and
// qualifiers, actual arguments of instantiations), each once, in the order
// first named.
std::vector<QLMClass*> NamedByModule(QLMBasicModule* module);
// Their modules for the class's own source, each once, in the order first named.
std::vector<QLMModule*> ModulesNamedByClass(QLMClass* cls);
// The forward declaration: "class Name;\n", or the template head without
// its defaults (the class's own module header gives them).
CString ForwardDeclaration(QLMClass* cls);
} // namespace ForeignClasses
