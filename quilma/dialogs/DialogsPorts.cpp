/*
 * Keeps one process-wide application pointer, null until set; nothing here deletes it.
 */
#include "quilma/dialogs/DialogsPorts.h"

namespace
{
IDialogsApplication* g_application = nullptr;
}

IDialogsApplication* GetDialogsApplication() { return g_application; }
void SetDialogsApplication(IDialogsApplication* application) { g_application = application; }
