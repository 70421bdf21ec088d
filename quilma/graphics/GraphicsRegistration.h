#pragma once
// The one call a program or test makes at start-up so that the symbol and
// line classes can be created by name while diagram files are read.

void QLMRegisterGraphicsClasses();
