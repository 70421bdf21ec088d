// The class-wizard engine and the user's project on disk: attaching it,
// reading its resource script and ClassWizard file back into the model,
// writing the model into its sources, and moving it.

#include "quilma/codegen/CLWManager.h"

#include "framework/core/PathUtil.h"
#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWClass.h"
#include "quilma/codegen/CLWClassUpdate.h"
#include "quilma/codegen/CLWControlClass.h"
#include "quilma/codegen/CLWDataExchange.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWMemberTypes.h"
#include "quilma/codegen/CLWWrittenBodies.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWZoneSearch.h"
#include "quilma/codegen/CodeGenModel.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/MemberCode.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/codegen/RCAnaliser.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMType.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace
{
IKernelApplication* Application()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

void Log(const CString& text)
{
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->ShowOutput(text);
}

// A folder as the engine keeps it: no closing "/". The user chose it on
// this file system, so a "\" in it belongs to a folder's name.
CString NormalFolder(CString folder)
{
    while (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// The open diagram of the key; a closed one is opened from the project's
// diagram-file list first.
CGraficDoc* OpenDiagram(QLMKERNELID key)
{
    if (CGraficDoc* document = CLWManager::FindOpenDiagram(key))
        return document;
    IKernelApplication* application = Application();
    IDiagramShell* shell = GetDiagramShell();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (application == nullptr || shell == nullptr || kernel == nullptr || kernel->GetDocuments() == nullptr)
        return nullptr;
    const CString path = shell->GetDiskFileName(key);
    if (path.IsEmpty())
        return nullptr;
    kernel->GetDocuments()->OpenDocumentFile(path);
    return CLWManager::FindOpenDiagram(key);
}

// A file that could not be read has no section: it fails like a file of
// wrong syntax.
bool Analysed(CLWAnaliser& analyser)
{
    return analyser.GetSectionCount() > 0 && analyser.Analyse() == 0;
}

void ReportUnreadClass(QLMAppFrameworkClass* cls, const CString& name)
{
    CodeGenMessage("There seeems to be an inconsistency in your .clw file. Check log for news!");
    Log("CLW news");
    Log("An error occured when recovering " + name + " framework class. Header or implementation file are missing.");
    Log(name + ": " + cls->GetHeaderFile() + " or " + cls->GetImplementationFile() + " could not be read.");
    Log("You should update the .clw file atached to the VC Project. ");
}

// The output window's line count before a command logs, so that a failed
// command can bring its first line to the top of the window.
int OutputLineCount()
{
    IKernelApplication* application = Application();
    return application != nullptr ? application->GetOutputLineCount() : 0;
}

void ShowOutputFrom(int line)
{
    IKernelApplication* application = Application();
    if (application != nullptr && application->GetOutputLineCount() > line)
        application->ShowOutputLine(line);
}

void ReportFailedReload(const CString& clwFileName)
{
    CodeGenMessage("Reload VC++ project failed: " + clwFileName +
                       " could not be used, so no class was changed. The output window says why.",
                   CodeGenIcon::Stop);
}

// A class the ClassWizard file binds to a dialog the resource script no
// longer has loses its dialog: the user is told which, and where.
void ReportLostDialog(CLWAnaliser& analyser, QLMAppFrameworkClass* cls, const CString& rcFileName)
{
    CString dialogId;
    if (cls->GetDialogObject() != nullptr || !analyser.GetMap2()->Lookup(cls->GetName(), dialogId) ||
        dialogId.IsEmpty())
        return;
    Log("The dialog " + dialogId + " of class " + cls->GetName() + " is not in " + rcFileName + " (" +
        analyser.GetFileName() + " binds them): " + cls->GetName() + " has no dialog now.");
}

// The boxes of classes whose members and handlers were read again take the
// size of what they now show.
void RelayBoxes(CGraficDoc* document, const std::vector<QLMAppFrameworkClass*>& classes)
{
    if (document == nullptr || classes.empty())
        return;
    for (CObiectGrafic* object : document->GetObjectArray())
    {
        auto* box = dynamic_cast<CLWClass*>(object);
        if (box == nullptr ||
            std::find_if(classes.begin(), classes.end(), [box](QLMAppFrameworkClass* cls) {
                return cls->GetId() == box->GetEntityId();
            }) == classes.end())
            continue;
        const CPoint centre = box->GetCenter();
        box->Place(centre.x, centre.y);
    }
    document->UpdateAllViews(0);
}

// The member text of one kind of member, under the three access headings,
// the sections the generator declares members in. A member the project's
// sources could not compile is left out and named in unwritten.
template <typename Member, typename Text>
CString ByAccess(CArray<Member*, Member*>& members, const char* indent, Text text, const CString& className,
                 std::vector<CString>& unwritten)
{
    static const char* const headings[] = {"\n\tpublic:", "\n\tprotected:", "\n\tprivate:"};
    CString result;
    for (int access = 0; access < 3; ++access)
    {
        bool first = true;
        for (int i = 0; i < int(members.GetSize()); ++i)
        {
            Member* member = members[i];
            if (CodeGenModel::MemberAccess(member) != access ||
                member->GetDescription() == QLMAppFrameworkClass::kGuiReserved)
                continue;
            if (const CString reason = CLWUnwritableReason(member); !reason.IsEmpty())
            {
                unwritten.push_back(className + "::" + member->GetSignatureText() + " was not written: " + reason +
                                    "; give it a type the project knows and update again.");
                continue;
            }
            if (first)
                result += headings[access];
            first = false;
            result += indent + text(member) + ";";
        }
    }
    return result;
}

CString TypeName(QLMAttribute* attribute)
{
    QLMType* type = attribute->GetType();
    return type != nullptr ? type->GetName() : CString();
}

// The type a control variable is declared with. "Undefined" is no C++
// type: the text it was read with, else its control's class.
CString DeclaredTypeName(QLMAttribute* attribute, const CLWDialogControl* control)
{
    QLMProject* project = attribute->GetProject();
    if (project == nullptr || attribute->GetType() == nullptr || attribute->GetType() != project->GetUndefinedType())
        return TypeName(attribute);
    if (!attribute->GetFutureType().IsEmpty())
        return attribute->GetFutureType();
    return CLWControlClassOf(control != nullptr ? control->kind : CString());
}

// The control variables' member lines, data exchange lines and the start
// values of the value variables.
void ControlVariableTexts(QLMAppFrameworkClass* cls, CString& members, CString& exchange,
                          std::vector<CLWMemberStart>& startValues)
{
    const std::vector<CLWDialogControl> controls = CLWDialogControls(cls->GetDialogObject());
    QLMAttributeArray& attributes = cls->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
    {
        QLMAttribute* attribute = attributes[i];
        if (attribute->GetDescription() != QLMAppFrameworkClass::kGuiReserved)
            continue;
        const CString name = attribute->GetName();
        CString controlId;
        const bool bound = cls->GetControlVariables().Lookup(name, controlId) != FALSE;
        // A control gone from the dialog takes no exchange line: its
        // identifier would no longer compile.
        const CLWDialogControl* control = nullptr;
        for (const CLWDialogControl& candidate : controls)
            if (bound && candidate.resourceId == controlId)
            {
                control = &candidate;
                break;
            }
        const CString type = DeclaredTypeName(attribute, control);
        members += "\t" + CLWDeclaredType(type) + " " + name + ";\n";
        const CString function = control != nullptr ? CLWExchangeFunction(control->kind, type) : CString();
        if (const CString start = CLWStartValue(CLWDeclaredType(type), function); !start.IsEmpty())
            startValues.push_back({name, CLWModelTypeOf(CLWDeclaredType(type)), start});
        if (control == nullptr)
            continue;
        exchange += "\t" + function + "(pDX, " + controlId + ", " + name + ");\n";
    }
}

CString BodyOf(QLMMethod* handler)
{
    auto* messageHandler = dynamic_cast<QLMAppFrameworkMsgHandler*>(handler);
    QLMSemanticInfo* body = messageHandler != nullptr ? messageHandler->GetBody() : nullptr;
    return body != nullptr ? body->GetExpression() : CString();
}

// What the handler writers know of the class, with the handlers behind it.
struct HandlerModel
{
    CLWClassHandlers spec;
    std::vector<QLMMethod*> messageHandlers;
    std::vector<std::vector<QLMMethod*>> controlHandlers;

    QLMMethod* At(const CLWHandlerRef& ref) const
    {
        return ref.control < 0 ? messageHandlers[std::size_t(ref.handler)]
                               : controlHandlers[std::size_t(ref.control)][std::size_t(ref.handler)];
    }
};

HandlerModel HandlersOf(QLMAppFrameworkClass* cls)
{
    HandlerModel model;
    QLMMsgHandlerArray& handlers = cls->GetMsgHandlers();
    for (int i = 0; i < int(handlers.GetSize()); ++i)
    {
        model.spec.messageHandlers.push_back({handlers[i]->GetName(), BodyOf(handlers[i])});
        model.messageHandlers.push_back(handlers[i]);
    }
    model.spec.hasDialog = cls->GetDialogObject() != nullptr;
    for (const CLWDialogControl& control : CLWDialogControls(cls->GetDialogObject()))
    {
        CLWControlSpec spec{control.resourceId, {}};
        for (QLMMethod* handler : control.handlers)
            spec.handlers.push_back({handler->GetName(), BodyOf(handler)});
        model.spec.controls.push_back(spec);
        model.controlHandlers.push_back(control.handlers);
    }
    return model;
}

// Writes the five kinds of text of one class into both of its files, or
// into neither when a zone it needs is not whole; TRUE when it wrote.
BOOL UpdateClassCode(const CString& folder, QLMAppFrameworkClass* cls, int& skipped)
{
    const CLWClassFiles files{cls->GetName(), cls->GetBaseClassName(), cls->GetHeaderFile(),
                              cls->GetImplementationFile()};
    // The project's sources know the framework's types, not the support
    // library's.
    const CodeGenModel::TypeSpellingScope spelling(&CLWSpelledType);
    std::vector<CString> unwritten;
    CLWClassTexts texts;
    texts.attributes = ByAccess(
        cls->GetAttributes(), "\n\t", [](QLMAttribute* a) { return MemberCode::AttributeDeclaration(a); },
        files.name, unwritten);
    texts.hasDialog = cls->GetDialogObject() != nullptr;
    if (texts.hasDialog)
        ControlVariableTexts(cls, texts.members, texts.exchange, texts.startValues);
    std::vector<CString> unwrittenMethods;
    texts.methods = ByAccess(
        cls->GetMethods(), "\n\t\t", [](QLMMethod* m) { return MemberCode::MethodDeclaration(m); }, files.name,
        unwrittenMethods);
    QLMMethodArray& methods = cls->GetMethods();
    // The bodies as the user last wrote them there.
    CString implementation, implementationPath;
    if (CLWProjectFiles::Resolve(folder, files.implementationFile, implementationPath))
        CLWProjectFiles::Read(implementationPath, implementation);
    std::map<std::string, int> namesakes;
    for (int i = 0; i < int(methods.GetSize()); ++i)
        ++namesakes[methods[i]->GetName().str()];
    for (int i = 0; i < int(methods.GetSize()); ++i)
    {
        // A method left out of the declarations has no definition either.
        if (!CLWUnwritableReason(methods[i]).IsEmpty())
            continue;
        // The final-build form: the body as written, or the empty body; no
        // checked wrapper calling what nothing here defines.
        CString definition = MemberCode::MethodDefinition(methods[i], 2);
        // Overloads are told apart by their parameters, which the file's
        // bodies are not found by.
        if (namesakes[methods[i]->GetName().str()] == 1 && !methods[i]->GetName().IsEmpty() &&
            methods[i]->GetName() != "~")
            definition = CLWKeepWrittenBody(definition, implementation, files.name, methods[i]->GetName());
        texts.definitions += definition;
        methods[i]->SetBodyFile(AfxPathJoin(folder, cls->GetImplementationFile()));
    }
    unwritten.insert(unwritten.end(), unwrittenMethods.begin(), unwrittenMethods.end());
    const HandlerModel handlers = HandlersOf(cls);
    texts.handlers = handlers.spec;

    const CLWClassUpdate update = CLWUpdateClassFiles(folder, files, texts);
    if (!update.Written())
    {
        std::vector<CString> told;
        for (const CLWClassUpdate::Failure& failure : update.failures)
        {
            Log(failure.error);
            for (const CString& problem : failure.problems)
                if (std::find(told.begin(), told.end(), problem) == told.end())
                {
                    told.push_back(problem);
                    Log("   " + problem);
                }
        }
        const CString nothing =
            "   " + files.name + ": nothing was written to " + files.headerFile + " or " + files.implementationFile;
        switch (update.fault)
        {
        case CLWClassUpdate::Fault::Zones: Log(nothing + "; mend the zones named above and update again."); break;
        case CLWClassUpdate::Fault::Reading:
            Log(nothing + "; put the file named above back into " + folder + ", or correct its name in the " +
                ".clw file and reload, then update again.");
            break;
        case CLWClassUpdate::Fault::Writing:
            Log(nothing + "; make the file named above writable (or free space on its disk) and update again.");
            break;
        }
        return FALSE;
    }
    for (const CString& note : update.notes)
        Log(note);
    for (const CString& member : unwritten)
        Log(member);
    skipped += int(unwritten.size());
    // Their code is in the files now.
    cls->ClearPendingVariables();
    for (const CLWHandlerRef& ref : update.handlersWritten)
        handlers.At(ref)->SetBodyTextState(1);
    if (!update.removedReport.IsEmpty())
        CodeGenMessage(update.removedReport);
    return TRUE;
}

// What a reload tells of a class: its handlers (by what they handle, with
// their functions) and its control variables (with their types).
struct ClassState
{
    std::map<std::string, std::string> handlers;
    std::map<std::string, std::string> variables;
};

ClassState StateOf(QLMAppFrameworkClass* cls)
{
    ClassState state;
    QLMMsgHandlerArray& handlers = cls->GetMsgHandlers();
    for (int i = 0; i < int(handlers.GetSize()); ++i)
        state.handlers[handlers[i]->GetName().str()] = CLWAnaliser::GetMessageHandlerName(handlers[i]->GetName()).str();
    CLWManager* engine = CLWManager::GetInstance();
    for (const CLWDialogControl& control : CLWDialogControls(cls->GetDialogObject()))
        for (QLMMethod* handler : control.handlers)
            // Not read since the project was opened: the name is not known
            // (it is not kept in the project file), so no rename is told.
            state.handlers[(control.resourceId + " : " + handler->GetName()).str()] =
                engine->KnowsHandlerFunction(handler->GetId())
                    ? engine->GetHandlerFunction(handler->GetId(), handler->GetName(), control.resourceId).str()
                    : std::string();
    QLMAttributeArray& attributes = cls->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
    {
        QLMAttribute* attribute = attributes[i];
        if (attribute->GetDescription() != QLMAppFrameworkClass::kGuiReserved)
            continue;
        CString type = TypeName(attribute);
        QLMProject* project = attribute->GetProject();
        if (project != nullptr && attribute->GetType() == project->GetUndefinedType() &&
            !attribute->GetFutureType().IsEmpty())
            type += " " + attribute->GetFutureType();
        state.variables[attribute->GetName().str()] = type.str();
    }
    return state;
}

// Logs how the class's handlers and control variables differ after the
// reload; the number of differences.
int ReportClassChanges(QLMAppFrameworkClass* cls, const ClassState& before, const ClassState& after)
{
    const CString name = cls->GetName();
    const CString source = cls->GetImplementationFile();
    int changes = 0;
    for (const auto& [handled, function] : before.handlers)
    {
        const auto now = after.handlers.find(handled);
        if (now == after.handlers.end())
            Log(name + ": the handler " + (function.empty() ? CString() : CString(function) + " ") + "of " +
                CString(handled) + " was not found in " +
                source + "; it is no longer in the model.");
        else if (!function.empty() && now->second != function)
            Log(name + ": " + CString(handled) + " is handled by " + CString(now->second) + " in " + source +
                " (it was " + CString(function) + ").");
        else
            continue;
        ++changes;
    }
    for (const auto& [handled, function] : after.handlers)
        if (before.handlers.count(handled) == 0)
        {
            Log(name + ": new handler " + CString(function) + " of " + CString(handled) + " read from " + source + ".");
            ++changes;
        }
    for (const auto& [variable, type] : before.variables)
    {
        const auto now = after.variables.find(variable);
        if (now == after.variables.end())
            Log(name + ": the control variable " + CString(variable) + " is no longer in " + cls->GetHeaderFile() +
                ".");
        else if (now->second != type)
            Log(name + ": the control variable " + CString(variable) + " is " + CString(now->second) + " now (it was " +
                CString(type) + ").");
        else
            continue;
        ++changes;
    }
    for (const auto& [variable, type] : after.variables)
        if (before.variables.count(variable) == 0)
        {
            Log(name + ": new control variable " + CString(variable) + " : " + CString(type) + ".");
            ++changes;
        }
    return changes;
}

// The header and implementation files the ClassWizard file lists for a
// class the model has: a corrected name is taken, and told; the number of
// names that changed.
int TakeListedFiles(QLMAppFrameworkClass* cls, const CString& description, const CString& clwFileName)
{
    const std::vector<CString> words = SplitWords(description, "|");
    int changes = 0;
    auto take = [&](std::size_t word, const CString& now, void (QLMAppFrameworkClass::*set)(const CString&),
                    const char* what) {
        if (words.size() <= word || words[word].IsEmpty() || words[word] == now)
            return;
        Log(cls->GetName() + ": the " + what + " is " + words[word] + " now (it was " + now + "), as " + clwFileName +
            " gives it.");
        (cls->*set)(words[word]);
        ++changes;
    };
    take(1, cls->GetHeaderFile(), &QLMAppFrameworkClass::SetHeaderFile, "header file");
    take(2, cls->GetImplementationFile(), &QLMAppFrameworkClass::SetImplementationFile, "implementation file");
    return changes;
}

// The pending control variables bound again after their class's data map
// was read back: a variable the sources still give to the same control (the
// name before a rename in the wizard) gives way to the pending one.
void KeepPendingVariables(QLMAppFrameworkClass* cls, const std::vector<std::pair<CString, CString>>& pending)
{
    CMapStringToString& variables = cls->GetControlVariables();
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    for (const auto& [name, controlId] : pending)
    {
        std::vector<CString> replaced;
        for (POSITION p = variables.GetStartPosition(); p != nullptr;)
        {
            CString variable, id;
            variables.GetNextAssoc(p, variable, id);
            if (id == controlId && variable != name)
                replaced.push_back(variable);
        }
        for (const CString& variable : replaced)
        {
            variables.RemoveKey(variable);
            QLMAttribute* attribute = cls->FindAttributeByName(variable);
            if (attribute != nullptr && commands != nullptr &&
                attribute->GetDescription() == QLMAppFrameworkClass::kGuiReserved)
                commands->DeleteAttribute(attribute);
        }
        variables.SetAt(name, controlId);
    }
}

// What the Class Wizard made that is in no file yet, and stays in the model.
void ReportPendingWork(QLMAppFrameworkClass* cls)
{
    std::vector<CString> pending;
    QLMMsgHandlerArray& handlers = cls->GetMsgHandlers();
    for (int i = 0; i < int(handlers.GetSize()); ++i)
        if (handlers[i]->GetBodyTextState() == 0)
            pending.push_back(CLWAnaliser::GetMessageHandlerName(handlers[i]->GetName()) + " (" +
                              handlers[i]->GetName() + ")");
    for (const CLWDialogControl& control : CLWDialogControls(cls->GetDialogObject()))
        for (QLMMethod* handler : control.handlers)
            if (handler->GetBodyTextState() == 0)
                pending.push_back("the handler of " + control.resourceId + " : " + handler->GetName());
    for (const auto& [name, controlId] : cls->GetPendingVariables())
        pending.push_back("the control variable " + name);
    if (pending.empty())
        return;
    CString listed;
    for (const CString& item : pending)
        listed += (listed.IsEmpty() ? "" : ", ") + item;
    const bool one = pending.size() == 1;
    Log(cls->GetName() + ": " + listed + " made in the Class Wizard " + (one ? "is" : "are") +
        " not in its files yet; " + (one ? "it stays" : "they stay") +
        " in the model until Update code from model writes " + (one ? "it." : "them."));
}

} // namespace

int CLWManager::ReportOpenZones(const CString& folder, QLMAppFrameworkClass* cls, BOOL readBefore)
{
    CLWProjectFiles::SourcePair sources;
    if (sources.Load(folder, cls->GetHeaderFile(), cls->GetImplementationFile(), nullptr, nullptr) != 0)
        return 0;
    using namespace CLWZoneSearch;
    const CString name = cls->GetName();
    const Zone zones[] = {
        FindZone(sources.Header(), CLWAnaliser::StartMarker("AFX_MSG", name), CLWAnaliser::EndMarker("AFX_MSG"), false),
        FindZone(sources.Header(), CLWAnaliser::StartMarker("AFX_DATA", name), CLWAnaliser::EndMarker("AFX_DATA"),
                 false),
        FindMessageMapZone(sources.Implementation(), name),
        FindZone(sources.Implementation(), CLWAnaliser::StartMarker("AFX_DATA_MAP", name),
                 CLWAnaliser::EndMarker("AFX_DATA_MAP"), false),
    };
    const char* names[] = {"AFX_MSG", "AFX_DATA", "AFX_MSG_MAP", "AFX_DATA_MAP"};
    int open = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (zones[i].state != Zone::Broken)
            continue;
        const CString file = i < 2 ? cls->GetHeaderFile() : cls->GetImplementationFile();
        Log(DescribeZoneTrouble(zones[i], file, CLWAnaliser::StartMarker(names[i], name),
                                CLWAnaliser::EndMarker(names[i])) +
            " Update code from model leaves " + name + "'s files alone until it is mended.");
        ++open;
    }
    // Read past a lost end line, the zone would give the lines after it.
    if (open > 0)
        Log(readBefore ? name + "'s handlers and control variables were not read again: they stay as they were "
                                "until the zone is mended."
                       : name + "'s handlers and control variables were not read: reload the project once the "
                                "zone is mended.");
    return open;
}


CGraficDoc* CLWManager::FindOpenDiagram(QLMKERNELID key)
{
    IDiagramShell* shell = GetDiagramShell();
    if (shell == nullptr || key == 0)
        return nullptr;
    for (IGraficDoc* open : shell->GetOpenDocuments())
        if (auto* document = dynamic_cast<CGraficDoc*>(open); document != nullptr && document->GetElementId() == key)
            return document;
    return nullptr;
}

CString CLWManager::ResourceFileName(const CString& clwFileName)
{
    return clwFileName.Left(clwFileName.ReverseFind('.') + 1) + "rc";
}

int CLWManager::AttachProject(CGraficDoc* classDiagram)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    ICodeGenWindows* windows = GetCodeGenWindows();
    if (classDiagram == nullptr || kernel == nullptr || kernel->GetProject() == nullptr || windows == nullptr)
        return 0;
    if (!LocateFrameworkLibrary() || !Initialize())
        return 0;
    const QLMKERNELID module = classDiagram->GetElementId();
    m_classDiagramId = module;
    CString folder;
    if (!windows->ChooseDirectory(folder))
        return 0;
    folder = NormalFolder(folder);
    const CString name = folder.Mid(folder.ReverseFind('/') + 1);
    if (name.IsEmpty())
        return 0;
    const CString clwFileName = name + ".clw";
    // A folder without its ClassWizard file is no project: nothing is
    // attached, so that the user can choose again.
    CString clwPath, clwBytes;
    if (!(CLWProjectFiles::Resolve(folder, clwFileName, clwPath) && CLWProjectFiles::Read(clwPath, clwBytes)))
    {
        CodeGenMessage(CLWProjectFiles::DescribeUnreadable(folder, clwFileName) +
                           ": nothing was attached. Choose the folder of the Visual C++ project, the one that holds "
                           "its .clw file named after the folder.",
                       CodeGenIcon::Exclamation);
        return 0;
    }

    IKernelApplication* application = kernel->GetApplication();
    if (application != nullptr)
        application->BeginWaitCursor();
    // The dialogs need their diagram: without one nothing is attached.
    CObjectDiagDoc* objects = CObjectDiagDoc::AddForModule(module);
    if (objects == nullptr)
    {
        if (application != nullptr)
            application->EndWaitCursor();
        return 0;
    }
    m_scenarioId = objects->GetElementId();
    ReadResourceFile(folder, ResourceFileName(clwFileName), m_scenarioId);

    CLWAnaliser analyser(folder, clwFileName, module);
    m_clwPath = analyser.GetFolder();
    m_clwFileName = analyser.GetFileName();
    if (!Analysed(analyser))
    {
        CodeGenMessage("CLW file  - erors in analisys!");
    }
    else
    {
        std::vector<CObiectGrafic*> symbols;
        for (QLMKERNELID id : CreateFrameworkClasses(analyser, module))
        {
            auto* symbol = new CLWClass;
            symbol->SetEntityId(id);
            symbols.push_back(symbol);
        }
        classDiagram->AddObjectsInRows(symbols);
    }
    LinkFrameworkBaseClasses(classDiagram);
    if (application != nullptr)
        application->EndWaitCursor();
    classDiagram->OnArrangeDiagram();
    classDiagram->SetModifiedFlag(TRUE);
    return 1;
}

int CLWManager::ReadResourceFile(const CString& folder, const CString& rcFileName, DWORD scenarioId)
{
    CGraficDoc* document = FindOpenDiagram(scenarioId);
    RCAnaliser analyser(folder, rcFileName, scenarioId);
    if (analyser.Analyse() == 0)
    {
        CodeGenMessage("Could not open resource file", CodeGenIcon::Stop);
        return 0;
    }
    // The dialogs read before the error are still taken.
    if (analyser.GetErrorLine() > 0)
        Log(analyser.DescribeError() + " The dialogs after it were not read.");
    ICLWDialogAccess* dialogs = GetCLWDialogAccess();
    if (document != nullptr && dialogs != nullptr)
        dialogs->AddDialogObjects(document, scenarioId, analyser.GetDialogs());
    if (document != nullptr)
        document->UpdateAllViews(0);
    return 1;
}

void CLWManager::ReloadProject()
{
    const int firstLine = OutputLineCount();
    const CString folder = m_clwPath;
    const CString clwFileName = m_clwFileName;
    const int dialogChanges = RefreshResources(folder, ResourceFileName(clwFileName));
    int changes = SynchronizeModel(folder, clwFileName);
    if (changes >= 0)
        changes += dialogChanges;
    PropertyPages::RefreshShown();
    if (changes < 0)
    {
        Log("Reload VC++ project: " + clwFileName + " could not be used; no class was changed.");
        ShowOutputFrom(firstLine);
    }
    else if (changes == 0)
        Log("Reload VC++ project: nothing changed; the classes, handlers and control variables are as " +
            clwFileName + " and the sources give them.");
    else
        Log("Reload VC++ project: " + CString(std::to_string(changes)) + (changes == 1 ? " change" : " changes") +
            ", listed above.");
}

int CLWManager::RefreshResources(const CString& folder, const CString& rcFileName)
{
    CGraficDoc* document = OpenDiagram(m_scenarioId);
    RCAnaliser analyser(folder, rcFileName, m_scenarioId);
    // An unreadable script leaves the dialogs as they are: a dialog it could
    // not read is not a dialog the user removed.
    if (document == nullptr)
        return 0;
    if (analyser.Analyse() == 0)
    {
        Log("Could not open resource file " + rcFileName + "; the dialogs were left as they were.");
        return 0;
    }
    if (analyser.GetErrorLine() > 0)
    {
        Log(analyser.DescribeError() + " The dialogs were left as they were.");
        return 0;
    }
    std::vector<CString> changes;
    if (ICLWDialogAccess* dialogs = GetCLWDialogAccess())
        changes = dialogs->RefreshDialogObjects(document, m_scenarioId, analyser.GetDialogs());
    for (const CString& change : changes)
        Log(change);
    document->UpdateAllViews(0);
    return int(changes.size());
}

int CLWManager::SynchronizeModel(const CString& folder, const CString& clwFileName)
{
    int changes = 0;
    CMapStringToOb model;
    int module = CollectFrameworkClasses(model, 0);
    // Without a framework class left, the classes belong to the diagram's module.
    if (module == -1)
        module = int(m_classDiagramId);
    CGraficDoc* document = OpenDiagram(QLMKERNELID(module));
    bool changed = false;
    if (!clwFileName.IsEmpty())
    {
        CLWAnaliser analyser(folder, clwFileName, DWORD(module));
        CString path, bytes;
        const bool readable =
            CLWProjectFiles::Resolve(folder, clwFileName, path) && CLWProjectFiles::Read(path, bytes);
        // A file that failed to read changes nothing: no class, and not the
        // diagram's arrangement.
        if (!readable)
        {
            // A file that is not there is no file of wrong syntax.
            Log(CLWProjectFiles::DescribeUnreadable(folder, clwFileName) + "; no class was changed.");
            changes = -1;
        }
        else if (analyser.GetSectionCount() == 0 || !Analysed(analyser))
        {
            Log("Wrong sintax or old version of CLW file.");
            // The path, then why: the line and what it lacks where one is known.
            const CString reason = analyser.GetSectionCount() == 0 ? CString(": it holds no section.")
                                   : analyser.GetErrorLine() > 0
                                       ? analyser.DescribeError().Mid(analyser.GetFileName().GetLength())
                                       : CString(": a section is not as the ClassWizard writes it.");
            Log(path + reason + " No class was changed.");
            ReportFailedReload(clwFileName);
            changes = -1;
        }
        else if (!analyser.GetMap1()->IsEmpty() && analyser.CheckListedClasses() != 0)
        {
            // A file cut short is no file from which classes were removed.
            Log(analyser.DescribeError() + " No class was changed or marked deleted.");
            ReportFailedReload(clwFileName);
            changes = -1;
        }
        else if (analyser.GetMap1()->IsEmpty())
        {
            Log("The attached VC++ Project seems to be empty.");
            Log(clwFileName + " lists no class; no class was changed or marked deleted.");
            CodeGenMessage("Changes were found in the attached VC project. Check log for news!");
            return -1;
        }
        else
        {
            std::vector<QLMAppFrameworkClass*> created;
            std::vector<QLMAppFrameworkClass*> relaid;
            CMapStringToString* classes = analyser.GetMap1();
            for (POSITION p = classes->GetStartPosition(); p != nullptr;)
            {
                CString name, description;
                classes->GetNextAssoc(p, name, description);
                CObject* known = nullptr;
                QLMAppFrameworkClass* cls = nullptr;
                std::optional<ClassState> before;
                if (!model.Lookup(name, known))
                {
                    changed = true;
                    ++changes;
                    Log("New class found: " + name);
                    cls = MakeFrameworkClass(analyser, name, description, QLMKERNELID(module));
                    if (cls == nullptr)
                        continue;
                    created.push_back(cls);
                }
                else
                {
                    cls = static_cast<QLMAppFrameworkClass*>(known);
                    before = StateOf(cls);
                    cls->BindDialogObject(FindDialogFor(analyser, name));
                    changes += TakeListedFiles(cls, description, clwFileName);
                }
                ReportLostDialog(analyser, cls, ResourceFileName(clwFileName));
                // A zone without its end is read as the update reads it: not at all.
                if (const int open = ReportOpenZones(folder, cls, before.has_value() ? TRUE : FALSE); open > 0)
                {
                    changes += open;
                    relaid.push_back(cls);
                    continue;
                }
                std::vector<std::pair<CString, CString>> pending;
                if (before)
                {
                    pending = cls->GetPendingVariables();
                    cls->ClearHandlers(TRUE);
                    cls->RemoveGuiReservedAttributes(TRUE);
                }
                // A class whose files could not be read is not as its files give it.
                bool unread = false;
                if (analyser.ReadMessageMap(cls) != 0)
                {
                    ReportUnreadClass(cls, name);
                    changed = unread = true;
                }
                if (analyser.ReadDataZones(cls) != 0)
                {
                    ReportUnreadClass(cls, name);
                    changed = unread = true;
                }
                if (unread)
                    ++changes;
                if (before)
                {
                    KeepPendingVariables(cls, pending);
                    ReportPendingWork(cls);
                    changes += ReportClassChanges(cls, *before, StateOf(cls));
                }
                relaid.push_back(cls);
            }
            for (POSITION p = model.GetStartPosition(); p != nullptr;)
            {
                CString name;
                CObject* object = nullptr;
                model.GetNextAssoc(p, name, object);
                CString listed;
                if (classes->Lookup(name, listed))
                    continue;
                auto* cls = static_cast<QLMAppFrameworkClass*>(object);
                cls->SetName(name + "__DELETED");
                if (QLMKernelInterface* kernel = GetKernelInterface())
                    kernel->GetTreeLink().Update(cls->GetId(), FALSE);
                changed = true;
                ++changes;
                Log("Class not found: " + name + ". Deleted!");
                Log(name + " is no longer in " + clwFileName + "; its model class is kept as " + cls->GetName() + ".");
            }
            RelayBoxes(document, relaid);
            if (changed && document != nullptr)
            {
                // Placed as the attach places them: on the canvas, not around its origin.
                std::vector<CObiectGrafic*> symbols;
                for (QLMAppFrameworkClass* cls : created)
                {
                    auto* symbol = new CLWClass;
                    symbol->SetEntityId(cls->GetId());
                    symbols.push_back(symbol);
                }
                document->AddObjectsInRows(symbols);
                document->SetModifiedFlag(TRUE);
                document->UpdateAllViews(0);
                if (m_libraryLinked)
                    for (QLMAppFrameworkClass* cls : created)
                        LinkFrameworkBaseClass(cls, document);
            }
        }
    }
    if (changed && document != nullptr)
        document->OnArrangeDiagram();
    return changes;
}

void CLWManager::UpdateCodeFromModel()
{
    const int firstLine = OutputLineCount();
    CMapStringToOb classes;
    CollectFrameworkClasses(classes, 0);
    BOOL done = TRUE;
    int failed = 0;
    int skipped = 0;
    for (POSITION p = classes.GetStartPosition(); p != nullptr;)
    {
        CString name;
        CObject* object = nullptr;
        classes.GetNextAssoc(p, name, object);
        if (!UpdateClassCode(m_clwPath, static_cast<QLMAppFrameworkClass*>(object), skipped))
        {
            done = FALSE;
            ++failed;
        }
    }
    // The methods' source files changed.
    PropertyPages::RefreshShown();
    if (!done || skipped > 0)
        ShowOutputFrom(firstLine);
    if (done && skipped == 0)
        CodeGenMessage("Update succesfully completed.");
    else if (done)
        CodeGenMessage(CString("Update code from model wrote the classes' files, but ") + std::to_string(skipped).c_str() +
                           (skipped == 1 ? " member was" : " members were") +
                           " left out: the output window names them.",
                       CodeGenIcon::Exclamation);
    else
        CodeGenMessage(CString("Update code from model failed for ") + std::to_string(failed).c_str() +
                           (failed == 1 ? " class" : " classes") +
                           ": their files were left as they were. The output window says why.",
                       CodeGenIcon::Stop);
}

namespace
{
// The ClassWizard files of a folder, by name.
std::vector<CString> ClwFilesIn(const CString& folder)
{
    std::vector<CString> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.str(), error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".clw")
            names.push_back(CString(entry.path().filename().string()));
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return names;
}
} // namespace

void CLWManager::ChangeProjectPath()
{
    IKernelApplication* application = Application();
    CString folder = m_clwPath;
    if (application == nullptr || !application->ChooseFolder(folder))
        return;
    folder = NormalFolder(folder);
    // The ClassWizard file keeps its name when the folder holds it; else the
    // one named after the folder, else the folder's only one.
    CString clwFileName = m_clwFileName;
    const std::vector<CString> found = ClwFilesIn(folder);
    auto holds = [&](const CString& name) { return std::find(found.begin(), found.end(), name) != found.end(); };
    const CString named = folder.Mid(folder.ReverseFind('/') + 1) + ".clw";
    if (!holds(clwFileName))
    {
        if (holds(named))
            clwFileName = named;
        else if (found.size() == 1)
            clwFileName = found.front();
    }
    m_clwPath = folder;
    if (clwFileName != m_clwFileName)
    {
        Log("Change VC++ project path: the ClassWizard file is " + AfxPathJoin(folder, clwFileName) + " now (it was " +
            m_clwFileName + ").");
        m_clwFileName = clwFileName;
    }
    // A folder without the ClassWizard file fails the next reload and
    // update: the user learns it now, while the path is fresh in mind.
    CString path, bytes;
    if (!m_clwFileName.IsEmpty() &&
        !(CLWProjectFiles::Resolve(folder, m_clwFileName, path) && CLWProjectFiles::Read(path, bytes)))
    {
        CString others;
        for (const CString& name : found)
            others += (others.IsEmpty() ? "" : ", ") + name;
        CodeGenMessage(folder + " holds no " + m_clwFileName + " (" +
                           CLWProjectFiles::DescribeUnreadable(folder, m_clwFileName) +
                           "): Reload VC++ project and Update code from model fail until it is there." +
                           (others.IsEmpty() ? CString()
                                             : " It holds " + others + ", none named after the folder: rename the project's own after it."),
                       CodeGenIcon::Exclamation);
    }
}
