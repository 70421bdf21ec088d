#pragma once
// The one call a program or test makes at start-up so that the classes of the
// code-generation library can be created by name.

void QLMRegisterCodegenClasses();
