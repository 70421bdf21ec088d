#pragma once
// Registers the diagram documents' and settings' classes (and those of the
// symbols below them) for creation by name, and the design patterns' strings.

void QLMRegisterDiagramClasses();
