#pragma once
// The templates of the project browser's dialogs: Find (323), Select (328)
// Filter Entities (326), the class hierarchy (374) and Show/Hide entities
// (354); added by
// QlmAddFrameResources.

class CResourceModule;

void QlmAddBrowserDialogResources(CResourceModule& module);
