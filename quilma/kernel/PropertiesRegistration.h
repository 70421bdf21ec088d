#pragma once
// The one call a program or test makes at start-up so that the classes of
// the property and stereotype library can be created by name.

void QLMRegisterPropertiesClasses();
