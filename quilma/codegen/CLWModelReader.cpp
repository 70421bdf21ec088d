// The framework classes' handlers and control variables read back from the
// attached project's sources.

#include "quilma/codegen/CLWAnaliser.h"

#include "framework/core/PathUtil.h"

#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWFrameworkOverrides.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/kernel/QLMMethod.h"

namespace
{
// The file of the class in the folder; after the two messages, FALSE.
BOOL ReadClassFile(const CString& folder, const CString& name, const char* message, CString& bytes)
{
    CString path;
    if (CLWProjectFiles::Resolve(folder, name, path) && CLWProjectFiles::Read(path, bytes))
        return TRUE;
    // Two messages, because the caller's text says what failed but not which file.
    CodeGenMessage(message, CodeGenIcon::Stop);
    CodeGenMessage(AfxPathJoin(folder, name));
    return FALSE;
}
} // namespace

// Answers 1 when the implementation file cannot be read, before the model is touched, else 0.
// Window messages and control notifications come from the map's entries; the handlers that are
// virtual overrides have no entry there and are left to ReadFrameworkOverrides, which searches the
// same text.
int CLWAnaliser::ReadMessageMap(QLMAppFrameworkClass* cls)
{
    CString source;
    if (!ReadClassFile(GetFolder(), cls->GetImplementationFile(), "Could not open implementation file for msg update",
                       source))
        return 1;
    CLWManager* engine = CLWManager::GetInstance();
    CString text;
    for (const CLWMessageMapEntry& entry : ReadMessageMapEntries(source, cls->GetName()))
    {
        if (!entry.IsControlEntry())
        {
            // Read from the sources, the handler has its code there.
            if (engine->GetWindowMessageMap()->Lookup(entry.message, text))
            {
                // Only messages in the engine's table get here; an entry for another message is
                // passed over without a word.
                if (QLMMethod* handler = cls->CreateMsgHandler(entry.message))
                    handler->SetBodyTextState(1);
            }
            continue;
        }
        ICLWDialogAccess* dialogs = GetCLWDialogAccess();
        // A control entry needs a notification code the engine knows and a class bound to a
        // dialog, since the handler is attached to a control of that dialog.
        if (!engine->GetControlMessageMap()->Lookup(entry.code, text) || cls->GetDialogObject() == nullptr ||
            dialogs == nullptr)
            continue;
        for (const CLWDialogControl& control : dialogs->GetControls(cls->GetDialogObject()))
        {
            if (control.resourceId == entry.controlId)
            {
                if (QLMMethod* handler = dialogs->AddControlHandler(control.control, entry.code))
                {
                    handler->SetBodyTextState(1);
                    // The user may have named it otherwise.
                    engine->SetHandlerFunction(handler->GetId(), entry.function);
                }
                // The first control with the entry's identifier takes the handler, even if others
                // share the identifier.
                break;
            }
        }
    }
    ReadFrameworkOverrides(cls, source);
    return 0;
}

// Finds handlers by the presence of a function instead of a map entry: for each message or button
// that has a framework virtual, the class is searched for that function. When the header cannot be
// read its text stays empty and the search goes on with the implementation.
void CLWAnaliser::ReadFrameworkOverrides(QLMAppFrameworkClass* cls, const CString& implementation)
{
    // An unreadable header is told by the reading of the data members.
    CString header, path;
    if (CLWProjectFiles::Resolve(GetFolder(), cls->GetHeaderFile(), path))
        CLWProjectFiles::Read(path, header);
    CLWManager* engine = CLWManager::GetInstance();
    CString text;
    // The window messages the framework routes to a virtual of the class.
    CMapStringToString* messages = engine->GetWindowMessageMap();
    for (POSITION p = messages->GetStartPosition(); p != nullptr;)
    {
        CString message;
        messages->GetNextAssoc(p, message, text);
        const CString function = CLWFrameworkWindowOverride(message);
        // An empty name means that the message has no such virtual; it must be ruled out before
        // the class is searched for the function.
        if (function.IsEmpty() || !CLWClassHasFunction(header, implementation, cls->GetName(), function))
            continue;
        if (QLMMethod* handler = cls->CreateMsgHandler(message))
            handler->SetBodyTextState(1);
    }
    ICLWDialogAccess* dialogs = GetCLWDialogAccess();
    // The window messages above apply to classes of each kind, the buttons below only to a class
    // with a dialog.
    if (cls->GetDialogObject() == nullptr || dialogs == nullptr)
        return;
    // The buttons the framework routes to a virtual of the dialog class.
    const CString code = "BN_CLICKED";
    for (const CLWDialogControl& control : dialogs->GetControls(cls->GetDialogObject()))
    {
        const CString function = CLWFrameworkOverride(control.resourceId, code);
        if (function.IsEmpty() || !engine->GetControlMessageMap()->Lookup(code, text) ||
            !CLWClassHasFunction(header, implementation, cls->GetName(), function))
            continue;
        if (QLMMethod* handler = dialogs->AddControlHandler(control.control, code))
        {
            handler->SetBodyTextState(1);
            // No map entry supplies the function's name here, so the virtual's own name is
            // recorded.
            engine->SetHandlerFunction(handler->GetId(), function);
        }
    }
}

// Records the function names the sources use for handlers the model already has; it creates no
// handler. An entry fits when its control identifier and its notification code, compared with the
// handler's name, both agree. A name the engine already knows is kept, and an unreadable file ends
// the work silently, unlike in ReadMessageMap.
void CLWAnaliser::LearnHandlerFunctions(const CString& folder, QLMAppFrameworkClass* cls)
{
    ICLWDialogAccess* dialogs = GetCLWDialogAccess();
    CString path, source;
    if (cls == nullptr || cls->GetDialogObject() == nullptr || dialogs == nullptr ||
        !CLWProjectFiles::Resolve(folder, cls->GetImplementationFile(), path) || !CLWProjectFiles::Read(path, source))
        return;
    CLWManager* engine = CLWManager::GetInstance();
    const std::vector<CLWDialogControl> controls = dialogs->GetControls(cls->GetDialogObject());
    for (const CLWMessageMapEntry& entry : ReadMessageMapEntries(source, cls->GetName()))
        for (const CLWDialogControl& control : controls)
            if (entry.IsControlEntry() && control.resourceId == entry.controlId)
                for (QLMMethod* handler : control.handlers)
                    if (handler->GetName() == entry.code && !engine->KnowsHandlerFunction(handler->GetId()))
                        engine->SetHandlerFunction(handler->GetId(), entry.function);
}

int CLWAnaliser::ReadDataMembers(QLMAppFrameworkClass* cls)
{
    CString header;
    if (!ReadClassFile(GetFolder(), cls->GetHeaderFile(), "Could not open header file", header))
        return 1;
    for (const CLWDataMember& member : ReadDataMemberEntries(header, cls->GetName()))
        cls->AddControlVariable(member.name, member.type);
    return 0;
}

int CLWAnaliser::ReadDataMap(QLMAppFrameworkClass* cls)
{
    CString implementation;
    if (!ReadClassFile(GetFolder(), cls->GetImplementationFile(), "Could not open implementation file for msg update",
                       implementation))
        return 1;
    // Cleared only once the file has been read, so a failed read leaves the earlier bindings in
    // place. After that the map holds just what the source says, without bindings that were
    // removed there.
    cls->GetControlVariables().RemoveAll();
    for (const auto& [member, control] : ReadDataMapEntries(implementation, cls->GetName()))
        cls->GetControlVariables().SetAt(member, control);
    return 0;
}

// Answers how many of the two reads failed, 0 to 2; the second is made even when the first fails.
// The separate variable fixes the order, which the operands of a single sum would leave open.
int CLWAnaliser::ReadDataZones(QLMAppFrameworkClass* cls)
{
    const int members = ReadDataMembers(cls);
    return members + ReadDataMap(cls);
}
