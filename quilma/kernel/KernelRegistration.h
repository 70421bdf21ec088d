#pragma once
// The one call a program or test makes at start-up so that the kernel's
// classes can be created by name while archives are read.

void QLMRegisterKernelClasses();
