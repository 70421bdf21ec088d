#pragma once
// What the shell's member hand-offs (IDiagramShell::NewAttribute and
// NewMethod) run: a new member command of the class with its show flag set,
// handed to the manager. Answers Execute's result; a refused command is freed.

class CommandManager;
class QLMClass;

int RunNewAttribute(CommandManager& manager, QLMClass* cls);
int RunNewMethod(CommandManager& manager, QLMClass* cls);
