/*
 * Registers Quilma's own messages and labels with the string table under their IDS_ numbers.
 */
#include "quilma/resources/QuilmaStrings.h"

#include "framework/core/StringTable.h"

void QLMRegisterQuilmaStrings()
{
    // Static, so the entries outlive the call; the %s stays in place for whoever formats the
    // message.
    static const StringResource strings[] = {
        {IDS_MISSING_COMPONENT, "Quilma could not find the required component %s.\nPlease install it."},
        {IDS_LIBRARY_IN_USE, "Active project is using the library"},
        {IDS_OLE_INIT_FAILED, "Failed to init OLE subsystem."},
        {IDS_FACTORY_REGISTRATION_FAILED, "Failed to register Application factory."},
        {IDS_LIST_TOOLBAR_BUTTONS, "New|Delete|Up|Down|"},
        {IDS_FILES, "Files"},
        {IDS_CODE_GENERATION, "Code generation"},
    };
    AfxRegisterStringTable(strings);
}
