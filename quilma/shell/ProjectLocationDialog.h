#pragma once
// Asks where a project is saved: its name and the folder in which the
// project's own folder is made, through the new-project dialog, which
// proposes the name given. TRUE on OK with both filled in.

#include "framework/core/CString.h"

BOOL QlmAskProjectLocation(CString& name, CString& directory);
