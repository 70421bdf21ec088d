/*
 * Hands the add-in messages to the framework's string table under the ids of the header, so that
 * other code can load or show them by id. The array is static and outlives the call.
 */
#include "quilma/shell/AddInStrings.h"

#include "framework/core/StringTable.h"

void QLMRegisterAddInStrings()
{
    static const StringResource strings[] = {
        {IDS_ADDIN_REGISTER_FATAL, "Fatal error: could not register the Add-In.\nTry reinstalling it."},
        {IDS_ADDIN_REGISTER_INCOMPLETE,
         "An error occured while registering the addin. The registration may be incomplete."},
        {IDS_ADDIN_UNLOAD_FAILED, "Failed to unload Add-In"},
        {IDS_ADDIN_UNREGISTER_FAILED, "Failed to unregister Add-In"},
        {IDS_ADDIN_NO_DESCRIPTION, "No description provided"},
    };
    AfxRegisterStringTable(strings);
}
