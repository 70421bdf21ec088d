// The pages of objects, links and messages: an object's class, a link's two
// navigation paths and its messages towards each end, a message's
// synchronisation, method and arguments. Each edit is an undoable command.

#include "framework/core/Assert.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/GarbageCollector.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

// ---- texts and choices

// The method's name (its signature when it has none), after its owner's name
// and "::" when the method is not the class's own.
CString MethodText(QLMMethod* method, QLMInheritableType* cls)
{
    // A method named Draw owned by Shape reads "Draw" when cls is Shape and "Shape::Draw" for a
    // class that inherits it.
    CString text = method->GetName().IsEmpty() ? SignatureLabel(method) : method->GetName();
    QLMProjectEntity* owner = method->GetOwner();
    // The cast brings both pointers to the same base type for the comparison. With a null cls
    // every method that has an owner gets the prefix; a method without an owner never does.
    if (owner != static_cast<QLMProjectEntity*>(cls) && owner != nullptr)
        text = owner->GetName() + "::" + text;
    return text;
}

// Takes the receiver's class as the point of view, so a method the receiver inherits is shown with
// its owner's name.
CString OperationText(QLMMessage* message)
{
    QLMMethod* operation = message->GetOperation();
    return operation != nullptr ? MethodText(operation, message->GetReceiverClass()) : CString("Undefined");
}

// "Undefined" 0, then the class's methods, own and inherited, and with
// structors its constructors and destructor.
void AddMethodChoices(_QLMPropertyStruct* row, QLMInheritableType* cls, bool structors)
{
    // Added before the class is tested, so an end without a class still gets a row with one
    // choice.
    row->AddComboItem("Undefined", 0);
    if (cls == nullptr)
        return;
    // Must come before GetInheritedMembers is read below, so that the choices reflect the present
    // base classes.
    cls->RebuildInheritedMembers();
    std::vector<QLMProjectEntity*> candidates;
    // A type that is not a QLMClass has no own methods to list here and offers only its inherited
    // members.
    auto* asClass = dynamic_cast<QLMClass*>(cls);
    if (asClass != nullptr)
    {
        QLMMethodArray& own = asClass->GetMethods();
        for (int i = 0; i < int(own.GetSize()); ++i)
            candidates.push_back(own[i]);
    }
    QLMMemberArray& inherited = cls->GetInheritedMembers();
    for (int i = 0; i < int(inherited.GetSize()); ++i)
        candidates.push_back(inherited[i]);
    if (structors && asClass != nullptr && cls->IsA("QLMClass"))
    {
        QLMMethodArray& constructors = asClass->GetConstructors();
        for (int i = 0; i < int(constructors.GetSize()); ++i)
            candidates.push_back(constructors[i]);
        if (QLMMethod* destructor = asClass->GetDestructor())
            candidates.push_back(destructor);
    }
    for (QLMProjectEntity* candidate : candidates)
    {
        // The candidates are gathered as plain entities, and the inherited array is one of members
        // rather than methods. The class name test lets only methods through and is what makes the
        // static_cast valid.
        if (candidate != nullptr && candidate->GetClassName() == "QLMMethod")
            row->AddComboItem(MethodText(static_cast<QLMMethod*>(candidate), cls), NumberOf(candidate));
    }
}

// Whether the message's method may be chosen: always for a self link or
// with an actor end, else while the path towards its receiver is set.
bool MayChangeMethod(QLMMessage* message)
{
    auto* link = dynamic_cast<QLMInstanceLink*>(message->GetOwner());
    // A message whose owner is not a link also passes, since there is no path to ask for.
    if (link == nullptr || link->IsSelfLink() || link->HasActorEnd())
        return true;
    // The first path leads to the source and the second to the target, the same pairing that
    // EditPath and the link's page use. A message received by the target therefore depends on
    // GetSecondPath.
    QLMSemanticInfo* path =
        message->GetReceiver() == link->GetSource() ? link->GetFirstPath() : link->GetSecondPath();
    return path != nullptr && !path->GetExpression().IsEmpty();
}

// A missing path and an empty one give the same text, so the link's page can test both with
// IsEmpty alone.
CString PathText(QLMSemanticInfo* path)
{
    return path != nullptr ? path->GetExpression() : CString();
}

// Null when there is no kernel interface or it has no application; ShowError then shows nothing.
IKernelApplication* Application()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

void ShowError(const CString& text)
{
    // A check refused for want of a class has reported that already.
    if (text.IsEmpty())
        return;
    if (IKernelApplication* application = Application())
        application->ShowMessage(text);
}

// ---- object

int SetObjectClass(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* instance = dynamic_cast<QLMObject*>(object);
    if (instance == nullptr)
        return 0;
    QLMProject* project = instance->GetProject();
    QLMProjectEntity* chosen =
        project != nullptr && number != 0 ? project->GetEntity(QLMKERNELID(number)) : nullptr;
    // Zero is the "Undefined" choice and goes on with a null entity. Any other number must lead to
    // an inheritable type, so an unknown id, an entity of another kind or an object without a
    // project is refused before a command is made.
    if (number != 0 && dynamic_cast<QLMInheritableType*>(chosen) == nullptr)
        return 0;
    ChangeValue(instance, 31, NumberOf(chosen));
    UpdateEntityDocuments(instance->GetId());
    Refresh(instance);
    return 1;
}

// The types a class of the object's module sees, asked for with a
// temporary class in the scenario, and the module's framework classes, which
// it keeps in a list of their own. "Undefined" stands for no class once.
void AddClassChoices(_QLMPropertyStruct* row, QLMObject* object)
{
    // Comes before the module is looked up, so the row has a choice even when there is no module.
    row->AddComboItem("Undefined", 0);
    QLMProjectEntity* scenario = object->GetOwner();
    // The module is two owners up: the object's owner is the scenario, and the scenario's owner is
    // the module.
    auto* module = dynamic_cast<QLMBasicModule*>(scenario != nullptr ? scenario->GetOwner() : nullptr);
    if (module == nullptr)
        return;
    QLMProject* project = object->GetProject();
    // Kept so that offer can skip it; item 0 already stands for it.
    const QLMType* undefined = project != nullptr ? project->GetUndefinedType() : nullptr;
    // The visibility query needs a class to ask for, so this one exists only for the call and is
    // handed to the garbage collector straight after. The array of types that comes back is owned
    // here and freed by the unique_ptr.
    auto* probe = new QLMSimpleClass("a", "", scenario);
    std::unique_ptr<QLMTypeArray> types(ModuleVisibility::GetTypesForClass(module, probe));
    GarbageCollector::GetInstance()->Free(probe);
    std::unordered_set<const QLMType*> offered;
    // Every type passes through this one filter, whichever list it comes from. The set spans the
    // visible types, the framework classes and the object's own class, so a class found in two of
    // them is added once, at its first place.
    auto offer = [&](QLMType* type)
    {
        if (type == nullptr || type == undefined || !type->IsKindOf(RUNTIME_CLASS(QLMInheritableType)) ||
            offered.count(type) != 0)
            return;
        // A template that still has formal arguments is not offered as an object's class; one with
        // none passes like any other class.
        auto* pattern = dynamic_cast<QLMTemplateClass*>(type);
        if (pattern != nullptr && pattern->GetFormalArguments().GetSize() > 0)
            return;
        offered.insert(type);
        row->AddComboItem(type->GetName(), INT_PTR(type->GetId()));
    };
    // A null result from the query simply means no turns of this loop; the framework classes are
    // still offered.
    for (int i = 0; types != nullptr && i < int(types->GetSize()); ++i)
        offer((*types)[i]);
    CArray<QLMSimpleClass*, QLMSimpleClass*>& framework = module->GetAppFrameworkClasses();
    for (int i = 0; i < int(framework.GetSize()); ++i)
        offer(framework[i]);
    // The object's own class, wherever it lives, is shown rather than "Undefined".
    offer(object->GetClass());
}

// ---- link

// Number 1: the path towards the source; 2: towards the target.
int EditPath(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties*)
{
    auto* link = dynamic_cast<QLMInstanceLink*>(object);
    if (link == nullptr)
        return 0;
    // Any number other than 2 is taken as the path towards the source.
    const BOOL towardsTarget = number == 2;
    // A path is analysed only towards an end that has a class.
    if (QLMInstanceLink::ClassOfEnd(towardsTarget ? link->GetTarget() : link->GetSource()) == nullptr)
        return 0;
    CString error;
    // The text is analysed first and becomes a command only when accepted. A rejected text leaves
    // the stored path as it was and shows the error, yet the callback still refreshes the link and
    // returns 1.
    if (link->AnalysePath(text, error, towardsTarget))
        ChangeText(link, towardsTarget ? 33 : 32, text);
    else
        ShowError(error);
    Refresh(link);
    UpdateEntityDocuments(link->GetId());
    return 1;
}

// The index of the page holding the row being handled, or -1.
int CurrentPageIndex(_QLMProperties* properties)
{
    // With no properties or no current row the loop below never starts and the result is -1. Rows
    // are compared by pointer, so the answer holds only for the pages as they are now.
    _QLMPropertyStruct* current = properties != nullptr ? properties->GetCurrentProperty() : nullptr;
    for (int p = 0; current != nullptr && p < properties->GetPageCount(); ++p)
    {
        _QLMPropertiesPage* page = properties->GetPage(p);
        for (int i = 0; page != nullptr && i < page->GetPropertyCount(); ++i)
            if (page->GetProperty(i) == current)
                return p;
    }
    return -1;
}

// Makes a message on the link, with the receiver worked out from the ends and from the page the
// user is on, and the operation from the chosen combo number.
int NewMessage(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties* properties)
{
    auto* link = dynamic_cast<QLMInstanceLink*>(object);
    IKernelCommands* commands = Commands();
    if (link == nullptr || commands == nullptr)
        return 0;
    QLMDiagramEntity* receiverEnd = link->GetTarget();
    // The actor tests come first because an actor is not to be the receiver: an actor source sends
    // to the target, an actor target to the source. Between two objects, page index 1 means the
    // source and any other page the target. This relies on QLMInstanceLink::FillProperties adding
    // the source's page before the target's. A self link has only the source's page.
    if (QLMInstanceLink::IsActorEnd(link->GetSource()))
        receiverEnd = link->GetTarget();
    else if (QLMInstanceLink::IsActorEnd(link->GetTarget()))
        receiverEnd = link->GetSource();
    else if (CurrentPageIndex(properties) == 1 || link->IsSelfLink())
        receiverEnd = link->GetSource();
    auto* receiver = dynamic_cast<QLMObject*>(receiverEnd);
    // A number that leads to no method leaves this null, and the message is then asked for without
    // an operation.
    auto* operation = dynamic_cast<QLMMethod*>(EntityOf(number));
    // Drawn in the scenario's open diagram when there is one; else the model alone.
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    QLMMessage* message =
        application != nullptr ? application->NewDrawnLinkMessage(link, receiver, operation) : nullptr;
    // Reached with a null message both when there is no application and when it drew nothing, so
    // the command is the fallback for either.
    if (message == nullptr)
        message = commands->NewLinkMessage(link, receiver, operation);
    if (message == nullptr)
        return 0;
    UpdateEntityDocuments(link->GetId());
    Refresh(message);
    return 1;
}

CPropertiesObject* DeleteMessage(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* link = dynamic_cast<QLMInstanceLink*>(object);
    auto* message = dynamic_cast<QLMMessage*>(EntityOf(number));
    IKernelCommands* commands = Commands();
    if (link == nullptr || message == nullptr || commands == nullptr)
        return nullptr;
    // The message is not used after this call; the documents are updated through the link's id
    // instead.
    commands->DeleteMessage(message);
    UpdateEntityDocuments(link->GetId());
    return Controller();
}

// Adds the page and its "<New message>" row and records the page with its end in pages, where the
// link's page later looks up the place of each message. Constructors and the destructor are among
// the choices.
void AddMessagePage(_QLMProperties* properties, QLMDiagramEntity* end, int state,
                    std::vector<std::pair<QLMDiagramEntity*, _QLMPropertiesPage*>>& pages)
{
    _QLMPropertiesPage* page = properties->AddPage("Messages towards " + end->GetName());
    _QLMPropertyStruct* row = page->AddProperty("<New message>", "", 0, NewMessage, Kind::ComboBox, state);
    AddMethodChoices(row, QLMInstanceLink::ClassOfEnd(end), true);
    pages.emplace_back(end, page);
}

// ---- message

int ChangeSynchronization(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* message = dynamic_cast<QLMMessage*>(object);
    if (message == nullptr)
        return 0;
    ChangeValue(message, 34, number);
    UpdateEntityDocuments(message->GetId());
    return 1;
}

int ChangeMethod(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    auto* message = dynamic_cast<QLMMessage*>(object);
    if (message == nullptr)
        return 0;
    // An entity that is not a method becomes null in the cast, so it is handled like a number that
    // leads to nothing.
    ChangeValue(message, 35, NumberOf(dynamic_cast<QLMMethod*>(EntityOf(number))));
    // The argument rows are built from the method's parameters, so a new method calls for new
    // rows.
    Refresh(message);
    if (QLMProjectEntity* owner = message->GetOwner())
        UpdateEntityDocuments(owner->GetId());
    return 1;
}

// The number is the parameter's index, as given to the row by QLMMessage::FillProperties. The text
// must pass CheckArgument before a command is made, and 0 is returned when either the check or the
// command refuses.
int EditArgument(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties*)
{
    auto* message = dynamic_cast<QLMMessage*>(object);
    IKernelCommands* commands = Commands();
    if (message == nullptr || commands == nullptr)
        return 0;
    CString error;
    if (!message->CheckArgument(int(number), text, error))
    {
        // The controller is fetched once and stays locked while the error is shown, so that the
        // same one is unlocked afterwards. Every Lock(TRUE) here needs its Lock(FALSE) before the
        // return.
        CPropertiesObject* controller = Controller();
        if (controller != nullptr)
            controller->Lock(TRUE);
        ShowError(error);
        if (controller != nullptr)
            controller->Lock(FALSE);
        return 0;
    }
    if (!commands->ChangeArgument(message, int(number), text))
        return 0;
    if (QLMProjectEntity* owner = message->GetOwner())
    {
        Refresh(message);
        UpdateEntityDocuments(owner->GetId());
    }
    return 1;
}

} // namespace

_QLMPropertiesPage* QLMObject::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMInstance::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // A missing class gives number 0, which is the "Undefined" item of AddClassChoices.
    _QLMPropertyStruct* row =
        page->AddProperty("Class", "", INT_PTR(m_class != nullptr ? m_class->GetId() : 0), SetObjectClass,
                          Kind::ComboBox, State::Enable);
    AddClassChoices(row, this);
    return page;
}

// Adds the two path rows to the base page, then a message page for each end that may receive, and
// last spreads the link's messages over those pages. The message pages must exist before the
// messages are placed.
_QLMPropertiesPage* QLMInstanceLink::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMRelation::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    QLMDiagramEntity* source = GetSource();
    QLMDiagramEntity* target = GetTarget();
    // A link with a missing end keeps just its base page, since everything below needs both ends.
    if (source == nullptr || target == nullptr)
        return page;
    const bool sourceActor = IsActorEnd(source);
    const bool targetActor = IsActorEnd(target);
    const bool self = IsSelfLink();
    // Paths are shown only between two different ends that are both objects.
    if (!sourceActor && !targetActor && !self)
    {
        // The 2 here and the 1 below are the numbers by which EditPath tells the two directions
        // apart.
        page->AddProperty("To " + target->GetName(), PathText(GetSecondPath()), 2, EditPath, Kind::Edit,
                          State::Enable);
        page->AddProperty("To " + source->GetName(), PathText(GetFirstPath()), 1, EditPath, Kind::Edit,
                          State::Enable);
    }
    std::vector<std::pair<QLMDiagramEntity*, _QLMPropertiesPage*>> pages;
    if (!sourceActor)
    {
        // Follows the rule of MayChangeMethod. Between two objects an empty path grays "<New
        // message>"; with an actor at the other end or on a self link there is no path row to fill
        // in, so an empty path does not matter.
        const bool grayed = !self && PathText(GetFirstPath()).IsEmpty() && !targetActor;
        AddMessagePage(properties, source, grayed ? State::Grayed : State::Enable, pages);
    }
    // On a self link the source's page already serves, so no second page is made for the target.
    if (!targetActor && !self)
    {
        const bool grayed = PathText(GetSecondPath()).IsEmpty() && !sourceActor;
        AddMessagePage(properties, target, grayed ? State::Grayed : State::Enable, pages);
    }
    QLMMessageArray& messages = GetMessages();
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        QLMMessage* message = messages[i];
        if (message == nullptr)
            continue;
        // The source's page, else the target's: a page that is not there lists nothing.
        QLMDiagramEntity* end = message->GetReceiver() == source ? source : target;
        auto found =
            std::find_if(pages.begin(), pages.end(), [end](const auto& entry) { return entry.first == end; });
        // This happens, for instance, with a message whose receiver is an actor, since an actor
        // end has no page.
        if (found == pages.end())
            continue;
        // Message 3 named Draw is labelled "3.Draw".
        CString label;
        label.Format("%d.", message->GetNumber());
        label += message->GetName();
        QLMMethod* operation = message->GetOperation();
        // The state comes from the message's method, not from the link; without a method there is
        // no library state to ask for.
        found->second->AddProperty(label, OperationText(message), NumberOf(message), LinkCallback, Kind::Link,
                                   operation == nullptr ? int(State::UserEnable) : LibState(operation),
                                   DeleteMessage);
    }
    return page;
}

_QLMPropertiesPage* QLMMessage::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    // Synchronisation applies only to a message owned by a link; other messages go without the
    // row.
    if (dynamic_cast<QLMInstanceLink*>(GetOwner()) != nullptr)
    {
        _QLMPropertyStruct* kind = page->AddProperty("Message syncronization", "", m_synchronization,
                                                     ChangeSynchronization, Kind::ComboBox, State::Enable);
        kind->AddComboItem("Simple", 0);
        kind->AddComboItem("Syncronous", 1);
        kind->AddComboItem("Asyncronous", 2);
        kind->AddComboItem("Call return", 3);
    }
    const CString text = OperationText(this);
    page->AddProperty("View method", text, NumberOf(m_operation), LinkCallback, Kind::Link, State::Enable);
    _QLMPropertyStruct* change =
        page->AddProperty("Change method", text, NumberOf(m_operation), ChangeMethod, Kind::ComboBox,
                          MayChangeMethod(this) ? State::Enable : State::Grayed);
    // Constructors and the destructor are offered only when the message belongs to a link, as on
    // the link's own message pages.
    AddMethodChoices(change, GetReceiverClass(), dynamic_cast<QLMInstanceLink*>(GetOwner()) != nullptr);
    // Without a method there are no parameters, so no argument rows.
    if (m_operation == nullptr)
        return page;
    QLMParameterArray& parameters = m_operation->GetParameters();
    // Rows follow the method's parameters rather than the stored arguments. A null parameter is
    // skipped but still counted, so i stays the true index that EditArgument receives: with
    // parameter 1 null, the rows carry 0 and 2.
    for (int i = 0; i < int(parameters.GetSize()); ++i)
    {
        QLMParameter* parameter = parameters[i];
        if (parameter == nullptr)
            continue;
        // A file's message may hold fewer records than the method has parameters.
        const bool held = i < int(m_arguments.GetSize()) && m_arguments[i] != nullptr;
        // A parameter named x of type int is labelled "x:int".
        page->AddProperty(parameter->GetName() + ":" + TypeName(parameter),
                          held ? m_arguments[i]->GetExpression() : CString("Not assigned yet"), i,
                          EditArgument, Kind::Edit, State::Enable);
    }
    return page;
}
